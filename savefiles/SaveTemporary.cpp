#include "SaveTemporary.h"
#include "FileCalls.h"
#include "HeldFiles.h"

#include <cerrno>
#include <cstdlib>
#include <sys/file.h>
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

void RemoveIfAbandoned (const std::filesystem::path& rkPath, const struct stat* pkTaken)
{
    struct stat kNamed;
    if (lstat(rkPath.c_str(), &kNamed) != 0 || !S_ISREG(kNamed.st_mode))
        return;
    if (pkTaken && FileCalls::IsSameFile(kNamed, *pkTaken))
    {
        unlink(rkPath.c_str());
        return;
    }
    if (HeldFiles::IsHeld(kNamed))
        return;
    int iFile = HeldFiles::OpenToLock(rkPath);
    if (iFile < 0)
        return;
    struct stat kOpened;
    bool bKnown = fstat(iFile, &kOpened) == 0;
    if (bKnown && HeldFiles::KeepOpenIfHeld(iFile, kOpened))
        return;
    if (bKnown && FileCalls::IsSameFile(kOpened, kNamed) && flock(iFile, LOCK_EX | LOCK_NB) == 0)
        unlink(rkPath.c_str());
    close(iFile);
}

}

int SaveTemporary::Create (const std::string& rkPath, std::string& rkTemporary,
    struct stat& rkHeld)
{
    std::filesystem::path kPath(rkPath);
    for (;;)
    {
        rkTemporary = (FileCalls::FolderOf(kPath) / (Stem(kPath) + gs_acSuffixTemplate)).string();
        int iFile = mkstemp(rkTemporary.data());
        if (iFile < 0)
            return -1;
        HeldFiles::LockWhole(iFile);
        if (fstat(iFile, &rkHeld) != 0)
        {
            int iError = errno;
            close(iFile);
            errno = iError;
            return -1;
        }
        if (rkHeld.st_nlink > 0)
        {
            HeldFiles::Hold(HeldFiles::IdOf(rkHeld));
            return iFile;
        }
        close(iFile);
    }
}

void SaveTemporary::ClearAbandoned (const std::filesystem::path& rkPath,
    const struct stat* pkTaken)
{
    std::string kStem = Stem(rkPath);
    std::error_code kError;
    std::filesystem::directory_iterator kEntry(FileCalls::FolderOf(rkPath), kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (IsTemporaryName(kEntry->path().filename().string(), kStem))
            RemoveIfAbandoned(kEntry->path(), pkTaken);
    }
}

}
