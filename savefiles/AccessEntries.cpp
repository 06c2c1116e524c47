/*
 * Converts between a libacl access ACL and an in-memory model of its entries: owner, named users,
 * owning group, named groups, an optional mask and others. The model also works out the access
 * those entries give. Take fills the model from an ACL, and MakeAcl writes it back in the order
 * owner, users, group, groups, mask, other. The queries and transforms first check
 * IsIgnoredByKernel and, where the mask is zero, work on Applied's entries instead. The transforms
 * that rebuild named entries end with FitMask, so the mask becomes the union of what the entries
 * it bounds grant.
 */
#include "AccessEntries.h"

#include <acl/libacl.h>
#include <algorithm>
#include <string>

namespace Zyl
{

namespace
{

// A folder needs both write and search before an entry can be made in it, so MayPutFiles asks for
// both bits: 7 or 3 passes, while 6 (no search) or 5 (no write) fails.
constexpr unsigned gs_uiWriteAndSearch = ACL_WRITE | ACL_EXECUTE;

// Tests each of the three bits, since acl_get_perm returns 1 for a set bit. A permset that cannot
// be fetched yields 0, so the entry is taken as granting nothing.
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

// Clears the set first so that no bit already in the entry survives. It stops with false at the
// first libacl call that fails, and acl_set_permset writes the set back into the entry.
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

// A new entry of the ACL with the tag, the qualifier (an account's or a
// group's id, or none) and the permissions.
bool AddEntry (acl_t& rpkAcl, acl_tag_t iTag, const unsigned* puiId, unsigned uiPermissions)
{
    acl_entry_t pkEntry;
    // The ACL is passed by reference because acl_create_entry may reallocate it and change the
    // pointer. The && chain sets a qualifier only where an id is given and stops at the first
    // failing step.
    return acl_create_entry(&rpkAcl, &pkEntry) == 0 && acl_set_tag_type(pkEntry, iTag) == 0
        && (!puiId || acl_set_qualifier(pkEntry, puiId) == 0)
        && SetPermissions(pkEntry, uiPermissions);
}

// The named entry's id, read through libacl; false where it cannot be.
bool QualifierOf (acl_entry_t pkEntry, unsigned& ruiId)
{
    // acl_get_qualifier returns an allocated copy of the id, which is released with acl_free once
    // it has been copied out.
    unsigned* puiId = static_cast<unsigned*>(acl_get_qualifier(pkEntry));
    if (!puiId)
        return false;
    ruiId = *puiId;
    acl_free(puiId);
    return true;
}

// A linear search that returns the first match. The pointer goes into the vector's storage, so any
// push_back or erase on that vector invalidates it.
AccessEntries::Named* Find (std::vector<AccessEntries::Named>& rkNamed, unsigned uiId)
{
    auto kFound = std::find_if(rkNamed.begin(), rkNamed.end(),
        [uiId] (const AccessEntries::Named& rkEntry) { return rkEntry.m_uiId == uiId; });
    return kFound == rkNamed.end() ? nullptr : &*kFound;
}

const AccessEntries::Named* Find (const std::vector<AccessEntries::Named>& rkNamed,
    unsigned uiId)
{
    // Reuses the non-const search; the result is handed back as a pointer to const, so nothing is
    // written through it.
    return Find(const_cast<std::vector<AccessEntries::Named>&>(rkNamed), uiId);
}

void Erase (std::vector<AccessEntries::Named>& rkNamed, unsigned uiId)
{
    // The erase-remove idiom drops every entry with the id and does nothing where there is none.
    rkNamed.erase(std::remove_if(rkNamed.begin(), rkNamed.end(),
        [uiId] (const AccessEntries::Named& rkEntry) { return rkEntry.m_uiId == uiId; }),
        rkNamed.end());
}

// The kernel keeps named entries in the order of their ids.
void Sort (std::vector<AccessEntries::Named>& rkNamed)
{
    std::sort(rkNamed.begin(), rkNamed.end(),
        [] (const AccessEntries::Named& rkOne, const AccessEntries::Named& rkOther)
        { return rkOne.m_uiId < rkOther.m_uiId; });
}

bool MayPutFiles (unsigned uiPermissions)
{
    // For example, 7 gives 7 & 3 == 3, true, while 5 gives 1, false.
    return (uiPermissions & gs_uiWriteAndSearch) == gs_uiWriteAndSearch;
}

}

void AccessEntries::AclRelease::operator() (acl_t pkAcl) const
{
    acl_free(pkAcl);
}

// For example, mode 0754 gives owner 7, group 5 and others 4, with no mask and no named entries,
// so IsMode holds. The & 7 drops the file type and the setuid, setgid and sticky bits.
AccessEntries::AccessEntries (mode_t uiMode)
    :
    m_uiOwner((uiMode >> 6) & 7),
    m_uiGroup((uiMode >> 3) & 7),
    m_bHasMask(false),
    m_uiMask(0),
    m_uiOthers(uiMode & 7)
{
}

// Reset first, so that no entry from an earlier call remains. Named entries are kept in the ACL's
// own order.
bool AccessEntries::Take (acl_t pkAcl)
{
    *this = AccessEntries();
    acl_entry_t pkEntry;
    for (int iWhich = ACL_FIRST_ENTRY; acl_get_entry(pkAcl, iWhich, &pkEntry) == 1;
        iWhich = ACL_NEXT_ENTRY)
    {
        acl_tag_t iTag;
        // The permissions are read before the tag so that one value serves every case; only the
        // named cases fill in the id.
        Named kNamed { 0, PermissionsOf(pkEntry) };
        if (acl_get_tag_type(pkEntry, &iTag) != 0)
            return false;
        switch (iTag)
        {
        case ACL_USER_OBJ:
            m_uiOwner = kNamed.m_uiPermissions;
            break;
        case ACL_GROUP_OBJ:
            m_uiGroup = kNamed.m_uiPermissions;
            break;
        case ACL_MASK:
            m_bHasMask = true;
            m_uiMask = kNamed.m_uiPermissions;
            break;
        case ACL_OTHER:
            m_uiOthers = kNamed.m_uiPermissions;
            break;
        case ACL_USER:
        case ACL_GROUP:
            if (!QualifierOf(pkEntry, kNamed.m_uiId))
                return false;
            (iTag == ACL_USER ? m_kUsers : m_kGroups).push_back(kNamed);
            break;
        // Any other tag, such as a default ACL's, makes Take fail.
        default:
            return false;
        }
    }
    return true;
}

AccessEntries::Acl AccessEntries::MakeAcl () const
{
    // The && chain stops adding entries after the first failure. A failed ACL is still wrapped in
    // kAcl, so reset frees it and errno stays as the failing call left it.
    acl_t pkAcl = acl_init((int)CountEntries());
    bool bMade = pkAcl && AddEntry(pkAcl, ACL_USER_OBJ, nullptr, m_uiOwner);
    for (const Named& rkUser : m_kUsers)
        bMade = bMade && AddEntry(pkAcl, ACL_USER, &rkUser.m_uiId, rkUser.m_uiPermissions);
    bMade = bMade && AddEntry(pkAcl, ACL_GROUP_OBJ, nullptr, m_uiGroup);
    for (const Named& rkGroup : m_kGroups)
        bMade = bMade && AddEntry(pkAcl, ACL_GROUP, &rkGroup.m_uiId, rkGroup.m_uiPermissions);
    bMade = bMade && (!m_bHasMask || AddEntry(pkAcl, ACL_MASK, nullptr, m_uiMask))
        && AddEntry(pkAcl, ACL_OTHER, nullptr, m_uiOthers);
    Acl kAcl(pkAcl);
    if (!bMade)
        kAcl.reset();
    return kAcl;
}

bool AccessEntries::IsMinimal () const
{
    return m_kUsers.empty() && m_kGroups.empty();
}

bool AccessEntries::IsMode () const
{
    return IsMinimal() && !m_bHasMask;
}

mode_t AccessEntries::GetMode () const
{
    // The mask, where there is one, takes the group bits, as the kernel shows for a file with an
    // ACL. For example, owner 6, group 4, mask 6 and others 0 give 0660.
    return (mode_t)((m_uiOwner << 6) | ((m_bHasMask ? m_uiMask : m_uiGroup) << 3) | m_uiOthers);
}

unsigned AccessEntries::CountEntries () const
{
    // Three for the owner, group and others entries, plus one for the mask. Two named users, one
    // named group and a mask give 7.
    return (unsigned)(3 + m_kUsers.size() + m_kGroups.size() + (m_bHasMask ? 1 : 0));
}

unsigned AccessEntries::EffectiveFor (const AccountGroups& rkAccount, uid_t uiOwner,
    gid_t uiGroup) const
{
    // The owner entry is checked first and applies unmasked, even where the kernel ignores the
    // ACL.
    if (rkAccount.GetUser() == uiOwner)
        return m_uiOwner;
    if (IsIgnoredByKernel())
        return Applied().EffectiveFor(rkAccount, uiOwner, uiGroup);
    // A named user entry decides on its own; the account's groups are not consulted then.
    if (const Named* pkUser = Find(m_kUsers, rkAccount.GetUser()))
        return Masked(pkUser->m_uiPermissions);
    // Every matching group entry adds its bits before the mask is applied. For example, group 4,
    // named group 2 and mask 6 give 6 to an account in both; an account in neither gets others.
    bool bMatched = rkAccount.Contains(uiGroup);
    unsigned uiPermissions = bMatched ? m_uiGroup : 0;
    for (const Named& rkGroup : m_kGroups)
    {
        if (rkAccount.Contains(rkGroup.m_uiId))
        {
            bMatched = true;
            uiPermissions |= rkGroup.m_uiPermissions;
        }
    }
    return bMatched ? Masked(uiPermissions) : m_uiOthers;
}

bool AccessEntries::MayAllPutFiles (unsigned uiClasses) const
{
    if (IsIgnoredByKernel())
        return Applied().MayAllPutFiles(uiClasses);
    // Classes missing from uiClasses pass, so uiClasses 0 gives true. The owner is never checked.
    bool bMay = ((uiClasses & OWNING_GROUP) == 0 || MayPutFiles(Masked(m_uiGroup)))
        && ((uiClasses & OTHERS) == 0 || MayPutFiles(m_uiOthers));
    for (const Named& rkUser : m_kUsers)
        bMay = bMay && ((uiClasses & NAMED_USERS) == 0 || MayPutFiles(Masked(rkUser.m_uiPermissions)));
    for (const Named& rkGroup : m_kGroups)
        bMay = bMay && ((uiClasses & NAMED_GROUPS) == 0 || MayPutFiles(Masked(rkGroup.m_uiPermissions)));
    return bMay;
}

AccessEntries AccessEntries::WritableByFolderWriters () const
{
    if (IsIgnoredByKernel())
        return Applied().WritableByFolderWriters();
    // Write and search on the folder map to read and write on the file, and anything else to
    // nothing, so execute is never granted. For example, 7 maps to 6 and 5 maps to 0.
    auto Writable = [] (unsigned uiPermissions)
    {
        return MayPutFiles(uiPermissions) ? ACL_READ | ACL_WRITE : 0u;
    };
    AccessEntries kFile;
    kFile.m_uiOwner = Writable(m_uiOwner);
    // The folder's mask bounds what its group and named entries actually grant; the file's own
    // mask is then rebuilt by FitMask.
    kFile.m_uiGroup = Writable(Masked(m_uiGroup));
    kFile.m_uiOthers = Writable(m_uiOthers);
    for (const Named& rkUser : m_kUsers)
        kFile.m_kUsers.push_back({ rkUser.m_uiId, Writable(Masked(rkUser.m_uiPermissions)) });
    for (const Named& rkGroup : m_kGroups)
        kFile.m_kGroups.push_back({ rkGroup.m_uiId, Writable(Masked(rkGroup.m_uiPermissions)) });
    kFile.FitMask();
    return kFile;
}

std::string AccessEntries::MoveTo (uid_t uiOwner, gid_t uiGroup, uid_t uiNewOwner,
    unsigned uiNewOwnerAccess, gid_t uiNewGroup, AccessEntries& rkMoved) const
{
    if (IsIgnoredByKernel())
    {
        return Applied().MoveTo(uiOwner, uiGroup, uiNewOwner, uiNewOwnerAccess, uiNewGroup,
            rkMoved);
    }
    const bool bOwnerMoves = uiNewOwner != uiOwner;
    AccessEntries kMoved;
    // The new owner gets what the kernel reported, since it may have reached that through a named
    // entry or its groups rather than the owner entry.
    kMoved.m_uiOwner = bOwnerMoves ? uiNewOwnerAccess : m_uiOwner;
    kMoved.m_uiOthers = m_uiOthers;
    for (const Named& rkUser : m_kUsers)
    {
        // The new owner's own entry no longer applies to it, nor to anyone.
        if (!bOwnerMoves || (rkUser.m_uiId != uiNewOwner && rkUser.m_uiId != uiOwner))
            kMoved.m_kUsers.push_back({ rkUser.m_uiId, Masked(rkUser.m_uiPermissions) });
    }
    for (const Named& rkGroup : m_kGroups)
    {
        // Where the group changes, entries for the old and new groups are left out here. The old
        // group is added back below with combined permissions, and the new group becomes the
        // owning group.
        if (uiNewGroup == uiGroup || (rkGroup.m_uiId != uiGroup && rkGroup.m_uiId != uiNewGroup))
            kMoved.m_kGroups.push_back({ rkGroup.m_uiId, Masked(rkGroup.m_uiPermissions) });
    }
    if (uiNewGroup == uiGroup)
    {
        kMoved.m_uiGroup = Masked(m_uiGroup);
    }
    else
    {
        // A member of the group before matched its entry and any it had.
        const Named* pkOldGroup = Find(m_kGroups, uiGroup);
        // For example, group 4, an entry for the old group of 2 and mask 6 give the old group 6.
        unsigned uiOldGroup = Masked(m_uiGroup | (pkOldGroup ? pkOldGroup->m_uiPermissions : 0));
        kMoved.m_kGroups.push_back({ uiGroup, uiOldGroup });
        const Named* pkNewGroup = Find(m_kGroups, uiNewGroup);
        if (pkNewGroup)
        {
            kMoved.m_uiGroup = Masked(pkNewGroup->m_uiPermissions);
        }
        else
        {
            // Members of the new group that matched no group entry had the
            // others' permissions; those that matched one keep what it
            // grants, and gain the others' permissions beside it.
            for (const Named& rkGroup : kMoved.m_kGroups)
            {
                // This check includes the old group's entry just added. For example, others 4
                // against an entry granting 0 gives 4 & ~0 == 4, so the move is refused.
                if ((m_uiOthers & ~rkGroup.m_uiPermissions) != 0)
                {
                    return "this account may not give it group " + std::to_string(uiGroup)
                        + ", and in group " + std::to_string(uiNewGroup) + " instead, members "
                        "of group " + std::to_string(rkGroup.m_uiId) + " would gain what "
                        "every other account may do and their entry does not let them";
                }
            }
            // Members of the new group who matched no group entry had the others' permissions, so
            // the owning group keeps exactly those.
            kMoved.m_uiGroup = m_uiOthers;
        }
        if (kMoved.IsNeedlessGroupEntry(uiGroup, uiOldGroup))
            Erase(kMoved.m_kGroups, uiGroup);
    }
    // Root may read and write whatever its entry says.
    if (bOwnerMoves && uiOwner != 0 && !kMoved.IsNeedlessUserEntry(m_uiOwner))
        kMoved.m_kUsers.push_back({ uiOwner, m_uiOwner });
    // The old owner and old group were appended last, so both lists are sorted here.
    Sort(kMoved.m_kUsers);
    Sort(kMoved.m_kGroups);
    // The entries above were already masked by the old mask, so the new mask is fitted to them
    // only now.
    kMoved.FitMask();
    // rkMoved is written only here; where a reason is returned, it stays as it was.
    rkMoved = kMoved;
    return std::string();
}

bool AccessEntries::ForgoUserEntry (const AccountGroups& rkAccount, uid_t uiOwner,
    gid_t uiGroup)
{
    Named* pkEntry = Find(m_kUsers, rkAccount.GetUser());
    if (!pkEntry)
        return true;
    // Without the account's groups, its access without the entry cannot be worked out, so the
    // entry stays.
    if (!rkAccount.IsKnown())
        return false;
    unsigned uiPermissions = Masked(pkEntry->m_uiPermissions);
    AccessEntries kWithout = *this;
    Erase(kWithout.m_kUsers, rkAccount.GetUser());
    kWithout.FitMask();
    // The comparison runs on a copy with a refitted mask, which may be narrower, so *this changes
    // only where the access stays exactly the same.
    if (kWithout.EffectiveFor(rkAccount, uiOwner, uiGroup) != uiPermissions)
        return false;
    *this = kWithout;
    return true;
}

bool AccessEntries::NamesGroup (gid_t uiGroup) const
{
    return Find(m_kGroups, uiGroup) != nullptr;
}

bool AccessEntries::IsIgnoredByKernel () const
{
    return m_bHasMask && m_uiMask == 0;
}

AccessEntries AccessEntries::Applied () const
{
    // A default object is mode 0, so the owning group grants nothing and there is no mask or named
    // entry; only the owner and others carry over.
    AccessEntries kApplied;
    kApplied.m_uiOwner = m_uiOwner;
    kApplied.m_uiOthers = m_uiOthers;
    return kApplied;
}

unsigned AccessEntries::Masked (unsigned uiPermissions) const
{
    // For example, 7 with mask 5 gives 5; without a mask, 7 passes as it is.
    return m_bHasMask ? uiPermissions & m_uiMask : uiPermissions;
}

void AccessEntries::FitMask ()
{
    // A mask exists only where there are named entries. It includes the owning group's bits
    // because the mask bounds that entry too.
    m_bHasMask = !IsMinimal();
    m_uiMask = m_uiGroup;
    for (const Named& rkUser : m_kUsers)
        m_uiMask |= rkUser.m_uiPermissions;
    for (const Named& rkGroup : m_kGroups)
        m_uiMask |= rkGroup.m_uiPermissions;
    // Entries that grant nothing keep what they deny only where the kernel
    // looks at them; execute, which no entry grants, bounds none of them.
    if (m_bHasMask && m_uiMask == 0)
        m_uiMask = ACL_EXECUTE;
}

// An account with such an entry would have the same access without it,
// whichever groups it is in: every group entry and the others' grant the
// same.
bool AccessEntries::IsNeedlessUserEntry (unsigned uiPermissions) const
{
    // For example, others 4, masked group 4 and every group entry masked to 4 make an entry of 4
    // needless; a group entry of 6 makes it needed.
    bool bNeedless = m_uiOthers == uiPermissions && Masked(m_uiGroup) == uiPermissions;
    for (const Named& rkGroup : m_kGroups)
        bNeedless = bNeedless && Masked(rkGroup.m_uiPermissions) == uiPermissions;
    return bNeedless;
}

// Members of the group would have the same access without its entry,
// whichever other groups they are in: the others' entry grants the same,
// and every other group entry at least as much.
bool AccessEntries::IsNeedlessGroupEntry (gid_t uiGroup, unsigned uiPermissions) const
{
    // The entry for uiGroup itself is skipped. Every other group entry must grant at least
    // uiPermissions once masked, so that a member of both loses nothing.
    bool bNeedless = m_uiOthers == uiPermissions
        && (uiPermissions & ~Masked(m_uiGroup)) == 0;
    for (const Named& rkGroup : m_kGroups)
    {
        bNeedless = bNeedless && (rkGroup.m_uiId == uiGroup
            || (uiPermissions & ~Masked(rkGroup.m_uiPermissions)) == 0);
    }
    return bNeedless;
}

}
