/*
 * Shape functions that each return an elevation, about 0 for deep water to 1 for mountain, at one
 * map point; ClassOfElevation turns an elevation into a terrain class. Each shape measures
 * distance to a point, path, outline or the map edge, turns it into elevation through a water
 * profile, a mountain slope or a linear rise, and perturbs it with Roughness using its own noise
 * offset.
 */
#include "MapShapes.h"

#include "TerrainClasses.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Zyl
{

namespace
{

constexpr double gs_dLastPixel = 127.0;

// How far the land rises per pixel from a shore or bank.
constexpr double gs_dBankSlope = 0.05;

// A value in [-0.5, 0.5] that varies over about dScale pixels; the offset
// keeps the shapes that share one noise from roughening alike.
double Roughness (const LatticeNoise& rkNoise, const MapPoint& rkPoint, double dScale,
    double dOffset)
{
    // Three octaves of fractal noise sampled at the point divided by dScale, so a larger dScale
    // varies more smoothly.
    return rkNoise.Fractal(rkPoint.m_dX / dScale + dOffset, rkPoint.m_dY / dScale + dOffset, 3)
        - 0.5;
}

}

double MountainSlope (const LatticeNoise& rkNoise, const MapPoint& rkPoint, double dRelative)
{
    // At relative distance 0 this is 1.02 ± 0.125, above the mountain bound; at 1 it is 0.47 ±
    // 0.125, in the grass band; beyond 1 it keeps falling 0.55 per unit.
    return 1.02 - 0.55 * dRelative + 0.25 * Roughness(rkNoise, rkPoint, 5.0, 91.0);
}

int ClassOfElevation (double dElevation)
{
    if (dElevation < SHALLOWS_ELEVATION)
        return DEEP_WATER;
    if (dElevation < GRASS_ELEVATION)
        return SHALLOWS;
    if (dElevation < HILLS_ELEVATION)
        return GRASS;
    if (dElevation < MOUNTAINS_ELEVATION)
        return HILLS;
    return MOUNTAINS;
}

double Distance (const MapPoint& rkA, const MapPoint& rkB)
{
    return std::hypot(rkA.m_dX - rkB.m_dX, rkA.m_dY - rkB.m_dY);
}

PathDistance DistanceToPath (const MapPoint& rkPoint, const MapPath& rkPath)
{
    assert(!rkPath.empty());
    // Starting from the first point gives a one-point path its distance with m_dAlong 0.
    PathDistance kNearest = { Distance(rkPoint, rkPath[0]), 0.0 };
    double dLength = 0.0;
    for (std::size_t i = 1; i < rkPath.size(); i++)
    {
        const MapPoint& rkA = rkPath[i - 1];
        const MapPoint& rkB = rkPath[i];
        double dDX = rkB.m_dX - rkA.m_dX, dDY = rkB.m_dY - rkA.m_dY;
        double dSegment = std::hypot(dDX, dDY);
        double dT = 0.0;
        if (dSegment > 0.0)
        {
            // dT projects the point onto the segment as a share of its length, clamped so the foot
            // stays on the segment; a zero-length segment keeps its start.
            dT = ((rkPoint.m_dX - rkA.m_dX) * dDX + (rkPoint.m_dY - rkA.m_dY) * dDY)
                / (dSegment * dSegment);
            dT = std::clamp(dT, 0.0, 1.0);
        }
        MapPoint kFoot = { rkA.m_dX + dT * dDX, rkA.m_dY + dT * dDY };
        double dDistance = Distance(rkPoint, kFoot);
        // Strict less-than keeps the earliest segment on ties. E.g. path (0,0)–(10,0)–(10,10) and
        // point (12,5): the second segment wins at distance 2, 15 of 20 along, so m_dAlong is
        // 0.75.
        if (dDistance < kNearest.m_dDistance)
            kNearest = { dDistance, dLength + dT * dSegment };
        dLength += dSegment;
    }
    if (dLength > 0.0)
        kNearest.m_dAlong /= dLength;
    return kNearest;
}

double WaterProfile (double dDistance, double dHalfWidth, double dDeepShare)
{
    // With half width 4 and deep share 0.5: distance 1 gives 0.1, 3 gives 0.26, 6 gives 0.42,
    // rising continuously through each bound.
    if (dDistance >= dHalfWidth)
        return GRASS_ELEVATION + gs_dBankSlope * (dDistance - dHalfWidth);
    double dDeep = dDeepShare * dHalfWidth;
    if (dDistance < dDeep)
        return SHALLOWS_ELEVATION * dDistance / dDeep;
    return SHALLOWS_ELEVATION + (GRASS_ELEVATION - SHALLOWS_ELEVATION)
        * (dDistance - dDeep) / (dHalfWidth - dDeep);
}

double River (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPath& rkPath,
    double dStartHalfWidth, double dEndHalfWidth, double dDeepShare)
{
    PathDistance kNearest = DistanceToPath(rkPoint, rkPath);
    double dHalfWidth = dStartHalfWidth + kNearest.m_dAlong * (dEndHalfWidth - dStartHalfWidth);
    // Noise moves the bank up to 0.8 pixel either way; the floor keeps the distance from going
    // negative.
    double dDistance = std::max(0.0,
        kNearest.m_dDistance + 1.6 * Roughness(rkNoise, rkPoint, 4.0, 17.0));
    return WaterProfile(dDistance, dHalfWidth, dDeepShare);
}

double Lake (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPoint& rkCenter,
    double dRadius, double dDeepShare)
{
    double dRadiusHere = dRadius * (1.0 + 0.5 * Roughness(rkNoise, rkPoint, 6.0, 43.0));
    return WaterProfile(Distance(rkPoint, rkCenter), dRadiusHere, dDeepShare);
}

double Lowland (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    return 0.56 + 0.6 * Roughness(rkNoise, rkPoint, 22.0, 0.0);
}

double Peak (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPoint& rkTop,
    double dRadius)
{
    return MountainSlope(rkNoise, rkPoint, Distance(rkPoint, rkTop) / dRadius);
}

double Ridge (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPath& rkPath,
    double dHalfWidth)
{
    double dDistance = DistanceToPath(rkPoint, rkPath).m_dDistance;
    return MountainSlope(rkNoise, rkPoint, dDistance / dHalfWidth);
}

double EdgeWall (const LatticeNoise& rkNoise, const MapPoint& rkPoint, double dWidth)
{
    double dEdge = std::min({ rkPoint.m_dX, rkPoint.m_dY, gs_dLastPixel - rkPoint.m_dX,
        gs_dLastPixel - rkPoint.m_dY });
    double dWidthHere = dWidth + 4.0 * Roughness(rkNoise, rkPoint, 6.0, 61.0);
    // The mountain bound falls where edge distance equals the roughened width, rising 0.08 per
    // pixel nearer; width 6 gives 1.30 at the edge and 0.50 ten pixels in.
    return MOUNTAINS_ELEVATION + 0.08 * (dWidthHere - dEdge);
}

bool IsInside (const MapPoint& rkPoint, const MapPath& rkOutline)
{
    bool bInside = false;
    for (std::size_t i = 0, j = rkOutline.size() - 1; i < rkOutline.size(); j = i++)
    {
        const MapPoint& rkA = rkOutline[i];
        const MapPoint& rkB = rkOutline[j];
        // Even-odd test: each edge straddling the point's row and crossing it to the point's right
        // flips bInside; j trails i so the last point joins the first.
        if ((rkA.m_dY > rkPoint.m_dY) != (rkB.m_dY > rkPoint.m_dY))
        {
            double dCrossX = rkA.m_dX + (rkPoint.m_dY - rkA.m_dY) * (rkB.m_dX - rkA.m_dX)
                / (rkB.m_dY - rkA.m_dY);
            if (rkPoint.m_dX < dCrossX)
                bInside = !bInside;
        }
    }
    return bInside;
}

double Sea (const LatticeNoise& rkNoise, const MapPoint& rkPoint, const MapPath& rkOutline,
    double dShelf)
{
    MapPath kClosed = rkOutline;
    kClosed.push_back(rkOutline.front());
    // Signed so that inside the outline is positive, then shifted by up to 1.5 pixels of noise.
    double dInland = DistanceToPath(rkPoint, kClosed).m_dDistance;
    if (!IsInside(rkPoint, rkOutline))
        dInland = -dInland;
    dInland += 3.0 * Roughness(rkNoise, rkPoint, 5.0, 29.0);
    if (dInland >= 0.0)
        return GRASS_ELEVATION + gs_dBankSlope * dInland;
    // Across the shelf elevation falls linearly from the grass bound at the coast to the shallows
    // bound; shelf 4 and dInland −2 give 0.26.
    if (dInland > -dShelf)
    {
        return SHALLOWS_ELEVATION
            + (GRASS_ELEVATION - SHALLOWS_ELEVATION) * (1.0 + dInland / dShelf);
    }
    return 0.5 * SHALLOWS_ELEVATION;
}

}
