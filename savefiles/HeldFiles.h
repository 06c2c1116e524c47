#ifndef HELDFILES_H
#define HELDFILES_H

#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace Zyl
{

// The lock files that this program holds, and how it locks files. On NFS a
// lock belongs to the process, and closing any descriptor of the file lets
// go of it; so a descriptor that this program opens of a lock file that it
// holds (another FileLock of the same file, or a name that another program
// has turned into one of the lock file) stays open until the lock is let
// go.
class HeldFiles
{
public:
    using FileId = std::pair<dev_t, ino_t>;

    static FileId IdOf (const struct stat& rkFile);

    // Opens a file to be locked: for writing wherever this account may,
    // since NFS locks a whole file only through a descriptor open for
    // writing; for reading where it may not (a lock file of an older
    // build's), which is all a lock needs elsewhere. Neither following a link nor
    // waiting for a named pipe's writer: whatever else has the name is for
    // the caller to refuse. -1 (and errno) when it cannot be opened.
    static int OpenToLock (const std::string& rkPath);

    // iMode is LOCK_EX, or LOCK_EX | LOCK_NB not to wait.
    static bool LockWhole (int iFile, int iMode = LOCK_EX);

    // Each Hold of a file is matched by one LetGo, once the holder's own
    // descriptor is closed.
    static void Hold (const FileId& rkFile);
    static void LetGo (const FileId& rkFile);

    static bool IsHeld (const struct stat& rkFile);

    // True when iFile, open on rkFile, is a descriptor of a held file: it is
    // then kept open until the file is let go.
    static bool KeepOpenIfHeld (int iFile, const struct stat& rkFile);
};

}

#endif
