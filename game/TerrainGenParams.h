#ifndef TERRAINGENPARAMS_H
#define TERRAINGENPARAMS_H

#include <memory>
#include <string>
#include <vector>

#include "HeightGrid.h"
#include "ZylColorRGB.h"
#include "ZylImage.h"
#include "ZylSmartPointer.h"

namespace Zyl
{

// What the terrain generator needs and what it makes. A class is an index
// into the three class tables (which must be of one size); it also orders
// the classes, as borders are curved towards the higher class.
struct TerrainGenParams
{
    // In: the map colour, raw height and random perturbation of each class.
    std::vector<ColorRGB> m_kColorKeys;
    std::vector<unsigned short> m_kClassHeights;
    std::vector<unsigned short> m_kNoiseAmplitudes;
    // In: passes of each smoothing filter.
    int m_iSmoothingPasses = 0;
    // In: the 128 x 128 map image (a raw image file, Windows path allowed).
    std::string m_kMapImagePath;

    // Out: the 129 x 129 height grid and the 1024 x 1024 RGB888 texture;
    // null until the generator has made them.
    std::unique_ptr<HeightGrid> m_pkHeightGrid;
    SmartPointer<Image> m_spkTexture;
};

}

#endif
