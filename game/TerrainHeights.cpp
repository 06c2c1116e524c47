/*
 * Smooths and perturbs a 16-bit height grid in a fixed order: Gaussian passes, then one offset per
 * sample, then 3 x 3 passes. Both filters go through Convolve, which writes into a second grid and
 * copies it back. The offset for each sample comes from two caller-given functions, so the same
 * steps can run with the game's RandomPerturbation or with any other offset source.
 */
#include "TerrainHeights.h"

#include <algorithm>

#include "ZylRandom.h"

namespace Zyl
{

namespace
{

// One pass of a square kernel of side 2 radius + 1 over the interior;
// the sums stay far inside 32 bits (65535 x 273).
void Convolve (HeightGrid& rkGrid, const int* aiKernel, int iRadius, unsigned int uiDivisor)
{
    int iSide = 2 * iRadius + 1;
    // Results go to a separate grid so every sum reads only unfiltered neighbours; filtering in
    // place would mix new values into later sums.
    HeightGrid kSmoothed(rkGrid.GetSizeX(), rkGrid.GetSizeY());
    for (int iX = iRadius; iX < rkGrid.GetSizeX() - iRadius; ++iX)
    {
        for (int iY = iRadius; iY < rkGrid.GetSizeY() - iRadius; ++iY)
        {
            unsigned int uiSum = 0;
            for (int a = 0; a < iSide; ++a)
            {
                for (int k = 0; k < iSide; ++k)
                {
                    // Example with the 3 x 3 kernel on flat ground of height 1000: the sum is
                    // 16000, and 16000 / 16 gives 1000 again, so flat ground stays flat.
                    uiSum += rkGrid.Get(static_cast<unsigned short>(iX + a - iRadius),
                        static_cast<unsigned short>(iY + k - iRadius))
                        * static_cast<unsigned int>(aiKernel[a * iSide + k]);
                }
            }
            kSmoothed.Set(static_cast<unsigned short>(iX), static_cast<unsigned short>(iY),
                static_cast<unsigned short>(uiSum / uiDivisor));
        }
    }
    // The copy replaces the whole grid, including the border rings the loops skipped.
    rkGrid = kSmoothed;
}

void Perturb (HeightGrid& rkGrid, const AmplitudeAt& rkAmplitude, const OffsetFor& rkOffset)
{
    for (int iX = 0; iX < rkGrid.GetSizeX(); ++iX)
    {
        for (int iY = 0; iY < rkGrid.GetSizeY(); ++iY)
        {
            unsigned short usX = static_cast<unsigned short>(iX);
            unsigned short usY = static_cast<unsigned short>(iY);
            // The sum is an int, so a negative offset may take it below 0 before the clamp brings
            // it back into range.
            int iValue = rkGrid.Get(usX, usY) + rkOffset(rkAmplitude(iX, iY));
            rkGrid.Set(usX, usY, static_cast<unsigned short>(std::clamp(iValue, 0, 65535)));
        }
    }
}

}

void GaussianSmooth5 (HeightGrid& rkGrid)
{
    static constexpr int s_aiKernel[25] = {
        1, 4, 7, 4, 1,
        4, 16, 26, 16, 4,
        7, 26, 41, 26, 7,
        4, 16, 26, 16, 4,
        1, 4, 7, 4, 1
    };
    Convolve(rkGrid, s_aiKernel, 2, 273);
}

void Smooth3 (HeightGrid& rkGrid)
{
    static constexpr int s_aiKernel[9] = {
        1, 2, 1,
        2, 4, 2,
        1, 2, 1
    };
    Convolve(rkGrid, s_aiKernel, 1, 16);
}

void ShapeTerrainHeights (HeightGrid& rkGrid, int iPasses, const AmplitudeAt& rkAmplitude,
    const OffsetFor& rkOffset)
{
    // The Gaussian passes run before the offsets and the 3 x 3 passes after, so the offsets are
    // softened only by the smaller filter.
    for (int i = 0; i < iPasses; ++i)
        GaussianSmooth5(rkGrid);
    Perturb(rkGrid, rkAmplitude, rkOffset);
    for (int i = 0; i < iPasses; ++i)
        Smooth3(rkGrid);
}

int RandomPerturbation (int iAmplitude)
{
    if (iAmplitude == 0)
        return 0;
    // Example: amplitude 5 takes Next() % 10, which is 0..9, minus 5, giving -5..4.
    return Random::Next() % (2 * iAmplitude) - iAmplitude;
}

}
