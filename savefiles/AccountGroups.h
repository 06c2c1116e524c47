#ifndef ACCOUNTGROUPS_H
#define ACCOUNTGROUPS_H

#include <sys/types.h>
#include <vector>

namespace Zyl
{

// The groups that an account belongs to, which decide which group entries
// of a file's ACL apply to it: this program's own, as the kernel has them,
// or another account's, as the system's account database tells (the
// groups that a login gives it), which may not know the account at all.
class AccountGroups
{
public:
    static AccountGroups OfThisProgram ();
    static AccountGroups OfAccount (uid_t uiUser);

    uid_t GetUser () const;

    // False where the account database does not know the account: its
    // groups are then unknown, not none.
    bool IsKnown () const;

    bool Contains (gid_t uiGroup) const;
    const std::vector<gid_t>& GetGroups () const;

private:
    AccountGroups (uid_t uiUser, bool bKnown, std::vector<gid_t> kGroups);

    uid_t m_uiUser;
    bool m_bKnown;
    std::vector<gid_t> m_kGroups;
};

}

#endif
