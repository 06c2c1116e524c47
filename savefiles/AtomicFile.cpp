#include "AtomicFile.h"
#include "FileAccess.h"
#include "FileCalls.h"
#include "HeldFiles.h"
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

[[noreturn]] void Fail (const std::string& rkPath, int iError)
{
    throw std::runtime_error("Couldn't write " + rkPath + ": "
        + std::strerror(iError));
}

bool WriteAll (int iFile, const std::string& rkText)
{
    const char* acNext = rkText.data();
    std::size_t uiLeft = rkText.size();
    while (uiLeft > 0)
    {
        ssize_t iWritten = write(iFile, acNext, uiLeft);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        acNext += iWritten;
        uiLeft -= (std::size_t)iWritten;
    }
    return true;
}

bool Flush (int iFile)
{
    int iResult;
    do
    {
        iResult = fsync(iFile);
    }
    while (iResult != 0 && errno == EINTR);
    return iResult == 0;
}

// Makes the rename itself lasting. A folder that cannot be opened for
// reading, or a file system that cannot flush folders (EINVAL), leaves it to
// the system.
void FlushFolder (const std::string& rkPath, const std::filesystem::path& rkFolder)
{
    int iFolder = open(rkFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return;
    bool bFlushed = Flush(iFolder);
    int iError = errno;
    close(iFolder);
    if (!bFlushed && iError != EINVAL)
        Fail(rkPath, iError);
}

[[noreturn]] void FailToLock (const std::string& rkLockPath, const std::string& rkReason)
{
    throw std::runtime_error("Couldn't lock " + rkLockPath + ": " + rkReason);
}

// Makes the lock file under its name where nothing has it, with its mode.
// It is made as a temporary beside the name, given its mode and linked to
// the name, so that no other program meets it with the mode that the umask
// gave it; where the file system has no hard links (FAT), it is made under
// the name at once, as such a file system has no modes either. Nothing
// holds the new file locked: every Lock locks it through its name, since
// on some file systems (FUSE passthroughs) each name of a file is a node of
// its own, and a lock taken through one name holds nothing through another.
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
    // Another Lock made the file meanwhile, or cleared the temporary away
    // once it was no longer locked: the caller opens whatever is there.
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

namespace
{

// How the flushed temporary takes the file's name: renamed over whatever
// has it, or given it only where nothing has it.
enum class Placing { REPLACE, CREATE };

// Gives the flushed temporary the name where nothing has it: by a hard
// link, or where the file system has none (FAT, exFAT) by a rename that
// refuses to replace; where it has neither, a rename after a look that
// finds nothing under the name. False (and errno EEXIST when something has
// the name) when it cannot be given; rbMoved tells whether the temporary's
// own name is gone.
bool PlaceNew (const std::string& rkTemporary, const std::string& rkPath, bool& rbMoved)
{
    rbMoved = false;
    if (link(rkTemporary.c_str(), rkPath.c_str()) == 0)
        return true;
    if (!FileCalls::IsMissingFeature(errno))
        return false;
    rbMoved = renameat2(AT_FDCWD, rkTemporary.c_str(), AT_FDCWD, rkPath.c_str(),
        RENAME_NOREPLACE) == 0;
    if (rbMoved || (errno != EINVAL && !FileCalls::IsMissingFeature(errno)))
        return rbMoved;
    struct stat kNamed;
    if (lstat(rkPath.c_str(), &kNamed) == 0)
    {
        errno = EEXIST;
        return false;
    }
    rbMoved = errno == ENOENT && std::rename(rkTemporary.c_str(), rkPath.c_str()) == 0;
    return rbMoved;
}

// The text goes to a temporary beside the file, reaches the disk, and then
// takes the file's name. False when creating and something has the name.
bool WriteAndPlace (const std::string& rkPath, const std::string& rkText, Placing ePlacing)
{
    std::filesystem::path kFolder = FileCalls::FolderOf(rkPath);
    SaveTemporary::ClearAbandoned(rkPath);

    std::string kTemporary;
    struct stat kHeld;
    int iFile = SaveTemporary::Create(rkPath, kTemporary, kHeld);
    if (iFile < 0)
        Fail(rkPath, errno);
    // The text reaches the disk before the file takes the name, so a power
    // cut never leaves the name on an empty file.
    bool bMoved = false;
    bool bWritten = (ePlacing == Placing::CREATE ? FileAccess::ForNewFile(iFile, kFolder)
        : FileAccess::ForReplacement(iFile, rkPath)) && WriteAll(iFile, rkText) && Flush(iFile);
    if (bWritten && ePlacing == Placing::REPLACE)
        bWritten = bMoved = std::rename(kTemporary.c_str(), rkPath.c_str()) == 0;
    else if (bWritten)
        bWritten = PlaceNew(kTemporary, rkPath, bMoved);
    int iError = errno;
    if (!bMoved)
        unlink(kTemporary.c_str());
    // Closing lets go of the lock only now, after the file has its name.
    HeldFiles::CloseHeld(iFile, kHeld);
    if (!bWritten && ePlacing == Placing::CREATE && iError == EEXIST)
        return false;
    if (!bWritten)
        Fail(rkPath, iError);
    FlushFolder(rkPath, kFolder);
    return true;
}

}

void AtomicFile::Replace (const std::string& rkPath, const std::string& rkText)
{
    WriteAndPlace(rkPath, rkText, Placing::REPLACE);
}

bool AtomicFile::CreateNew (const std::string& rkPath, const std::string& rkText)
{
    return WriteAndPlace(rkPath, rkText, Placing::CREATE);
}

AtomicFile::Lock::Lock (const std::string& rkPath)
    :
    m_kPath(rkPath + ".lock"),
    m_iFile(-1),
    m_uiDevice(0),
    m_uiNode(0)
{
}

bool AtomicFile::Lock::TryTake ()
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
        // lock, removing it, and another Lock made a new one: then this one
        // starts again on the file that the name now leads to.
        struct stat kNamed;
        if (lstat(m_kPath.c_str(), &kNamed) != 0 || !FileCalls::IsSameFile(kNamed, kOpened))
        {
            close(iFile);
            continue;
        }
        m_iFile = iFile;
        m_uiDevice = kOpened.st_dev;
        m_uiNode = kOpened.st_ino;
        HeldFiles::Hold({ m_uiDevice, m_uiNode });
        // What programs killed while they made a lock file left.
        SaveTemporary::ClearAbandoned(m_kPath, &kOpened);
    }
    return true;
}

const std::string& AtomicFile::Lock::GetPath () const
{
    return m_kPath;
}

AtomicFile::Lock::~Lock ()
{
    if (m_iFile < 0)
        return;
    // Removed while still held, so that no other Lock can take this file
    // once its name is gone.
    unlink(m_kPath.c_str());
    close(m_iFile);
    HeldFiles::LetGo({ m_uiDevice, m_uiNode });
}

}
