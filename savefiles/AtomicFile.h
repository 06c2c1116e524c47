#ifndef ATOMICFILE_H
#define ATOMICFILE_H

#include <string>
#include <sys/types.h>

namespace Zyl
{

// Replaces a file's contents so that a reader at any moment sees either the
// old file or the whole new one, and so that after a crash or a power cut
// the disk holds one of the two: the text goes to a new file beside it
// (".<name>.saving-XXXXXX"), which is flushed to the disk and renamed over
// the file; the folder is flushed after the rename. The new file keeps the
// mode and the access ACL of the one it replaces, and its owner and group
// as far as this program may give them (where it may not give the file
// back to an owner that its ACL let share it, the ACL names that owner
// with what it had). A file that replaces none is readable by every
// account and writable by others only where they could replace it anyway:
// by every account where every account may write the folder, otherwise by
// the folder's group where every member may write the folder (the file
// then has that group), never in a sticky folder; in a folder with a
// default ACL, as that ACL says. Where the file system keeps no owners,
// modes or ACLs (a FAT drive), the file is saved without them. A temporary
// file that an earlier save of the same file left behind (its process was
// killed before the rename) is removed by the next save; nothing else
// beside the file is, and no file that this program holds locked is ever
// opened by that clearing (on NFS, closing it would let go of the lock).
class AtomicFile
{
public:
    // rkPath is a native path. Throws std::runtime_error naming the file and
    // the reason when the text cannot be written; the old file then stays.
    // (When only the flush of the folder fails, the new file is in place
    // but its name may not outlast a power cut; that is reported too.)
    static void Replace (const std::string& rkPath, const std::string& rkText);

    // Makes the file with the text, in the same way, only where nothing (a
    // file, damaged or not, a folder, a link) has the name yet: that is left
    // as it is, and the result is false. On a file system with neither hard
    // links nor a rename that refuses to replace (exFAT through FUSE),
    // another program that makes the same file in the same moment may be
    // overwritten. Throws as Replace does.
    static bool CreateNew (const std::string& rkPath, const std::string& rkText);

    // Keeps other programs from changing a file while one reads it, changes
    // the text and replaces it: while one Lock of a file is taken, no other
    // Lock of it, in this or another program, can be taken, nor while any
    // other program holds a flock on the lock file. The file itself cannot
    // carry the lock, since each Replace puts a new file under its name; the
    // lock is taken on "<name>.lock" beside it, which is made when needed
    // (with the access of a new file, as above) and removed on release, so nothing stays behind. One left by a killed
    // program holds no lock; the next Lock takes it over and removes it. A
    // Lock never waits, so that a program on a player's screen can show
    // that it waits and let the player give up. Locks hold on NFS, which
    // locks only files open for writing, as long as the account may write
    // the lock file, and on FUSE and FAT file systems.
    class Lock
    {
    public:
        // Not taken yet.
        explicit Lock (const std::string& rkPath);
        // Releases the lock when it was taken.
        ~Lock ();

        Lock (const Lock&) = delete;
        Lock& operator= (const Lock&) = delete;

        // Takes the lock unless another Lock holds it; true when this one
        // holds it (also when it already did). Throws std::runtime_error
        // naming the lock file when it cannot be made or opened, or is not
        // a regular file (it is then left as it is).
        bool TryTake ();

        // The lock file's path.
        const std::string& GetPath () const;

    private:
        std::string m_kPath;
        int m_iFile;
        // The lock file held, while m_iFile is open.
        dev_t m_uiDevice;
        ino_t m_uiNode;
    };
};

}

#endif
