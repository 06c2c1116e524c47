#include "FileAccess.h"
#include "AccessEntries.h"
#include "AccountGroups.h"
#include "FileCalls.h"
#include "HeldFiles.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

using Acl = AccessEntries::Acl;

const char gs_acNoAcls[] = "this file system keeps no ACLs, which the rights of ";

// What the access given to a new file stands for, in the reasons why it
// cannot be given: why not at all, and the owner and the group whose
// rights it keeps.
struct Wording
{
    const char* m_acCannot;
    const char* m_acOwner;
    const char* m_acGroup;
};

const Wording gs_kReplacement { "saving it would change who may read or write it: ",
    "its owner until now", "its group until now" };
const Wording gs_kLockFile { "it cannot be made so that exactly the accounts that may put "
    "files in its folder may open it: ", "the folder's owner", "the folder's group" };

// What a file or a folder lets accounts do.
struct Access
{
    uid_t m_uiOwner;
    gid_t m_uiGroup;
    AccessEntries m_kEntries;
    // Whether its file system keeps ACLs: where it keeps none, its
    // entries are its mode's.
    bool m_bKeepsAcls;
    // Its path, and whether it is a folder.
    std::string m_kPath;
    bool m_bFolder;
};

// What this program may do with what rkAccess is the access of, as the
// kernel decides it: with a file, its permissions; with a folder, those of
// a lock file in it (read and write, where it may put files there).
unsigned OwnAccess (const Access& rkAccess)
{
    auto May = [&rkAccess] (int iMode)
    {
        return faccessat(AT_FDCWD, rkAccess.m_kPath.c_str(), iMode, AT_EACCESS) == 0;
    };
    if (rkAccess.m_bFolder)
        return May(W_OK | X_OK) ? ACL_READ | ACL_WRITE : 0u;
    return (May(R_OK) ? ACL_READ : 0u) | (May(W_OK) ? ACL_WRITE : 0u)
        | (May(X_OK) ? ACL_EXECUTE : 0u);
}

// What the path names, opened to look at its status and ACL: for reading,
// not waiting for a named pipe's writer, or only as a path where this
// account may not read it; a file of the kind S_IFREG through no link, a
// folder (S_IFDIR) through any. -1 (and errno) where it cannot be opened.
int OpenToLookAt (const char* acPath, mode_t uiKind)
{
    // A folder is looked at where a link leads, as any program finds it.
    const int iKind = uiKind == S_IFDIR ? O_DIRECTORY : O_NOFOLLOW;
    int iFile = open(acPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | iKind);
    if (iFile < 0 && errno == EACCES)
        iFile = open(acPath, O_PATH | O_CLOEXEC | iKind);
    return iFile;
}

// The access of the file open as iFile, whose status is rkStatus; false
// (and errno) where its ACL cannot be read. A descriptor open only as a
// path gives no ACL itself: it is read through the descriptor's name in
// /proc, which leads to the same file.
bool ReadAccess (int iFile, const struct stat& rkStatus, Access& rkAccess)
{
    rkAccess.m_uiOwner = rkStatus.st_uid;
    rkAccess.m_uiGroup = rkStatus.st_gid;
    rkAccess.m_kEntries = AccessEntries(rkStatus.st_mode);
    rkAccess.m_bKeepsAcls = true;
    // libacl gives the entries of the mode where there is no ACL.
    Acl kAcl(acl_get_fd(iFile));
    if (!kAcl && errno == EBADF)
    {
        std::string kByName = "/proc/self/fd/" + std::to_string(iFile);
        kAcl.reset(acl_get_file(kByName.c_str(), ACL_TYPE_ACCESS));
    }
    if (kAcl)
        return rkAccess.m_kEntries.Take(kAcl.get());
    rkAccess.m_bKeepsAcls = false;
    return FileCalls::IsMissingFeature(errno);
}

// The access of what rkPath names (its status in rkStatus), where it is
// of the kind (S_IFREG, S_IFDIR): 1 where it was read, 0 where nothing of
// that kind has the name, -1 (and errno) where its access cannot be read.
int ReadAccessOf (const char* acPath, mode_t uiKind, struct stat& rkStatus, Access& rkAccess)
{
    int iFile = OpenToLookAt(acPath, uiKind);
    if (iFile < 0)
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? 0 : -1;
    if (fstat(iFile, &rkStatus) != 0)
    {
        int iError = errno;
        close(iFile);
        errno = iError;
        return -1;
    }
    rkAccess.m_kPath = acPath;
    rkAccess.m_bFolder = uiKind == S_IFDIR;
    int iRead = (rkStatus.st_mode & S_IFMT) != uiKind ? 0
        : ReadAccess(iFile, rkStatus, rkAccess) ? 1 : -1;
    int iError = errno;
    // Another program may have put a lock file that this one holds under
    // the name.
    if (!HeldFiles::KeepOpenIfHeld(iFile, rkStatus))
        close(iFile);
    errno = iError;
    return iRead;
}

