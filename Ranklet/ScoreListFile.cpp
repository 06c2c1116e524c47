#include "ScoreListFile.h"
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Zyl
{

std::string ScoreListFile::PathFor (const std::string& rkFolder,
    const std::string& rkLevelName)
{
    return (std::filesystem::path(rkFolder) / (rkLevelName + ".dat")).string();
}

ScoreList ScoreListFile::Load (const std::string& rkPath)
{
    std::unique_ptr<FILE, int (*)(FILE*)> kFile(std::fopen(rkPath.c_str(), "rb"),
        std::fclose);
    if (!kFile)
    {
        if (errno == ENOENT)
            return ScoreList();
        throw std::runtime_error("Couldn't read " + rkPath + ": "
            + std::strerror(errno));
    }

    std::string kText(MAX_FILE_SIZE + 1, '\0');
    kText.resize(std::fread(kText.data(), 1, kText.size(), kFile.get()));
    if (std::ferror(kFile.get()))
        throw std::runtime_error("Couldn't read " + rkPath);
    try
    {
        if (kText.size() > MAX_FILE_SIZE)
            throw std::runtime_error("it is too long");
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

}
