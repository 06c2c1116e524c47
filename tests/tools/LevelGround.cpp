/*
 * Judges a level's ground from the per-sample height bounds of LevelHeights, built once in the
 * constructor. Lowest and Highest are the extremes any draw of the perturbation can reach, so each
 * test checks the extreme that could break it. The per-sample tests feed both the world-point
 * tests, which go through AllAround, and WalkFrom, a breadth-first search over the grid. Samples
 * off the grid fail every test.
 */
#include "LevelGround.h"

#include <cmath>
#include <deque>

using namespace Zyl;

namespace
{

// World units between neighbouring height samples.
constexpr double gs_dSpacing = 5.0;

bool IsInGrid (int iX, int iY)
{
    return iX >= 0 && iX < LevelGround::SIZE && iY >= 0 && iY < LevelGround::SIZE;
}

}

LevelGround::LevelGround (const ClassMap& rkMap)
    :
    m_kHeights(rkMap)
{
}

bool LevelGround::IsWalkable (int iX, int iY) const
{
    // Both bounds are strict: a sample whose lowest draw equals LOWEST_WALK_RAW is not walkable.
    return IsInGrid(iX, iY) && m_kHeights.Lowest(iX, iY) > LOWEST_WALK_RAW
        && m_kHeights.Highest(iX, iY) < HIGHEST_WALK_RAW;
}

bool LevelGround::IsRefill (int iX, int iY) const
{
    return IsWalkable(iX, iY) && m_kHeights.Highest(iX, iY) < WATER_RAW_HEIGHT;
}

bool LevelGround::IsTreeGround (int iX, int iY) const
{
    // Only the sample itself is held to the height limit, and a height equal to HIGHEST_WALK_RAW
    // still passes. The loop then needs every sample of the 3 by 3 block to stay at or above
    // water, so samples on the grid's edge never qualify.
    if (!IsInGrid(iX, iY) || m_kHeights.Highest(iX, iY) > HIGHEST_WALK_RAW)
        return false;
    for (int iDY = -1; iDY <= 1; iDY++)
    {
        for (int iDX = -1; iDX <= 1; iDX++)
        {
            if (!IsInGrid(iX + iDX, iY + iDY)
                || m_kHeights.Lowest(iX + iDX, iY + iDY) < WATER_RAW_HEIGHT)
            {
                return false;
            }
        }
    }
    return true;
}

template <class TEST>
bool LevelGround::AllAround (double dWorldX, double dWorldY, TEST oTest) const
{
    // Floor and ceiling pick the one, two or four samples of the cell that holds the point: world
    // (12, 10) gives x 2.4, so samples 2 and 3, and y exactly 2, so sample 2 alone.
    int iX0 = (int)std::floor(dWorldX / gs_dSpacing), iY0 = (int)std::floor(dWorldY / gs_dSpacing);
    int iX1 = (int)std::ceil(dWorldX / gs_dSpacing), iY1 = (int)std::ceil(dWorldY / gs_dSpacing);
    for (int iY = iY0; iY <= iY1; iY++)
    {
        for (int iX = iX0; iX <= iX1; iX++)
        {
            if (!IsInGrid(iX, iY) || !oTest(iX, iY))
                return false;
        }
    }
    return true;
}

bool LevelGround::IsDryGround (double dWorldX, double dWorldY) const
{
    // The lowest bound of plain grass is the water level itself, which only
    // takes every one of nine draws at its extreme; above it is meant.
    return AllAround(dWorldX, dWorldY, [this] (int iX, int iY)
    {
        return m_kHeights.Lowest(iX, iY) >= WATER_RAW_HEIGHT
            && m_kHeights.Highest(iX, iY) < HIGHEST_WALK_RAW;
    });
}

bool LevelGround::IsWalkableAt (double dWorldX, double dWorldY) const
{
    return AllAround(dWorldX, dWorldY, [this] (int iX, int iY) { return IsWalkable(iX, iY); });
}

std::vector<int> LevelGround::WalkFrom (double dWorldX, double dWorldY) const
{
    std::vector<int> aiSteps(SIZE * SIZE, -1);
    // Rounds to the nearest sample: 12.5 / 5 = 2.5 goes to 3. An unwalkable start leaves every
    // entry at -1.
    int iStartX = (int)std::lround(dWorldX / gs_dSpacing);
    int iStartY = (int)std::lround(dWorldY / gs_dSpacing);
    if (!IsWalkable(iStartX, iStartY))
        return aiSteps;
    std::deque<int> kQueue = { Index(iStartX, iStartY) };
    aiSteps[kQueue.front()] = 0;
    // The queue is first in, first out, so a sample is first reached by a shortest walk, and a
    // count, once set, is never lowered.
    while (!kQueue.empty())
    {
        int iHere = kQueue.front();
        kQueue.pop_front();
        static const int s_aaiSteps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
        for (const auto& raiStep : s_aaiSteps)
        {
            // Takes the index as y * SIZE + x. A step past the edge gives x = -1 or SIZE, which
            // IsWalkable turns away before Index is used.
            int iX = iHere % SIZE + raiStep[0], iY = iHere / SIZE + raiStep[1];
            if (IsWalkable(iX, iY) && aiSteps[Index(iX, iY)] < 0)
            {
                aiSteps[Index(iX, iY)] = aiSteps[iHere] + 1;
                kQueue.push_back(Index(iX, iY));
            }
        }
    }
    return aiSteps;
}
