#include "FileLock.h"
#include "FileAccess.h"
#include "FileCalls.h"
#include "SaveTemporary.h"

#include <cerrno>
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

// Makes the lock file under its name where nothing has it, with its mode.
// It is made as a temporary beside the name, given its mode and linked to
// the name, so that no other program meets it with the mode that the umask
// gave it; where the file system has no hard links (FAT), it is made under
// the name at once, as such a file system has no modes either. Nothing
// holds the new file locked: every FileLock locks it through its name,
// since on some file systems (FUSE passthroughs) each name of a file is a
// node of its own, and a lock taken through one name holds nothing through
// another.
void CreateLockFile (const std::string& rkLockPath)
{
    std::filesystem::path kFolder = FileCalls::FolderOf(rkLockPath);
    std::string kTemporary;
    struct stat kHeld;
    int iFile = SaveTemporary::Create(rkLockPath, kTemporary, kHeld);
    if (iFile < 0)
        FailToLock(rkLockPath, std::strerror(errno));
    bool bLinked = FileAccess::ForNewFile(iFile, kFolder) && flock(iFile, LOCK_UN) == 0
        && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    HeldFiles::CloseHeld(iFile, kHeld);
    // Another FileLock made the file meanwhile, or cleared the temporary
    // away once it was no longer locked: the caller opens whatever is there.
    if (bLinked || iError == EEXIST || iError == ENOENT)
        return;
    if (!FileCalls::IsMissingFeature(iError))
        FailToLock(rkLockPath, std::strerror(iError));
    iFile = open(rkLockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iFile < 0 && errno != EEXIST)
        FailToLock(rkLockPath, std::strerror(errno));
    if (iFile >= 0)
    {
        FileAccess::ForNewFile(iFile, kFolder);
        close(iFile);
    }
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
    while (m_iFile < 0)
    {
        int iFile = HeldFiles::OpenToLock(m_kPath);
        if (iFile < 0 && errno == ENOENT)
        {
            CreateLockFile(m_kPath);
            continue;
        }
        if (iFile < 0)
            FailToLock(m_kPath, std::strerror(errno));
        struct stat kOpened;
        if (fstat(iFile, &kOpened) != 0 || !S_ISREG(kOpened.st_mode))
        {
            close(iFile);
            FailToLock(m_kPath, "it is not a regular file");
        }
        if (!HeldFiles::LockWhole(iFile, LOCK_EX | LOCK_NB))
        {
            int iError = errno;
            close(iFile);
            if (iError == EWOULDBLOCK)
                return false;
            // Opened for reading only, on a file system that locks only
            // what is open for writing.
            FailToLock(m_kPath, iError == EBADF ? "this account may not write it, and "
                "this file system locks only files that their locker may write"
                : std::strerror(iError));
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
