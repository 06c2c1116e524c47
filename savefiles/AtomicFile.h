#ifndef ATOMICFILE_H
#define ATOMICFILE_H

#include <string>

namespace Zyl
{

// Replaces a file's contents so that a reader at any moment sees either the
// old file or the whole new one, and so that after a crash or a power cut
// the disk holds one of the two: the text goes to a new file beside it
// (SaveTemporary), which is flushed to the disk and renamed over the file;
// the folder is flushed after the rename. Who may read and write the new
// file is FileAccess's rule: exactly who could read and write the file it
// replaces (a Replace that cannot keep that is refused, and the old file
// stays), or for a file that replaces none, what its folder's kind
// allows. Where the file system keeps no owners, modes or ACLs (a FAT
// drive), the file is saved without them. Every save holds the file's
// FileLock while it makes and places its temporary: programs that read a
// file, change it and replace it hold the lock meanwhile, and a save
// whose program holds none takes it, waiting up to a few seconds for
// another program to let go of it. So whoever takes the lock next clears
// away what a save killed before its rename left (SaveTemporary::
// ClearAbandoned); nothing else beside the file is cleared.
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

    // Why a Replace of the file by this program could not give the new
    // file its access (FileAccess::ForReplacement): the reason, found by
    // giving that access to a temporary beside the file, under the file's
    // lock as a save, which is then removed, so that the file system
    // itself tells whether it keeps what the access needs. Empty where it
    // could, and at once where the new file keeps nothing but the file's
    // owner, group and mode (FileAccess::KeepsAsItIs).
    static std::string WhyAccessCannotBeKept (const std::string& rkPath);
};

}

#endif
