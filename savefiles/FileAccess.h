#ifndef FILEACCESS_H
#define FILEACCESS_H

#include <filesystem>
#include <string>

namespace Zyl
{

// Who may read and write a file that a save makes: the save writes a new
// file (open as iFile, made with mode 0600) and gives it the access rule
// below before it takes the file's name. What the file system does not
// keep (a FAT drive has no owners, modes or ACLs) is left out. Both return
// false (and errno) when the access cannot be given.
class FileAccess
{
public:
    // A file that replaces none: a lock file, a level's first score list, a
    // new launcher file, in the folder rkFolder. Every account may read it,
    // whatever the umask of the program that made it. Other accounts may
    // write it only where they could replace it anyway, and only through
    // the class of the file's mode that names them: every account, where
    // every account may write the folder; otherwise its group, where that
    // is the folder's group and every member of it may write the folder. A
    // sticky folder lets nobody replace another's file, so there nobody but
    // the owner may write it. Where the folder has a default ACL, the file
    // follows it (mkstemp made it with 0600, which narrowed what it took).
    static bool ForNewFile (int iFile, const std::filesystem::path& rkFolder);

    // A file that replaces the one under rkPath: whoever could read or
    // write that file before can after its replacement. The new file takes
    // the mode of the one it replaces (its permissions; a set-id bit means
    // nothing on data) and its access ACL, its group where this program
    // belongs to that group, and its owner where this program may give
    // files away (as root); where it may not, an owner that the ACL let
    // share the file keeps its access by a named entry. Where no regular
    // file has the name, the new file's access is ForNewFile's.
    static bool ForReplacement (int iFile, const std::string& rkPath);
};

}

#endif
