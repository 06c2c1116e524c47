#include "Textures.h"

#include "ColorRamp.h"
#include "LatticeNoise.h"
#include "ZylMath.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Zyl
{

namespace
{

// The loop of pictures 1 to 13 shows one full period of the rising noise.
constexpr int gs_iLoopLength = 13;
constexpr int gs_iNoisePeriod = 4;

// Heat below which the picture stays black (see-through).
constexpr double gs_dVisibleHeat = 0.18;

const ColorRamp& FlameColors ()
{
    // Every colour has a channel above the key tolerance of 100.
    static const ColorRamp s_kRamp =
    {
        { gs_dVisibleHeat, { 150, 24, 0 } }, { 0.35, { 215, 55, 5 } }, { 0.55, { 250, 130, 15 } },
        { 0.75, { 255, 205, 60 } }, { 0.95, { 255, 245, 170 } },
    };
    return s_kRamp;
}

// How hot the flame is at (dU, dV): dU across from -1 to 1, dV up from 0
// to 1, dTime through the loop from 0 to 1.
double Heat (const LatticeNoise& rkNoise, double dU, double dV, double dTime)
{
    // The noise rises through the flame; over one loop it moves by one
    // period, so the last picture leads back into the first.
    double dRise = dTime * gs_iNoisePeriod;
    double dTurbulence = rkNoise.Fractal(2.0 * (dU + 1.0), 4.0 * dV - dRise, 3, gs_iNoisePeriod);
    double dSway = 0.18 * dV * std::sin(Double::Math::TWO_PI * dTime + 3.0 * dV);
    double dWidth = 0.82 * std::pow(1.0 - dV, 0.7) + 0.05;
    double dInside = 1.0 - std::abs(dU - dSway - 0.5 * dV * (dTurbulence - 0.5)) / dWidth;
    double dBody = std::clamp(dInside, 0.0, 1.0) * (1.15 - 0.9 * dV);
    return dBody * (0.55 + 0.9 * dTurbulence) - 0.25 * dV * dV;
}

}

RgbPicture DrawFirePicture (int iNumber)
{
    assert(iNumber >= 1 && iNumber <= 14);
    static const LatticeNoise s_kNoise(7u);
    double dTime = (double)((iNumber - 1) % gs_iLoopLength) / gs_iLoopLength;
    RgbPicture kPicture(FIRE_PICTURE_SIZE, FIRE_PICTURE_SIZE);
    for (int iY = 0; iY < FIRE_PICTURE_SIZE; iY++)
    {
        for (int iX = 0; iX < FIRE_PICTURE_SIZE; iX++)
        {
            double dU = (iX + 0.5) / FIRE_PICTURE_SIZE * 2.0 - 1.0;
            double dV = (iY + 0.5) / FIRE_PICTURE_SIZE;
            double dHeat = Heat(s_kNoise, dU, dV, dTime);
            if (dHeat >= gs_dVisibleHeat)
                kPicture.SetPixel(iX, iY, FlameColors().At(dHeat));
        }
    }
    return kPicture;
}

}
