#include "ScoreListFile.h"
#include "AtomicFile.h"
#include "ZylPath.h"

#include <filesystem>
#include <stdexcept>

namespace Zyl
{

namespace
{

// Only the name's own absence: a link that leads nowhere is not a missing
// list, and is refused like anything else that cannot be read.
bool IsMissing (const std::string& rkPath)
{
    std::error_code kError;
    return std::filesystem::symlink_status(rkPath, kError).type()
        == std::filesystem::file_type::not_found;
}

}

std::string ScoreListFile::PathFor (const std::string& rkFolder,
    const std::string& rkLevelName)
{
    return (std::filesystem::path(rkFolder) / (rkLevelName + ".dat")).string();
}

ScoreList ScoreListFile::Load (const std::string& rkPath)
{
    std::string kText;
    if (!Path::ReadNativeRegularFile(rkPath, MAX_FILE_SIZE, kText))
    {
        if (IsMissing(rkPath))
            return ScoreList();
        throw std::runtime_error("Couldn't read " + rkPath
            + ": it is not a readable file of at most "
            + std::to_string((int)MAX_FILE_SIZE) + " bytes; it has been left as it is.");
    }
    try
    {
        return ScoreList::Parse(kText);
    }
    catch (const std::runtime_error& rkError)
    {
        throw std::runtime_error(rkPath + " is not a valid score list ("
            + rkError.what() + "); it has been left as it is.");
    }
}

void ScoreListFile::Save (const std::string& rkPath, const ScoreList& rkList)
{
    AtomicFile::Replace(rkPath, rkList.Compose());
}

std::optional<ScoreList> ScoreListFile::Change (const std::string& rkPath,
    const std::function<bool (ScoreList&)>& rkChange, const LockWait& rkWait)
{
    AtomicFile::Lock kLock(rkPath);
    if (!kLock.TryTake() && !rkWait(kLock.GetPath(), [&kLock] { return kLock.TryTake(); }))
        return std::nullopt;
    ScoreList kList = Load(rkPath);
    if (rkChange(kList))
        Save(rkPath, kList);
    return kList;
}

}
