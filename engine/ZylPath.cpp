#include "ZylPath.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

// Reads to the end of the file, refusing it when it holds more than
// uiMaxBytes bytes (it may have grown since it was measured).
bool ReadToEnd (int iFile, std::size_t uiMaxBytes, std::string& rkBytes)
{
    char acBuffer[65536];
    for (;;)
    {
        ssize_t iRead = ::read(iFile, acBuffer, sizeof(acBuffer));
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead < 0)
            return false;
        if (iRead == 0)
            return true;
        if ((std::size_t)iRead > uiMaxBytes - rkBytes.size())
        {
            errno = EFBIG;
            return false;
        }
        rkBytes.append(acBuffer, (std::size_t)iRead);
    }
}

// Why the open file may not be read whole (an errno value), 0 where it may.
int WhyNotReadWhole (int iFile, std::size_t uiMaxBytes)
{
    struct stat kStatus;
    if (::fstat(iFile, &kStatus) != 0)
        return errno;
    if (!S_ISREG(kStatus.st_mode))
        return EINVAL;
    if ((std::uintmax_t)kStatus.st_size > uiMaxBytes)
        return EFBIG;
    return 0;
}

}

std::string Path::ToNative (const char* acPath)
{
    std::string kNative(acPath ? acPath : "");
    for (char& rcChar : kNative)
    {
        if (rcChar == '\\')
            rcChar = '/';
    }
    return kNative;
}

FILE* Path::Open (const char* acPath, const char* acMode)
{
    return std::fopen(ToNative(acPath).c_str(), acMode);
}

bool Path::ReadRegularFile (const char* acPath, std::size_t uiMaxBytes,
    std::string& rkBytes)
{
    return ReadNativeRegularFile(ToNative(acPath), uiMaxBytes, rkBytes);
}

bool Path::ReadNativeRegularFile (const std::string& rkPath, std::size_t uiMaxBytes,
    std::string& rkBytes, LinkRule eLink)
{
    rkBytes.clear();
    // Not blocking: opening a named pipe that nobody writes would wait
    // forever, before the file's kind could be asked. The kind is then
    // asked of the file opened, not of the name, which another program may
    // have given to something else meanwhile.
    int iFile = ::open(rkPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
        | (eLink == REFUSE_LINK ? O_NOFOLLOW : 0));
    if (iFile < 0)
        return false;
    int iError = WhyNotReadWhole(iFile, uiMaxBytes);
    if (iError == 0 && !ReadToEnd(iFile, uiMaxBytes, rkBytes))
        iError = errno;
    ::close(iFile);
    if (iError == 0)
        return true;
    rkBytes.clear();
    errno = iError;
    return false;
}

bool Path::PlaceNew (const std::string& rkWritten, const std::string& rkPath, bool& rbMoved)
{
    rbMoved = false;
    if (::link(rkWritten.c_str(), rkPath.c_str()) == 0)
        return true;
    if (!IsMissingFeature(errno))
        return false;
    rbMoved = ::renameat2(AT_FDCWD, rkWritten.c_str(), AT_FDCWD, rkPath.c_str(),
        RENAME_NOREPLACE) == 0;
    if (rbMoved || (errno != EINVAL && !IsMissingFeature(errno)))
        return rbMoved;
    struct stat kNamed;
    if (::lstat(rkPath.c_str(), &kNamed) == 0)
    {
        errno = EEXIST;
        return false;
    }
    rbMoved = errno == ENOENT && std::rename(rkWritten.c_str(), rkPath.c_str()) == 0;
    return rbMoved;
}

bool Path::Flush (int iFile)
{
    int iResult;
    do
    {
        iResult = ::fsync(iFile);
    }
    while (iResult != 0 && errno == EINTR);
    return iResult == 0;
}

bool Path::IsMissingFeature (int iError)
{
    return iError == EPERM || iError == ENOSYS || iError == EOPNOTSUPP;
}

}
