#ifndef TERRAINGENERATOR_H
#define TERRAINGENERATOR_H

#include <vector>

#include "HeightGrid.h"
#include "TerrainGenParams.h"
#include "TerrainHeights.h"
#include "ZylColorRGB.h"

namespace Zyl
{

// The map image is TERRAIN_MAP_SIZE pixels square; the grid has one more
// sample a side (its last row and column stay unclassified); the texture
// paints TERRAIN_CELL_TEXELS x TERRAIN_CELL_TEXELS texels a map cell.
constexpr int TERRAIN_MAP_SIZE = 128;
constexpr int TERRAIN_GRID_SIZE = TERRAIN_MAP_SIZE + 1;
constexpr int TERRAIN_CELL_TEXELS = 8;
constexpr int TERRAIN_TEXTURE_SIZE = TERRAIN_MAP_SIZE * TERRAIN_CELL_TEXELS;
// The texture painter knows this many classes (sand, sand, grass, grass,
// rock).
constexpr int TERRAIN_MAX_CLASSES = 5;

// Builds rkParams' height grid and texture from its map image; the class
// of grid sample (x, y) is left in rkClassMap[TERRAIN_GRID_SIZE x + y]
// (resized to the grid). Throws std::runtime_error when the map image
// cannot be loaded or is not 128 x 128, std::invalid_argument for class
// tables of different sizes or with no or more than 5 classes. The random
// perturbation draws from Zyl::Random.
void GenerateTerrain (std::vector<int>& rkClassMap, TerrainGenParams& rkParams);

// Paints rkParams' texture from a class map of TERRAIN_GRID_SIZE^2
// entries (std::invalid_argument otherwise).
void SynthesizeTexture (const std::vector<int>& rkClassMap, TerrainGenParams& rkParams);

// The colour of texel (iPX, iPY), which lies in map cell (iCX, iCY): the
// cell's class colour, or the higher neighbour's where the cell's border
// curve puts the texel on the neighbour's side.
ColorRGB PixelColour (const std::vector<int>& rkClassMap, int iPX, int iPY, int iCX, int iCY);

// The noise-textured colour of a class at texture coordinates (u, v):
// sand for classes 0 and 1, grass for 2 and 3, rock for 4 (and above).
ColorRGB ClassColour (double dU, double dV, int iClass);

}

#endif
