#ifndef RGBPICTURE_H
#define RGBPICTURE_H

#include <cstdint>
#include <string>
#include <vector>

namespace Zyl
{

struct Rgb
{
    std::uint8_t m_ucRed, m_ucGreen, m_ucBlue;
};

// An RGB picture of three bytes a pixel, rows one after the other, the
// layout of the engine's RGB888 images: row 0 is the one a texture shows at
// t = 0, which on the game's billboards and the terrain is the bottom.
class RgbPicture
{
public:
    RgbPicture (int iWidth, int iHeight);

    int Width () const { return m_iWidth; }
    int Height () const { return m_iHeight; }
    const std::vector<std::uint8_t>& Bytes () const { return m_aucBytes; }

    void SetPixel (int iX, int iY, const Rgb& rkColor);
    Rgb GetPixel (int iX, int iY) const;

    // As a raw image file (".tvi") of type RGB888, written by the engine's
    // own image writer; throws std::runtime_error when it cannot be written.
    void SaveTvi (const std::string& rkPath) const;

private:
    int m_iWidth, m_iHeight;
    std::vector<std::uint8_t> m_aucBytes;
};

}

#endif
