#ifndef PIXELFUNCTIONS_H
#define PIXELFUNCTIONS_H

#include "ZylColorRGB.h"
#include "ZylImage.h"

namespace Zyl
{

// Per-pixel access to an image of any of the four types. Outside the image
// (or for an image without pixels) reads give black and writes nothing.
// RGBA5551 is neither read (black) nor written (false).

// Channels in 0..1; the alpha of RGBA types is not read.
ColorRGB GetPixelColor (const Image* pkImage, int iX, int iY);

// Each channel x 255, truncated, clamped to 0..255; alpha 1.
void SetPixelColor (Image* pkImage, int iX, int iY, const ColorRGB& rkColour);

// True when the pixel was written. RGBA4444 keeps the high nibble of each
// byte.
bool SetPixelBytes (Image* pkImage, int iX, int iY, unsigned char ucR,
    unsigned char ucG, unsigned char ucB, unsigned char ucA);

}

#endif
