#ifndef LEVELPREVIEW_H
#define LEVELPREVIEW_H

#include "BmpImage.h"
#include "LevelHeights.h"
#include "LevelTable.h"

namespace Zyl
{

// The launcher's picture of a level: its ground seen from above, one pixel
// a map pixel with north up, water by depth, land by height and lit from
// the north-west, the player's start in white and the fire start points in
// red.
BmpImage DrawLevelPreview (const LevelInfo& rkLevel, const LevelHeights& rkHeights);

}

#endif
