// The generated level maps play as the level table expects: the player
// starts on walkable ground near water to refill in, every fire start point
// lies in forest the player can walk to, and the previews show the ground
// the game builds.
#include "GeneratedFiles.h"
#include "LevelGround.h"

#include "LevelHeights.h"
#include "LevelTable.h"
#include "TerrainClasses.h"
#include "ZylRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Zyl;

namespace
{

constexpr double gs_dSpacing = 5.0;
// The farthest walk, in height samples, from the start to water.
constexpr int gs_iNearWater = 15;
// The hose reaches fires 30 units away; the player must get closer.
constexpr double gs_dHoseReach = 25.0;
// Fires spread to trees within 50 units.
constexpr double gs_dSpreadRadius = 50.0;
constexpr int gs_iTreeSamplesNearFire = 20;

ClassMap LoadMap (const LevelInfo& rkLevel)
{
    RgbPicture kPicture(0, 0);
    std::string kWhy;
    EXPECT_TRUE(LoadPicture(DistFolder() / "data" / "levels" / rkLevel.m_acMapFile, kPicture, kWhy))
        << kWhy;
    ClassMap kMap;
    EXPECT_TRUE(ClassMap::FromPicture(kPicture, kMap));
    return kMap;
}

class LevelMap : public ::testing::TestWithParam<int>
{
protected:
    const LevelInfo& Level () const { return LevelTable::Get(GetParam()); }
};

std::string LevelName (const ::testing::TestParamInfo<int>& rkInfo)
{
    return LevelTable::Get(rkInfo.param).m_acName;
}

}

TEST_P(LevelMap, StartIsOnDryWalkableGroundNearWater)
{
    LevelGround kGround(LoadMap(Level()));
    ASSERT_TRUE(kGround.IsWalkableAt(Level().m_iStartX, Level().m_iStartY));
    EXPECT_TRUE(kGround.IsDryGround(Level().m_iStartX, Level().m_iStartY));
    std::vector<int> kSteps = kGround.WalkFrom(Level().m_iStartX, Level().m_iStartY);
    int iNearest = INT_MAX;
    for (int iY = 0; iY < LevelGround::SIZE; iY++)
    {
        for (int iX = 0; iX < LevelGround::SIZE; iX++)
        {
            int iSteps = kSteps[LevelGround::Index(iX, iY)];
            if (iSteps >= 0 && kGround.IsRefill(iX, iY))
                iNearest = std::min(iNearest, iSteps);
        }
    }
    EXPECT_LE(iNearest, gs_iNearWater);
}

TEST_P(LevelMap, FiresStartInForestThePlayerCanReach)
{
    LevelGround kGround(LoadMap(Level()));
    std::vector<int> kSteps = kGround.WalkFrom(Level().m_iStartX, Level().m_iStartY);
    for (int i = 0; i < Level().m_iFireCount; i++)
    {
        double dFireX = Level().m_aiFireX[i], dFireY = Level().m_aiFireY[i];
        SCOPED_TRACE(testing::Message() << "fire point " << dFireX << ", " << dFireY);
        // The game lights fires at the point and four around it.
        int iBurning = 0;
        for (const auto& rkOffset : { std::pair(0, 0), { 5, 5 }, { -5, -5 }, { 5, -5 }, { -5, 5 } })
            iBurning += kGround.IsDryGround(dFireX + rkOffset.first, dFireY + rkOffset.second);
        EXPECT_GE(iBurning, 3);

        int iTrees = 0;
        double dClosestWalk = HUGE_VAL;
        for (int iY = 0; iY < LevelGround::SIZE; iY++)
        {
            for (int iX = 0; iX < LevelGround::SIZE; iX++)
            {
                double dDistance = std::hypot(gs_dSpacing * iX - dFireX, gs_dSpacing * iY - dFireY);
                if (dDistance < gs_dSpreadRadius && kGround.IsTreeGround(iX, iY))
                    iTrees++;
                if (kSteps[LevelGround::Index(iX, iY)] >= 0)
                    dClosestWalk = std::min(dClosestWalk, dDistance);
            }
        }
        EXPECT_GE(iTrees, gs_iTreeSamplesNearFire);
        EXPECT_LE(dClosestWalk, gs_dHoseReach);
    }
}

TEST_P(LevelMap, PreviewShowsWaterWhereTheGroundLiesUnderIt)
{
    LevelHeights kHeights(LoadMap(Level()));
    RgbPicture kPreview(0, 0);
    ASSERT_TRUE(ParseBmp(ReadBytes(DistFolder() / "data" / "levels" / Level().m_acPreviewFile),
        kPreview));
    // Marks of the start and the fires cover a few pixels.
    int iDisagree = 0;
    for (int iY = 0; iY < kPreview.Height(); iY++)
    {
        for (int iX = 0; iX < kPreview.Width(); iX++)
        {
            Rgb kColor = kPreview.GetPixel(iX, iY);
            bool bBlue = kColor.m_ucBlue > kColor.m_ucRed + 40
                && kColor.m_ucBlue > kColor.m_ucGreen;
            iDisagree += bBlue != (kHeights.Typical(iX, iY) < WATER_RAW_HEIGHT);
        }
    }
    EXPECT_LE(iDisagree, 9 * (1 + Level().m_iFireCount));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelMap, ::testing::Range(0, (int)LevelTable::LEVEL_COUNT),
    LevelName);

TEST(LevelHeights, EveryDrawOfThePerturbationStaysWithinTheBounds)
{
    ClassMap kMap = LoadMap(LevelTable::Get(0));
    LevelHeights kHeights(kMap);
    for (unsigned int uiSeed : { 1u, 2u, 77u })
    {
        Random::Seed(uiSeed);
        std::vector<int> kDrawn = LevelHeights::Generate(kMap);
        for (int iY = 0; iY < LevelHeights::SIZE; iY++)
        {
            for (int iX = 0; iX < LevelHeights::SIZE; iX++)
            {
                int iHeight = kDrawn[LevelHeights::Index(iX, iY)];
                ASSERT_GE(iHeight, kHeights.Lowest(iX, iY)) << iX << ", " << iY;
                ASSERT_LE(iHeight, kHeights.Highest(iX, iY)) << iX << ", " << iY;
            }
        }
    }
}

TEST(LevelHeights, FlatClassesKeepTheirHeightAndTheBorderLiesUnderWater)
{
    ClassMap kMap;
    for (int iY = 0; iY < ClassMap::SIZE; iY++)
    {
        for (int iX = 0; iX < ClassMap::SIZE; iX++)
            kMap.Set(iX, iY, iX < 64 ? GRASS : MOUNTAINS);
    }
    LevelHeights kHeights(kMap);
    EXPECT_EQ(750, kHeights.Typical(30, 60));
    EXPECT_EQ(1900, kHeights.Typical(100, 60));
    EXPECT_EQ(750 - 150, kHeights.Lowest(30, 60));
    EXPECT_EQ(1900 + 599, kHeights.Highest(100, 60));
    // Between the two the ground rises over a few samples.
    EXPECT_GT(kHeights.Typical(64, 60), 750);
    EXPECT_LT(kHeights.Typical(64, 60), 1900);
    // The outer ring and the extra last row are water whatever was drawn.
    for (int i = 0; i < LevelHeights::SIZE; i++)
    {
        EXPECT_EQ(0, kHeights.Highest(0, i));
        EXPECT_EQ(0, kHeights.Highest(i, LevelHeights::SIZE - 1));
    }
}
