#include "ZylLockedTemporary.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

const char gs_acMarker[] = ".saving-";
constexpr std::size_t gs_uiMarkerLength = sizeof(gs_acMarker) - 1;
constexpr std::size_t gs_uiDigits = 16;

bool IsHexDigit (char cDigit)
{
    return (cDigit >= '0' && cDigit <= '9') || (cDigit >= 'a' && cDigit <= 'f');
}

// "." + a file's name + the marker + the digits.
bool IsTemporaryName (const std::string& rkName)
{
    std::size_t uiTail = gs_uiMarkerLength + gs_uiDigits;
    if (rkName.size() < 2 + uiTail || rkName[0] != '.'
        || rkName.compare(rkName.size() - uiTail, gs_uiMarkerLength, gs_acMarker) != 0)
    {
        return false;
    }
    for (std::size_t i = rkName.size() - gs_uiDigits; i < rkName.size(); i++)
    {
        if (!IsHexDigit(rkName[i]))
            return false;
    }
    return true;
}

// Random, so that a name that a clearing has just freed is not made again
// in the moment before that clearing removes it: names made from process
// numbers and counters repeat across PID namespaces and machines.
std::string RandomDigits ()
{
    unsigned long long ulRandom = 0;
    if (getrandom(&ulRandom, sizeof(ulRandom), GRND_NONBLOCK) != (ssize_t)sizeof(ulRandom))
    {
        struct timespec kNow;
        clock_gettime(CLOCK_REALTIME, &kNow);
        ulRandom = ((unsigned long long)getpid() << 32) ^ (unsigned long long)kNow.tv_nsec
            ^ ((unsigned long long)kNow.tv_sec << 20);
    }
    char acDigits[gs_uiDigits + 1];
    std::snprintf(acDigits, sizeof(acDigits), "%016llx", ulRandom);
    return acDigits;
}

// A lock on the whole file, of the open file description.
bool LockWhole (int iFile, short sType, int iCommand)
{
    struct flock kLock = {};
    kLock.l_type = sType;
    kLock.l_whence = SEEK_SET;
    int iResult;
    do
    {
        iResult = fcntl(iFile, iCommand, &kLock);
    }
    while (iResult != 0 && errno == EINTR);
    return iResult == 0;
}

bool IsSameFile (const struct stat& rkOne, const struct stat& rkOther)
{
    return rkOne.st_dev == rkOther.st_dev && rkOne.st_ino == rkOther.st_ino;
}

void RemoveIfAbandoned (const std::filesystem::path& rkPath)
{
    // Only a regular file is opened: opening a device may do something.
    struct stat kNamed;
    if (lstat(rkPath.c_str(), &kNamed) != 0 || !S_ISREG(kNamed.st_mode))
        return;
    int iFile = open(rkPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (iFile < 0)
        return;
    // A read lock, which a descriptor open for reading may take, and which
    // a writer's lock refuses. Taken, it keeps a writer that has just made
    // the file from locking it until it is removed, and that writer then
    // makes another.
    struct stat kOpened;
    if (fstat(iFile, &kOpened) == 0 && IsSameFile(kOpened, kNamed)
        && LockWhole(iFile, F_RDLCK, F_OFD_SETLK))
    {
        unlink(rkPath.c_str());
    }
    close(iFile);
}

}

int LockedTemporary::Create (const std::string& rkPath, std::string& rkTemporary)
{
    std::filesystem::path kPath(rkPath);
    for (;;)
    {
        rkTemporary = (kPath.parent_path()
            / ("." + kPath.filename().string() + gs_acMarker + RandomDigits())).string();
        int iFile = open(rkTemporary.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (iFile < 0 && errno == EEXIST)
            continue;
        if (iFile < 0)
            return -1;
        // A clearing may have found it in the moment before it was locked,
        // and removed it.
        struct stat kMade;
        if (LockWhole(iFile, F_WRLCK, F_OFD_SETLKW) && fstat(iFile, &kMade) == 0
            && kMade.st_nlink == 0)
        {
            close(iFile);
            continue;
        }
        return iFile;
    }
}

void LockedTemporary::ClearAbandoned (const std::string& rkPath)
{
    std::filesystem::path kFolder = std::filesystem::path(rkPath).parent_path();
    std::error_code kError;
    std::filesystem::directory_iterator kEntry(kFolder.empty() ? "." : kFolder, kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (IsTemporaryName(kEntry->path().filename().string()))
            RemoveIfAbandoned(kEntry->path());
    }
}

}
