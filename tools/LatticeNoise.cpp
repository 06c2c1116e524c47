/*
 * Builds value noise from a shuffled permutation and one random value per lattice index, both
 * drawn after reseeding the engine generator. Lattice hashes a wrapped corner to a value. Sample
 * blends the four corners around a point with the quintic Fade. Fractal sums Samples at doubling
 * frequency and period.
 */
#include "LatticeNoise.h"

#include "ZylRandom.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace Zyl
{

namespace
{

double Fade (double dT)
{
    return dT * dT * dT * (dT * (dT * 6.0 - 15.0) + 10.0);
}

double Mix (double dA, double dB, double dT)
{
    return dA + dT * (dB - dA);
}

int Wrap (int iValue, int iPeriod)
{
    int iWrapped = iValue % iPeriod;
    // The remainder is negative for negative input, so the period is added back: Wrap(-1, 4) is 3.
    return iWrapped < 0 ? iWrapped + iPeriod : iWrapped;
}

}

LatticeNoise::LatticeNoise (unsigned int uiSeed)
{
    Random::Seed(uiSeed);
    for (int i = 0; i < LATTICE_SIZE; i++)
    {
        m_aiPermutation[i] = i;
        m_adValue[i] = Random::Next() / (double)Random::MAX;
    }
    // Shuffles the identity permutation from the top down, swapping each slot with a slot at or
    // below it.
    for (int i = LATTICE_SIZE - 1; i > 0; i--)
        std::swap(m_aiPermutation[i], m_aiPermutation[Random::Next() % (i + 1)]);
}

double LatticeNoise::Lattice (int iX, int iY, int iPeriod) const
{
    int iHash = m_aiPermutation[Wrap(iX, iPeriod)];
    return m_adValue[m_aiPermutation[(iHash + Wrap(iY, iPeriod)) % LATTICE_SIZE]];
}

double LatticeNoise::Sample (double dX, double dY, int iPeriod) const
{
    assert(iPeriod >= 1 && iPeriod <= LATTICE_SIZE);
    double dFloorX = std::floor(dX), dFloorY = std::floor(dY);
    int iX = (int)dFloorX, iY = (int)dFloorY;
    double dU = Fade(dX - dFloorX), dV = Fade(dY - dFloorY);
    double dBottom = Mix(Lattice(iX, iY, iPeriod), Lattice(iX + 1, iY, iPeriod), dU);
    double dTop = Mix(Lattice(iX, iY + 1, iPeriod), Lattice(iX + 1, iY + 1, iPeriod), dU);
    return Mix(dBottom, dTop, dV);
}

double LatticeNoise::Fractal (double dX, double dY, int iOctaves, int iPeriod) const
{
    double dSum = 0.0, dWeight = 1.0, dTotal = 0.0;
    for (int i = 0; i < iOctaves; i++)
    {
        dSum += dWeight * Sample(dX, dY, iPeriod);
        dTotal += dWeight;
        dX *= 2.0;
        dY *= 2.0;
        dWeight *= 0.5;
        iPeriod = iPeriod * 2 <= LATTICE_SIZE ? iPeriod * 2 : iPeriod;
    }
    // Dividing by the summed weights keeps the result in the range of a single sample; three
    // octaves weigh 1 + 0.5 + 0.25 = 1.75.
    return dSum / dTotal;
}

}
