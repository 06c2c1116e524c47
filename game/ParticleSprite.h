#ifndef PARTICLESPRITE_H
#define PARTICLESPRITE_H

#include "ZylImage.h"

namespace Zyl
{

// The soft round noise sprite of smoke puffs and water droplets: a 32 x 32
// RGBA8888 picture whose texels fade out with the distance from the centre
// and where the noise is dark. The users choose the colours.
class ParticleSprite
{
public:
    static constexpr int SIZE = 32;
    // The picture's name.
    static constexpr const char* NAME = "bb_stage06.tvi";

    // What a texel is made from.
    struct Texel
    {
        // The noise brightness, (255 - t) / 2 with t = (int)(noise x -255).
        int m_iGrey;
        // cos(4 pi d) of the texel's distance measure d; meaningful only
        // where the texel is visible.
        double m_dFade;
        // False where the texel is fully transparent: d >= 0.125 or a grey
        // of 40 or less.
        bool m_bVisible;
    };

    // Writes the four bytes (r, g, b, a) of one texel.
    typedef void (*Painter) (const Texel& rkTexel, unsigned char* aucRGBA);

    // The texel at row r and column c (0..31).
    static Texel GetTexel (int iRow, int iColumn);
    // A new picture painted texel by texel.
    static Image* Build (Painter pfnPaint);
};

}

#endif
