#include "ScoreListFile.h"
#include "AtomicFile.h"
#include "FileAccess.h"
#include "FileCalls.h"
#include "FileLock.h"
#include "StickyFolder.h"
#include "ZylPath.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Zyl
{

namespace
{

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

// A save puts a new file under the name, renamed over the list that has
// it, and the lock file beside it: the kernel lets this program do that
// only where it may write and search the folder and, in a sticky folder,
// replace the list. pkList is the list's status, null when there is none
// yet.
void CheckFolderLetsReplace (const std::string& rkPath, const struct stat* pkList)
{
    if (faccessat(AT_FDCWD, FileCalls::FolderOf(rkPath).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    {
        Refuse("save", rkPath, std::string("this account may not put files in its folder (")
            + std::strerror(errno) + ")");
    }
    std::string kRefusal = pkList ? StickyFolder::WhyNotReplace(rkPath, *pkList) : std::string();
    if (!kRefusal.empty())
        Refuse("save", rkPath, kRefusal);
}

// "account 4201's, group 4200, mode 0644"
std::string OwnersAndMode (const struct stat& rkList)
{
    return "account " + std::to_string(rkList.st_uid) + "'s, group " + std::to_string(rkList.st_gid)
        + ", mode " + FileCalls::ModeText(rkList.st_mode);
}

// The checks of the list itself and its folder (ScoreListFile::
// CheckSavable); false where there is no list yet.
bool CheckListLetsReplace (const std::string& rkPath)
{
    struct stat kNamed;
    // A missing list is made new; what else keeps it from being read is
    // for the save to report.
    if (lstat(rkPath.c_str(), &kNamed) != 0)
    {
        CheckFolderLetsReplace(rkPath, nullptr);
        return false;
    }
    if (S_ISLNK(kNamed.st_mode))
        Refuse("save", rkPath, gs_acLinkRefused);
    // The rename that replaces a list needs only the folder's permission,
    // and root may write anything: the mode is what tells the owner's wish.
    if ((kNamed.st_mode & 0222) == 0)
        Refuse("save", rkPath, "it is read-only (mode " + FileCalls::ModeText(kNamed.st_mode) + ")");
    // Where the folder keeps this account from replacing the list, the
    // kernel refuses the write too: the folder's rule is the reason.
    CheckFolderLetsReplace(rkPath, &kNamed);
    if (faccessat(AT_FDCWD, rkPath.c_str(), W_OK, AT_EACCESS) != 0)
    {
        Refuse("save", rkPath, "this account may not write it (it is " + OwnersAndMode(kNamed)
            + (errno == EACCES ? std::string() : std::string("; ") + std::strerror(errno))
            + ")");
    }
    return true;
}

// Takes the list's lock unless another program holds it (false); where it
// can neither be taken nor waited for, the save is refused with what has
// the lock file's name, or why it cannot be made.
bool TakeOrRefuse (FileLock& rkLock, const std::string& rkPath)
{
    std::string kWhyNot;
    bool bTaken = rkLock.TryTake(kWhyNot);
    if (!kWhyNot.empty())
        Refuse("save", rkPath, "its lock file " + rkLock.GetPath() + " cannot be taken: " + kWhyNot);
    return bTaken;
}

// Whether the name is in its folder's listing, or, where the folder cannot
// be listed, whether a look at the name finds it. A FUSE passthrough takes
// a listing from the folder underneath, where a rename never leaves the
// name missing, while a look at the name itself may meet the rename as an
// open does.
bool IsListed (const std::string& rkPath)
{
    std::filesystem::path kPath(rkPath);
    std::error_code kError;
    std::filesystem::directory_iterator kEntry(FileCalls::FolderOf(rkPath), kError);
    for (; !kError && kEntry != std::filesystem::directory_iterator(); kEntry.increment(kError))
    {
        if (kEntry->path().filename() == kPath.filename())
            return true;
    }
    struct stat kNamed;
    return kError && lstat(rkPath.c_str(), &kNamed) == 0;
}

// How often a read looks again for a list whose name it found missing
// while the name is listed, and how long it waits before each look.
constexpr int gs_iMostLooks = 100;
constexpr std::chrono::milliseconds gs_kLookPause(1);

// The list's text, read from the very file that the name holds, a link
// refused; false where nothing has the name. Another program's save
// renames a new list over the name: on a FUSE passthrough that gives each
// name a node of its own, an open and a look at the name that meet that
// rename may both find nothing for some milliseconds. Where the folder
// still lists the name, the read looks again, a bounded number of times;
// a list that is really missing costs one listing of its folder.
bool ReadText (const std::string& rkPath, std::string& rkText)
{
    for (int iLook = 1; ; iLook++)
    {
        if (Path::ReadNativeRegularFile(rkPath, ScoreListFile::MAX_FILE_SIZE, rkText,
            Path::REFUSE_LINK))
        {
            return true;
        }
        int iError = errno;
        if (iError == ELOOP)
            Refuse("read", rkPath, gs_acLinkRefused);
        if (iError == ENOENT && !IsListed(rkPath))
            return false;
        if (iError != ENOENT || iLook == gs_iMostLooks)
        {
            Refuse("read", rkPath, "it is not a readable file of at most "
                + std::to_string((int)ScoreListFile::MAX_FILE_SIZE) + " bytes");
        }
        std::this_thread::sleep_for(gs_kLookPause);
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
    std::string kText;
    if (!ReadText(rkPath, kText))
        return ScoreList();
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
    // The file system itself tells whether it keeps the access that the
    // save gives (an ACL of so many entries, an ACL at all), tried on a
    // scratch file under the list's lock, where the save gives more than
    // the list's own owner, group and mode.
    bool bTrial = CheckListLetsReplace(rkPath) && !FileAccess::KeepsAsItIs(rkPath);
    // Whatever has the lock file's name is met as the save meets it, by
    // taking the lock. Where another program holds it, that program's save
    // is under way.
    FileLock kLock(rkPath);
    struct stat kLockFile;
    bool bLockFile = lstat(kLock.GetPath().c_str(), &kLockFile) == 0;
    if ((bLockFile || bTrial) && !TakeOrRefuse(kLock, rkPath))
        return;
    // Where the save makes the lock file (none is there, or this account
    // removes the one there as it lets go of it), this account must be able
    // to give one its access; a lock file made above was.
    bool bMakes = bLockFile ? StickyFolder::WhyNotReplace(kLock.GetPath(), kLockFile).empty()
        : !bTrial;
    std::string kWhyNot = bMakes ? FileLock::WhyNotMakeable(rkPath) : std::string();
    if (!kWhyNot.empty())
        Refuse("save", rkPath, "its lock file " + kLock.GetPath() + " cannot be made: " + kWhyNot);
    kWhyNot = bTrial ? AtomicFile::WhyAccessCannotBeKept(rkPath) : std::string();
    if (!kWhyNot.empty())
        Refuse("save", rkPath, kWhyNot);
}

void ScoreListFile::Save (const std::string& rkPath, const ScoreList& rkList)
{
    CheckListLetsReplace(rkPath);
    AtomicFile::Replace(rkPath, rkList.Compose());
}

std::optional<ScoreList> ScoreListFile::Change (const std::string& rkPath,
    const std::function<bool (ScoreList&)>& rkChange, const LockWait& rkWait)
{
    FileLock kLock(rkPath);
    if (!TakeOrRefuse(kLock, rkPath)
        && !rkWait(kLock.GetPath(), [&] { return TakeOrRefuse(kLock, rkPath); }))
    {
        return std::nullopt;
    }
    ScoreList kList = Load(rkPath);
    if (rkChange(kList))
        Save(rkPath, kList);
    return kList;
}

}
