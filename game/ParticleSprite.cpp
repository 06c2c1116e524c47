/*
 * Computes the texels of the shared particle sprite from noise and distance from the centre, and
 * builds the picture from them. GetTexel is a pure function of row and column. Build allocates a
 * 32 x 32 x 4 byte buffer and calls the supplied painter once per texel, row by row, to fill each
 * texel's four bytes. The painter alone decides colour and alpha from the texel's grey, fade and
 * visibility.
 */
#include "ParticleSprite.h"
#include "ImprovedNoise.h"
#include "ZylMath.h"
#include <cmath>

namespace Zyl
{

ParticleSprite::Texel ParticleSprite::GetTexel (int iRow, int iColumn)
{
    // Noise sampled 50 units across the picture.
    const double dScale = 50.0 / SIZE;
    double dNoise = ImprovedNoise(dScale * iColumn, dScale * iRow, 0.0);
    // Noise in [-1, 1] gives a value in -255..255. At texel (0, 0) the noise point is a lattice
    // point, where noise is 0, so the grey is 127.
    int iDark = (int)(dNoise * -255.0);

    // Even coordinates about the centre, -32 .. 30.
    int iI = 2 * iRow - SIZE;
    int iJ = 2 * iColumn - SIZE;
    // Visible texels need i^2 + j^2 < 256, a radius of 8 texels. Example: row 16, column 20 gives
    // j = 8, d = 64 / 2048 = 0.03125 and fade cos(pi / 8) ≈ 0.92. At the edge d = 0.125 the fade
    // reaches cos(pi / 2) = 0.
    double dDistance = (iI * iI + iJ * iJ) / 2048.0;

    Texel kTexel;
    kTexel.m_iGrey = (255 - iDark) / 2;
    kTexel.m_dFade = std::cos(4.0 * Double::Math::PI * dDistance);
    kTexel.m_bVisible = dDistance < 0.125 && kTexel.m_iGrey > 40;
    return kTexel;
}

Image* ParticleSprite::Build (Painter pfnPaint)
{
    // Each texel takes 4 bytes at offset 4 * (32 * row + column), which is the layout RGBA8888
    // expects.
    unsigned char* aucData = new unsigned char[SIZE * SIZE * 4];
    for (int iRow = 0; iRow < SIZE; iRow++)
    {
        for (int iColumn = 0; iColumn < SIZE; iColumn++)
            pfnPaint(GetTexel(iRow, iColumn), aucData + 4 * (SIZE * iRow + iColumn));
    }
    return new Image(Image::RGBA8888, SIZE, SIZE, aucData, NAME);
}

}
