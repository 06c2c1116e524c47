#include "LevelHeights.h"

#include "TerrainClasses.h"
#include "ZylRandom.h"

#include <algorithm>
#include <cassert>

namespace Zyl
{

namespace
{

constexpr int gs_iSize = LevelHeights::SIZE;

int ClassAt (const ClassMap& rkMap, int iX, int iY)
{
    return iX < ClassMap::SIZE && iY < ClassMap::SIZE ? rkMap.Get(iX, iY) : DEEP_WATER;
}

int Amplitude (const ClassMap& rkMap, int iX, int iY)
{
    return GetTerrainClassInfo(ClassAt(rkMap, iX, iY)).m_iNoiseAmplitude;
}

std::vector<int> ClassHeights (const ClassMap& rkMap)
{
    std::vector<int> aiGrid(gs_iSize * gs_iSize, 0);
    for (int iY = 0; iY < ClassMap::SIZE; iY++)
    {
        for (int iX = 0; iX < ClassMap::SIZE; iX++)
            aiGrid[LevelHeights::Index(iX, iY)] =
                GetTerrainClassInfo(rkMap.Get(iX, iY)).m_iRawHeight;
    }
    return aiGrid;
}

// The interior of the grid filtered by a square kernel; iBorder rings of
// samples become 0.
template <int N>
std::vector<int> Filter (const std::vector<int>& rkGrid, const int (&aaiKernel)[N][N],
    int iDivisor)
{
    constexpr int iBorder = N / 2;
    std::vector<int> aiFiltered(rkGrid.size(), 0);
    for (int iY = iBorder; iY < gs_iSize - iBorder; iY++)
    {
        for (int iX = iBorder; iX < gs_iSize - iBorder; iX++)
        {
            int iSum = 0;
            for (int iA = 0; iA < N; iA++)
            {
                for (int iK = 0; iK < N; iK++)
                {
                    iSum += aaiKernel[iA][iK]
                        * rkGrid[LevelHeights::Index(iX + iA - iBorder, iY + iK - iBorder)];
                }
            }
            aiFiltered[LevelHeights::Index(iX, iY)] = iSum / iDivisor;
        }
    }
    return aiFiltered;
}

std::vector<int> Gaussian5 (const std::vector<int>& rkGrid)
{
    static const int s_aaiKernel[5][5] =
    {
        { 1, 4, 7, 4, 1 }, { 4, 16, 26, 16, 4 }, { 7, 26, 41, 26, 7 },
        { 4, 16, 26, 16, 4 }, { 1, 4, 7, 4, 1 }
    };
    return Filter(rkGrid, s_aaiKernel, 273);
}

std::vector<int> Smooth3 (const std::vector<int>& rkGrid)
{
    static const int s_aaiKernel[3][3] = { { 1, 2, 1 }, { 2, 4, 2 }, { 1, 2, 1 } };
    return Filter(rkGrid, s_aaiKernel, 16);
}

// Adds iOffset(amplitude) to each sample, clamped at 0.
template <class OFFSET>
std::vector<int> Perturb (const ClassMap& rkMap, std::vector<int> aiGrid, OFFSET oOffset)
{
    for (int iX = 0; iX < gs_iSize; iX++)
    {
        for (int iY = 0; iY < gs_iSize; iY++)
        {
            int& riSample = aiGrid[LevelHeights::Index(iX, iY)];
            riSample = std::max(0, riSample + oOffset(Amplitude(rkMap, iX, iY)));
        }
    }
    return aiGrid;
}

}

LevelHeights::LevelHeights (const ClassMap& rkMap)
{
    std::vector<int> aiSmooth = Gaussian5(ClassHeights(rkMap));
    m_aiLowest = Smooth3(Perturb(rkMap, aiSmooth, [] (int iA) { return -iA; }));
    m_aiTypical = Smooth3(aiSmooth);
    m_aiHighest = Smooth3(Perturb(rkMap, aiSmooth, [] (int iA) { return iA - 1; }));
}

std::vector<int> LevelHeights::Generate (const ClassMap& rkMap)
{
    // Column by column, as the game draws its perturbation.
    return Smooth3(Perturb(rkMap, Gaussian5(ClassHeights(rkMap)),
        [] (int iA) { return Random::Next() % (2 * iA) - iA; }));
}

int LevelHeights::Index (int iX, int iY)
{
    assert(iX >= 0 && iX < SIZE && iY >= 0 && iY < SIZE);
    return iX + SIZE * iY;
}

}
