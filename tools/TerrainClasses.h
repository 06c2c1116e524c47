#ifndef TERRAINCLASSES_H
#define TERRAINCLASSES_H

#include <cstdint>

namespace Zyl
{

// The five kinds of ground a level map is painted with. The game turns each
// map pixel's colour into the class's raw height and perturbs it by up to
// the class's noise amplitude; raw 65535 is 1280 world units high.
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
    std::uint8_t m_aucKey[3];   // red, green, blue of the map pixel
    int m_iRawHeight;
    int m_iNoiseAmplitude;
};

const TerrainClassInfo& GetTerrainClassInfo (int iClass);

// The class whose key is this colour, or -1.
int FindTerrainClass (std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue);

// Raw heights of the game's rules: the water surface, and the walkable
// ground lying strictly between 7 and 30 world units.
constexpr int WATER_RAW_HEIGHT = 600;
constexpr double LOWEST_WALK_RAW = 7.0 * 65535.0 / 1280.0;
constexpr double HIGHEST_WALK_RAW = 30.0 * 65535.0 / 1280.0;

inline double RawToWorldHeight (double dRaw)
{
    return 1280.0 * dRaw / 65535.0;
}

}

#endif
