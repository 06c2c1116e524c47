#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace Zyl
{

namespace
{

// mkstemp's suffix: six of A-Z, a-z and 0-9.
const char gs_acSuffixTemplate[] = "XXXXXX";
constexpr std::size_t gs_uiSuffixLetters = sizeof(gs_acSuffixTemplate) - 1;

[[noreturn]] void Fail (const std::string& rkPath, int iError)
{
    throw std::runtime_error("Couldn't write " + rkPath + ": "
        + std::strerror(iError));
}

bool IsSuffixLetter (char cLetter)
{
    return (cLetter >= 'A' && cLetter <= 'Z') || (cLetter >= 'a' && cLetter <= 'z')
        || (cLetter >= '0' && cLetter <= '9');
}

// What a file system answers for a feature that it lacks: hard links,
// owners, modes or extended attributes such as ACLs. FAT and exFAT drives
// refuse with EPERM, FUSE file systems without the call with ENOSYS, others
// with EOPNOTSUPP (which is ENOTSUP).
bool IsMissingFeature (int iError)
{
    return iError == EPERM || iError == ENOSYS || iError == EOPNOTSUPP;
}

// The result of a call that sets what a file system may not keep.
bool SetOrMissing (int iResult)
{
    return iResult == 0 || IsMissingFeature(errno);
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

// iMode is LOCK_EX, or LOCK_EX | LOCK_NB not to wait.
bool LockWhole (int iFile, int iMode = LOCK_EX)
{
    int iResult;
    do
    {
        iResult = flock(iFile, iMode);
    }
    while (iResult != 0 && errno == EINTR);
    return iResult == 0;
}

std::filesystem::path FolderOf (const std::filesystem::path& rkPath)
{
    return rkPath.has_parent_path() ? rkPath.parent_path() : std::filesystem::path(".");
}

// A save's temporary beside "<name>" is ".<name>.saving-" and mkstemp's
// suffix: a hidden name with a word that no player's copy of a file
// carries, so that clearing the temporaries of killed saves never takes a
// player's own file. This is the name without the suffix.
std::string TemporaryStem (const std::filesystem::path& rkPath)
{
    return "." + rkPath.filename().string() + ".saving-";
}

// A new temporary file beside the target, locked for as long as it stays
// open: a save holds its temporary open until the rename, so a lock that
// can be taken marks a temporary whose save was killed. Another save that
// clears litter may remove a temporary in the moment before it is locked;
// then a new one is made. -1 (and errno) when none can be made.
int CreateTemporary (const std::string& rkPath, std::string& rkTemporary)
{
    std::filesystem::path kPath(rkPath);
    for (;;)
    {
        rkTemporary = (FolderOf(kPath) / (TemporaryStem(kPath) + gs_acSuffixTemplate)).string();
        int iFile = mkstemp(rkTemporary.data());
        if (iFile < 0)
            return -1;
        LockWhole(iFile);
        struct stat kStatus;
        if (fstat(iFile, &kStatus) != 0 || kStatus.st_nlink > 0)
            return iFile;
        close(iFile);
    }
}

bool IsSameFile (const struct stat& rkOne, const struct stat& rkOther)
{
    return rkOne.st_dev == rkOther.st_dev && rkOne.st_ino == rkOther.st_ino;
}

// Opens a file to be locked: for writing wherever this account may, since
// NFS locks a whole file only through a descriptor open for writing; for
// reading where it may not (another account's lock file), which is all a
// lock needs elsewhere. Neither following a link nor waiting for a named
// pipe's writer: whatever else has the name is for the caller to refuse.
int OpenForLocking (const std::string& rkPath)
{
    const int iFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int iFile = open(rkPath.c_str(), O_RDWR | iFlags);
    if (iFile < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR))
        iFile = open(rkPath.c_str(), O_RDONLY | iFlags);
    return iFile;
}

// Removes the temporary when it is a regular file that no save holds (the
// same file under the name, locked by nobody). pkHeld is the file that the
// caller holds locked, if any: a temporary that is another name of it was
// linked to the lock file's name by a maker that is done with it, and is
// removed without being opened, since on NFS, where locks belong to the
// process, closing any descriptor of a file lets go of the process's lock.
void RemoveIfAbandoned (const std::filesystem::path& rkPath, const struct stat* pkHeld)
{
    struct stat kNamed;
    if (lstat(rkPath.c_str(), &kNamed) != 0 || !S_ISREG(kNamed.st_mode))
        return;
    if (pkHeld && IsSameFile(kNamed, *pkHeld))
    {
        unlink(rkPath.c_str());
        return;
    }
    int iFile = OpenForLocking(rkPath);
    if (iFile < 0)
        return;
    struct stat kOpened;
    if (fstat(iFile, &kOpened) == 0 && IsSameFile(kOpened, kNamed)
        && flock(iFile, LOCK_EX | LOCK_NB) == 0)
    {
        unlink(rkPath.c_str());
    }
    close(iFile);
}

// Whether rkName is a name CreateTemporary gives, the stem and a suffix.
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

// The temporaries beside the file rkPath that killed saves left. A folder
// that cannot be listed keeps its litter; the save goes on.
void ClearAbandonedTemporaries (const std::filesystem::path& rkPath,
    const struct stat* pkHeld = nullptr)
{
    std::string kStem = TemporaryStem(rkPath);
    std::error_code kError;
    std::filesystem::directory_iterator kEntry(FolderOf(rkPath), kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (IsTemporaryName(kEntry->path().filename().string(), kStem))
            RemoveIfAbandoned(kEntry->path(), pkHeld);
    }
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

// The mode of a file that replaces none, a lock file or a new score list:
// readable by every account, as ordinary data whatever the umask of the
// program that made it, and writable by whoever may write its folder, so
// that in a folder several accounts share (a setgid folder's group is the
// new file's group) each of them can lock and save it.
mode_t NewFileMode (const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    mode_t uiFolderWrite = stat(rkFolder.c_str(), &kFolder) == 0 ? kFolder.st_mode & 0022 : 0;
    return 0644 | uiFolderWrite;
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
    mode_t uiMode = NewFileMode(FolderOf(rkLockPath));
    std::string kTemporary;
    int iFile = CreateTemporary(rkLockPath, kTemporary);
    if (iFile < 0)
        FailToLock(rkLockPath, std::strerror(errno));
    bool bLinked = SetOrMissing(fchmod(iFile, uiMode)) && flock(iFile, LOCK_UN) == 0
        && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    close(iFile);
    // Another Lock made the file meanwhile, or cleared the temporary away
    // once it was no longer locked: the caller opens whatever is there.
    if (bLinked || iError == EEXIST || iError == ENOENT)
        return;
    if (!IsMissingFeature(iError))
        FailToLock(rkLockPath, std::strerror(iError));
    iFile = open(rkLockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, uiMode);
    if (iFile < 0 && errno != EEXIST)
        FailToLock(rkLockPath, std::strerror(errno));
    if (iFile >= 0)
        close(iFile);
}

}

namespace
{

// How the flushed temporary takes the file's name: renamed over whatever
// has it, or given it only where nothing has it.
enum class Placing { REPLACE, CREATE };

const char gs_acAccessAcl[] = "system.posix_acl_access";

// The access ACL of the file under rkPath given to the new file, where the
// file system has ACLs; where the old file has none, the new file keeps
// none either (it may have taken one from the folder's default ACL). False
// (and errno) when it cannot be given.
bool TakeAccessAcl (int iFile, const std::string& rkPath)
{
    std::vector<char> kAcl;
    ssize_t iSize;
    do
    {
        iSize = lgetxattr(rkPath.c_str(), gs_acAccessAcl, nullptr, 0);
        if (iSize > 0)
        {
            kAcl.resize((std::size_t)iSize);
            iSize = lgetxattr(rkPath.c_str(), gs_acAccessAcl, kAcl.data(), kAcl.size());
        }
    }
    while (iSize < 0 && errno == ERANGE);
    if (iSize >= 0)
        return SetOrMissing(fsetxattr(iFile, gs_acAccessAcl, kAcl.data(), (std::size_t)iSize, 0));
    if (errno == ENODATA)
        return SetOrMissing(fremovexattr(iFile, gs_acAccessAcl)) || errno == ENODATA;
    return IsMissingFeature(errno);
}

// Whoever could read or write the file before can after its replacement:
// the new file takes the mode of the one it replaces (its permissions; a
// set-id bit means nothing on data) and its access ACL, its group where
// this program belongs to that group, and its owner where this program may
// give files away (as root). A file that replaces none has the mode of a
// new file. What the file system does not keep (a FAT drive has no owners,
// modes or ACLs) is left out.
bool TakeAccess (int iFile, const std::string& rkPath, Placing ePlacing)
{
    struct stat kOld;
    if (ePlacing == Placing::CREATE || lstat(rkPath.c_str(), &kOld) != 0
        || !S_ISREG(kOld.st_mode))
    {
        return SetOrMissing(fchmod(iFile, NewFileMode(FolderOf(rkPath))));
    }
    // Failing both, the file stays this program's own.
    [[maybe_unused]] bool bGiven = fchown(iFile, kOld.st_uid, kOld.st_gid) == 0
        || fchown(iFile, (uid_t)-1, kOld.st_gid) == 0;
    return SetOrMissing(fchmod(iFile, kOld.st_mode & 0777)) && TakeAccessAcl(iFile, rkPath);
}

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
    if (!IsMissingFeature(errno))
        return false;
    rbMoved = renameat2(AT_FDCWD, rkTemporary.c_str(), AT_FDCWD, rkPath.c_str(),
        RENAME_NOREPLACE) == 0;
    if (rbMoved || (errno != EINVAL && !IsMissingFeature(errno)))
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
    std::filesystem::path kFolder = FolderOf(rkPath);
    ClearAbandonedTemporaries(rkPath);

    std::string kTemporary;
    int iFile = CreateTemporary(rkPath, kTemporary);
    if (iFile < 0)
        Fail(rkPath, errno);
    // The text reaches the disk before the file takes the name, so a power
    // cut never leaves the name on an empty file.
    bool bMoved = false;
    bool bWritten = TakeAccess(iFile, rkPath, ePlacing) && WriteAll(iFile, rkText)
        && Flush(iFile);
    if (bWritten && ePlacing == Placing::REPLACE)
        bWritten = bMoved = std::rename(kTemporary.c_str(), rkPath.c_str()) == 0;
    else if (bWritten)
        bWritten = PlaceNew(kTemporary, rkPath, bMoved);
    int iError = errno;
    if (!bMoved)
        unlink(kTemporary.c_str());
    // Closing lets go of the lock only now, after the file has its name.
    close(iFile);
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
    m_iFile(-1)
{
}

bool AtomicFile::Lock::TryTake ()
{
    while (m_iFile < 0)
    {
        int iFile = OpenForLocking(m_kPath);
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
        if (!LockWhole(iFile, LOCK_EX | LOCK_NB))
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
        if (lstat(m_kPath.c_str(), &kNamed) != 0 || !IsSameFile(kNamed, kOpened))
        {
            close(iFile);
            continue;
        }
        m_iFile = iFile;
        // What programs killed while they made a lock file left.
        ClearAbandonedTemporaries(m_kPath, &kOpened);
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
}

}
