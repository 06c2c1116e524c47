/*
 * Helpers shared by the save-file code: sorting errno values, wording failures for players,
 * formatting modes, comparing file identities and finding a path's folder.
 */
#include "FileCalls.h"
#include "ZylPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Zyl
{

bool FileCalls::IsMissingFeature (int iError)
{
    return Path::IsMissingFeature(iError);
}

bool FileCalls::SetOrMissing (int iResult)
{
    // errno is read only when the call failed, so a successful call's stale errno never counts.
    return iResult == 0 || IsMissingFeature(errno);
}

std::string FileCalls::WhyNotMade (int iError)
{
    if (iError == EACCES || iError == EPERM)
    {
        return std::string("this account may not put files in its folder (")
            + std::strerror(iError) + ")";
    }
    return std::strerror(iError);
}

std::string FileCalls::ModeText (mode_t uiMode)
{
    char acMode[8];
    // Masking with 07777 drops the type bits: a regular file's 0100644 gives "0644", which fits
    // the buffer with its terminator.
    std::snprintf(acMode, sizeof(acMode), "%04o", (unsigned)(uiMode & 07777));
    return acMode;
}

bool FileCalls::IsSameFile (const struct stat& rkOne, const struct stat& rkOther)
{
    return rkOne.st_dev == rkOther.st_dev && rkOne.st_ino == rkOther.st_ino;
}

std::filesystem::path FileCalls::FolderOf (const std::filesystem::path& rkPath)
{
    // A bare name such as "scores" has an empty parent, hence ".".
    return rkPath.has_parent_path() ? rkPath.parent_path() : std::filesystem::path(".");
}

}
