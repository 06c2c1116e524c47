/*
 * Makes temporaries beside a file, named "." plus its file name plus ".saving-" plus six letters,
 * each returned open and exclusively flocked. It also removes regular files with such names left
 * beside a file or its lock file.
 */
#include "SaveTemporary.h"
#include "FileCalls.h"
#include "HeldFiles.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

// mkstemp's suffix: six of A-Z, a-z and 0-9.
const char gs_acSuffixTemplate[] = "XXXXXX";
constexpr std::size_t gs_uiSuffixLetters = sizeof(gs_acSuffixTemplate) - 1;

// The temporary's name without the suffix.
std::string Stem (const std::filesystem::path& rkPath)
{
    return "." + rkPath.filename().string() + ".saving-";
}

bool IsSuffixLetter (char cLetter)
{
    return (cLetter >= 'A' && cLetter <= 'Z') || (cLetter >= 'a' && cLetter <= 'z')
        || (cLetter >= '0' && cLetter <= '9');
}

// Whether rkName is a name that Create gives, the stem and a suffix.
bool IsTemporaryName (const std::string& rkName, const std::string& rkStem)
{
    // For stem ".scores.saving-", 15 characters, only a 21-character name whose last six are
    // letters or digits matches.
    if (rkName.size() != rkStem.size() + gs_uiSuffixLetters
        || rkName.compare(0, rkStem.size(), rkStem) != 0)
    {
        return false;
    }
    for (std::size_t i = rkStem.size(); i < rkName.size(); i++)
    {
        if (!IsSuffixLetter(rkName[i]))
            return false;
    }
    return true;
}

}

int SaveTemporary::Create (const std::string& rkPath, std::string& rkTemporary)
{
    std::filesystem::path kPath(rkPath);
    for (;;)
    {
        // Rebuilt on each pass, since mkstemp overwrites the X's in place.
        rkTemporary = (FileCalls::FolderOf(kPath) / (Stem(kPath) + gs_acSuffixTemplate)).string();
        int iFile = mkstemp(rkTemporary.data());
        if (iFile < 0)
            return -1;
        struct stat kMade;
        // The default LOCK_EX waits until the lock is free; errno is saved because close and
        // unlink may change it.
        if (!HeldFiles::LockWhole(iFile) || fstat(iFile, &kMade) != 0)
        {
            int iError = errno;
            close(iFile);
            unlink(rkTemporary.c_str());
            errno = iError;
            return -1;
        }
        // A link count of zero means the name was removed before the lock was taken, so another
        // name is tried.
        if (kMade.st_nlink > 0)
            return iFile;
        close(iFile);
    }
}

void SaveTemporary::ClearAbandoned (const std::filesystem::path& rkPath)
{
    const std::string kStem = Stem(rkPath), kLockStem = Stem(rkPath.string() + ".lock");
    std::error_code kError;
    // Errors in opening or advancing end the loop without throwing.
    std::filesystem::directory_iterator kEntry(FileCalls::FolderOf(rkPath), kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        std::string kName = kEntry->path().filename().string();
        struct stat kNamed;
        // lstat does not follow links, so only regular files with a matching name are removed.
        if ((IsTemporaryName(kName, kStem) || IsTemporaryName(kName, kLockStem))
            && lstat(kEntry->path().c_str(), &kNamed) == 0 && S_ISREG(kNamed.st_mode))
        {
            unlink(kEntry->path().c_str());
        }
    }
}

}
