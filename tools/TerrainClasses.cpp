/*
 * Keeps one key colour, raw height and noise amplitude for each terrain class, in enum order, and
 * maps a pixel colour back to its class by linear search.
 */
#include "TerrainClasses.h"

#include <cassert>

namespace Zyl
{

namespace
{

// Keys are pure channel values, since the game compares them exactly.
constexpr TerrainClassInfo gs_akClasses[TERRAIN_CLASS_COUNT] =
{
    { { 0, 0, 255 }, 0, 600 },
    { { 0, 255, 255 }, 550, 50 },
    { { 0, 255, 0 }, 750, 150 },
    { { 255, 255, 0 }, 1000, 300 },
    { { 255, 0, 0 }, 1900, 600 },
};

}

const TerrainClassInfo& GetTerrainClassInfo (int iClass)
{
    assert(iClass >= 0 && iClass < TERRAIN_CLASS_COUNT);
    return gs_akClasses[iClass];
}

int FindTerrainClass (std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue)
{
    // Only an exact match counts, so a blended pixel yields -1.
    for (int i = 0; i < TERRAIN_CLASS_COUNT; i++)
    {
        const std::uint8_t* aucKey = gs_akClasses[i].m_aucKey;
        if (aucKey[0] == ucRed && aucKey[1] == ucGreen && aucKey[2] == ucBlue)
            return i;
    }
    return -1;
}

}
