/*
 * Keeps one process-wide table, guarded by a single mutex, from a file's device and inode to its
 * count of holders and the descriptors kept open on it. Hold and LetGo move the count, IsHeld and
 * KeepOpenIfHeld consult it, and OpenToLock and LockWhole touch no table state.
 */
#include "HeldFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace Zyl
{

namespace
{

struct HeldFile
{
    int m_iHolders = 0;
    // Owned by the table once added, and closed only when the last holder lets go.
    std::vector<int> m_kKeptOpen;
};

std::mutex gs_kHeldMutex;
std::map<HeldFiles::FileId, HeldFile> gs_kHeldFiles;

}

HeldFiles::FileId HeldFiles::IdOf (const struct stat& rkFile)
{
    return { rkFile.st_dev, rkFile.st_ino };
}

int HeldFiles::OpenToLock (const std::string& rkPath)
{
    const int iFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int iFile = open(rkPath.c_str(), O_RDWR | iFlags);
    // Only refusals that a read-only open might avoid are retried; a folder then opens read-only
    // and is left for the caller to refuse.
    if (iFile < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR))
        iFile = open(rkPath.c_str(), O_RDONLY | iFlags);
    return iFile;
}

bool HeldFiles::LockWhole (int iFile, int iMode)
{
    int iResult;
    // A signal interrupting a waiting flock is retried rather than reported; EWOULDBLOCK is
    // returned as false with errno set.
    do
    {
        iResult = flock(iFile, iMode);
    }
    while (iResult != 0 && errno == EINTR);
    return iResult == 0;
}

void HeldFiles::Hold (const FileId& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    gs_kHeldFiles[rkFile].m_iHolders++;
}

void HeldFiles::LetGo (const FileId& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    auto kHeld = gs_kHeldFiles.find(rkFile);
    // Unknown ids are ignored; two Holds and one LetGo leave the count at 1 and the entry in
    // place.
    if (kHeld == gs_kHeldFiles.end() || --kHeld->second.m_iHolders > 0)
        return;
    for (int iFile : kHeld->second.m_kKeptOpen)
        close(iFile);
    gs_kHeldFiles.erase(kHeld);
}

bool HeldFiles::IsHeld (const struct stat& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    return gs_kHeldFiles.count(IdOf(rkFile)) > 0;
}

bool HeldFiles::KeepOpenIfHeld (int iFile, const struct stat& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    auto kHeld = gs_kHeldFiles.find(IdOf(rkFile));
    if (kHeld == gs_kHeldFiles.end())
        return false;
    // The caller must not close iFile after this returns true.
    kHeld->second.m_kKeptOpen.push_back(iFile);
    return true;
}

}
