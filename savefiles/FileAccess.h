#ifndef FILEACCESS_H
#define FILEACCESS_H

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Zyl
{

// Who may read and write a file that a save makes: the save writes a new
// file (open as iFile, made with mode 0600) and gives it the access rule
// below before it takes the file's name. What the file system does not
// keep (a FAT drive has no owners, modes or ACLs) is left out. Each returns
// why the access cannot be given, or empty where it is.
class FileAccess
{
public:
    // A file that replaces none: a level's first score list, a new
    // launcher file, in the folder rkFolder. Every account may read it,
    // whatever the umask of the program that made it. Other accounts may
    // write it only where they could replace it anyway, and only through
    // the class of the file's mode that names them: every account, where
    // every account may write the folder; otherwise its group, where that
    // is the folder's group and every member of it may write the folder. A
    // sticky folder lets nobody replace another's file, so there nobody but
    // the owner may write it. Where the folder has a default ACL, the file
    // follows it (mkstemp made it with 0600, which narrowed what it took).
    static std::string ForNewFile (int iFile, const std::filesystem::path& rkFolder);

    // A file that replaces the one under rkPath: exactly the accounts that
    // could read the file before may read it after, and exactly those that
    // could write it may write it. Where this program may give files away
    // (as root), the new file has the owner, the group and the access ACL
    // of the one it replaces (or its mode, where it has no ACL). Otherwise
    // it is this program's, in the same group where this program may give
    // it that group, else in a group of this program's that the ACL names,
    // else in the group it was made with; and its ACL is rewritten so that
    // nobody's access changes (AccessEntries::MoveTo): the owner and the
    // group before keep theirs through named entries, this program keeps
    // its own as the new owner. The entries are handed to the file as its
    // ACL, which the kernel keeps as the mode alone where a mode stands for
    // it; only where the file system keeps no ACLs are they given as a
    // mode. Where no ACL can keep everyone's access, or the file system
    // keeps no ACLs and the mode cannot (the owner before, not known to
    // belong to the new file's group, would be left with that group's or
    // the others' rights), nothing is given and the reason says why. Where
    // no regular file has the name, the new file's access is ForNewFile's.
    static std::string ForReplacement (int iFile, const std::string& rkPath);

    // Whether a replacement by this program of the file rkPath gives the
    // new file nothing but the file's owner, group and mode, which the file
    // system cannot refuse: this program owns the file and belongs to its
    // group, and the file has no ACL.
    static bool KeepsAsItIs (const std::string& rkPath);

    // A lock file in the folder rkFolder, which holds no data and which
    // each program that saves a file of the folder locks, and which one
    // killed in the meantime leaves: exactly the accounts that may put
    // files in the folder (and so may make the lock file where there is
    // none, and save the files) may open it, for reading and writing, in a
    // sticky folder too, since some file systems lock only files that
    // their locker may write; no other account may open it, and so none
    // may hold the lock. It is given that access in the same way as a
    // replacement is given a file's (the folder's owner and group standing
    // for the owner and the group before). Where that cannot be done, the
    // reason says why, and nothing else is given.
    static std::string ForLockFile (int iFile, const std::filesystem::path& rkFolder);
};

}

#endif
