#ifndef SAVETEMPORARY_H
#define SAVETEMPORARY_H

#include <filesystem>
#include <string>

namespace Zyl
{

// The temporary file that a save writes beside the file it saves, before it
// takes the file's name: ".<name>.saving-" and mkstemp's suffix, a hidden
// name with a word that no player's copy of a file carries, so that
// clearing the temporaries of killed saves never takes a player's own file.
// A save makes the temporaries of a file only while it holds the file's
// lock (FileLock), and those of the lock file ("<name>.lock") only to make
// the lock file where there is none, making another where it finds its own
// gone: whoever takes the lock knows that every temporary of the file was
// left by a killed save, and that any of the lock file's may go. So they
// are cleared by their names and never opened, whatever access they have
// (a temporary is made with mode 0600 and given its access later), across
// accounts, machines and PID namespaces. A save still holds its temporary
// locked while it is open, since saves of older builds clear only the
// temporaries that they can lock.
class SaveTemporary
{
public:
    // A new temporary beside the file rkPath, its name in rkTemporary,
    // locked for as long as it stays open. A save of an older build that
    // clears litter may remove it in the moment before it is locked; then a
    // new one is made. -1 (and errno) when none can be made or locked.
    static int Create (const std::string& rkPath, std::string& rkTemporary);

    // Removes, without opening them, the temporaries of the file rkPath
    // and of its lock file: each regular file of such a name. Only for the
    // holder of the file's lock. A folder that cannot be listed keeps its
    // litter, and so does a temporary that this account may not remove
    // (another account's in a sticky folder), until its owner takes the
    // lock.
    static void ClearAbandoned (const std::filesystem::path& rkPath);
};

}

#endif
