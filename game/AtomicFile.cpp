#include "AtomicFile.h"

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

// mkstemp's suffix: six of A-Z, a-z and 0-9.
const char gs_acSuffixTemplate[] = ".XXXXXX";
constexpr std::size_t gs_uiSuffixLetters = sizeof(gs_acSuffixTemplate) - 2;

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

// A new temporary file beside the target, locked for as long as it stays
// open: a save holds its temporary open until the rename, so a lock that
// can be taken marks a temporary whose save was killed. Another save that
// clears litter may remove a temporary in the moment before it is locked;
// then a new one is made. -1 (and errno) when none can be made.
int CreateTemporary (const std::string& rkPath, std::string& rkTemporary)
{
    for (;;)
    {
        rkTemporary = rkPath + gs_acSuffixTemplate;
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

// Removes the temporary when it is a regular file that no save holds (the
// same file under the name, locked by nobody).
void RemoveIfAbandoned (const std::filesystem::path& rkPath)
{
    struct stat kNamed;
    if (lstat(rkPath.c_str(), &kNamed) != 0 || !S_ISREG(kNamed.st_mode))
        return;
    int iFile = open(rkPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

// Whether rkName is a name mkstemp gives the temporary of a file named
// rkFileName: the file's name, a dot and six letters or digits.
bool IsTemporaryName (const std::string& rkName, const std::string& rkFileName)
{
    std::size_t uiStem = rkFileName.size() + 1;
    if (rkFileName.empty() || rkName.size() != uiStem + gs_uiSuffixLetters
        || rkName.compare(0, rkFileName.size(), rkFileName) != 0
        || rkName[rkFileName.size()] != '.')
    {
        return false;
    }
    for (std::size_t i = uiStem; i < rkName.size(); i++)
    {
        if (!IsSuffixLetter(rkName[i]))
            return false;
    }
    return true;
}

// A folder that cannot be listed keeps its litter; the save goes on.
void ClearAbandonedTemporaries (const std::filesystem::path& rkFolder,
    const std::string& rkFileName)
{
    std::error_code kError;
    std::filesystem::directory_iterator kEntry(rkFolder, kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (IsTemporaryName(kEntry->path().filename().string(), rkFileName))
            RemoveIfAbandoned(kEntry->path());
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

std::filesystem::path FolderOf (const std::filesystem::path& rkPath)
{
    return rkPath.has_parent_path() ? rkPath.parent_path() : std::filesystem::path(".");
}

// Nothing writes into a lock file and a Lock opens it for reading only, so
// every account may read it, whatever the umask of the program that made
// it; whoever may write the folder may also write it, as an older build,
// which opened it for writing, needs.
mode_t LockFileMode (const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    mode_t uiFolderWrite = stat(rkFolder.c_str(), &kFolder) == 0 ? kFolder.st_mode & 0022 : 0;
    return 0644 | uiFolderWrite;
}

// A new lock file, already locked through the descriptor returned, or -1
// when something else took the name meanwhile. It is made as a temporary
// beside the name (locked from the start), given its mode, and only then
// linked to the name where nothing has it, so no other program meets it
// unlocked or with the mode the umask gave it.
int CreateLockFile (const std::string& rkLockPath)
{
    std::filesystem::path kFolder = FolderOf(rkLockPath);
    ClearAbandonedTemporaries(kFolder, std::filesystem::path(rkLockPath).filename().string());
    std::string kTemporary;
    int iFile = CreateTemporary(rkLockPath, kTemporary);
    if (iFile < 0)
        FailToLock(rkLockPath, std::strerror(errno));
    bool bMade = fchmod(iFile, LockFileMode(kFolder)) == 0
        && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    if (bMade)
        return iFile;
    close(iFile);
    if (iError != EEXIST)
        FailToLock(rkLockPath, std::strerror(iError));
    return -1;
}

}

namespace
{

// How the flushed temporary takes the file's name: renamed over whatever
// has it, or linked to it only where nothing has it.
enum class Placing { REPLACE, CREATE };

// Whoever could read or write the file before can after its replacement:
// the new file takes the mode of the one it replaces (its permissions; a
// set-id bit means nothing on data), its group where this program belongs
// to that group, and its owner where this program may give files away (as
// root). Anything else is ordinary data: 0644, where mkstemp made the
// temporary private.
bool TakeAccess (int iFile, const std::string& rkPath, Placing ePlacing)
{
    struct stat kOld;
    if (ePlacing == Placing::CREATE || lstat(rkPath.c_str(), &kOld) != 0
        || !S_ISREG(kOld.st_mode))
    {
        return fchmod(iFile, 0644) == 0;
    }
    // Failing both, the file stays this program's own.
    [[maybe_unused]] bool bGiven = fchown(iFile, kOld.st_uid, kOld.st_gid) == 0
        || fchown(iFile, (uid_t)-1, kOld.st_gid) == 0;
    return fchmod(iFile, kOld.st_mode & 0777) == 0;
}

// The text goes to a temporary beside the file, reaches the disk, and then
// takes the file's name. False when creating and something has the name.
bool WriteAndPlace (const std::string& rkPath, const std::string& rkText, Placing ePlacing)
{
    std::filesystem::path kFolder = FolderOf(rkPath);
    ClearAbandonedTemporaries(kFolder, std::filesystem::path(rkPath).filename().string());

    std::string kTemporary;
    int iFile = CreateTemporary(rkPath, kTemporary);
    if (iFile < 0)
        Fail(rkPath, errno);
    // The text reaches the disk before the file takes the name, so a power
    // cut never leaves the name on an empty file.
    bool bWritten = TakeAccess(iFile, rkPath, ePlacing) && WriteAll(iFile, rkText)
        && Flush(iFile)
        && (ePlacing == Placing::REPLACE
            ? std::rename(kTemporary.c_str(), rkPath.c_str()) == 0
            : link(kTemporary.c_str(), rkPath.c_str()) == 0);
    int iError = errno;
    // A renamed temporary has no name of its own left; a linked one has.
    if (!bWritten || ePlacing == Placing::CREATE)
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
    // Four letters, so never taken for a save's temporary.
    m_kPath(rkPath + ".lock"),
    m_iFile(-1)
{
}

bool AtomicFile::Lock::TryTake ()
{
    while (m_iFile < 0)
    {
        // For reading only: a lock needs no write permission, so a lock
        // file that another account made serves this one too. Neither
        // following a link nor waiting for a named pipe's writer: whatever
        // else stands under the name is refused, never written to.
        int iFile = open(m_kPath.c_str(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (iFile < 0 && errno == ENOENT)
        {
            m_iFile = CreateLockFile(m_kPath);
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
            FailToLock(m_kPath, std::strerror(iError));
        }
        // Its holder may have released the file between the open and the
        // lock, removing it, and another Lock made a new one: then this one
        // starts again on the file that the name now leads to.
        struct stat kNamed;
        if (lstat(m_kPath.c_str(), &kNamed) == 0 && IsSameFile(kNamed, kOpened))
            m_iFile = iFile;
        else
            close(iFile);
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
