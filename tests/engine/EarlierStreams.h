#ifndef EARLIERSTREAMS_H
#define EARLIERSTREAMS_H

// The streams that earlier builds saved and loaded, in earlier-streams/
// (made by its regenerate.sh): a folder for each build, named after its
// commit, of random scenes with the raw files of their named images (and
// in opengl/ scenes with a camera of the OpenGL renderer); and fuzz-seeds,
// which records for each seed of the stream fuzz targets whether each of
// those builds loaded it. Whatever they loaded, every later build loads.
#include "TemporaryFolder.h"
#include "WorkingFolderSwitch.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZYL_EARLIER_STREAMS
#error "ZYL_EARLIER_STREAMS must name the folder of the earlier builds' streams"
#endif

struct EarlierStream
{
    std::string kName;
    std::vector<char> kBytes;
};

inline std::vector<char> ReadBytes (const std::filesystem::path& rkFile)
{
    std::ifstream kFile(rkFile, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(kFile)),
        std::istreambuf_iterator<char>());
}

// The builds whose streams are kept, as fuzz-seeds names them in its first
// line ("# seed", then a column for each build).
inline std::vector<std::string> GetEarlierBuilds ()
{
    std::ifstream kFile(std::filesystem::path(ZYL_EARLIER_STREAMS) / "fuzz-seeds");
    std::string kLine;
    std::getline(kFile, kLine);
    std::istringstream kColumns(kLine);
    std::vector<std::string> kBuilds;
    std::string kColumn;
    std::getline(kColumns, kColumn, '\t');
    while (std::getline(kColumns, kColumn, '\t'))
        kBuilds.push_back(kColumn);
    return kBuilds;
}

// Each seed of the fuzz targets (its path in their corpus) that one of
// those builds loaded.
inline std::vector<std::string> GetSeedsEarlierBuildsLoaded ()
{
    std::ifstream kFile(std::filesystem::path(ZYL_EARLIER_STREAMS) / "fuzz-seeds");
    std::vector<std::string> kSeeds;
    std::string kLine;
    while (std::getline(kFile, kLine))
    {
        if (kLine.empty() || kLine[0] == '#')
            continue;
        std::istringstream kColumns(kLine);
        std::string kSeed, kResult;
        std::getline(kColumns, kSeed, '\t');
        bool bLoaded = false;
        while (std::getline(kColumns, kResult, '\t'))
            bLoaded = bLoaded || kResult == "loads";
        if (bLoaded)
            kSeeds.push_back(kSeed);
    }
    return kSeeds;
}

// The folder of a build's streams (a subfolder of it when given).
inline std::filesystem::path GetEarlierStreamFolder (const std::string& rkBuild,
    const std::string& rkSub = "")
{
    return std::filesystem::path(ZYL_EARLIER_STREAMS) / rkBuild / rkSub;
}

// The streams of the folder (not the raw image files), in the order of
// their names.
inline std::vector<EarlierStream> ReadEarlierStreams (const std::filesystem::path& rkFolder)
{
    std::vector<EarlierStream> kStreams;
    for (const auto& rkEntry : std::filesystem::directory_iterator(rkFolder))
    {
        if (rkEntry.is_regular_file() && rkEntry.path().extension() != ".tvi")
            kStreams.push_back({ rkEntry.path().filename().string(), ReadBytes(rkEntry.path()) });
    }
    std::sort(kStreams.begin(), kStreams.end(),
        [] (const EarlierStream& rkA, const EarlierStream& rkB) {
            return rkA.kName < rkB.kName;
        });
    return kStreams;
}

// A fresh folder, the current one while it lives, with a copy of the raw
// image files of the folder given, if any: loads read the named images'
// files there, and whatever a save writes goes there and not into the
// sources.
class WorkingFolder
{
public:
    explicit WorkingFolder (const std::filesystem::path& rkImagesOf = {})
    {
        if (rkImagesOf.empty())
            return;
        for (const auto& rkEntry : std::filesystem::directory_iterator(rkImagesOf))
        {
            if (rkEntry.is_regular_file() && rkEntry.path().extension() == ".tvi")
                std::filesystem::copy_file(rkEntry.path(), rkEntry.path().filename());
        }
    }

private:
    TemporaryFolder m_kFolder;
    WorkingFolderSwitch m_kSwitch{ m_kFolder.Path() };
};

#endif
