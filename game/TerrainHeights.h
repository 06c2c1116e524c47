#ifndef TERRAINHEIGHTS_H
#define TERRAINHEIGHTS_H

#include <functional>

#include "HeightGrid.h"

namespace Zyl
{

// The terrain generator's height steps. They need no image, so the data
// generator, which predicts the game's ground, runs these very steps.

// One pass of the 5 x 5 Gaussian (sum 273) and of the 3 x 3 (sum 16)
// smoothing filter. Only the interior is filtered: the outer two rings,
// respectively the outer ring, become 0.
void GaussianSmooth5 (HeightGrid& rkGrid);
void Smooth3 (HeightGrid& rkGrid);

// The noise amplitude of the class at sample (x, y), and the offset a
// sample of amplitude a is moved by.
using AmplitudeAt = std::function<int (int iX, int iY)>;
using OffsetFor = std::function<int (int iAmplitude)>;

// Turns a grid of class heights into ground: iPasses Gaussian passes; each
// sample, x outer and y inner, moved by rkOffset(rkAmplitude(x, y)) and
// kept within the 16-bit range; iPasses 3 x 3 passes.
void ShapeTerrainHeights (HeightGrid& rkGrid, int iPasses, const AmplitudeAt& rkAmplitude,
    const OffsetFor& rkOffset);

// The game's random offset for amplitude a: one draw from Zyl::Random
// giving a value in [-a, a - 1]; 0, without a draw, for amplitude 0.
int RandomPerturbation (int iAmplitude);

}

#endif
