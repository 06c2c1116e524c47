/*
 * Writes each level's files into the folder, creating it first: the map is drawn once, saved as a
 * picture under the level's map file name, and a preview built from that same map's heights is
 * saved under its preview file name.
 */
#include "DataTree.h"

#include "LevelHeights.h"
#include "LevelMaps.h"
#include "LevelPreview.h"
#include "LevelTable.h"

namespace Zyl
{

void WriteLevels (const std::filesystem::path& rkFolder)
{
    std::filesystem::create_directories(rkFolder);
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        const LevelInfo& rkLevel = LevelTable::Get(i);
        ClassMap kMap = DrawLevelMap(i);
        kMap.ToPicture().SaveTvi((rkFolder / rkLevel.m_acMapFile).string());
        DrawLevelPreview(rkLevel, LevelHeights(kMap)).Save(
            (rkFolder / rkLevel.m_acPreviewFile).string());
    }
}

}
