#ifndef IMPROVEDNOISE_H
#define IMPROVEDNOISE_H

namespace Zyl
{

// Gradient noise in [-1, 1] on the integer lattice, with the fixed
// 256-entry permutation of the improved-noise reference and a gradient set
// in which hashes 12 to 15 give x + y, -x + y, y - z and -y - z. The same
// point always gives the same value. A coordinate that is not finite
// gives 0.
double ImprovedNoise (double dX, double dY, double dZ);

// (ImprovedNoise(frequency u, frequency v, 1) + 1) / 2: a value in [0, 1]
// for texture coordinates u, v.
double Noise01 (double dU, double dV, double dFrequency);

}

#endif
