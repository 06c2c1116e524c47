// Reads arbitrary bytes as a level file and as a sound-choice file. A level
// file either fails with an error or yields at most ten fire points and a
// plain map name; a sound path is one word of at most 99 characters.
#include "LevelConfig.h"
#include "SoundChoiceFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    std::string kText(reinterpret_cast<const char*>(pucData), uiSize);

    std::istringstream kSound(kText);
    std::string kPath = Zyl::SoundChoiceFile::Read(kSound);
    if (kPath.size() > Zyl::SoundChoiceFile::MAX_PATH_LENGTH
        || kPath.find_first_of(" \t\r\n") != std::string::npos)
    {
        std::abort();
    }

    std::istringstream kLevel(kText);
    try
    {
        Zyl::LevelConfig kConfig(kLevel);
        std::vector<Zyl::Vector2> kPoints;
        kConfig.GetFirePoints(kPoints);
        const std::string& rkMap = kConfig.GetTerrainPath();
        if (kPoints.size() > Zyl::LevelConfig::MAX_FIRE_POINTS
            || rkMap.find('/') != std::string::npos
            || rkMap.find("..") != std::string::npos)
        {
            std::abort();
        }
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
