#ifndef FILECALLS_H
#define FILECALLS_H

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Zyl
{

// What the save files ask of every file system that players keep files on:
// which answers mean a feature that it lacks rather than a failure, and
// which names are one file.
class FileCalls
{
public:
    // What a file system answers for a feature that it lacks: hard links,
    // owners, modes or extended attributes such as ACLs. FAT and exFAT
    // drives refuse with EPERM, FUSE file systems without the call with
    // ENOSYS, others with EOPNOTSUPP (which is ENOTSUP).
    static bool IsMissingFeature (int iError);

    // The result of a call that sets what a file system may not keep: true
    // when it was set or the file system keeps no such thing.
    static bool SetOrMissing (int iResult);

    // Why a file could not be made in a folder (errno iError), in words a
    // player understands.
    static std::string WhyNotMade (int iError);

    // The permission bits of the mode as a player reads them: "0644".
    static std::string ModeText (mode_t uiMode);

    static bool IsSameFile (const struct stat& rkOne, const struct stat& rkOther);

    // The folder that a file of the path is in, "." for a bare name.
    static std::filesystem::path FolderOf (const std::filesystem::path& rkPath);
};

}

#endif
