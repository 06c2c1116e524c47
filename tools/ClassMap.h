#ifndef CLASSMAP_H
#define CLASSMAP_H

#include "RgbPicture.h"

#include <vector>

namespace Zyl
{

// A level map: the terrain class of each of the 128 x 128 map pixels.
// Pixel (x, y) covers the world around (5 x, 5 y).
class ClassMap
{
public:
    enum { SIZE = 128 };

    ClassMap ();

    int Get (int iX, int iY) const { return m_aiClass[Index(iX, iY)]; }
    void Set (int iX, int iY, int iClass) { m_aiClass[Index(iX, iY)] = iClass; }

    // Each pixel in its class's key colour: the map image the game reads.
    RgbPicture ToPicture () const;

    // The classes of a map image; false when it is not SIZE x SIZE or a
    // pixel matches no class's key.
    static bool FromPicture (const RgbPicture& rkPicture, ClassMap& rkMap);

private:
    static int Index (int iX, int iY);

    std::vector<int> m_aiClass;
};

}

#endif
