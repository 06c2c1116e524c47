#ifndef LATTICENOISE_H
#define LATTICENOISE_H

namespace Zyl
{

// Smooth two-dimensional value noise: random values on the integer lattice,
// blended with a quintic fade. The lattice values are drawn from the engine
// generator with the given seed, so one seed always gives the same noise.
class LatticeNoise
{
public:
    enum { LATTICE_SIZE = 256 };

    explicit LatticeNoise (unsigned int uiSeed);

    // A value in [0, 1]. The lattice repeats every iPeriod cells along
    // both axes (1 .. LATTICE_SIZE), which makes tiling pictures.
    double Sample (double dX, double dY, int iPeriod = LATTICE_SIZE) const;

    // iOctaves layers, each of twice the frequency and half the weight of
    // the one before; a value in [0, 1]. With a period, each layer repeats
    // at the same place, so the sum tiles as well.
    double Fractal (double dX, double dY, int iOctaves, int iPeriod = LATTICE_SIZE) const;

private:
    double Lattice (int iX, int iY, int iPeriod) const;

    int m_aiPermutation[LATTICE_SIZE];
    double m_adValue[LATTICE_SIZE];
};

}

#endif
