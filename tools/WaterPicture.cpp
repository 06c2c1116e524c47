#include "Textures.h"

#include "ColorRamp.h"
#include "LatticeNoise.h"
#include "ZylMath.h"

#include <cmath>

namespace Zyl
{

namespace
{

// Lattice cells across the picture for the coarsest noise layer; finer
// layers have whole multiples of it, so every layer tiles.
constexpr int gs_iNoiseCells = 8;

}

RgbPicture DrawWaterPicture ()
{
    static const ColorRamp s_kRamp =
    {
        { 0.0, { 20, 55, 125 } }, { 0.45, { 35, 85, 165 } }, { 0.75, { 60, 125, 195 } },
        { 0.95, { 150, 200, 235 } },
    };
    LatticeNoise kNoise(23u);
    RgbPicture kPicture(WATER_PICTURE_SIZE, WATER_PICTURE_SIZE);
    double dCell = (double)WATER_PICTURE_SIZE / gs_iNoiseCells;
    for (int iY = 0; iY < WATER_PICTURE_SIZE; iY++)
    {
        for (int iX = 0; iX < WATER_PICTURE_SIZE; iX++)
        {
            double dNoise = kNoise.Fractal(iX / dCell, iY / dCell, 4, gs_iNoiseCells);
            // Whole numbers of wave crests across both sides of the picture.
            double dPhase = Double::Math::TWO_PI * (3.0 * iX + 2.0 * iY) / WATER_PICTURE_SIZE;
            double dWave = 0.5 + 0.5 * std::sin(dPhase + 4.0 * dNoise);
            kPicture.SetPixel(iX, iY, s_kRamp.At(0.55 * dNoise + 0.45 * dWave * dWave));
        }
    }
    return kPicture;
}

}
