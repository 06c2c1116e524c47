#ifndef SCORELISTFILE_H
#define SCORELISTFILE_H

#include "ScoreList.h"

#include <functional>
#include <optional>
#include <string>

namespace Zyl
{

// A level's score list on disk: "<level name>.dat" in the score program's
// own folder.
class ScoreListFile
{
public:
    static std::string PathFor (const std::string& rkFolder,
        const std::string& rkLevelName);

    // A missing file gives the empty list (ScoreList ()). Anything else that
    // is not a regular file of at most MAX_FILE_SIZE bytes (a symbolic link,
    // a named pipe, a device, a folder, a larger file), a file that cannot
    // be read, and a malformed list throw std::runtime_error and are left
    // as they are. The text is that of the very file that the name held
    // when it was opened, whatever another program puts under the name
    // meanwhile; a name that seems missing while another program renames
    // a new list over it is looked at again.
    static ScoreList Load (const std::string& rkPath);

    // Throws std::runtime_error when the file may not be made or replaced:
    // a symbolic link, a file whose mode grants no write permission (to
    // anyone, so to root too: its owner made it read-only), one that this
    // program's account may not write, or one that it may write but the
    // kernel would not let it replace (a folder it may not write; another
    // account's file in a sticky folder, whose owner the reason names). A
    // missing file may be made where the account may write the folder.
    // Also when the list's lock can neither be taken nor waited for (its
    // lock file is not a regular file, or one that this account may not
    // open or lock, or cannot be made with the access of a lock file), and
    // when a save by this account could not keep exactly who may read and
    // write the list (AtomicFile::WhyAccessCannotBeKept, tried under the
    // lock). Called before a player is asked for a name; not while this
    // program holds the list's lock.
    static void CheckSavable (const std::string& rkPath);

    // Replaces the file whole, with exactly the access of the one it
    // replaces (FileAccess::ForReplacement); throws std::runtime_error
    // when CheckSavable's checks of the list and its folder refuse it, or
    // it cannot be written or given that access.
    static void Save (const std::string& rkPath, const ScoreList& rkList);

    // Called while another program holds the list's lock (the file
    // rkLockPath): it tries the lock with rkTryLock, every so often, until
    // that succeeds (true) or it gives up (false).
    using LockWait = std::function<bool (const std::string& rkLockPath,
        const std::function<bool ()>& rkTryLock)>;

    // Changes the list as it is on disk now, so that programs changing the
    // same list at once each keep the others' entries: under the list's
    // lock it loads the list, hands it to rkChange and saves it when
    // rkChange returns true. Returns the list as it then is on disk, or no
    // value when rkWait gave up (then nothing has been read or saved).
    // Throws std::runtime_error as Load and Save do, and when the lock
    // cannot be taken.
    static std::optional<ScoreList> Change (const std::string& rkPath,
        const std::function<bool (ScoreList&)>& rkChange, const LockWait& rkWait);

    // Far more than the longest list the program writes.
    enum { MAX_FILE_SIZE = 4096 };
};

}

#endif
