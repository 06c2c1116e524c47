/*
 * Runs the game's height shaping on a class map to get raw ground heights. Shape fills a grid with
 * each class's raw height, passes it to ShapeTerrainHeights together with each class's noise
 * amplitude and an offset rule, then copies out the samples. The constructor runs Shape three
 * times, for the lowest, unperturbed and highest outcomes.
 */
#include "LevelHeights.h"

#include "HeightGrid.h"
#include "TerrainClasses.h"
#include "TerrainHeights.h"

#include <cassert>

namespace Zyl
{

namespace
{

constexpr int gs_iSize = LevelHeights::SIZE;

int ClassAt (const ClassMap& rkMap, int iX, int iY)
{
    // Samples past the map, in the extra row and column, count as deep water.
    return iX < ClassMap::SIZE && iY < ClassMap::SIZE ? rkMap.Get(iX, iY) : DEEP_WATER;
}

// The ground of the map with each sample moved by rkOffset(amplitude), as
// the game makes it; sample x + SIZE y.
std::vector<int> Shape (const ClassMap& rkMap, const OffsetFor& rkOffset)
{
    HeightGrid kGrid(gs_iSize, gs_iSize);
    for (int iY = 0; iY < ClassMap::SIZE; iY++)
    {
        for (int iX = 0; iX < ClassMap::SIZE; iX++)
        {
            kGrid.Set(static_cast<unsigned short>(iX), static_cast<unsigned short>(iY),
                GetTerrainClassInfo(rkMap.Get(iX, iY)).m_usRawHeight);
        }
    }
    ShapeTerrainHeights(kGrid, TERRAIN_SMOOTHING_PASSES,
        [&rkMap] (int iX, int iY)
        { return GetTerrainClassInfo(ClassAt(rkMap, iX, iY)).m_usNoiseAmplitude; },
        rkOffset);
    const unsigned short* ausSamples = kGrid.GetSamples();
    return std::vector<int>(ausSamples, ausSamples + gs_iSize * gs_iSize);
}

}

// For an amplitude of 10 the three offsets are -10, 0 and 9; an amplitude of 0 or less gives 0 for
// the highest.
LevelHeights::LevelHeights (const ClassMap& rkMap)
    :
    m_aiLowest(Shape(rkMap, [] (int iA) { return -iA; })),
    m_aiTypical(Shape(rkMap, [] (int) { return 0; })),
    m_aiHighest(Shape(rkMap, [] (int iA) { return iA > 0 ? iA - 1 : 0; }))
{
}

std::vector<int> LevelHeights::Generate (const ClassMap& rkMap)
{
    return Shape(rkMap, RandomPerturbation);
}

int LevelHeights::Index (int iX, int iY)
{
    assert(iX >= 0 && iX < SIZE && iY >= 0 && iY < SIZE);
    // Samples are stored row by row, so (1, 2) maps to 1 + 129 * 2 = 259.
    return iX + SIZE * iY;
}

}
