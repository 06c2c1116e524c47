#ifndef LEVELHEIGHTS_H
#define LEVELHEIGHTS_H

#include "ClassMap.h"

#include <vector>

namespace Zyl
{

// Raw heights of the game's rules: the water surface, and the walkable
// ground lying strictly between 7 and 30 world units (raw 65535 is 1280
// world units high).
constexpr int WATER_RAW_HEIGHT = 600;
constexpr double LOWEST_WALK_RAW = 7.0 * 65535.0 / 1280.0;
constexpr double HIGHEST_WALK_RAW = 30.0 * 65535.0 / 1280.0;

// The raw ground heights the game makes of a level map, by the game's own
// height steps on a grid of one sample more a side than the map (the extra
// row and column are deep water). Sample (x, y) lies at world (5 x, 5 y).
class LevelHeights
{
public:
    enum { SIZE = ClassMap::SIZE + 1 };

    explicit LevelHeights (const ClassMap& rkMap);

    // Every outcome of the perturbation lies between these two, since both
    // smoothings and the clamps keep the order of heights.
    int Lowest (int iX, int iY) const { return m_aiLowest[Index(iX, iY)]; }
    int Highest (int iX, int iY) const { return m_aiHighest[Index(iX, iY)]; }
    // Without the perturbation: the shape of the ground.
    int Typical (int iX, int iY) const { return m_aiTypical[Index(iX, iY)]; }

    // One outcome, drawn from the engine generator in its present state as
    // the game draws it: sample x + SIZE y.
    static std::vector<int> Generate (const ClassMap& rkMap);

    static int Index (int iX, int iY);

private:
    std::vector<int> m_aiLowest, m_aiTypical, m_aiHighest;
};

}

#endif
