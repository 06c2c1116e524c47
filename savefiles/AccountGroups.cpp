/*
 * Holds an account's user id and the group ids it belongs to. They come either from the kernel for
 * this process or from the account database for another account, and Contains searches that list
 * for a group. An account the database does not know is kept with no groups and flagged as
 * unknown.
 */
#include "AccountGroups.h"

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace Zyl
{

AccountGroups::AccountGroups (uid_t uiUser, bool bKnown, std::vector<gid_t> kGroups)
    :
    m_uiUser(uiUser),
    m_bKnown(bKnown),
    m_kGroups(std::move(kGroups))
{
}

AccountGroups AccountGroups::OfThisProgram ()
{
    // A count of 0 asks getgroups only for the number of groups; a negative result is clamped to
    // 0. The effective group is appended because getgroups may leave it out, and a duplicate does
    // no harm to Contains.
    int iCount = getgroups(0, nullptr);
    std::vector<gid_t> kGroups((std::size_t)std::max(iCount, 0));
    iCount = getgroups((int)kGroups.size(), kGroups.data());
    kGroups.resize((std::size_t)std::max(iCount, 0));
    kGroups.push_back(getegid());
    return AccountGroups(geteuid(), true, std::move(kGroups));
}

AccountGroups AccountGroups::OfAccount (uid_t uiUser)
{
    struct passwd kEntry;
    struct passwd* pkFound = nullptr;
    std::vector<char> kText(1024);
    int iError;
    // getpwuid_r returns ERANGE while the buffer is too small, so the buffer doubles until the
    // record fits. A zero result with a null pkFound means the account is unknown.
    while ((iError = getpwuid_r(uiUser, &kEntry, kText.data(), kText.size(), &pkFound)) == ERANGE)
        kText.resize(kText.size() * 2);
    if (iError != 0 || !pkFound)
        return AccountGroups(uiUser, false, {});
    std::vector<gid_t> kGroups(16);
    int iCount = (int)kGroups.size();
    // getgrouplist returns -1 when the array is too small. The array then grows to at least double
    // its size, and the list includes pw_gid.
    while (getgrouplist(kEntry.pw_name, kEntry.pw_gid, kGroups.data(), &iCount) < 0)
    {
        // iCount is now the number needed.
        kGroups.resize((std::size_t)std::max(iCount, (int)kGroups.size() * 2));
        iCount = (int)kGroups.size();
    }
    // On success iCount holds the number of groups stored.
    kGroups.resize((std::size_t)iCount);
    return AccountGroups(uiUser, true, std::move(kGroups));
}

uid_t AccountGroups::GetUser () const
{
    return m_uiUser;
}

bool AccountGroups::IsKnown () const
{
    return m_bKnown;
}

bool AccountGroups::Contains (gid_t uiGroup) const
{
    return std::find(m_kGroups.begin(), m_kGroups.end(), uiGroup) != m_kGroups.end();
}

const std::vector<gid_t>& AccountGroups::GetGroups () const
{
    return m_kGroups;
}

}
