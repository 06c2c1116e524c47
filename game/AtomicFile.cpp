#include "AtomicFile.h"
#include "ZylPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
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

// The result of a call that sets what a file system may not keep.
bool SetOrMissing (int iResult)
{
    return iResult == 0 || Path::IsMissingFeature(errno);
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

bool IsSameFile (const struct stat& rkOne, const struct stat& rkOther)
{
    return rkOne.st_dev == rkOther.st_dev && rkOne.st_ino == rkOther.st_ino;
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
        rkTemporary = (FolderOf(kPath) / (TemporaryStem(kPath) + gs_acSuffixTemplate)).string();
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
    if (pkTaken && IsSameFile(kNamed, *pkTaken))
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
    if (bKnown && IsSameFile(kOpened, kNamed) && flock(iFile, LOCK_EX | LOCK_NB) == 0)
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
    std::filesystem::directory_iterator kEntry(FolderOf(rkPath), kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (IsTemporaryName(kEntry->path().filename().string(), kStem))
            RemoveIfAbandoned(kEntry->path(), pkTaken);
    }
}

// Makes the rename itself lasting. A folder that cannot be opened for
// reading, or a file system that cannot flush folders (EINVAL), leaves it to
// the system.
void FlushFolder (const std::string& rkPath, const std::filesystem::path& rkFolder)
{
    int iFolder = open(rkFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return;
    bool bFlushed = Path::Flush(iFolder);
    int iError = errno;
    close(iFolder);
    if (!bFlushed && iError != EINVAL)
        Fail(rkPath, iError);
}

[[noreturn]] void FailToLock (const std::string& rkLockPath, const std::string& rkReason)
{
    throw std::runtime_error("Couldn't lock " + rkLockPath + ": " + rkReason);
}

const char gs_acAccessAcl[] = "system.posix_acl_access";
const char gs_acDefaultAcl[] = "system.posix_acl_default";

// An extended attribute's bytes; false (and errno, ENODATA where the file
// has none) when they cannot be read.
bool ReadAttribute (const char* acPath, const char* acName, std::vector<char>& rkBytes)
{
    ssize_t iSize;
    do
    {
        rkBytes.clear();
        iSize = lgetxattr(acPath, acName, nullptr, 0);
        if (iSize > 0)
        {
            rkBytes.resize((std::size_t)iSize);
            iSize = lgetxattr(acPath, acName, rkBytes.data(), rkBytes.size());
        }
    }
    while (iSize < 0 && errno == ERANGE);
    if (iSize < 0)
        return false;
    rkBytes.resize((std::size_t)iSize);
    return true;
}

// A POSIX ACL entry. The kernel keeps an ACL in an attribute as a version
// and each entry's tag, permissions (4 read, 2 write, 1 execute) and id,
// little-endian, the entries sorted by tag and within a tag by id; it
// refuses any other order.
struct AclEntry
{
    std::uint16_t m_uiTag;
    std::uint16_t m_uiPermissions;
    std::uint32_t m_uiId;
};

enum AclTag : std::uint16_t
{
    ACL_TAG_OWNER = 0x01,
    ACL_TAG_USER = 0x02,
    ACL_TAG_OWNING_GROUP = 0x04,
    ACL_TAG_GROUP = 0x08,
    ACL_TAG_MASK = 0x10,
    ACL_TAG_OTHERS = 0x20
};

constexpr std::uint32_t gs_uiAclVersion = 2;
constexpr std::uint32_t gs_uiAclNoId = 0xFFFFFFFFu;
constexpr std::size_t gs_uiAclHeaderSize = 4, gs_uiAclEntrySize = 8;

std::uint32_t LittleEndian (const char* acBytes, int iBytes)
{
    std::uint32_t uiValue = 0;
    for (int i = iBytes - 1; i >= 0; i--)
        uiValue = (uiValue << 8) | (unsigned char)acBytes[i];
    return uiValue;
}

void AppendLittleEndian (std::vector<char>& rkBytes, std::uint32_t uiValue, int iBytes)
{
    for (int i = 0; i < iBytes; i++)
        rkBytes.push_back((char)((uiValue >> (8 * i)) & 0xFF));
}

// False when the bytes are no ACL of the version this program knows.
bool ParseAcl (const std::vector<char>& rkBytes, std::vector<AclEntry>& rkEntries)
{
    if (rkBytes.size() < gs_uiAclHeaderSize
        || (rkBytes.size() - gs_uiAclHeaderSize) % gs_uiAclEntrySize != 0
        || LittleEndian(rkBytes.data(), 4) != gs_uiAclVersion)
    {
        return false;
    }
    rkEntries.clear();
    for (std::size_t i = gs_uiAclHeaderSize; i < rkBytes.size(); i += gs_uiAclEntrySize)
    {
        const char* acEntry = rkBytes.data() + i;
        rkEntries.push_back({ (std::uint16_t)LittleEndian(acEntry, 2),
            (std::uint16_t)LittleEndian(acEntry + 2, 2), LittleEndian(acEntry + 4, 4) });
    }
    return true;
}

std::vector<char> ComposeAcl (const std::vector<AclEntry>& rkEntries)
{
    std::vector<char> kBytes;
    AppendLittleEndian(kBytes, gs_uiAclVersion, 4);
    for (const AclEntry& rkEntry : rkEntries)
    {
        AppendLittleEndian(kBytes, rkEntry.m_uiTag, 2);
        AppendLittleEndian(kBytes, rkEntry.m_uiPermissions, 2);
        AppendLittleEndian(kBytes, rkEntry.m_uiId, 4);
    }
    return kBytes;
}

bool ReadAcl (const char* acPath, const char* acName, std::vector<AclEntry>& rkEntries)
{
    std::vector<char> kBytes;
    return ReadAttribute(acPath, acName, kBytes) && ParseAcl(kBytes, rkEntries);
}

// Null when the ACL has no entry with the tag.
const AclEntry* FindEntry (const std::vector<AclEntry>& rkAcl, std::uint16_t uiTag)
{
    for (const AclEntry& rkEntry : rkAcl)
    {
        if (rkEntry.m_uiTag == uiTag)
            return &rkEntry;
    }
    return nullptr;
}

unsigned PermissionsOf (const std::vector<AclEntry>& rkAcl, std::uint16_t uiTag)
{
    const AclEntry* pkEntry = FindEntry(rkAcl, uiTag);
    return pkEntry ? pkEntry->m_uiPermissions : 0;
}

// The mode that a file made with mode 0666 takes under a folder's default
// ACL, as any program's new file there does: its owner, mask (or where it
// has none, owning group) and others entries.
mode_t ModeUnderDefaultAcl (const std::vector<AclEntry>& rkDefault)
{
    unsigned uiGroup = PermissionsOf(rkDefault, FindEntry(rkDefault, ACL_TAG_MASK)
        ? ACL_TAG_MASK : ACL_TAG_OWNING_GROUP);
    return ((PermissionsOf(rkDefault, ACL_TAG_OWNER) << 6) | (uiGroup << 3)
        | PermissionsOf(rkDefault, ACL_TAG_OTHERS)) & 0666;
}

// The folder's access ACL, or where it has none the entries that its mode
// stands for.
std::vector<AclEntry> FolderAcl (const std::filesystem::path& rkFolder,
    const struct stat& rkStatus)
{
    std::vector<AclEntry> kAcl;
    if (ReadAcl(rkFolder.c_str(), gs_acAccessAcl, kAcl))
        return kAcl;
    mode_t uiMode = rkStatus.st_mode;
    return { { ACL_TAG_OWNER, (std::uint16_t)((uiMode >> 6) & 7), gs_uiAclNoId },
        { ACL_TAG_OWNING_GROUP, (std::uint16_t)((uiMode >> 3) & 7), gs_uiAclNoId },
        { ACL_TAG_OTHERS, (std::uint16_t)(uiMode & 7), gs_uiAclNoId } };
}

// Whether every account that the folder's entries with the tags (a mask
// of them) let in may put files in it and remove them: write and search
// permission, the mask bounding all but the owner's and the others' entry.
// The folder's owner, who may always give itself that permission, counts
// as one who may.
bool EveryEntryMayWrite (const std::vector<AclEntry>& rkFolder, unsigned uiTags)
{
    const AclEntry* pkMask = FindEntry(rkFolder, ACL_TAG_MASK);
    for (const AclEntry& rkEntry : rkFolder)
    {
        unsigned uiPermissions = rkEntry.m_uiPermissions;
        if (pkMask && rkEntry.m_uiTag != ACL_TAG_OTHERS)
            uiPermissions &= pkMask->m_uiPermissions;
        if ((rkEntry.m_uiTag & uiTags) != 0 && (uiPermissions & 3) != 3)
            return false;
    }
    return true;
}

bool BelongsToGroup (gid_t uiGroup)
{
    if (getegid() == uiGroup)
        return true;
    int iCount = getgroups(0, nullptr);
    std::vector<gid_t> kGroups((std::size_t)std::max(iCount, 0));
    iCount = getgroups((int)kGroups.size(), kGroups.data());
    return iCount > 0 && std::find(kGroups.begin(), kGroups.begin() + iCount, uiGroup)
        != kGroups.begin() + iCount;
}

// Whether the new file's group is the folder's: a setgid folder gives it,
// and a maker that belongs to that group gives it itself.
bool HasFolderGroup (int iFile, gid_t uiFolderGroup)
{
    struct stat kFile;
    if (fstat(iFile, &kFile) != 0)
        return false;
    return kFile.st_gid == uiFolderGroup
        || (BelongsToGroup(uiFolderGroup) && fchown(iFile, (uid_t)-1, uiFolderGroup) == 0);
}

// Who may use a file that replaces none: a lock file, a level's first
// score list, a new launcher file. Every account may read it, whatever the
// umask of the program that made it. Other accounts may write it only where
// they could replace it anyway, and only through the class of the file's
// mode that names them: every account, where every account may write the
// folder; otherwise its group, where that is the folder's group and every
// member of it may write the folder. A sticky folder lets nobody replace
// another's file, so there nobody but the owner may write it. Where the folder has a default ACL, the file
// follows it (mkstemp made it with 0600, which narrowed what it took).
bool GiveNewFileAccess (int iFile, const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    std::vector<AclEntry> kDefault;
    mode_t uiMode = 0644;
    if (stat(rkFolder.c_str(), &kFolder) != 0)
    {
        // Nothing known of the folder: nothing granted.
    }
    else if (ReadAcl(rkFolder.c_str(), gs_acDefaultAcl, kDefault))
    {
        uiMode = ModeUnderDefaultAcl(kDefault);
    }
    else if ((kFolder.st_mode & S_ISVTX) == 0)
    {
        std::vector<AclEntry> kAcl = FolderAcl(rkFolder, kFolder);
        if (EveryEntryMayWrite(kAcl, ACL_TAG_USER | ACL_TAG_OWNING_GROUP | ACL_TAG_GROUP
            | ACL_TAG_OTHERS))
        {
            uiMode |= 0022;
        }
        // A member of the group may have a named entry of its own.
        else if (EveryEntryMayWrite(kAcl, ACL_TAG_USER | ACL_TAG_OWNING_GROUP)
            && HasFolderGroup(iFile, kFolder.st_gid))
        {
            uiMode |= 0020;
        }
    }
    return SetOrMissing(fchmod(iFile, uiMode));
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
    std::filesystem::path kFolder = FolderOf(rkLockPath);
    std::string kTemporary;
    struct stat kHeld;
    int iFile = CreateTemporary(rkLockPath, kTemporary, kHeld);
    if (iFile < 0)
        FailToLock(rkLockPath, std::strerror(errno));
    bool bLinked = GiveNewFileAccess(iFile, kFolder) && flock(iFile, LOCK_UN) == 0
        && link(kTemporary.c_str(), rkLockPath.c_str()) == 0;
    int iError = errno;
    unlink(kTemporary.c_str());
    CloseHeld(iFile, kHeld);
    // Another Lock made the file meanwhile, or cleared the temporary away
    // once it was no longer locked: the caller opens whatever is there.
    if (bLinked || iError == EEXIST || iError == ENOENT)
        return;
    if (!Path::IsMissingFeature(iError))
        FailToLock(rkLockPath, std::strerror(iError));
    iFile = open(rkLockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iFile < 0 && errno != EEXIST)
        FailToLock(rkLockPath, std::strerror(errno));
    if (iFile >= 0)
    {
        GiveNewFileAccess(iFile, kFolder);
        close(iFile);
    }
}

}

namespace
{

// How the flushed temporary takes the file's name: renamed over whatever
// has it, or given it only where nothing has it.
enum class Placing { REPLACE, CREATE };

// A file shared through its ACL that another account saved is that
// account's now; its owner before keeps what it had through a named entry
// of its own: the owner entry's permissions, bounded like every named
// entry by the mask, which stays as it was (where there was none, it is
// the owning group's permissions, as the group bits were). Without the
// entry, the owning group's or the others' entry would serve that owner;
// where the mask would leave the named entry less than either of those,
// the ACL stays as it is. Bytes that are no ACL this program knows are
// left for the kernel to refuse.
void KeepFormerOwner (std::vector<char>& rkAcl, uid_t uiFormerOwner)
{
    std::vector<AclEntry> kEntries;
    if (!ParseAcl(rkAcl, kEntries))
        return;
    unsigned uiGroup = PermissionsOf(kEntries, ACL_TAG_OWNING_GROUP);
    unsigned uiMask = FindEntry(kEntries, ACL_TAG_MASK)
        ? PermissionsOf(kEntries, ACL_TAG_MASK) : uiGroup;
    unsigned uiOwner = PermissionsOf(kEntries, ACL_TAG_OWNER);
    unsigned uiNamed = uiOwner & uiMask;
    unsigned uiOthers = PermissionsOf(kEntries, ACL_TAG_OTHERS);
    if ((uiNamed & uiGroup & uiMask) != (uiGroup & uiMask) || (uiNamed & uiOthers) != uiOthers)
        return;
    kEntries.erase(std::remove_if(kEntries.begin(), kEntries.end(),
        [uiFormerOwner] (const AclEntry& rkEntry)
        {
            return rkEntry.m_uiTag == ACL_TAG_USER && rkEntry.m_uiId == uiFormerOwner;
        }), kEntries.end());
    kEntries.push_back({ ACL_TAG_USER, (std::uint16_t)uiOwner, (std::uint32_t)uiFormerOwner });
    if (!FindEntry(kEntries, ACL_TAG_MASK))
        kEntries.push_back({ ACL_TAG_MASK, (std::uint16_t)uiMask, gs_uiAclNoId });
    std::sort(kEntries.begin(), kEntries.end(), [] (const AclEntry& rkOne, const AclEntry& rkOther)
    {
        return std::tie(rkOne.m_uiTag, rkOne.m_uiId) < std::tie(rkOther.m_uiTag, rkOther.m_uiId);
    });
    rkAcl = ComposeAcl(kEntries);
}

// The access ACL of the file under rkPath given to the new file, where the
// file system has ACLs, with a named entry for the file's owner before
// where pkFormerOwner names one; where the old file has none, the new file
// keeps none either (it may have taken one from the folder's default ACL).
// False (and errno) when it cannot be given.
bool TakeAccessAcl (int iFile, const std::string& rkPath, const uid_t* pkFormerOwner)
{
    std::vector<char> kAcl;
    if (ReadAttribute(rkPath.c_str(), gs_acAccessAcl, kAcl))
    {
        if (pkFormerOwner)
            KeepFormerOwner(kAcl, *pkFormerOwner);
        return SetOrMissing(fsetxattr(iFile, gs_acAccessAcl, kAcl.data(), kAcl.size(), 0));
    }
    if (errno == ENODATA)
        return SetOrMissing(fremovexattr(iFile, gs_acAccessAcl)) || errno == ENODATA;
    return Path::IsMissingFeature(errno);
}

// Whoever could read or write the file before can after its replacement:
// the new file takes the mode of the one it replaces (its permissions; a
// set-id bit means nothing on data) and its access ACL, its group where
// this program belongs to that group, and its owner where this program may
// give files away (as root); where it may not, an owner that the ACL let
// share the file keeps its access by a named entry. A file that replaces
// none has the access of a new file. What the file system does not keep (a
// FAT drive has no owners, modes or ACLs) is left out.
bool TakeAccess (int iFile, const std::string& rkPath, Placing ePlacing)
{
    struct stat kOld;
    if (ePlacing == Placing::CREATE || lstat(rkPath.c_str(), &kOld) != 0
        || !S_ISREG(kOld.st_mode))
    {
        return GiveNewFileAccess(iFile, FolderOf(rkPath));
    }
    // Failing both, the file stays this program's own.
    [[maybe_unused]] bool bGiven = fchown(iFile, kOld.st_uid, kOld.st_gid) == 0
        || fchown(iFile, (uid_t)-1, kOld.st_gid) == 0;
    struct stat kNew;
    bool bOwnerChanged = fstat(iFile, &kNew) == 0 && kNew.st_uid != kOld.st_uid;
    return SetOrMissing(fchmod(iFile, kOld.st_mode & 0777))
        && TakeAccessAcl(iFile, rkPath, bOwnerChanged ? &kOld.st_uid : nullptr);
}

// The text goes to a temporary beside the file, reaches the disk, and then
// takes the file's name. False when creating and something has the name.
bool WriteAndPlace (const std::string& rkPath, const std::string& rkText, Placing ePlacing)
{
    std::filesystem::path kFolder = FolderOf(rkPath);
    ClearAbandonedTemporaries(rkPath);

    std::string kTemporary;
    struct stat kHeld;
    int iFile = CreateTemporary(rkPath, kTemporary, kHeld);
    if (iFile < 0)
        Fail(rkPath, errno);
    // The text reaches the disk before the file takes the name, so a power
    // cut never leaves the name on an empty file.
    bool bMoved = false;
    bool bWritten = TakeAccess(iFile, rkPath, ePlacing) && WriteAll(iFile, rkText)
        && Path::Flush(iFile);
    if (bWritten && ePlacing == Placing::REPLACE)
        bWritten = bMoved = std::rename(kTemporary.c_str(), rkPath.c_str()) == 0;
    else if (bWritten)
        bWritten = Path::PlaceNew(kTemporary, rkPath, bMoved);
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
        if (lstat(m_kPath.c_str(), &kNamed) != 0 || !IsSameFile(kNamed, kOpened))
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