// Gives the file the entries: as its ACL, which the kernel keeps as the
// mode alone where a mode stands for it (no mask, no named entry), or
// where the file system keeps no ACLs, as its mode.
std::string SetEntries (int iFile, const AccessEntries& rkEntries, bool bKeepsAcls,
    const Wording& rkWording)
{
    if (bKeepsAcls)
    {
        Acl kAcl = rkEntries.MakeAcl();
        if (kAcl && acl_set_fd(iFile, kAcl.get()) == 0)
            return std::string();
        if (errno == ENOSPC || errno == E2BIG)
        {
            return "its ACL would need " + std::to_string(rkEntries.CountEntries())
                + " entries to keep who may read and write it, more than this file system "
                "has room for";
        }
        if (!FileCalls::IsMissingFeature(errno))
            return std::strerror(errno);
    }
    if (!rkEntries.IsMode())
        return std::string(rkWording.m_acCannot) + "this file system keeps no ACLs";
    return FileCalls::SetOrMissing(fchmod(iFile, rkEntries.GetMode())) ? std::string()
        : std::strerror(errno);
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
    const struct stat& rkNew, const Wording& rkWording)
{
    if (rkMoved.IsMinimal())
        return std::string();
    if (!rkMoved.ForgoUserEntry(AccountGroups::OfAccount(rkBefore.m_uiOwner), rkNew.st_uid,
        rkNew.st_gid))
    {
        return gs_acNoAcls + std::string("account ") + std::to_string(rkBefore.m_uiOwner)
            + ", " + rkWording.m_acOwner + ", would need";
    }
    if (!rkMoved.IsMinimal())
    {
        return gs_acNoAcls + std::string("group ") + std::to_string(rkBefore.m_uiGroup)
            + ", " + rkWording.m_acGroup + ", would need";
    }
    return std::string();
}

// Gives the new file open as iFile the access rkBefore (FileAccess::
// ForReplacement), or says why it cannot in the wording.
std::string GiveAccess (int iFile, const Access& rkBefore, const Wording& rkWording)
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
        return SetEntries(iFile, rkBefore.m_kEntries, rkBefore.m_bKeepsAcls, rkWording);

    AccountGroups kOwner = kNew.st_uid == geteuid() ? AccountGroups::OfThisProgram()
        : AccountGroups::OfAccount(kNew.st_uid);
    if (kNew.st_gid != rkBefore.m_uiGroup)
        kNew.st_gid = ChooseGroup(iFile, kNew.st_gid, kOwner, rkBefore.m_kEntries);
    AccessEntries kMoved;
    std::string kWhyNot = rkBefore.m_kEntries.MoveTo(rkBefore.m_uiOwner, rkBefore.m_uiGroup,
        kNew.st_uid, OwnAccess(rkBefore), kNew.st_gid, kMoved);
    if (kWhyNot.empty() && !rkBefore.m_bKeepsAcls)
        kWhyNot = WhyNotWithoutAcl(kMoved, rkBefore, kNew, rkWording);
    if (!kWhyNot.empty())
        return rkWording.m_acCannot + kWhyNot;
    return SetEntries(iFile, kMoved, rkBefore.m_bKeepsAcls, rkWording);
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
            && ReadAccessOf(rkFolder.c_str(), S_IFDIR, kFolder, kFolderAccess) == 1)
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
    Access kBefore;
    int iRead = ReadAccessOf(rkPath.c_str(), S_IFREG, kOld, kBefore);
    if (iRead == 0)
        return ForNewFile(iFile, FileCalls::FolderOf(rkPath));
    if (iRead < 0)
        return std::strerror(errno);
    return GiveAccess(iFile, kBefore, gs_kReplacement);
}

bool FileAccess::KeepsAsItIs (const std::string& rkPath)
{
    struct stat kOld;
    if (lstat(rkPath.c_str(), &kOld) != 0 || !S_ISREG(kOld.st_mode) || kOld.st_uid != geteuid()
        || !AccountGroups::OfThisProgram().Contains(kOld.st_gid))
    {
        return false;
    }
    // No access ACL, or a file system that keeps none.
    return lgetxattr(rkPath.c_str(), "system.posix_acl_access", nullptr, 0) < 0
        && (errno == ENODATA || FileCalls::IsMissingFeature(errno));
}

std::string FileAccess::ForLockFile (int iFile, const std::filesystem::path& rkFolder)
{
    struct stat kFolder;
    Access kWriters;
    int iRead = ReadAccessOf(rkFolder.c_str(), S_IFDIR, kFolder, kWriters);
    if (iRead != 1)
    {
        return std::string("the access of its folder cannot be read")
            + (iRead < 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    }
    kWriters.m_kEntries = kWriters.m_kEntries.WritableByFolderWriters();
    return GiveAccess(iFile, kWriters, gs_kLockFile);
}

}
