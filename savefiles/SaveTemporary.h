#ifndef SAVETEMPORARY_H
#define SAVETEMPORARY_H

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Zyl
{

// The temporary file that a save writes beside the file it saves, before it
// takes the file's name: ".<name>.saving-" and mkstemp's suffix, a hidden
// name with a word that no player's copy of a file carries, so that
// clearing the temporaries of killed saves never takes a player's own file.
// A save holds its temporary locked until the rename, so a lock that can be
// taken marks a temporary whose save was killed.
class SaveTemporary
{
public:
    // A new temporary beside the file rkPath, its name in rkTemporary,
    // locked for as long as it stays open. Another save that clears litter
    // may remove a temporary in the moment before it is locked; then a new
    // one is made. -1 (and errno) when none can be made; otherwise it is
    // held (rkHeld, HeldFiles) until HeldFiles::CloseHeld.
    static int Create (const std::string& rkPath, std::string& rkTemporary,
        struct stat& rkHeld);

    // Removes the temporaries beside the file rkPath that killed saves left:
    // each regular file of such a name that no save holds (the same file
    // under the name, locked by nobody). pkTaken is the lock file that the
    // caller has just taken, if any: a temporary that is another name of it
    // was linked to the lock file's name by a maker that is done with it,
    // and is removed without being opened. Any other file that this program
    // holds locked is left alone, unopened. A folder that cannot be listed
    // keeps its litter.
    static void ClearAbandoned (const std::filesystem::path& rkPath,
        const struct stat* pkTaken = nullptr);
};

}

#endif
