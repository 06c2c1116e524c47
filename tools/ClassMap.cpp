#include "ClassMap.h"

#include "TerrainClasses.h"

#include <cassert>

namespace Zyl
{

ClassMap::ClassMap ()
    :
    m_aiClass(SIZE * SIZE, DEEP_WATER)
{
}

int ClassMap::Index (int iX, int iY)
{
    assert(iX >= 0 && iX < SIZE && iY >= 0 && iY < SIZE);
    return iX + SIZE * iY;
}

RgbPicture ClassMap::ToPicture () const
{
    RgbPicture kPicture(SIZE, SIZE);
    for (int iY = 0; iY < SIZE; iY++)
    {
        for (int iX = 0; iX < SIZE; iX++)
        {
            const std::uint8_t* aucKey = GetTerrainClassInfo(Get(iX, iY)).m_aucKey;
            kPicture.SetPixel(iX, iY, { aucKey[0], aucKey[1], aucKey[2] });
        }
    }
    return kPicture;
}

bool ClassMap::FromPicture (const RgbPicture& rkPicture, ClassMap& rkMap)
{
    if (rkPicture.Width() != SIZE || rkPicture.Height() != SIZE)
        return false;
    for (int iY = 0; iY < SIZE; iY++)
    {
        for (int iX = 0; iX < SIZE; iX++)
        {
            Rgb kColor = rkPicture.GetPixel(iX, iY);
            int iClass = FindTerrainClass(kColor.m_ucRed, kColor.m_ucGreen, kColor.m_ucBlue);
            if (iClass < 0)
                return false;
            rkMap.Set(iX, iY, iClass);
        }
    }
    return true;
}

}
