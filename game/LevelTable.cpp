/*
 * Holds the fixed, constant table of the ten levels and the lookups over it. Get requires a valid
 * index, while GetLevelName falls back to one fixed entry for any index outside the table.
 * FindByName scans the names in index order and returns the first exact match.
 */
#include "LevelTable.h"

#include <cassert>

namespace Zyl
{

namespace
{

// Fire arrays are listed only up to the level's fire count. Aggregate initialisation zeroes the
// rest of each ten-entry array.
constexpr LevelInfo gs_akLevels[LevelTable::LEVEL_COUNT] =
{
    { "Delta", "delta.tvi", "delta.bmp", 250, 250,
        2, { 250, 520 }, { 250, 250 } },
    { "Initials", "initials.tvi", "initials.bmp", 200, 250,
        1, { 400 }, { 400 } },
    { "Island", "island.tvi", "island.bmp", 250, 250,
        1, { 400 }, { 400 } },
    { "Inlet", "inlet_map.tvi", "inlet.bmp", 200, 200,
        1, { 400 }, { 400 } },
    { "Mountains", "mountains.tvi", "mountains.bmp", 500, 500,
        2, { 100, 100 }, { 200, 500 } },
    { "USA", "usa.tvi", "usa.bmp", 500, 500,
        2, { 100, 100 }, { 200, 500 } },
    { "Exumas", "exumas.tvi", "exumas.bmp", 100, 250,
        5, { 100, 378, 99, 275, 480 }, { 200, 184, 221, 300, 580 } },
    { "Snowflake", "snowflake.tvi", "snowflake.bmp", 200, 200,
        2, { 100, 400 }, { 100, 400 } },
    { "Hyrule", "hyrule.tvi", "hyrule.bmp", 200, 200,
        2, { 100, 400 }, { 100, 400 } },
    { "Fantasy", "fantasy.tvi", "fantasy.bmp", 476, 469,
        2, { 93, 500 }, { 553, 500 } },
};

// The name the game gives every index outside the table.
constexpr int gs_iFallbackLevel = 3;

}

bool LevelTable::IsValidIndex (int iIndex)
{
    return iIndex >= 0 && iIndex < LEVEL_COUNT;
}

const LevelInfo& LevelTable::Get (int iIndex)
{
    // This is checked only in builds where assert is active; otherwise an invalid index reads
    // outside the array.
    assert(IsValidIndex(iIndex));
    return gs_akLevels[iIndex];
}

const char* LevelTable::GetLevelName (int iIndex)
{
    // Index 3 is used for any index outside the table, so the returned pointer is never null.
    return gs_akLevels[IsValidIndex(iIndex) ? iIndex : gs_iFallbackLevel].m_acName;
}

int LevelTable::FindByName (const std::string& rkName)
{
    for (int i = 0; i < LEVEL_COUNT; i++)
    {
        // The comparison is exact and case-sensitive, so "delta" does not find "Delta".
        if (rkName == gs_akLevels[i].m_acName)
            return i;
    }
    return -1;
}

}
