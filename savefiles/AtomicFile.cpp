#include "AtomicFile.h"
#include "FileAccess.h"
#include "FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// A save's temporary beside "<name>" is ".<name>.saving-" and mkstemp's
// suffix: a hidden name with a word that no player's copy of a file
// carries, so that clearing the temporaries of killed saves never takes a
// player's own file. This is the name without the suffix.
std::string TemporaryStem (const std::filesystem::path& rkPath)
{
    return "." + rkPath.filename().string() + ".saving-";
}

// The files that this program holds locked: its lock files and the
// temporaries of its saves under way. On NFS a lock belongs to the process,
// and closing any descriptor of the file lets go of it; so the clearing of
// litter never opens one of these files, and a descriptor that it opened
// of one after all (its name changed between the look and the open) stays
// open until the lock is let go.
struct HeldFile
{
    int m_iHolders = 0;
    std::vector<int> m_kKeptOpen;
};

using FileId = std::pair<dev_t, ino_t>;

std::mutex gs_kHeldMutex;
std::map<FileId, HeldFile> gs_kHeldFiles;

FileId IdOf (const struct stat& rkFile)
{
    return { rkFile.st_dev, rkFile.st_ino };
}

void Hold (const FileId& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    gs_kHeldFiles[rkFile].m_iHolders++;
}

// Once the holder's own descriptor is closed.
void LetGo (const FileId& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    auto kHeld = gs_kHeldFiles.find(rkFile);
    if (kHeld == gs_kHeldFiles.end() || --kHeld->second.m_iHolders > 0)
        return;
    for (int iFile : kHeld->second.m_kKeptOpen)
        close(iFile);
    gs_kHeldFiles.erase(kHeld);
}

bool IsHeld (const struct stat& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    return gs_kHeldFiles.count(IdOf(rkFile)) > 0;
}

// True when iFile, open on rkFile, is a descriptor of a held file: it is
// then kept open until the file is let go.
bool KeepOpenIfHeld (int iFile, const struct stat& rkFile)
{
    std::lock_guard<std::mutex> kGuard(gs_kHeldMutex);
    auto kHeld = gs_kHeldFiles.find(IdOf(rkFile));
    if (kHeld == gs_kHeldFiles.end())
        return false;
    kHeld->second.m_kKeptOpen.push_back(iFile);
    return true;
}

// Closes a file that this program held locked, which lets go of the lock.
void CloseHeld (int iFile, const struct stat& rkFile)
{
    close(iFile);
    LetGo(IdOf(rkFile));
}

// A new temporary file beside the target, locked for as long as it stays
// open: a save holds its temporary open until the rename, so a lock that
// can be taken marks a temporary whose save was killed. Another save that
// clears litter may remove a temporary in the moment before it is locked;
// then a new one is made. -1 (and errno) when none can be made; otherwise
// it is held (rkHeld) until CloseHeld.
int CreateTemporary (const std::string& rkPath, std::string& rkTemporary, struct stat& rkHeld)
{
    std::filesystem::path kPath(rkPath);
    for (;;)
    {
        rkTemporary = (FileCalls::FolderOf(kPath) / (TemporaryStem(kPath) + gs_acSuffixTemplate)).string();
        int iFile = mkstemp(rkTemporary.data());
        if (iFile < 0)
            return -1;
        LockWhole(iFile);
        if (fstat(iFile, &rkHeld) != 0)
        {
            int iError = errno;
            close(iFile);
            errno = iError;
            return -1;
        }
        if (rkHeld.st_nlink > 0)
        {
            Hold(IdOf(rkHeld));
            return iFile;
        }
        close(iFile);
    }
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
// same file under the name, locked by nobody). pkTaken is the lock file
// that the caller has just taken, if any: a temporary that is another name
// of it was linked to the lock file's name by a maker that is done with it,
// and is removed without being opened. Any other file that this program
// holds locked is left alone, unopened.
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
    if (IsHeld(kNamed))
        return;
    int iFile = OpenForLocking(rkPath);
    if (iFile < 0)
        return;
    struct stat kOpened;
    bool bKnown = fstat(iFile, &kOpened) == 0;
    if (bKnown && KeepOpenIfHeld(iFile, kOpened))
        return;
    if (bKnown && FileCalls::IsSameFile(kOpened, kNamed) && flock(iFile, LOCK_EX | LOCK_NB) == 0)
        unlink(rkPath.c_str());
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
    const struct stat* pkTaken = nullptr)
{
    std::string kStem = TemporaryStem(rkPath);
    std::error_code kError;
    std::filesystem::directory_iterator kEntry(FileCalls::FolderOf(rkPath), kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (IsTemporaryName(kEntry->path().filename().string(), kStem))
            RemoveIfAbandoned(kEntry->path(), pkTaken);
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
    int iFile = CreateTemporary(rkLockPath, kTemporary, kHeld);
    if (iFile < 0)
        FailToLock(rkLockPath, std::strerror(errno));
    bool bLinked = FileAccess::ForNewFile(iFile, kFolder) && flock(iFile, LOCK_UN) == 0
        && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    CloseHeld(iFile, kHeld);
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
    ClearAbandonedTemporaries(rkPath);

    std::string kTemporary;
    struct stat kHeld;
    int iFile = CreateTemporary(rkPath, kTemporary, kHeld);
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
    CloseHeld(iFile, kHeld);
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
        if (lstat(m_kPath.c_str(), &kNamed) != 0 || !FileCalls::IsSameFile(kNamed, kOpened))
        {
            close(iFile);
            continue;
        }
        m_iFile = iFile;
        m_uiDevice = kOpened.st_dev;
        m_uiNode = kOpened.st_ino;
        Hold({ m_uiDevice, m_uiNode });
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
    LetGo({ m_uiDevice, m_uiNode });
}

}
