/*
 * Stores one class index per map pixel, row by row, with every pixel starting as deep water. It
 * converts between these indices and the map image through each terrain class's key colour.
 * ToPicture paints each pixel in its class's key, and FromPicture looks up each pixel's exact
 * colour again with FindTerrainClass.
 */
#include "ClassMap.h"

#include "TerrainClasses.h"

#include <cassert>

namespace Zyl
{

namespace
{

// The class whose key is this colour (the game compares keys exactly), or -1.
int FindTerrainClass (const Rgb& rkColor)
{
    // The search is linear, so when two classes share a key the first one wins.
    for (int i = 0; i < TERRAIN_CLASS_COUNT; i++)
    {
        const std::uint8_t* aucKey = TERRAIN_CLASSES[i].m_aucKey;
        if (aucKey[0] == rkColor.m_ucRed && aucKey[1] == rkColor.m_ucGreen
            && aucKey[2] == rkColor.m_ucBlue)
        {
            return i;
        }
    }
    return -1;
}

}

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
            int iClass = FindTerrainClass(rkPicture.GetPixel(iX, iY));
            // On a colour that has no class this returns at once, and rkMap keeps the classes
            // already set for the earlier pixels.
            if (iClass < 0)
                return false;
            rkMap.Set(iX, iY, iClass);
        }
    }
    return true;
}

}
