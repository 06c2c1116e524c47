/*
 * Writes the fire, tree and water pictures into their own subfolders, creating them first, under
 * the game's numbered file names.
 */
#include "DataTree.h"

#include "Textures.h"

#include <cstdio>

namespace Zyl
{

namespace
{

// The game names its pictures with these patterns; there is no fire
// picture 08.
constexpr int gs_iFirePictures = 14;
constexpr int gs_iMissingFirePicture = 8;
constexpr int gs_iTreePictures = 9;

std::string Numbered (const char* acPattern, int iNumber)
{
    char acName[32];
    // With "%02d", the number 3 gives "fire32_03.tvi"; 32 bytes hold these names.
    std::snprintf(acName, sizeof(acName), acPattern, iNumber);
    return acName;
}

}

void WriteTextures (const std::filesystem::path& rkFolder)
{
    std::filesystem::path kFire = rkFolder / "fire";
    std::filesystem::path kTrees = rkFolder / "trees";
    std::filesystem::path kWater = rkFolder / "water";
    for (const std::filesystem::path& rkPath : { kFire, kTrees, kWater })
        std::filesystem::create_directories(rkPath);

    for (int i = 1; i <= gs_iFirePictures; i++)
    {
        // Number 8 is skipped, so thirteen fire files are written.
        if (i != gs_iMissingFirePicture)
            DrawFirePicture(i).SaveTvi((kFire / Numbered("fire32_%02d.tvi", i)).string());
    }
    for (int i = 1; i <= gs_iTreePictures; i++)
        DrawTreePicture(i).SaveTvi((kTrees / Numbered("bb_stage%02d.tvi", i)).string());
    DrawWaterPicture().SaveTvi((kWater / "bluewater.tvi").string());
}

}
