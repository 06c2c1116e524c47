#ifndef LEVELGROUND_H
#define LEVELGROUND_H

#include "LevelHeights.h"

#include <vector>

// What the game's rules make of a level's ground, whatever its random
// perturbation draws: a height sample counts as walkable, as water to
// refill in, or as ground for trees only when every possible outcome is.
class LevelGround
{
public:
    explicit LevelGround (const Zyl::ClassMap& rkMap);

    // Sample (x, y) lies at world (5 x, 5 y).
    bool IsWalkable (int iX, int iY) const;
    // Walkable, and under the water surface.
    bool IsRefill (int iX, int iY) const;
    // A tree may stand at the sample: no water within 5 units and ground
    // not above 30.
    bool IsTreeGround (int iX, int iY) const;
    // Above the water and below 30 at every sample around the world point:
    // where a start fire may burn.
    bool IsDryGround (double dWorldX, double dWorldY) const;
    // Every sample around the world point is walkable.
    bool IsWalkableAt (double dWorldX, double dWorldY) const;

    // Steps between walkable samples (4 neighbours) from the sample nearest
    // the world point: -1 where no walk reaches.
    std::vector<int> WalkFrom (double dWorldX, double dWorldY) const;

    static int Index (int iX, int iY) { return Zyl::LevelHeights::Index(iX, iY); }
    static constexpr int SIZE = Zyl::LevelHeights::SIZE;

private:
    template <class TEST>
    bool AllAround (double dWorldX, double dWorldY, TEST oTest) const;

    Zyl::LevelHeights m_kHeights;
};

#endif
