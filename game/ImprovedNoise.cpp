/*
 * Computes three-dimensional gradient noise and a [0, 1] variant of it for texture lookups. Each
 * coordinate is split into a lattice cell modulo 256 and a fraction. The fractions are eased by
 * Fade, and the cell corners are hashed through the permutation table. Gradients at the eight
 * corners of the cell are blended with nested Lerp calls. All helpers are pure functions of their
 * arguments and the constant table, so no state is shared between calls.
 */
#include "ImprovedNoise.h"

#include <array>
#include <cmath>

namespace Zyl
{

namespace
{

constexpr std::array<int, 256> gs_aiPermutation = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225,
    140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148,
    247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32,
    57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175,
    74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54,
    65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169,
    200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64,
    52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212,
    207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
    129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104,
    218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241,
    81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157,
    184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180
};

// Hashes reach up to 511: they read the table as if it were repeated.
int Perm (int i)
{
    return gs_aiPermutation[i & 255];
}

// Quintic ease 6t^5 - 15t^4 + 10t^3: it maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope and
// curvature at both ends, so neighbouring cells join smoothly.
double Fade (double dT)
{
    return dT * dT * dT * (dT * (dT * 6.0 - 15.0) + 10.0);
}

double Lerp (double dT, double dA, double dB)
{
    return dA + dT * (dB - dA);
}

// Picks two of the three offsets from the low four hash bits, and bits 0 and 1 flip their signs.
// Example: hash 5 takes first x (5 < 8) and second z (5 >= 4), negates x (bit 0 set) and keeps z,
// giving -x + z.
double Grad (int iHash, double dX, double dY, double dZ)
{
    int iH = iHash & 15;
    bool bTwelveOrThirteen = (iH == 12 || iH == 13);
    double dFirst = (iH < 8 || bTwelveOrThirteen) ? dX : dY;
    double dSecond = (iH < 4 || bTwelveOrThirteen) ? dY : dZ;
    return ((iH & 1) ? -dFirst : dFirst) + ((iH & 2) ? -dSecond : dSecond);
}

// The lattice cell of a coordinate modulo 256 and the offset within it,
// without converting a large value to int.
int SplitCoordinate (double dValue, double& rdFraction)
{
    // Example -1.25: floor -2, fraction 0.75, and -2 - 256 * floor(-2 / 256) = -2 + 256 = 254. The
    // remainder is taken in double, so only a value in 0..255 is converted to int.
    double dFloor = std::floor(dValue);
    rdFraction = dValue - dFloor;
    return static_cast<int>(dFloor - 256.0 * std::floor(dFloor / 256.0)) & 255;
}

}

double ImprovedNoise (double dX, double dY, double dZ)
{
    // The check comes first because floor of an infinity or NaN would give a cell that cannot be
    // converted.
    if (!std::isfinite(dX) || !std::isfinite(dY) || !std::isfinite(dZ))
        return 0.0;

    // Each coordinate variable is reused: after the split it holds the fraction within the cell,
    // in [0, 1).
    int iX = SplitCoordinate(dX, dX);
    int iY = SplitCoordinate(dY, dY);
    int iZ = SplitCoordinate(dZ, dZ);
    double dU = Fade(dX), dV = Fade(dY), dW = Fade(dZ);

    // Corner hashes stay below 512 (255 + 255 + 1), which Perm wraps back into the table.
    int iA = Perm(iX) + iY, iAA = Perm(iA) + iZ, iAB = Perm(iA + 1) + iZ;
    int iB = Perm(iX + 1) + iY, iBA = Perm(iB) + iZ, iBB = Perm(iB + 1) + iZ;

    return Lerp(dW,
        Lerp(dV,
            Lerp(dU, Grad(Perm(iAA), dX, dY, dZ), Grad(Perm(iBA), dX - 1, dY, dZ)),
            Lerp(dU, Grad(Perm(iAB), dX, dY - 1, dZ), Grad(Perm(iBB), dX - 1, dY - 1, dZ))),
        Lerp(dV,
            Lerp(dU, Grad(Perm(iAA + 1), dX, dY, dZ - 1),
                Grad(Perm(iBA + 1), dX - 1, dY, dZ - 1)),
            Lerp(dU, Grad(Perm(iAB + 1), dX, dY - 1, dZ - 1),
                Grad(Perm(iBB + 1), dX - 1, dY - 1, dZ - 1))));
}

double Noise01 (double dU, double dV, double dFrequency)
{
    // z is fixed at 1, an integer plane, and the [-1, 1] result is shifted and halved into [0, 1].
    return (ImprovedNoise(dFrequency * dU, dFrequency * dV, 1.0) + 1.0) / 2.0;
}

}
