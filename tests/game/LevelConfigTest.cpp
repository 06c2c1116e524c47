/*
 * Tests the round trip of the level file. LevelConfigFile::Compose writes a level of the table as
 * CRLF lines, and LevelConfig reads any whitespace-separated text back into a map path, start
 * position, fire points and level index. Malformed texts must throw a runtime_error that starts
 * with "config.dat: " and names the fault. The default constructor reads data/levels/config.dat
 * under the working folder.
 */
#include "LevelConfig.h"
#include "LevelConfigFile.h"
#include "LevelTable.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using namespace Zyl;

namespace
{

// Parses a text as if it were the level file, so each case can feed text without touching the
// disk.
LevelConfig ReadText (const std::string& rkText)
{
    std::istringstream kInput(rkText);
    return LevelConfig(kInput);
}

// Collects into a fresh vector because GetFirePoints appends to what the vector already holds.
std::vector<Vector2> FirePoints (const LevelConfig& rkConfig)
{
    std::vector<Vector2> kPoints;
    rkConfig.GetFirePoints(kPoints);
    return kPoints;
}

}

TEST(LevelConfigFile, WritesOneValuePerCrLfLine)
{
    EXPECT_EQ(LevelConfigFile::Compose(0),
        "delta.tvi\r\n250\r\n250\r\n2\r\n250\r\n250\r\n520\r\n250\r\n0\r\n");

    // Level 6 has five fire points, so the file holds the map, start x, start y, the count, ten
    // coordinates and the index: 15 CRLF-ended lines, the last being 6.
    std::string kExumas = LevelConfigFile::Compose(6);
    int iLines = 0;
    for (std::size_t i = kExumas.find("\r\n"); i != std::string::npos;
        i = kExumas.find("\r\n", i + 2))
    {
        iLines++;
    }
    EXPECT_EQ(iLines, 15);
    EXPECT_EQ(kExumas.substr(kExumas.size() - 5), "\r\n6\r\n");
}

// The launcher and the game share the level table; every level must come
// back from its file exactly as the table has it.
TEST(LevelConfig, ReadsBackEveryLevelOfTheTable)
{
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        SCOPED_TRACE(i);
        const LevelInfo& rkLevel = LevelTable::Get(i);
        LevelConfig kConfig = ReadText(LevelConfigFile::Compose(i));

        EXPECT_TRUE(kConfig.IsTerrainFromImage());
        // The file holds only the bare map name; the path read back carries the Windows-style
        // levels folder in front of it.
        EXPECT_EQ(kConfig.GetTerrainPath(),
            std::string(".\\data\\levels\\") + rkLevel.m_acMapFile);
        EXPECT_EQ(kConfig.GetLevelIndex(), i);
        double dX = 0.0, dY = 0.0;
        kConfig.GetStartPosition(dX, dY);
        EXPECT_EQ(dX, rkLevel.m_iStartX);
        EXPECT_EQ(dY, rkLevel.m_iStartY);

        std::vector<Vector2> kPoints = FirePoints(kConfig);
        ASSERT_EQ((int)kPoints.size(), rkLevel.m_iFireCount);
        for (int j = 0; j < rkLevel.m_iFireCount; j++)
        {
            EXPECT_EQ(kPoints[j].X(), (float)rkLevel.m_aiFireX[j]);
            EXPECT_EQ(kPoints[j].Y(), (float)rkLevel.m_aiFireY[j]);
        }
    }
}

TEST(LevelConfig, OnlyTheOrderOfTheValuesMatters)
{
    // Spaces, tabs and a leading indent all on one line must parse the same as Compose's one value
    // per line.
    LevelConfig kOneLine = ReadText("  exumas.tvi 100 250\t5 100 200 378 184 99 221"
        " 275 300 480 580 6");
    LevelConfig kPerLine = ReadText(LevelConfigFile::Compose(6));

    EXPECT_EQ(kOneLine.GetTerrainPath(), kPerLine.GetTerrainPath());
    EXPECT_EQ(kOneLine.GetLevelIndex(), kPerLine.GetLevelIndex());
    double dX1, dY1, dX2, dY2;
    kOneLine.GetStartPosition(dX1, dY1);
    kPerLine.GetStartPosition(dX2, dY2);
    EXPECT_EQ(dX1, dX2);
    EXPECT_EQ(dY1, dY2);
    std::vector<Vector2> kPoints1 = FirePoints(kOneLine), kPoints2 = FirePoints(kPerLine);
    ASSERT_EQ(kPoints1.size(), kPoints2.size());
    for (std::size_t i = 0; i < kPoints1.size(); i++)
    {
        EXPECT_EQ(kPoints1[i].X(), kPoints2[i].X());
        EXPECT_EQ(kPoints1[i].Y(), kPoints2[i].Y());
    }
}

