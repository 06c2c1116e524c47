#ifndef SCORELISTPLAYERS_H
#define SCORELISTPLAYERS_H

#include "ScoreListFile.h"
#include "AccountProcess.h"
#include "KernelAccess.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

// What players do with score lists, each as an account of its own
// (AccountProcess), for the tests of the score lists' files.

// A program without a window waits for the lock by trying it again.
inline bool TryUntilTaken (const std::string&, const std::function<bool ()>& rkTryLock)
{
    while (!rkTryLock())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Enters the name with the score in the list, as the account (the test's
// own when none): "saved", or "error: " and the refusal.
inline std::string EnterAs (const AccountProcess::Account* pkAccount, const std::string& rkPath,
    const std::string& rkName, int iScore)
{
    auto Enter = [&] () -> std::string
    {
        try
        {
            Zyl::ScoreListFile::Change(rkPath, [&] (Zyl::ScoreList& rkList)
            {
                rkList.Insert(rkName, iScore);
                return true;
            }, TryUntilTaken);
            return "saved";
        }
        catch (const std::runtime_error& rkError)
        {
            return std::string("error: ") + rkError.what();
        }
    };
    if (!pkAccount)
        return Enter();
    AccountProcess kProcess(*pkAccount, [&] (AccountProcess& rkTest) { rkTest.Tell(Enter()); });
    return kProcess.Hear();
}

// Whether the kernel lets the account open the file for writing.
inline bool MayWrite (const AccountProcess::Account& rkAccount, const std::string& rkPath)
{
    return AccessOf(rkAccount, rkPath)[1] == 'w';
}

// What the score program does as the account: it checks the list before
// asking for a name, and enters the score after. "saved", "refused before
// the name prompt: " and the refusal, or "error: " and the reason.
inline std::string EnterAsTheScoreProgramDoes (const AccountProcess::Account& rkAccount,
    const std::string& rkPath, const std::string& rkName, int iScore)
{
    return AskAs(rkAccount, [&]
    {
        try
        {
            Zyl::ScoreListFile::CheckSavable(rkPath);
        }
        catch (const std::runtime_error& rkError)
        {
            return std::string("refused before the name prompt: ") + rkError.what();
        }
        return EnterAs(nullptr, rkPath, rkName, iScore);
    });
}

// The file's access ACL as getfacl shows it, without its header: what the
// kernel keeps, read by a program of its own.
inline std::string GetFacl (const std::string& rkPath)
{
    std::string kCommand = "getfacl --access --omit-header --numeric --no-effective "
        "--absolute-names '" + rkPath + "' 2>&1";
    FILE* pkOutput = popen(kCommand.c_str(), "r");
    std::string kText;
    char acBuffer[256];
    for (std::size_t uiRead; pkOutput && (uiRead = fread(acBuffer, 1, sizeof(acBuffer), pkOutput)) > 0;)
        kText.append(acBuffer, uiRead);
    if (pkOutput)
        pclose(pkOutput);
    return kText;
}

#endif
