#include "ScoreListFile.h"
#include "AtomicFile.h"
#include "FileLock.h"
#include "ZylPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/capability.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

// What the name itself is, a link not followed.
std::filesystem::file_type KindOfName (const std::string& rkPath)
{
    std::error_code kError;
    return std::filesystem::symlink_status(rkPath, kError).type();
}

// A link may lead to another level's list or anywhere else, and a save
// would put a plain file in its place: a list must be a file of its own.
const char gs_acLinkRefused[] = "it is a symbolic link, which a save would replace "
    "by a plain file";

[[noreturn]] void Refuse (const std::string& rkDoing, const std::string& rkPath,
    const std::string& rkReason)
{
    throw std::runtime_error("Couldn't " + rkDoing + " " + rkPath + ": " + rkReason
        + "; it has been left as it is.");
}

// Whether this program may act as the owner of any file (CAP_FOWNER), as
// root usually may: that lets it remove another account's file from a
// sticky folder.
bool MayActAsAnyOwner ()
{
    __user_cap_header_struct kHeader { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct akData[_LINUX_CAPABILITY_U32S_3] {};
    return syscall(SYS_capget, &kHeader, akData) == 0
        && (akData[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// A save puts a new file under the name, renamed over the list that has
// it, and the lock file beside it: the kernel lets this program do that
// only where it may write and search the folder and, in a sticky folder
// (mode 1000, as the system's temporary folder is), only where it owns the
// list or the folder or may act as any file's owner. pkList is the list's
// status, null when there is none yet.
void CheckFolderLetsReplace (const std::string& rkPath, const struct stat* pkList)
{
    std::filesystem::path kPath(rkPath);
    std::string kFolder = kPath.has_parent_path() ? kPath.parent_path().string() : ".";
    if (faccessat(AT_FDCWD, kFolder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    {
        Refuse("save", rkPath, std::string("this account may not put files in its folder (")
            + std::strerror(errno) + ")");
    }
    struct stat kFolderStatus;
    if (pkList && stat(kFolder.c_str(), &kFolderStatus) == 0
        && (kFolderStatus.st_mode & S_ISVTX) != 0 && pkList->st_uid != geteuid()
        && kFolderStatus.st_uid != geteuid() && !MayActAsAnyOwner())
    {
        Refuse("save", rkPath, "another account owns it, in a folder where only a file's "
            "owner may replace it");
    }
}

}

std::string ScoreListFile::PathFor (const std::string& rkFolder,
    const std::string& rkLevelName)
{
    return (std::filesystem::path(rkFolder) / (rkLevelName + ".dat")).string();
}

ScoreList ScoreListFile::Load (const std::string& rkPath)
{
    if (KindOfName(rkPath) == std::filesystem::file_type::symlink)
        Refuse("read", rkPath, gs_acLinkRefused);
    std::string kText;
    if (!Path::ReadNativeRegularFile(rkPath, MAX_FILE_SIZE, kText))
    {
        if (KindOfName(rkPath) == std::filesystem::file_type::not_found)
            return ScoreList();
        Refuse("read", rkPath, "it is not a readable file of at most "
            + std::to_string((int)MAX_FILE_SIZE) + " bytes");
    }
    try
    {
        return ScoreList::Parse(kText);
    }
    catch (const std::runtime_error& rkError)
    {
        throw std::runtime_error(rkPath + " is not a valid score list ("
            + rkError.what() + "); it has been left as it is.");
    }
}

void ScoreListFile::CheckSavable (const std::string& rkPath)
{
    struct stat kNamed;
    // A missing list is made new; what else keeps it from being read is
    // for the save to report.
    if (lstat(rkPath.c_str(), &kNamed) != 0)
    {
        CheckFolderLetsReplace(rkPath, nullptr);
        return;
    }
    if (S_ISLNK(kNamed.st_mode))
        Refuse("save", rkPath, gs_acLinkRefused);
    // The rename that replaces a list needs only the folder's permission,
    // and root may write anything: the mode is what tells the owner's wish.
    if ((kNamed.st_mode & 0222) == 0)
    {
        char acMode[8];
        std::snprintf(acMode, sizeof(acMode), "%04o", (unsigned)(kNamed.st_mode & 07777));
        Refuse("save", rkPath, std::string("it is read-only (mode ") + acMode + ")");
    }
    if (faccessat(AT_FDCWD, rkPath.c_str(), W_OK, AT_EACCESS) != 0)
        Refuse("save", rkPath, std::strerror(errno));
    CheckFolderLetsReplace(rkPath, &kNamed);
}

void ScoreListFile::Save (const std::string& rkPath, const ScoreList& rkList)
{
    CheckSavable(rkPath);
    AtomicFile::Replace(rkPath, rkList.Compose());
}

std::optional<ScoreList> ScoreListFile::Change (const std::string& rkPath,
    const std::function<bool (ScoreList&)>& rkChange, const LockWait& rkWait)
{
    FileLock kLock(rkPath);
    if (!kLock.TryTake() && !rkWait(kLock.GetPath(), [&kLock] { return kLock.TryTake(); }))
        return std::nullopt;
    ScoreList kList = Load(rkPath);
    if (rkChange(kList))
        Save(rkPath, kList);
    return kList;
}

}
