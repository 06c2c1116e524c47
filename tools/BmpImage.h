#ifndef BMPIMAGE_H
#define BMPIMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace Zyl
{

// A 24-bit picture written as an uncompressed Windows bitmap, the format of
// the launcher's level previews.
class BmpImage
{
public:
    BmpImage (int iWidth, int iHeight);

    // (0, 0) is the bottom left corner.
    void SetPixel (int iX, int iY, std::uint8_t ucRed, std::uint8_t ucGreen,
        std::uint8_t ucBlue);

    // Throws std::runtime_error when the file cannot be written.
    void Save (const std::string& rkPath) const;

private:
    int m_iWidth, m_iHeight;
    int m_iRowSize;
    std::vector<std::uint8_t> m_aucRows;   // bottom row first, blue green red
};

}

#endif
