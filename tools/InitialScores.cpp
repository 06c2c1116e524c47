/*
 * Builds one starter score list of five names, scored from 70 down to 30 in steps of 10. It then
 * creates a file holding that list for each level in the level table.
 */
#include "DataTree.h"

#include "AtomicFile.h"
#include "LevelTable.h"
#include "ScoreListFile.h"

namespace Zyl
{

void WriteInitialScores (const std::filesystem::path& rkFolder)
{
    static const char* const s_aacNames[] = { "Alder", "Birch", "Cedar", "Hazel", "Rowan" };
    ScoreList kList;
    int iScore = 70;
    for (const char* acName : s_aacNames)
    {
        kList.Insert(acName, iScore);
        iScore -= 10;
    }
    std::string kText = kList.Compose();
    std::filesystem::create_directories(rkFolder);
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        AtomicFile::CreateNew(ScoreListFile::PathFor(rkFolder.string(),
            LevelTable::Get(i).m_acName), kText);
    }
}

}
