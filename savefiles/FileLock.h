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
// made when needed (with the access of a new file, FileAccess::ForNewFile)
// and removed on release, so nothing stays behind. One left by a killed
// program holds no lock; the next FileLock takes it over and removes it. A
// FileLock never waits, so that a program on a player's screen can show
// that it waits and let the player give up. Locks hold on NFS, which locks
// only files open for writing, as long as the account may write the lock
// file, and on FUSE and FAT file systems.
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
    // the lock file when it cannot be made or opened, or is not a regular
    // file (it is then left as it is).
    bool TryTake ();

    // The lock file's path.
    const std::string& GetPath () const;

private:
    std::string m_kPath;
    int m_iFile;
    // The lock file held, while m_iFile is open.
    HeldFiles::FileId m_kHeld;
};

}

#endif
