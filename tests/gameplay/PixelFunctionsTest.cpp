/*
 * Tests the pixel helpers GetPixelColor, SetPixelBytes and SetPixelColor on small zero-filled
 * images, comparing whole pixel buffers so that a write to the wrong pixel or past it is caught.
 * It covers each type's byte layout, a type that is not written (RGBA5551), coordinates outside
 * the image, an empty image, a null pointer, and how float colours become bytes.
 */
#include "PixelFunctions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace Zyl;

namespace
{

// Builds an image of the given type and size over width * height * bytes-per-pixel zeroed bytes;
// the () value-initialises the new array.
SmartPointer<Image> BlankImage (Image::ImageType eType, int iWidth, int iHeight)
{
    int iBytes = iWidth * iHeight * Image::GetBytesPerPixel(eType);
    return new Image(eType, iWidth, iHeight, new unsigned char[iBytes]());
}

std::vector<unsigned char> Bytes (const Image* pkImage)
{
    // Copies Quantity() pixels of BytesPerPixel() bytes each so a test can compare the whole
    // buffer with an expected vector.
    return std::vector<unsigned char>(pkImage->Data(),
        pkImage->Data() + pkImage->Quantity() * pkImage->BytesPerPixel());
}

}

TEST(PixelFunctionsTest, EachTypeStoresAndReadsItsOwnLayout)
{
    struct Case
    {
        Image::ImageType eType;
        // Whether SetPixelBytes reports success for this type.
        bool bWritten;
        std::vector<unsigned char> kSecondPixel;   // pixel (1, 0) afterwards
        // The colour GetPixelColor must return for pixel (1, 0) after the write.
        ColorRGB kRead;
    };
    const Case akCase[] = {
        // 0x1357: red 1, green 3, blue 5, alpha 7, little-endian.
        { Image::RGBA4444, true, { 0x57, 0x13 }, ColorRGB(1 / 15.0f, 3 / 15.0f, 5 / 15.0f) },
        { Image::RGB888, true, { 0x12, 0x34, 0x56 },
            ColorRGB(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f) },
        { Image::RGBA8888, true, { 0x12, 0x34, 0x56, 0x78 },
            ColorRGB(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f) },
        { Image::RGBA5551, false, { 0, 0 }, ColorRGB::BLACK },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.eType);
        SmartPointer<Image> spkImage = BlankImage(rkCase.eType, 2, 2);
        // Writes 0x12, 0x34, 0x56, 0x78 as red, green, blue and alpha into pixel (1, 0) of a 2 x 2
        // image.
        EXPECT_EQ(SetPixelBytes(spkImage, 1, 0, 0x12, 0x34, 0x56, 0x78), rkCase.bWritten);

        // All zero except the second pixel, which starts BytesPerPixel() bytes in; for RGB888,
        // bytes 3 to 5 become 0x12 0x34 0x56.
        std::vector<unsigned char> kExpected(spkImage->Quantity() * spkImage->BytesPerPixel(), 0);
        std::copy(rkCase.kSecondPixel.begin(), rkCase.kSecondPixel.end(),
            kExpected.begin() + spkImage->BytesPerPixel());
        EXPECT_EQ(Bytes(spkImage), kExpected);
        // For RGBA4444 only the top nibble of each channel survives, so red reads back as 1 / 15
        // rather than 0x12 / 255.
        EXPECT_EQ(GetPixelColor(spkImage, 1, 0), rkCase.kRead);
    }
}

TEST(PixelFunctionsTest, OutsideTheImageReadsBlackAndWritesNothing)
{
    SmartPointer<Image> spkImage = BlankImage(Image::RGB888, 2, 3);
    // Fills all 2 * 3 * 3 = 18 bytes with 0xFF so any stray write shows as a changed byte.
    std::fill(spkImage->Data(), spkImage->Data() + 18, 0xFF);
    // One step past each edge, plus (2, 2) past the right side; (1, 2) is the last valid pixel.
    const int aaiPoint[][2] = { { -1, 0 }, { 0, -1 }, { 2, 0 }, { 0, 3 }, { 2, 2 } };
    for (const int* aiPoint : aaiPoint)
    {
        SCOPED_TRACE(testing::Message() << aiPoint[0] << ", " << aiPoint[1]);
        EXPECT_EQ(GetPixelColor(spkImage, aiPoint[0], aiPoint[1]), ColorRGB::BLACK);
        EXPECT_FALSE(SetPixelBytes(spkImage, aiPoint[0], aiPoint[1], 1, 2, 3, 4));
        // SetPixelColor reports nothing, so its refusal is checked only by the buffer staying
        // 0xFF.
        SetPixelColor(spkImage, aiPoint[0], aiPoint[1], ColorRGB::BLACK);
    }
    EXPECT_EQ(Bytes(spkImage), std::vector<unsigned char>(18, 0xFF));
    // The last valid pixel still reads white, so the black reads above came from refusing those
    // positions.
    EXPECT_EQ(GetPixelColor(spkImage, 1, 2), ColorRGB::WHITE);

    // A default Image with no pixels must read black and refuse writes, and a null pointer must
    // read black.
    SmartPointer<Image> spkEmpty = new Image;
    EXPECT_EQ(GetPixelColor(spkEmpty, 0, 0), ColorRGB::BLACK);
    EXPECT_FALSE(SetPixelBytes(spkEmpty, 0, 0, 1, 2, 3, 4));
    EXPECT_EQ(GetPixelColor(nullptr, 0, 0), ColorRGB::BLACK);
}

TEST(PixelFunctionsTest, SetPixelColorTruncatesClampsAndWritesAlphaOne)
{
    SmartPointer<Image> spkImage = BlankImage(Image::RGBA8888, 2, 1);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();

    SetPixelColor(spkImage, 0, 0, ColorRGB(0.999f, 0.5f, 1.0f));
    SetPixelColor(spkImage, 1, 0, ColorRGB(1.5f, -0.2f, fNaN));

    // 0.999 * 255 = 254.7 gives 254 and 0.5 gives 127, so scaling truncates; 1.5 clamps to 255,
    // -0.2 and NaN to 0, and the fourth byte of each pixel is 1.
    EXPECT_EQ(Bytes(spkImage), (std::vector<unsigned char>{ 254, 127, 255, 1, 255, 0, 0, 1 }));
}
