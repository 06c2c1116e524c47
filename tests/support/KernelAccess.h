#ifndef KERNELACCESS_H
#define KERNELACCESS_H

#include "AccountProcess.h"

#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

// Runs rkWork as the account and hears its one line.
inline std::string AskAs (const AccountProcess::Account& rkAccount,
    const std::function<std::string ()>& rkWork)
{
    AccountProcess kProcess(rkAccount, [&] (AccountProcess& rkTest) { rkTest.Tell(rkWork()); });
    return kProcess.Hear();
}

// What the kernel lets the account do with the file: "rw", "r-", "-w" or
// "--", as it opens the file for reading and for writing.
inline std::string AccessOf (const AccountProcess::Account& rkAccount, const std::string& rkPath)
{
    return AskAs(rkAccount, [&rkPath]
    {
        std::string kAccess;
        for (int iOpen : { O_RDONLY, O_WRONLY })
        {
            int iFile = open(rkPath.c_str(), iOpen | O_NONBLOCK | O_NOFOLLOW);
            if (iFile >= 0)
                close(iFile);
            kAccess += iFile >= 0 ? (iOpen == O_RDONLY ? "r" : "w") : "-";
        }
        return kAccess;
    });
}

// Whether the kernel lets the account put files in the folder and remove
// them (write and search).
inline bool MayPutFilesIn (const AccountProcess::Account& rkAccount, const std::string& rkFolder)
{
    return AskAs(rkAccount, [&rkFolder]
    {
        return faccessat(AT_FDCWD, rkFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? "yes" : "no";
    }) == "yes";
}

#endif
