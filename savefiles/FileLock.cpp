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

const char gs_acLockSuffix[] = ".lock";

// What something of the mode is: "a named pipe".
const char* KindOf (mode_t uiMode)
{
    return S_ISREG(uiMode) ? "a file" : S_ISLNK(uiMode) ? "a symbolic link"
        : S_ISDIR(uiMode) ? "a folder" : S_ISFIFO(uiMode) ? "a named pipe"
        : S_ISSOCK(uiMode) ? "a socket" : S_ISCHR(uiMode) || S_ISBLK(uiMode) ? "a device"
        : "of an unknown kind";
}

// "account 4201's, mode 0644"
std::string OwnerAndMode (const struct stat& rkNamed)
{
    return "account " + std::to_string(rkNamed.st_uid) + "'s, mode "
        + FileCalls::ModeText(rkNamed.st_mode);
}

// Who may remove what has the lock file's name: in a sticky folder only
// its owner and the folder's (or a program that may act as any owner),
// elsewhere any account that may put files in the folder.
const char* WhoMayRemove (const std::string& rkLockPath)
{
    struct stat kFolder;
    bool bSticky = stat(FileCalls::FolderOf(rkLockPath).c_str(), &kFolder) == 0
        && (kFolder.st_mode & S_ISVTX) != 0;
    return bSticky ? "its owner or the folder's owner"
        : "any account that may put files in the folder";
}

// Why something of the mode under the lock file's name cannot be locked.
std::string NotRegular (mode_t uiMode)
{
    return std::string("it is ") + KindOf(uiMode) + ", not a regular file, and must be removed "
        "before the file can be saved";
}

// Why what has the lock file's name (rkNamed) cannot be taken where this
// account may not open it.
std::string NotOpenable (const std::string& rkLockPath, const struct stat& rkNamed)
{
    std::string kWhat = std::string("it is ") + KindOf(rkNamed.st_mode) + " ("
        + OwnerAndMode(rkNamed) + ")";
    std::string kRemoved = "removed, by " + std::string(WhoMayRemove(rkLockPath))
        + ", before the file can be saved";
    if (!S_ISREG(rkNamed.st_mode))
        return kWhat + ", not a regular file, and must be " + kRemoved;
    return kWhat + " that this account may not open, and so may not lock; once no program "
        "is saving the file, it must be " + kRemoved;
}

// Why the lock file rkLocked, opened for reading only, cannot be locked on
// a file system that locks only files open for writing.
std::string NotWritable (const std::string& rkLockPath, const struct stat& rkLocked)
{
    return "this account may not write it (it is " + OwnerAndMode(rkLocked) + "), and this file "
        "system locks only files that their locker may write; it must be removed, by "
        + WhoMayRemove(rkLockPath) + ", before the file can be saved";
}

// Why the lock file could not be opened (errno iError): what has its name.
std::string WhyNotOpened (const std::string& rkLockPath, int iError)
{
    struct stat kNamed;
    // A link, which the open does not follow.
    if (iError == ELOOP)
        return NotRegular(S_IFLNK);
    if (iError == EACCES && lstat(rkLockPath.c_str(), &kNamed) == 0)
        return NotOpenable(rkLockPath, kNamed);
    return std::strerror(iError);
}

// A new file beside the lock file, its name in rkTemporary, with the
// access of a lock file (FileAccess::ForLockFile); -1, with the reason in
// rkWhyNot, where it cannot be made or given that access.
int MakeWithAccess (const std::string& rkLockPath, std::string& rkTemporary,
    std::string& rkWhyNot)
{
    int iFile = SaveTemporary::Create(rkLockPath, rkTemporary);
    if (iFile < 0)
    {
        rkWhyNot = FileCalls::WhyNotMade(errno);
        return -1;
    }
    rkWhyNot = FileAccess::ForLockFile(iFile, FileCalls::FolderOf(rkLockPath));
    if (rkWhyNot.empty())
        return iFile;
    unlink(rkTemporary.c_str());
    close(iFile);
    return -1;
}

// Makes the lock file under its name where nothing has it, with its access;
// the reason where it cannot. It is made as a temporary beside the name,
// given its access and linked to the name, so that no other program meets
// it with the access that it was made with; where the file system has no
// hard links (FAT), it is made under the name at once, as such a file
// system keeps no access either. Nothing holds the new file locked: every
// FileLock locks it through its name, since on some file systems (FUSE
// passthroughs) each name of a file is a node of its own, and a lock taken
// through one name holds nothing through another.
std::string CreateLockFile (const std::string& rkLockPath)
{
    std::string kTemporary, kWhyNot;
    int iFile = MakeWithAccess(rkLockPath, kTemporary, kWhyNot);
    if (iFile < 0)
        return kWhyNot;
    bool bLinked = flock(iFile, LOCK_UN) == 0 && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    close(iFile);
    // Another FileLock made the file meanwhile, or its holder cleared the
    // temporary away: the caller opens whatever is there.
    if (bLinked || iError == EEXIST || iError == ENOENT)
        return std::string();
    if (!FileCalls::IsMissingFeature(iError))
        return std::strerror(iError);
    iFile = open(rkLockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (iFile < 0)
        return errno == EEXIST ? std::string() : FileCalls::WhyNotMade(errno);
    kWhyNot = FileAccess::ForLockFile(iFile, FileCalls::FolderOf(rkLockPath));
    if (!kWhyNot.empty())
        unlink(rkLockPath.c_str());
    close(iFile);
    return kWhyNot;
}

}

FileLock::FileLock (const std::string& rkPath)
    :
    m_kFilePath(rkPath),
    m_kPath(rkPath + gs_acLockSuffix),
    m_iFile(-1),
    m_kHeld(0, 0)
{
}

bool FileLock::TryTake ()
{
    std::string kWhyNot;
    bool bTaken = TryTake(kWhyNot);
    if (!kWhyNot.empty())
        throw std::runtime_error("Couldn't lock " + m_kPath + ": " + kWhyNot);
    return bTaken;
}

std::string FileLock::WhyNotMakeable (const std::string& rkPath)
{
    std::string kTemporary, kWhyNot;
    int iFile = MakeWithAccess(rkPath + gs_acLockSuffix, kTemporary, kWhyNot);
    if (iFile >= 0)
    {
        unlink(kTemporary.c_str());
        close(iFile);
    }
    return kWhyNot;
}

bool FileLock::IsHeldHere (const std::string& rkPath)
{
    struct stat kNamed;
    return lstat((rkPath + gs_acLockSuffix).c_str(), &kNamed) == 0 && HeldFiles::IsHeld(kNamed);
}

bool FileLock::TryTake (std::string& rkWhyNot)
{
    while (m_iFile < 0)
    {
        // Another FileLock of this program holds it: it is not opened,
        // since on NFS closing another descriptor of it would let go of
        // that lock.
        if (IsHeldHere(m_kFilePath))
            return false;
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
            rkWhyNot = WhyNotOpened(m_kPath, errno);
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
        // The name led to it only once the look above was done.
        if (HeldFiles::KeepOpenIfHeld(iFile, kOpened))
            return false;
        if (!HeldFiles::LockWhole(iFile, LOCK_EX | LOCK_NB))
        {
            int iError = errno;
            close(iFile);
            if (iError == EWOULDBLOCK)
                return false;
            // Opened for reading only, on a file system that locks only
            // what is open for writing.
            rkWhyNot = iError == EBADF ? NotWritable(m_kPath, kOpened) : std::strerror(iError);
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
        SaveTemporary::ClearAbandoned(m_kFilePath);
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
