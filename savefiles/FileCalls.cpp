#include "FileCalls.h"
#include "ZylPath.h"

#include <cerrno>

namespace Zyl
{

bool FileCalls::IsMissingFeature (int iError)
{
    return Path::IsMissingFeature(iError);
}

bool FileCalls::SetOrMissing (int iResult)
{
    return iResult == 0 || IsMissingFeature(errno);
}

bool FileCalls::IsSameFile (const struct stat& rkOne, const struct stat& rkOther)
{
    return rkOne.st_dev == rkOther.st_dev && rkOne.st_ino == rkOther.st_ino;
}

std::filesystem::path FileCalls::FolderOf (const std::filesystem::path& rkPath)
{
    return rkPath.has_parent_path() ? rkPath.parent_path() : std::filesystem::path(".");
}

}
