/*
 * Holds a 24-bit picture as the padded pixel rows of an uncompressed bitmap and writes them out
 * behind the two headers. SetPixel fills the rows in place. Save builds the 14-byte file header
 * and the 40-byte info header with PutLittleEndian, appends the rows unchanged and hands the bytes
 * to WriteFile.
 */
#include "BmpImage.h"

#include "FileBytes.h"

#include <cassert>

namespace Zyl
{

namespace
{

constexpr int gs_iFileHeaderSize = 14;
constexpr int gs_iInfoHeaderSize = 40;

}

BmpImage::BmpImage (int iWidth, int iHeight)
    :
    m_iWidth(iWidth),
    m_iHeight(iHeight),
    m_iRowSize((3 * iWidth + 3) / 4 * 4),
    m_aucRows((std::size_t)m_iRowSize * iHeight, 0)
{
}

void BmpImage::SetPixel (int iX, int iY, std::uint8_t ucRed,
    std::uint8_t ucGreen, std::uint8_t ucBlue)
{
    assert(iX >= 0 && iX < m_iWidth && iY >= 0 && iY < m_iHeight);
    std::uint8_t* pucPixel = &m_aucRows[(std::size_t)iY * m_iRowSize + 3 * iX];
    pucPixel[0] = ucBlue;
    pucPixel[1] = ucGreen;
    pucPixel[2] = ucRed;
}

void BmpImage::Save (const std::string& rkPath) const
{
    std::uint32_t uiOffset = gs_iFileHeaderSize + gs_iInfoHeaderSize;
    std::vector<std::uint8_t> kBytes;
    kBytes.push_back('B');
    kBytes.push_back('M');
    PutLittleEndian(kBytes, uiOffset + (std::uint32_t)m_aucRows.size(), 4);
    PutLittleEndian(kBytes, 0, 4);
    // The pixel rows start just past the two headers, at byte 54.
    PutLittleEndian(kBytes, uiOffset, 4);

    PutLittleEndian(kBytes, gs_iInfoHeaderSize, 4);
    PutLittleEndian(kBytes, (std::uint32_t)m_iWidth, 4);
    // A positive height tells readers the rows are stored bottom row first, which is the order
    // m_aucRows keeps.
    PutLittleEndian(kBytes, (std::uint32_t)m_iHeight, 4);
    PutLittleEndian(kBytes, 1, 2);      // planes
    PutLittleEndian(kBytes, 24, 2);     // bits per pixel
    PutLittleEndian(kBytes, 0, 4);      // uncompressed
    PutLittleEndian(kBytes, (std::uint32_t)m_aucRows.size(), 4);
    PutLittleEndian(kBytes, 2835, 4);   // 72 dots per inch
    PutLittleEndian(kBytes, 2835, 4);
    PutLittleEndian(kBytes, 0, 4);
    PutLittleEndian(kBytes, 0, 4);
    kBytes.insert(kBytes.end(), m_aucRows.begin(), m_aucRows.end());

    WriteFile(rkPath, kBytes);
}

}
