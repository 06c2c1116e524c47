#include "FileAccess.h"
#include "AccessEntries.h"
#include "AccountGroups.h"
#include "FileCalls.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

using Acl = AccessEntries::Acl;

const char gs_acChangesAccess[] = "saving it would change who may read or write it: ";
const char gs_acNoAcls[] = "this file system keeps no ACLs, which the rights of ";

// What a file or a folder lets accounts do.
struct Access
{
    uid_t m_uiOwner;
    gid_t m_uiGroup;
    AccessEntries m_kEntries;
    // Whether its file system keeps ACLs: where it keeps none, its
    // entries are its mode's.
    bool m_bKeepsAcls;
};

// The access of what rkPath names, whose status is rkStatus; false (and
// errno) where its ACL cannot be read.
bool ReadAccess (const char* acPath, const struct stat& rkStatus, Access& rkAccess)
{
    rkAccess = { rkStatus.st_uid, rkStatus.st_gid, AccessEntries(rkStatus.st_mode), true };
    // libacl gives the entries of the mode where there is no ACL.
    Acl kAcl(acl_get_file(acPath, ACL_TYPE_ACCESS));
    if (kAcl)
        return rkAccess.m_kEntries.Take(kAcl.get());
    rkAccess.m_bKeepsAcls = false;
    return FileCalls::IsMissingFeature(errno);
}

// Gives the file the entries: as its mode, and no ACL, where a mode can
// stand for them (a file made in a folder with a default ACL took one);
// otherwise as its ACL.
std::string SetEntries (int iFile, const AccessEntries& rkEntries, bool bKeepsAcls)
{
    if (rkEntries.IsMinimal())
    {
        // libacl has no call that takes an access ACL away.
        bool bSet = FileCalls::SetOrMissing(fchmod(iFile, rkEntries.GetMode()))
            && (!bKeepsAcls || FileCalls::SetOrMissing(fremovexattr(iFile,
                "system.posix_acl_access")) || errno == ENODATA);
        return bSet ? std::string() : std::strerror(errno);
    }
    Acl kAcl = rkEntries.MakeAcl();
    if (kAcl && acl_set_fd(iFile, kAcl.get()) == 0)
        return std::string();
    if (errno == ENOSPC || errno == E2BIG)
    {
        return "its ACL would need " + std::to_string(rkEntries.CountEntries())
            + " entries to keep who may read and write it, more than this file system "
            "has room for";
    }
    if (FileCalls::IsMissingFeature(errno))
        return std::string(gs_acChangesAccess) + "this file system keeps no ACLs";
    return std::strerror(errno);
}

// Where the new file's group is not the one before: a group of the new
// owner's that an entry names, where this program may give it (its entry
// keeps its members' access as it is), else the group it has.
gid_t ChooseGroup (int iFile, gid_t uiGroup, const AccountGroups& rkOwner,
    const AccessEntries& rkEntries)
{
    if (rkEntries.NamesGroup(uiGroup))
        return uiGroup;
    for (gid_t uiNamed : rkOwner.GetGroups())
    {
        if (rkEntries.NamesGroup(uiNamed) && fchown(iFile, (uid_t)-1, uiNamed) == 0)
            return uiNamed;
    }
    return uiGroup;
}

// Where the file system keeps no ACLs, moved entries must be those of a
// mode: an entry that the move gave the owner before goes only where the
// account database tells that the account would have the same without it.
std::string WhyNotWithoutAcl (AccessEntries& rkMoved, const Access& rkBefore,
    const struct stat& rkNew)
{
    if (rkMoved.IsMinimal())
        return std::string();
    if (!rkMoved.ForgoUserEntry(AccountGroups::OfAccount(rkBefore.m_uiOwner), rkNew.st_uid,
        rkNew.st_gid))
    {
        return gs_acNoAcls + std::string("account ") + std::to_string(rkBefore.m_uiOwner)
            + ", its owner until now, would need";
    }
    if (!rkMoved.IsMinimal())
    {
        return gs_acNoAcls + std::string("group ") + std::to_string(rkBefore.m_uiGroup)
            + ", its group until now, would need";
    }
    return std::string();
}

