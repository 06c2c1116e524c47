#include "FileLock.h"
#include "FileAccess.h"
#include "FileCalls.h"
#include "SaveTemporary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

[[noreturn]] void FailToLock (const std::string& rkLockPath, const std::string& rkReason)
{
    throw std::runtime_error("Couldn't lock " + rkLockPath + ": " + rkReason);
}

// Why something of the mode under the lock file's name cannot be locked.
std::string NotRegular (mode_t uiMode)
{
    const char* acKind = S_ISLNK(uiMode) ? "a symbolic link" : S_ISDIR(uiMode) ? "a folder"
        : S_ISFIFO(uiMode) ? "a named pipe" : S_ISSOCK(uiMode) ? "a socket"
        : S_ISCHR(uiMode) || S_ISBLK(uiMode) ? "a device" : "of an unknown kind";
    return std::string("it is ") + acKind + ", not a regular file, and must be removed "
        "before the file can be saved";
}

// Why the lock file rkLocked, opened for reading only, cannot be locked on
// a file system that locks only files open for writing.
std::string NotWritable (const struct stat& rkLocked)
{
    char acMode[8];
    std::snprintf(acMode, sizeof(acMode), "%04o", (unsigned)(rkLocked.st_mode & 07777));
    return "this account may not write it (it is account " + std::to_string(rkLocked.st_uid)
        + "'s, mode " + acMode + "), and this file system locks only files that their "
        "locker may write; it must be removed, by its owner or the folder's owner, before "
        "the file can be saved";
}

// Makes the lock file under its name where nothing has it, with its mode;
// the reason where it cannot. It is made as a temporary beside the name,
// given its access and linked to the name, so that no other program meets
// it with the mode that the umask gave it; where the file system has no
// hard links (FAT), it is made under the name at once, as such a file
// system has no modes either. Nothing holds the new file locked: every
// FileLock locks it through its name, since on some file systems (FUSE
// passthroughs) each name of a file is a node of its own, and a lock taken
// through one name holds nothing through another.
std::string CreateLockFile (const std::string& rkLockPath)
{
    std::filesystem::path kFolder = FileCalls::FolderOf(rkLockPath);
    std::string kTemporary;
    struct stat kHeld;
    int iFile = SaveTemporary::Create(rkLockPath, kTemporary, kHeld);
    if (iFile < 0)
        return std::strerror(errno);
    std::string kWhyNot = FileAccess::ForLockFile(iFile, kFolder);
    bool bLinked = kWhyNot.empty() && flock(iFile, LOCK_UN) == 0
        && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    HeldFiles::CloseHeld(iFile, kHeld);
    if (!kWhyNot.empty())
        return kWhyNot;
    // Another FileLock made the file meanwhile, or cleared the temporary
    // away once it was no longer locked: the caller opens whatever is there.
    if (bLinked || iError == EEXIST || iError == ENOENT)
        return std::string();
    if (!FileCalls::IsMissingFeature(iError))
        return std::strerror(iError);
    iFile = open(rkLockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iFile < 0 && errno != EEXIST)
        return std::strerror(errno);
    if (iFile >= 0)
    {
        FileAccess::ForLockFile(iFile, kFolder);
        close(iFile);
    }
    return std::string();
}

}

FileLock::FileLock (const std::string& rkPath)
    :
    m_kPath(rkPath + ".lock"),
    m_iFile(-1),
    m_kHeld(0, 0)
{
}

bool FileLock::TryTake ()
{
    std::string kWhyNot;
    bool bTaken = Take(kWhyNot);
    if (!kWhyNot.empty())
        FailToLock(m_kPath, kWhyNot);
    return bTaken;
}

std::string FileLock::WhyNotTakeable (const std::string& rkPath)
{
    // Where nothing has the name, the lock file is made when needed, as
    // any file of the folder.
    struct stat kNamed;
    if (lstat((rkPath + ".lock").c_str(), &kNamed) != 0 && errno == ENOENT)
    {
        return faccessat(AT_FDCWD, FileCalls::FolderOf(rkPath).c_str(), W_OK | X_OK,
            AT_EACCESS) == 0 ? std::string() : std::strerror(errno);
    }
    FileLock kLock(rkPath);
    std::string kWhyNot;
    kLock.Take(kWhyNot);
    return kWhyNot;
}

bool FileLock::Take (std::string& rkWhyNot)
{
    while (m_iFile < 0)
    {
        int iFile = HeldFiles::OpenToLock(m_kPath);
        if (iFile < 0 && errno == ENOENT)
        {
            rkWhyNot = CreateLockFile(m_kPath);
            if (!rkWhyNot.empty())
                return false;
            continue;
        }
        if (iFile < 0)
        {
            // A link, which the open does not follow.
            rkWhyNot = errno == ELOOP ? NotRegular(S_IFLNK) : std::strerror(errno);
            return false;
        }
        struct stat kOpened;
        bool bKnown = fstat(iFile, &kOpened) == 0;
        if (!bKnown || !S_ISREG(kOpened.st_mode))
        {
            rkWhyNot = bKnown ? NotRegular(kOpened.st_mode) : std::strerror(errno);
            close(iFile);
            return false;
        }
        if (!HeldFiles::LockWhole(iFile, LOCK_EX | LOCK_NB))
        {
            int iError = errno;
            close(iFile);
            if (iError == EWOULDBLOCK)
                return false;
            // Opened for reading only, on a file system that locks only
            // what is open for writing.
            rkWhyNot = iError == EBADF ? NotWritable(kOpened) : std::strerror(iError);
            return false;
        }
        // Its holder may have released the file between the open and the
        // lock, removing it, and another FileLock made a new one: then this
        // one starts again on the file that the name now leads to.
        struct stat kNamed;
        if (lstat(m_kPath.c_str(), &kNamed) != 0 || !FileCalls::IsSameFile(kNamed, kOpened))
        {
            close(iFile);
            continue;
        }
        m_iFile = iFile;
        m_kHeld = HeldFiles::IdOf(kOpened);
        HeldFiles::Hold(m_kHeld);
        // What programs killed while they made a lock file left.
        SaveTemporary::ClearAbandoned(m_kPath, &kOpened);
    }
    return true;
}

const std::string& FileLock::GetPath () const
{
    return m_kPath;
}

FileLock::~FileLock ()
{
    if (m_iFile < 0)
        return;
    // Removed while still held, so that no other FileLock can take this
    // file once its name is gone.
    unlink(m_kPath.c_str());
    close(m_iFile);
    HeldFiles::LetGo(m_kHeld);
}

}