TEST(LevelConfig, AppendsFirePointsWithoutClearing)
{
    // Map name, start 1 and 2, one fire point at (30, 40), then level index 0.
    LevelConfig kConfig = ReadText("map.tvi 1 2 1 30 40 0");
    std::vector<Vector2> kPoints = { Vector2(7.0f, 8.0f) };
    kConfig.GetFirePoints(kPoints);
    ASSERT_EQ(kPoints.size(), 2u);
    EXPECT_EQ(kPoints[0].X(), 7.0f);
    EXPECT_EQ(kPoints[1].X(), 30.0f);
    EXPECT_EQ(kPoints[1].Y(), 40.0f);

    // With a count of 0 no points are read, so the 3 that follows is taken as the level index.
    EXPECT_TRUE(FirePoints(ReadText("map.tvi 1 2 0 3")).empty());
}

TEST(LevelConfig, RefusesMalformedFiles)
{
    struct Case { const char* m_acText; const char* m_acExpected; };
    // A 100-character map name must be refused and a 99-character one accepted, as the last two
    // checks show.
    const std::string kLongName(100, 'm');
    // Each text must fail with a message holding the given part: missing values in reading order,
    // non-numbers, non-finite numbers, counts outside 0 to 10, non-integers where integers belong,
    // an index too large for its type, and map names with a folder part under either slash.
    const Case akCases[] =
    {
        { "", "map file name is missing" },
        { "map.tvi 1 2", "number of fire points is missing" },
        { "map.tvi 1 2 2 10 20 30", "fire point y is missing" },
        { "map.tvi 1 2 1 10 20", "level index is missing" },
        { "map.tvi abc 2 0 0", "start x 'abc' is not a valid number" },
        { "map.tvi 1 nan 0 0", "start y is not a finite number" },
        { "map.tvi 1 2 11 0", "must be 0 to 10, not 11" },
        { "map.tvi 1 2 -1 0", "must be 0 to 10, not -1" },
        { "map.tvi 1 2 1e0 0", "number of fire points '1e0'" },
        { "map.tvi 1 2 1 4.5 2 0", "fire point x '4.5'" },
        { "map.tvi 1 2 0 99999999999", "level index '99999999999'" },
        { "../map.tvi 1 2 0 0", "not a plain file name" },
        { "levels/map.tvi 1 2 0 0", "not a plain file name" },
        { "..\\map.tvi 1 2 0 0", "not a plain file name" },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.m_acText);
        try
        {
            ReadText(rkCase.m_acText);
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& rkError)
        {
            std::string kMessage = rkError.what();
            // rfind from position 0 can only match at the very start, so this checks that the
            // message begins with the file name.
            EXPECT_EQ(kMessage.rfind("config.dat: ", 0), 0u) << kMessage;
            EXPECT_NE(kMessage.find(rkCase.m_acExpected), std::string::npos) << kMessage;
        }
    }
    EXPECT_THROW(ReadText(kLongName + " 1 2 0 0"), std::runtime_error);
    EXPECT_NO_THROW(ReadText(kLongName.substr(1) + " 1 2 0 0"));
}

// The game opens the file by its Windows-style path relative to the
// working folder.
TEST(LevelConfig, ReadsTheFileInTheWorkingFolder)
{
    TemporaryFolder kFolder;
    // Restores the previous working folder when the test ends, even after a failed assertion, so
    // later tests run where they started.
    struct WorkingFolder
    {
        std::filesystem::path m_kPrevious = std::filesystem::current_path();
        ~WorkingFolder () { std::filesystem::current_path(m_kPrevious); }
    } kRestore;
    std::filesystem::current_path(kFolder.Path());

    try
    {
        // The working folder is still empty here, so the default constructor must report the
        // missing file.
        LevelConfig kMissing;
        ADD_FAILURE() << "no error for a missing file";
    }
    catch (const std::runtime_error& rkError)
    {
        EXPECT_STREQ(rkError.what(), "Couldn't find config.dat");
    }

    kFolder.Write("data/levels/config.dat", LevelConfigFile::Compose(8));
    EXPECT_EQ(LevelConfig().GetLevelIndex(), 8);
}
