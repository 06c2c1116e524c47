#ifndef FILELOCK_H
#define FILELOCK_H

#include "HeldFiles.h"

#include <string>

namespace Zyl
{

// Keeps other programs from changing a file while one reads it, changes
// the text and replaces it (AtomicFile::Replace): while one FileLock of a
// file is taken, no other FileLock of it, in this or another program, can
// be taken, nor while any other program holds a flock on the lock file. The
// file itself cannot carry the lock, since each Replace puts a new file
// under its name; the lock is taken on "<name>.lock" beside it, which is
// made when needed (with the access of a lock file, FileAccess::
// ForLockFile: every account that may put files in the folder may write
// it) and removed on release, so nothing stays behind. One left by a killed
// program holds no lock; the next FileLock takes it over and removes it
// (where the folder lets it: in a sticky folder, only the lock file's
// owner or the folder's may remove it, and others take it over as it is).
// A FileLock never waits, so that a program on a player's screen can show
// that it waits and let the player give up. Locks hold on NFS, which locks
// only files open for writing, and on FUSE and FAT file systems.
class FileLock
{
public:
    // The lock of the file rkPath, not taken yet.
    explicit FileLock (const std::string& rkPath);
    // Releases the lock when it was taken.
    ~FileLock ();

    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    // Takes the lock unless another FileLock holds it; true when this one
    // holds it (also when it already did). Throws std::runtime_error naming
    // the lock file and the reason (WhyNotTakeable's) when it cannot be
    // made, opened or locked (it is then left as it is).
    bool TryTake ();

    // The lock file's path.
    const std::string& GetPath () const;

    // Why this program can neither take the lock of the file rkPath nor
    // wait for another program to let go of it: the lock file is not a
    // regular file, or the file system's rule keeps this account from
    // locking it, or it cannot be made (this account may not put files in
    // the folder). Empty where the lock can be taken (a lock file that is
    // there is taken and let go of at once) or another program holds it.
    // Not for a program that holds the lock itself (on NFS, the look would
    // let go of it).
    static std::string WhyNotTakeable (const std::string& rkPath);

private:
    // TryTake's steps: false where another FileLock holds the lock, or
    // where it cannot be taken, with the reason in rkWhyNot.
    bool Take (std::string& rkWhyNot);

    std::string m_kPath;
    int m_iFile;
    // The lock file held, while m_iFile is open.
    HeldFiles::FileId m_kHeld;
};

}

#endif
