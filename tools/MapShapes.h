#ifndef MAPSHAPES_H
#define MAPSHAPES_H

#include "LatticeNoise.h"

#include <initializer_list>
#include <vector>

namespace Zyl
{

// The pieces the level maps are drawn with. A map is drawn as an elevation
// of about 0 (deep water) to 1 (mountain) at each map pixel, which the
// class thresholds then turn into the five terrain classes. Coordinates are
// map pixels, y growing northwards.

struct MapPoint
{
    double m_dX, m_dY;
};

using MapPath = std::vector<MapPoint>;

// The classes' lower elevation bounds.
constexpr double SHALLOWS_ELEVATION = 0.20;
constexpr double GRASS_ELEVATION = 0.32;
constexpr double HILLS_ELEVATION = 0.66;
constexpr double MOUNTAINS_ELEVATION = 0.82;

int ClassOfElevation (double dElevation);

double Distance (const MapPoint& rkA, const MapPoint& rkB);

// The distance to the nearest point of the path, and where along the path
// (0 at its start, 1 at its end, by length) that point lies.
struct PathDistance
{
    double m_dDistance;
    double m_dAlong;
};
PathDistance DistanceToPath (const MapPoint& rkPoint, const MapPath& rkPath);

// The ground at dDistance from the middle of a body of water of half width
// dHalfWidth: deep in the inner dDeepShare of it, shallow out to the bank,
// then rising gently to meet the land.
double WaterProfile (double dDistance, double dHalfWidth, double dDeepShare);

// A river along the path, its half width changing linearly from start to
// end, its banks roughened by the noise.
double River (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPath& rkPath,
    double dStartHalfWidth, double dEndHalfWidth, double dDeepShare);

// A lake of about the given radius with a noisy shore.
double Lake (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPoint& rkCenter,
    double dRadius, double dDeepShare);

// Rolling lowland: mostly grass with patches of hills.
double Lowland (const LatticeNoise& rkNoise, const MapPoint& rkPoint);

// Mountain at relative distance 0 from the heart of a range, down through
// hills to lowland at 1.
double MountainSlope (const LatticeNoise& rkNoise, const MapPoint& rkPoint, double dRelative);

// A mountain of the given radius whose top reaches above the mountain
// threshold, skirted by hills.
double Peak (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPoint& rkTop,
    double dRadius);

// A mountain ridge along the path.
double Ridge (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPath& rkPath,
    double dHalfWidth);

// Mountains along the map's edges, about dWidth pixels deep.
double EdgeWall (const LatticeNoise& rkNoise, const MapPoint& rkPoint, double dWidth);

// The sea outside a closed outline (the last point joins the first):
// deep water beyond a shallow shelf of dShelf pixels along a roughened
// coast, land rising gently inside.
bool IsInside (const MapPoint& rkPoint, const MapPath& rkOutline);
double Sea (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPath& rkOutline,
    double dShelf);

}

#endif
