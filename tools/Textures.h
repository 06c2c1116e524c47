#ifndef TEXTURES_H
#define TEXTURES_H

#include "RgbPicture.h"

namespace Zyl
{

// The game's billboard and water pictures. Billboard pictures are keyed:
// a flame is drawn on pure black, which the game makes see-through with a
// tolerance of 100 in each channel, so every flame pixel has a channel
// above 100; a tree is drawn on pure white, keyed with a tolerance of 150,
// so every tree pixel has a channel below 105. Row 0 is the bottom.

// Fire picture iNumber (1 to 14) of the flickering loop; consecutive
// numbers are consecutive moments, and 13 is followed by 1 again.
RgbPicture DrawFirePicture (int iNumber);
constexpr int FIRE_PICTURE_SIZE = 32;

// Tree picture iNumber (1 to 9): a healthy tree, then ever more scorched,
// blackened and thinned, to the bare charred trunk of number 9. A tree keeps
// its picture after its fire is put out, so none shows flames: the fire's
// own pictures do.
RgbPicture DrawTreePicture (int iNumber);
constexpr int TREE_PICTURE_WIDTH = 64;
constexpr int TREE_PICTURE_HEIGHT = 128;

// Rippled blue water that tiles without seams.
RgbPicture DrawWaterPicture ();
constexpr int WATER_PICTURE_SIZE = 128;

}

#endif
