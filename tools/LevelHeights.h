#ifndef LEVELHEIGHTS_H
#define LEVELHEIGHTS_H

#include "ClassMap.h"

#include <vector>

namespace Zyl
{

// The raw ground heights the game makes of a level map: each pixel's class
// height, a 5 x 5 Gaussian smoothing, a random perturbation of up to each
// class's noise amplitude, and a 3 x 3 smoothing, on a grid of one sample
// more a side than the map (the extra row and column are deep water).
// Sample (x, y) lies at world (5 x, 5 y).
class LevelHeights
{
public:
    enum { SIZE = ClassMap::SIZE + 1 };

    explicit LevelHeights (const ClassMap& rkMap);

    // Every outcome of the perturbation lies between these two, since both
    // smoothings and the clamp at 0 keep the order of heights.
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
