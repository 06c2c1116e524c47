/*
 * Tests LevelTable's lookups. GetLevelName gives "Inlet" for an index outside the table such as
 * -1, 10 or 1000, and FindByName accepts only the exact name, returning -1 for any other text.
 */
#include "LevelTable.h"

#include <gtest/gtest.h>

using namespace Zyl;

TEST(LevelTable, NamesEveryIndexOutsideTheTableInlet)
{
    EXPECT_STREQ(LevelTable::GetLevelName(0), "Delta");
    EXPECT_STREQ(LevelTable::GetLevelName(9), "Fantasy");
    for (int iIndex : { -1, 10, 1000 })
        EXPECT_STREQ(LevelTable::GetLevelName(iIndex), "Inlet") << iIndex;
}

TEST(LevelTable, FindsLevelsByExactName)
{
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
        EXPECT_EQ(LevelTable::FindByName(LevelTable::GetLevelName(i)), i);
    for (const char* acName : { "delta", "Delta ", "", "../Delta", "Delta.dat" })
        EXPECT_EQ(LevelTable::FindByName(acName), -1) << acName;
}
