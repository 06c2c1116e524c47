#ifndef ACCESSENTRIES_H
#define ACCESSENTRIES_H

#include "AccountGroups.h"

#include <memory>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

namespace Zyl
{

// The entries of a file's POSIX access ACL, or those that its mode stands
// for (owner, group, others), and what the kernel lets an account do
// through them: the owner has the owner entry; an account named by an
// entry of its own has that entry; an account in the file's group or in a
// group named by an entry has what any of those entries grants, and
// nothing more, never the others' entry; every other account has the
// others' entry. The mask bounds every entry but the owner's and the
// others'. But where the mask grants nothing, the mode's group bits are
// none and the kernel does not look at the ACL at all: the owner has the
// owner entry, members of the file's group nothing, every other account
// the others' entry. Permissions are a mode's class's: 4 read, 2 write, 1
// execute. Root, which the kernel lets do anything, is left aside.
class AccessEntries
{
public:
    struct AclRelease
    {
        void operator() (acl_t pkAcl) const;
    };

    // An ACL that libacl made, let go of with its scope.
    using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclRelease>;

    // An entry that names an account or a group.
    struct Named
    {
        unsigned m_uiId;
        unsigned m_uiPermissions;
    };

    // The classes of entries, for MayAllPutFiles.
    enum Classes
    {
        NAMED_USERS = 1,
        OWNING_GROUP = 2,
        NAMED_GROUPS = 4,
        OTHERS = 8
    };

    // The entries that the permission bits of the mode stand for.
    explicit AccessEntries (mode_t uiMode = 0);

    // Takes the entries of an ACL that libacl gave; false where one of
    // them cannot be read.
    bool Take (acl_t pkAcl);

    // The entries as an ACL of libacl's; null (and errno) where it fails.
    Acl MakeAcl () const;

    // Whether none of the entries names an account or a group.
    bool IsMinimal () const;

    // Whether a mode alone stands for the entries: they are minimal and
    // have no mask.
    bool IsMode () const;

    // The permission bits that a chmod of a file with the entries would
    // set: the owner's, the mask's (where there is none, the group's) and
    // the others'.
    mode_t GetMode () const;

    unsigned CountEntries () const;

    // What the entries of a file of the owner and the group let the
    // account do, each permission on its own.
    unsigned EffectiveFor (const AccountGroups& rkAccount, uid_t uiOwner, gid_t uiGroup) const;

    // Whether every entry of the classes lets the accounts it names put
    // files in a folder that has these entries (write and search).
    bool MayAllPutFiles (unsigned uiClasses) const;

    // These entries taken as a folder's: the entries of a file of the
    // folder's owner and group that an account may read and write exactly
    // where it may put files in the folder, and that no other account may
    // open.
    AccessEntries WritableByFolderWriters () const;

    // These entries taken as those of a file of the owner uiOwner and the
    // group uiGroup: rkMoved becomes entries that give exactly the same
    // access to every account on a file of the owner uiNewOwner and the
    // group uiNewGroup. The new owner has the access that it had, which
    // the kernel told (uiNewOwnerAccess); the owner before keeps the owner entry's permissions
    // through an entry of its own, and the group before its permissions
    // through a named entry; every other entry takes what the mask let it
    // grant, and the mask becomes what they grant. The new group takes the
    // permissions of the entry that named it, or where none did, the
    // others' permissions, which changes nobody's access only where no
    // other group entry grants less than the others' entry. An entry that
    // would give its accounts what they have without it anyway is left
    // out. The reason why it cannot be done, or empty.
    std::string MoveTo (uid_t uiOwner, gid_t uiGroup, uid_t uiNewOwner,
        unsigned uiNewOwnerAccess, gid_t uiNewGroup, AccessEntries& rkMoved) const;

    // Drops the entry that names the account, where the account's groups
    // are known and it would have the same access without it on a file of
    // the owner and the group; false where such an entry stays.
    bool ForgoUserEntry (const AccountGroups& rkAccount, uid_t uiOwner, gid_t uiGroup);

    // Whether an entry names the group.
    bool NamesGroup (gid_t uiGroup) const;

private:
    // Whether the kernel does not look at the ACL: a mask that grants
    // nothing.
    bool IsIgnoredByKernel () const;
    // The entries that the kernel applies in its stead.
    AccessEntries Applied () const;
    unsigned Masked (unsigned uiPermissions) const;
    // The mask as what the entries that it bounds grant.
    void FitMask ();
    bool IsNeedlessUserEntry (unsigned uiPermissions) const;
    bool IsNeedlessGroupEntry (gid_t uiGroup, unsigned uiPermissions) const;

    unsigned m_uiOwner;
    std::vector<Named> m_kUsers;
    unsigned m_uiGroup;
    std::vector<Named> m_kGroups;
    bool m_bHasMask;
    unsigned m_uiMask;
    unsigned m_uiOthers;
};

}

#endif
