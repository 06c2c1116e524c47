#ifndef HELDFILES_H
#define HELDFILES_H

#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace Zyl
{

// The files that this program holds locked: its lock files and the
// temporaries of its saves under way, and how it locks them. On NFS a lock
// belongs to the process, and closing any descriptor of the file lets go of
// it; so the clearing of litter never opens one of these files, and a
// descriptor that it opened of one after all (its name changed between the
// look and the open) stays open until the lock is let go.
class HeldFiles
{
public:
    using FileId = std::pair<dev_t, ino_t>;

    static FileId IdOf (const struct stat& rkFile);

    // Opens a file to be locked: for writing wherever this account may,
    // since NFS locks a whole file only through a descriptor open for
    // writing; for reading where it may not (another account's lock file),
    // which is all a lock needs elsewhere. Neither following a link nor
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

    // Closes a file that this program held locked, which lets go of the lock.
    static void CloseHeld (int iFile, const struct stat& rkFile);
};

}

#endif
