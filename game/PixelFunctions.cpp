/*
 * Reads and writes single pixels of an Image whose bytes are laid out row-major. PixelAt does all
 * bounds and null checking and returns the address of a pixel's first byte, or null. The getter
 * and setters then decode or encode that pixel by type: RGBA4444 packs four nibbles into a
 * little-endian 16-bit word, while RGB888 and RGBA8888 keep one byte per channel in R, G, B(, A)
 * order. SetPixelColor converts float channels with ChannelByte and passes them on to
 * SetPixelBytes.
 */
#include "PixelFunctions.h"

#include <cmath>
#include <cstddef>

namespace Zyl
{

namespace
{

// The first byte of pixel (x, y), or null outside the image or for an image
// without pixels.
unsigned char* PixelAt (const Image* pkImage, int iX, int iY)
{
    if (!pkImage || !pkImage->HasPixels() || iX < 0 || iY < 0
        || iX >= pkImage->Width() || iY >= pkImage->Height())
    {
        return nullptr;
    }
    // The index is computed in size_t, so width times y cannot overflow int on a large image.
    std::size_t uiIndex = static_cast<std::size_t>(iX)
        + static_cast<std::size_t>(pkImage->Width()) * static_cast<std::size_t>(iY);
    // The const is removed so that the reader and the writers can share this lookup. Only
    // SetPixelBytes writes through the result.
    return const_cast<unsigned char*>(pkImage->Data())
        + uiIndex * static_cast<std::size_t>(pkImage->BytesPerPixel());
}

unsigned char ChannelByte (float fChannel)
{
    float fScaled = fChannel * 255.0f;
    // Written as a negated comparison, so NaN as well as negative values map to 0.
    if (!(fScaled > 0.0f))
        return 0;
    if (fScaled >= 255.0f)
        return 255;
    // Truncates, not rounds: for example, 0.5 scales to 127.5 and gives 127.
    return static_cast<unsigned char>(fScaled);
}

}

ColorRGB GetPixelColor (const Image* pkImage, int iX, int iY)
{
    const unsigned char* pucPixel = PixelAt(pkImage, iX, iY);
    if (!pucPixel)
        return ColorRGB::BLACK;

    switch (pkImage->Type())
    {
    case Image::RGBA4444:
    {
        // The bytes are a little-endian word with red in the top nibble. Example: bytes 0x34, 0x12
        // form 0x1234, giving R = 1/15, G = 2/15 and B = 3/15.
        unsigned int uiValue = pucPixel[0] | (pucPixel[1] << 8);
        return ColorRGB(((uiValue >> 12) & 15) / 15.0f, ((uiValue >> 8) & 15) / 15.0f,
            ((uiValue >> 4) & 15) / 15.0f);
    }
    case Image::RGB888:
    case Image::RGBA8888:
        return ColorRGB(pucPixel[0] / 255.0f, pucPixel[1] / 255.0f, pucPixel[2] / 255.0f);
    default:
        return ColorRGB::BLACK;
    }
}

void SetPixelColor (Image* pkImage, int iX, int iY, const ColorRGB& rkColour)
{
    SetPixelBytes(pkImage, iX, iY, ChannelByte(rkColour.R()), ChannelByte(rkColour.G()),
        ChannelByte(rkColour.B()), 1);
}

bool SetPixelBytes (Image* pkImage, int iX, int iY, unsigned char ucR,
    unsigned char ucG, unsigned char ucB, unsigned char ucA)
{
    unsigned char* pucPixel = PixelAt(pkImage, iX, iY);
    if (!pucPixel)
        return false;

    switch (pkImage->Type())
    {
    case Image::RGBA4444:
    {
        // Example: R 0xFF, G 0x80, B 0x10 and A 0xFF pack to 0xF81F, stored as the bytes 0x1F then
        // 0xF8.
        unsigned int uiValue = ((ucR >> 4) << 12) | ((ucG >> 4) << 8) | ((ucB >> 4) << 4)
            | (ucA >> 4);
        pucPixel[0] = static_cast<unsigned char>(uiValue & 0xFF);
        pucPixel[1] = static_cast<unsigned char>(uiValue >> 8);
        return true;
    }
    case Image::RGB888:
        pucPixel[0] = ucR;
        pucPixel[1] = ucG;
        pucPixel[2] = ucB;
        return true;
    case Image::RGBA8888:
        pucPixel[0] = ucR;
        pucPixel[1] = ucG;
        pucPixel[2] = ucB;
        pucPixel[3] = ucA;
        return true;
    default:
        return false;
    }
}

}
