#include "FileAccess.h"
#include "FileCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace Zyl
{

namespace
{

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
        return FileCalls::SetOrMissing(fsetxattr(iFile, gs_acAccessAcl, kAcl.data(), kAcl.size(),
            0));
    }
    if (errno == ENODATA)
        return FileCalls::SetOrMissing(fremovexattr(iFile, gs_acAccessAcl)) || errno == ENODATA;
    return FileCalls::IsMissingFeature(errno);
}

}

bool FileAccess::ForNewFile (int iFile, const std::filesystem::path& rkFolder)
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
    return FileCalls::SetOrMissing(fchmod(iFile, uiMode));
}

bool FileAccess::ForReplacement (int iFile, const std::string& rkPath)
{
    struct stat kOld;
    if (lstat(rkPath.c_str(), &kOld) != 0 || !S_ISREG(kOld.st_mode))
        return ForNewFile(iFile, FileCalls::FolderOf(rkPath));
    // Failing both, the file stays this program's own.
    [[maybe_unused]] bool bGiven = fchown(iFile, kOld.st_uid, kOld.st_gid) == 0
        || fchown(iFile, (uid_t)-1, kOld.st_gid) == 0;
    struct stat kNew;
    bool bOwnerChanged = fstat(iFile, &kNew) == 0 && kNew.st_uid != kOld.st_uid;
    return FileCalls::SetOrMissing(fchmod(iFile, kOld.st_mode & 0777))
        && TakeAccessAcl(iFile, rkPath, bOwnerChanged ? &kOld.st_uid : nullptr);
}

}
