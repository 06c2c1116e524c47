#ifndef LEVELMAPS_H
#define LEVELMAPS_H

#include "ClassMap.h"

namespace Zyl
{

// The map of each level of the level table, drawn after its name, with
// water near the player's start and forest around the fire start points.
ClassMap DrawLevelMap (int iLevel);

}

#endif
