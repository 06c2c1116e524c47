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
// ForLockFile: exactly the accounts that may put files in the folder may
// open it, so no other account can hold it) and removed on release, so
// nothing stays behind. One left by a killed program holds no lock; the
// next FileLock takes it over and removes it (where the folder lets it: in
// a sticky folder, only the lock file's owner or the folder's may remove
// it, and others take it over as it is). Whoever takes the lock clears
// what killed saves of the file left beside it (SaveTemporary::
// ClearAbandoned). A FileLock never waits, so that a program on a player's
// screen can show that it waits and let the player give up. Locks hold on
// NFS, which locks only files open for writing, and on FUSE and FAT file
// systems.
class FileLock
{
public:
    // The lock of the file rkPath, not taken yet.
    explicit FileLock (const std::string& rkPath);
    // Releases the lock when it was taken.
    ~FileLock ();

    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    // Takes the lock unless another FileLock, in this or another program,
    // holds it; true when this one holds it (also when it already did).
    // Where the lock can neither be taken nor waited for, false with the
    // reason in rkWhyNot, which says what has the lock file's name (not a
    // regular file, a file that this account may not open or, on a file
    // system that locks only files open for writing, not write) and who
    // may remove it, or why the lock file cannot be made; whatever has the
    // name is left as it is.
    bool TryTake (std::string& rkWhyNot);

    // The same, throwing std::runtime_error naming the lock file and the
    // reason where the lock can neither be taken nor waited for.
    bool TryTake ();

    // The lock file's path.
    const std::string& GetPath () const;

    // Why this program could not make the lock file of the file rkPath,
    // where there were none, with the access of a lock file: the reason,
    // found by making one under another name, which is then removed.
    // Empty where it could.
    static std::string WhyNotMakeable (const std::string& rkPath);

    // Whether a FileLock of this program holds the lock of the file rkPath.
    static bool IsHeldHere (const std::string& rkPath);

private:
    std::string m_kFilePath;
    std::string m_kPath;
    int m_iFile;
    // The lock file held, while m_iFile is open.
    HeldFiles::FileId m_kHeld;
};

}

#endif