// Gives the new file open as iFile the access rkBefore (FileAccess::
// ForReplacement).
std::string GiveAccess (int iFile, const Access& rkBefore)
{
    struct stat kNew;
    if (fstat(iFile, &kNew) != 0)
        return std::strerror(errno);
    if (kNew.st_uid != rkBefore.m_uiOwner
        && fchown(iFile, rkBefore.m_uiOwner, rkBefore.m_uiGroup) == 0)
    {
        kNew.st_uid = rkBefore.m_uiOwner;
        kNew.st_gid = rkBefore.m_uiGroup;
    }
    else if (kNew.st_gid != rkBefore.m_uiGroup
        && fchown(iFile, (uid_t)-1, rkBefore.m_uiGroup) == 0)
    {
        kNew.st_gid = rkBefore.m_uiGroup;
    }
    if (kNew.st_uid == rkBefore.m_uiOwner && kNew.st_gid == rkBefore.m_uiGroup)
        return SetEntries(iFile, rkBefore.m_kEntries, rkBefore.m_bKeepsAcls);

    AccountGroups kOwner = kNew.st_uid == geteuid() ? AccountGroups::OfThisProgram()
        : AccountGroups::OfAccount(kNew.st_uid);
    if (kNew.st_gid != rkBefore.m_uiGroup)
        kNew.st_gid = ChooseGroup(iFile, kNew.st_gid, kOwner, rkBefore.m_kEntries);
    AccessEntries kMoved;
    std::string kWhyNot = rkBefore.m_kEntries.MoveTo(rkBefore.m_uiOwner, rkBefore.m_uiGroup,
        kOwner, kNew.st_gid, kMoved);
    if (kWhyNot.empty() && !rkBefore.m_bKeepsAcls)
        kWhyNot = WhyNotWithoutAcl(kMoved, rkBefore, kNew);
    if (!kWhyNot.empty())
        return gs_acChangesAccess + kWhyNot;
    return SetEntries(iFile, kMoved, rkBefore.m_bKeepsAcls);
}

// Whether the new file's group is the folder's: a setgid folder gives it,
// and a maker that belongs to that group gives it itself.
bool HasFolderGroup (int iFile, gid_t uiFolderGroup)
{
    struct stat kFile;
    if (fstat(iFile, &kFile) != 0)
        return false;
    return kFile.st_gid == uiFolderGroup
        || (AccountGroups::OfThisProgram().Contains(uiFolderGroup)
            && fchown(iFile, (uid_t)-1, uiFolderGroup) == 0);
}

}

std::string FileAccess::ForNewFile (int iFile, const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    mode_t uiMode = 0644;
    // Where nothing is known of the folder, nothing is granted.
    if (stat(rkFolder.c_str(), &kFolder) == 0)
    {
        Acl kDefault(acl_get_file(rkFolder.c_str(), ACL_TYPE_DEFAULT));
        AccessEntries kDefaultEntries;
        Access kFolderAccess;
        if (kDefault && acl_entries(kDefault.get()) > 0 && kDefaultEntries.Take(kDefault.get()))
        {
            // What any program's new file with mode 0666 takes there.
            uiMode = kDefaultEntries.GetMode() & 0666;
        }
        else if ((kFolder.st_mode & S_ISVTX) == 0
            && ReadAccess(rkFolder.c_str(), kFolder, kFolderAccess))
        {
            const AccessEntries& rkEntries = kFolderAccess.m_kEntries;
            if (rkEntries.MayAllPutFiles(AccessEntries::NAMED_USERS
                | AccessEntries::OWNING_GROUP | AccessEntries::NAMED_GROUPS
                | AccessEntries::OTHERS))
            {
                uiMode |= 0022;
            }
            // A member of the group may have a named entry of its own.
            else if (rkEntries.MayAllPutFiles(AccessEntries::NAMED_USERS
                | AccessEntries::OWNING_GROUP) && HasFolderGroup(iFile, kFolder.st_gid))
            {
                uiMode |= 0020;
            }
        }
    }
    return FileCalls::SetOrMissing(fchmod(iFile, uiMode)) ? std::string()
        : std::strerror(errno);
}

std::string FileAccess::ForReplacement (int iFile, const std::string& rkPath)
{
    struct stat kOld;
    if (lstat(rkPath.c_str(), &kOld) != 0 || !S_ISREG(kOld.st_mode))
        return ForNewFile(iFile, FileCalls::FolderOf(rkPath));
    Access kBefore;
    if (!ReadAccess(rkPath.c_str(), kOld, kBefore))
        return std::strerror(errno);
    return GiveAccess(iFile, kBefore);
}

bool FileAccess::KeepsOwners (const struct stat& rkFile)
{
    return rkFile.st_uid == geteuid() && AccountGroups::OfThisProgram().Contains(rkFile.st_gid);
}

std::string FileAccess::ForLockFile (int iFile, const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    Access kWriters;
    if (stat(rkFolder.c_str(), &kFolder) != 0 || !ReadAccess(rkFolder.c_str(), kFolder, kWriters))
        return ForNewFile(iFile, rkFolder);
    kWriters.m_kEntries = kWriters.m_kEntries.WritableByFolderWriters();
    std::string kWhyNot = GiveAccess(iFile, kWriters);
    return kWhyNot.empty() ? kWhyNot : ForNewFile(iFile, rkFolder);
}

}
