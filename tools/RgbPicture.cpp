#include "RgbPicture.h"

#include "ZylImage.h"
#include "ZylSmartPointer.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace Zyl
{

RgbPicture::RgbPicture (int iWidth, int iHeight)
    :
    m_iWidth(iWidth),
    m_iHeight(iHeight),
    m_aucBytes((std::size_t)iWidth * iHeight * 3, 0)
{
}

void RgbPicture::SetPixel (int iX, int iY, const Rgb& rkColor)
{
    assert(iX >= 0 && iX < m_iWidth && iY >= 0 && iY < m_iHeight);
    std::uint8_t* pucPixel = &m_aucBytes[3 * ((std::size_t)iY * m_iWidth + iX)];
    pucPixel[0] = rkColor.m_ucRed;
    pucPixel[1] = rkColor.m_ucGreen;
    pucPixel[2] = rkColor.m_ucBlue;
}

Rgb RgbPicture::GetPixel (int iX, int iY) const
{
    assert(iX >= 0 && iX < m_iWidth && iY >= 0 && iY < m_iHeight);
    const std::uint8_t* pucPixel = &m_aucBytes[3 * ((std::size_t)iY * m_iWidth + iX)];
    return { pucPixel[0], pucPixel[1], pucPixel[2] };
}

void RgbPicture::SaveTvi (const std::string& rkPath) const
{
    unsigned char* aucData = new unsigned char[m_aucBytes.size()];
    std::copy(m_aucBytes.begin(), m_aucBytes.end(), aucData);
    // Under the engine's default name, not the path: a later LoadRaw of the
    // path must read the file, not find this image in the image cache.
    SmartPointer<Image> spkImage = new Image(Image::RGB888, m_iWidth, m_iHeight, aucData);
    if (!spkImage->SaveRaw(rkPath.c_str()))
        throw std::runtime_error("Couldn't write " + rkPath);
}

}
