#include "FileAccess.h"
#include "FileCalls.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Zyl
{

namespace
{

struct AclRelease
{
    void operator() (acl_t pkAcl) const
    {
        acl_free(pkAcl);
    }
};

// An ACL that libacl made, let go of with its scope.
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclRelease>;

// The permissions of an entry as a mode's class has them: 4 read, 2 write,
// 1 execute, as libacl's ACL_READ, ACL_WRITE and ACL_EXECUTE are.
unsigned PermissionsOf (acl_entry_t pkEntry)
{
    acl_permset_t pkSet;
    if (acl_get_permset(pkEntry, &pkSet) != 0)
        return 0;
    unsigned uiPermissions = 0;
    for (acl_perm_t uiPermission : { ACL_READ, ACL_WRITE, ACL_EXECUTE })
    {
        if (acl_get_perm(pkSet, uiPermission) == 1)
            uiPermissions |= uiPermission;
    }
    return uiPermissions;
}

bool SetPermissions (acl_entry_t pkEntry, unsigned uiPermissions)
{
    acl_permset_t pkSet;
    if (acl_get_permset(pkEntry, &pkSet) != 0 || acl_clear_perms(pkSet) != 0)
        return false;
    for (acl_perm_t uiPermission : { ACL_READ, ACL_WRITE, ACL_EXECUTE })
    {
        if ((uiPermissions & uiPermission) != 0 && acl_add_perm(pkSet, uiPermission) != 0)
            return false;
    }
    return acl_set_permset(pkEntry, pkSet) == 0;
}

// Steps through the ACL's entries: the first when rpkEntry is null, then
// the one after, with its tag; false after the last.
bool NextEntry (acl_t pkAcl, acl_entry_t& rpkEntry, acl_tag_t& riTag)
{
    int iWhich = rpkEntry ? ACL_NEXT_ENTRY : ACL_FIRST_ENTRY;
    return acl_get_entry(pkAcl, iWhich, &rpkEntry) == 1
        && acl_get_tag_type(rpkEntry, &riTag) == 0;
}

// The entry with the tag (and, given puiUser, that named user's entry);
// null where the ACL has none.
acl_entry_t FindEntry (acl_t pkAcl, acl_tag_t iTag, const uid_t* puiUser = nullptr)
{
    acl_entry_t pkEntry = nullptr;
    acl_tag_t iEntryTag;
    while (NextEntry(pkAcl, pkEntry, iEntryTag))
    {
        if (iEntryTag != iTag)
            continue;
        if (!puiUser)
            return pkEntry;
        uid_t* puiNamed = static_cast<uid_t*>(acl_get_qualifier(pkEntry));
        bool bNamed = puiNamed && *puiNamed == *puiUser;
        acl_free(puiNamed);
        if (bNamed)
            return pkEntry;
    }
    return nullptr;
}

unsigned PermissionsOf (acl_t pkAcl, acl_tag_t iTag)
{
    acl_entry_t pkEntry = FindEntry(pkAcl, iTag);
    return pkEntry ? PermissionsOf(pkEntry) : 0;
}

// A new entry with the tag (and the named user puiUser) and permissions.
bool AddEntry (Acl& rkAcl, acl_tag_t iTag, const uid_t* puiUser, unsigned uiPermissions)
{
    acl_t pkAcl = rkAcl.release();
    acl_entry_t pkEntry;
    bool bMade = acl_create_entry(&pkAcl, &pkEntry) == 0;
    rkAcl.reset(pkAcl);
    return bMade && acl_set_tag_type(pkEntry, iTag) == 0
        && (!puiUser || acl_set_qualifier(pkEntry, puiUser) == 0)
        && SetPermissions(pkEntry, uiPermissions);
}

// The mode that a file made with mode 0666 takes under a folder's default
// ACL, as any program's new file there does: its owner, mask (or where it
// has none, owning group) and others entries, which libacl reads as a mode.
mode_t ModeUnderDefaultAcl (acl_t pkDefault)
{
    mode_t uiMode = 0;
    acl_equiv_mode(pkDefault, &uiMode);
    return uiMode & 0666;
}

// The folder's access ACL: libacl gives the entries that its mode stands
// for where it has none; so does this where the file system keeps no ACLs.
Acl FolderAcl (const std::filesystem::path& rkFolder, const struct stat& rkStatus)
{
    Acl kAcl(acl_get_file(rkFolder.c_str(), ACL_TYPE_ACCESS));
    return kAcl ? std::move(kAcl) : Acl(acl_from_mode(rkStatus.st_mode));
}

// Whether every account that the folder's entries with the tags (a mask
// of them) let in may put files in it and remove them: write and search
// permission, the mask bounding all but the owner's and the others' entry.
// The folder's owner, who may always give itself that permission, counts
// as one who may. An ACL that cannot be read lets nobody.
bool EveryEntryMayWrite (acl_t pkFolder, unsigned uiTags)
{
    if (!pkFolder)
        return false;
    acl_entry_t pkMask = FindEntry(pkFolder, ACL_MASK);
    unsigned uiMask = pkMask ? PermissionsOf(pkMask) : ACL_READ | ACL_WRITE | ACL_EXECUTE;
    acl_entry_t pkEntry = nullptr;
    acl_tag_t iTag;
    while (NextEntry(pkFolder, pkEntry, iTag))
    {
        unsigned uiPermissions = PermissionsOf(pkEntry);
        if (iTag != ACL_OTHER)
            uiPermissions &= uiMask;
        if ((iTag & uiTags) != 0 && (uiPermissions & (ACL_WRITE | ACL_EXECUTE))
            != (ACL_WRITE | ACL_EXECUTE))
        {
            return false;
        }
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
// the ACL stays as it is. False (and errno) where libacl fails.
bool KeepFormerOwner (Acl& rkAcl, uid_t uiFormerOwner)
{
    unsigned uiGroup = PermissionsOf(rkAcl.get(), ACL_GROUP_OBJ);
    acl_entry_t pkMask = FindEntry(rkAcl.get(), ACL_MASK);
    unsigned uiMask = pkMask ? PermissionsOf(pkMask) : uiGroup;
    unsigned uiOwner = PermissionsOf(rkAcl.get(), ACL_USER_OBJ);
    unsigned uiNamed = uiOwner & uiMask;
    unsigned uiOthers = PermissionsOf(rkAcl.get(), ACL_OTHER);
    if ((uiNamed & uiGroup & uiMask) != (uiGroup & uiMask) || (uiNamed & uiOthers) != uiOthers)
        return true;
    // An entry that the ACL had for that account gives way to this one.
    acl_entry_t pkEarlier = FindEntry(rkAcl.get(), ACL_USER, &uiFormerOwner);
    bool bNamed = pkEarlier ? SetPermissions(pkEarlier, uiOwner)
        : AddEntry(rkAcl, ACL_USER, &uiFormerOwner, uiOwner);
    return bNamed && (pkMask || AddEntry(rkAcl, ACL_MASK, nullptr, uiMask));
}

// The access ACL of the file under rkPath given to the new file, where the
// file system has ACLs, with a named entry for the file's owner before
// where pkFormerOwner names one; where the old file has none, the new file
// keeps none either (it may have taken one from the folder's default ACL).
// False (and errno) when it cannot be given.
bool TakeAccessAcl (int iFile, const std::string& rkPath, const uid_t* pkFormerOwner)
{
    Acl kAcl(acl_get_file(rkPath.c_str(), ACL_TYPE_ACCESS));
    if (!kAcl)
        return FileCalls::IsMissingFeature(errno);
    // libacl gives a file without an access ACL the entries of its mode;
    // it has no call that takes an access ACL away.
    if (acl_equiv_mode(kAcl.get(), nullptr) == 0)
    {
        return FileCalls::SetOrMissing(fremovexattr(iFile, "system.posix_acl_access"))
            || errno == ENODATA;
    }
    return (!pkFormerOwner || KeepFormerOwner(kAcl, *pkFormerOwner))
        && FileCalls::SetOrMissing(acl_set_fd(iFile, kAcl.get()));
}

}

bool FileAccess::ForNewFile (int iFile, const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    mode_t uiMode = 0644;
    // Where nothing is known of the folder, nothing is granted.
    if (stat(rkFolder.c_str(), &kFolder) == 0)
    {
        Acl kDefault(acl_get_file(rkFolder.c_str(), ACL_TYPE_DEFAULT));
        if (kDefault && acl_entries(kDefault.get()) > 0)
        {
            uiMode = ModeUnderDefaultAcl(kDefault.get());
        }
        else if ((kFolder.st_mode & S_ISVTX) == 0)
        {
            Acl kAcl = FolderAcl(rkFolder, kFolder);
            if (EveryEntryMayWrite(kAcl.get(), ACL_USER | ACL_GROUP_OBJ | ACL_GROUP | ACL_OTHER))
            {
                uiMode |= 0022;
            }
            // A member of the group may have a named entry of its own.
            else if (EveryEntryMayWrite(kAcl.get(), ACL_USER | ACL_GROUP_OBJ)
                && HasFolderGroup(iFile, kFolder.st_gid))
            {
                uiMode |= 0020;
            }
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
