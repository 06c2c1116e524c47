#ifndef TERRAINCLASSES_H
#define TERRAINCLASSES_H

#include <cassert>
#include <cstdint>

namespace Zyl
{

// The five kinds of ground a level map is painted with, in the generator's
// class order (borders curve towards the higher class). The game and the
// data generator, which draws the maps, read this one table.
enum TerrainClass
{
    DEEP_WATER,
    SHALLOWS,
    GRASS,
    HILLS,
    MOUNTAINS,
    TERRAIN_CLASS_COUNT
};

struct TerrainClassInfo
{
    // Red, green and blue of the map pixel. Each is 0 or 255, so the game's
    // exact comparison with the image's float channels holds.
    std::uint8_t m_aucKey[3];
    unsigned short m_usRawHeight;
    unsigned short m_usNoiseAmplitude;
};

inline constexpr TerrainClassInfo TERRAIN_CLASSES[TERRAIN_CLASS_COUNT] =
{
    { { 0, 0, 255 }, 0, 600 },
    { { 0, 255, 255 }, 550, 50 },
    { { 0, 255, 0 }, 750, 150 },
    { { 255, 255, 0 }, 1000, 300 },
    { { 255, 0, 0 }, 1900, 600 },
};

// Passes of each smoothing filter the game's ground is made with.
inline constexpr int TERRAIN_SMOOTHING_PASSES = 1;

inline const TerrainClassInfo& GetTerrainClassInfo (int iClass)
{
    assert(iClass >= 0 && iClass < TERRAIN_CLASS_COUNT);
    return TERRAIN_CLASSES[iClass];
}

}

#endif
