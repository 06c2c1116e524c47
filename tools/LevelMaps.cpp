/*
 * Draws each level map as an elevation field, sampled at every map pixel and turned into a terrain
 * class by ClassOfElevation. Most level functions first build land from lowland and raised
 * features combined with max. They then carve seas, lakes and rivers with min, so water cuts
 * through anything it crosses. DrawLevelMap picks the level's function from a table, seeds the
 * noise per level and lays the starting knoll on top.
 */
#include "LevelMaps.h"

#include "LevelTable.h"
#include "MapShapes.h"
#include "ZylMath.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Zyl
{

namespace
{

using Elevation = double (*)(const LatticeNoise&, const MapPoint&);

// Level start positions are in world units, and dividing by 5 turns them into map pixels: a start
// at 320 lies at pixel 64.
constexpr double gs_dWorldUnitsPerPixel = 5.0;

// The player starts on a small rise, whose ground stays above the water
// and below the mountains whatever the game's perturbation draws.
double Knoll (const MapPoint& rkPoint, const MapPoint& rkTop)
{
    double dDistance = Distance(rkPoint, rkTop);
    // Outside the 2.5-pixel disc this gives 0.0, so the max in DrawLevelMap only changes pixels
    // there whose level elevation is below 0.
    return dDistance < 2.5 ? 0.5 * (HILLS_ELEVATION + MOUNTAINS_ELEVATION) : 0.0;
}

// A river splits into arms that fan out into a sea in the south.
double Delta (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    // The land polygon reaches past the map on the west, north and east, which leaves its edge
    // along row 14 as the only coast on the map.
    static const MapPath s_kLand = { { -20, 14 }, { 150, 14 }, { 150, 150 }, { -20, 150 } };
    static const MapPath s_kMain = { { 62, 130 }, { 66, 108 }, { 60, 92 }, { 64, 80 } };
    // The first three arms start where the main river ends, at (64, 80). The fourth branches off
    // the first arm at (40, 44), and the fifth starts near (92, 40) on the third arm.
    static const MapPath s_akArms[] =
    {
        { { 64, 80 }, { 46, 62 }, { 40, 44 }, { 24, 10 } },
        { { 64, 80 }, { 66, 56 }, { 70, 30 }, { 72, 8 } },
        { { 64, 80 }, { 84, 70 }, { 92, 48 }, { 94, 8 } },
        { { 40, 44 }, { 46, 28 }, { 50, 8 } },
        { { 92, 40 }, { 106, 26 }, { 114, 8 } },
    };
    // The edge wall is raised over the lowland with max, and each water feature is then taken in
    // with min, so every carved channel lies at or below the land around it.
    double dElevation = std::max(Lowland(rkNoise, rkPoint), EdgeWall(rkNoise, rkPoint, 7.0));
    dElevation = std::min(dElevation, Sea(rkNoise, rkPoint, s_kLand, 5.0));
    dElevation = std::min(dElevation, River(rkNoise, rkPoint, s_kMain, 3.0, 4.0, 0.5));
    for (const MapPath& rkArm : s_akArms)
        dElevation = std::min(dElevation, River(rkNoise, rkPoint, rkArm, 3.6, 4.6, 0.0));
    return dElevation;
}

// Two letters drawn in shallow water on a walled plain.
double Initials (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    // The A is one path over its apex plus a separate crossbar; the V is one path through its
    // lowest point.
    static const MapPath s_akStrokes[] =
    {
        { { 16, 26 }, { 34, 102 }, { 52, 26 } },     // A
        { { 24, 60 }, { 44, 60 } },
        { { 66, 102 }, { 86, 26 }, { 106, 102 } },  // V
    };
    double dElevation = std::max(Lowland(rkNoise, rkPoint), EdgeWall(rkNoise, rkPoint, 7.0));
    for (const MapPath& rkStroke : s_akStrokes)
        dElevation = std::min(dElevation, River(rkNoise, rkPoint, rkStroke, 4.0, 4.0, 0.25));
    return dElevation;
}

// One island in the open sea, with a mountain, a lake and a stream.
double Island (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    static const MapPath s_kCoast =
    {
        { 64, 10 }, { 92, 16 }, { 112, 34 }, { 118, 62 }, { 112, 92 }, { 92, 112 },
        { 62, 118 }, { 34, 110 }, { 14, 88 }, { 10, 60 }, { 18, 32 }, { 38, 14 }
    };
    static const MapPath s_kStream =
    {
        { 84, 50 }, { 72, 36 }, { 56, 34 }, { 44, 44 }, { 38, 58 }, { 16, 70 }
    };
    // A peak of radius 32 at (88, 42) rises out of the lowland. The coast, the lake at (40, 60)
    // and the stream are then cut below it; the stream starts beside the peak and passes close to
    // the lake.
    double dElevation = std::max(Lowland(rkNoise, rkPoint),
        Peak(rkNoise, rkPoint, { 88, 42 }, 32.0));
    dElevation = std::min(dElevation, Sea(rkNoise, rkPoint, s_kCoast, 6.0));
    dElevation = std::min(dElevation, Lake(rkNoise, rkPoint, { 40, 60 }, 9.0, 0.4));
    return std::min(dElevation, River(rkNoise, rkPoint, s_kStream, 2.5, 4.0, 0.0));
}

// A bay reaching in from the west, fed by a river from the north-east.
double Inlet (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    // The bay path starts past the west edge of the map and runs 80 pixels east. The river starts
    // beside the bay's end at (70, 38) and leaves the map past its top edge.
    static const MapPath s_kBay = { { -10, 18 }, { 16, 22 }, { 38, 18 }, { 56, 26 }, { 70, 38 } };
    static const MapPath s_kRiver =
    {
        { 68, 40 }, { 82, 56 }, { 104, 66 }, { 116, 92 }, { 122, 130 }
    };
    double dElevation = std::max(Lowland(rkNoise, rkPoint), EdgeWall(rkNoise, rkPoint, 7.0));
    dElevation = std::max(dElevation, Peak(rkNoise, rkPoint, { 40, 104 }, 20.0));
    dElevation = std::min(dElevation, River(rkNoise, rkPoint, s_kBay, 16.0, 4.0, 0.6));
    return std::min(dElevation, River(rkNoise, rkPoint, s_kRiver, 3.5, 3.0, 0.0));
}

// Ranges everywhere but in one long valley with its river and a tarn.
double Mountains (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    // The path runs out to (18, 100) and back to (24, 70), which gives a side valley within a
    // single path.
    static const MapPath s_kValley =
    {
        { 104, 104 }, { 76, 90 }, { 48, 72 }, { 24, 70 }, { 18, 100 }, { 24, 70 }, { 20, 40 }
    };
    static const MapPath s_kRiver =
    {
        { 110, 112 }, { 80, 96 }, { 52, 80 }, { 32, 74 }, { 30, 56 }, { 28, 30 }, { 34, 10 }
    };
    // For noise in 0 to 1, the ranges span 0.19 to 1.29 around a centre of 0.74.
    double dRange = 0.74
        + 1.1 * (rkNoise.Fractal(rkPoint.m_dX / 16.0, rkPoint.m_dY / 16.0, 4) - 0.5);
    double dValley = DistanceToPath(rkPoint, s_kValley).m_dDistance;
    // The floor sits just below the lowland within 9 pixels of the valley and rises 0.05 per pixel
    // beyond that, so 20 pixels away it is 0.55 higher. Taking the min with the ranges keeps the
    // floor only near the valley.
    double dFloor = Lowland(rkNoise, rkPoint) - 0.06 + std::max(0.0, dValley - 9.0) * 0.05;
    double dElevation = std::max(std::min(dRange, dFloor), EdgeWall(rkNoise, rkPoint, 6.0));
    dElevation = std::min(dElevation, Lake(rkNoise, rkPoint, { 112, 112 }, 6.0, 0.4));
    return std::min(dElevation, River(rkNoise, rkPoint, s_kRiver, 3.5, 4.0, 0.0));
}

// The lower forty-eight states between two oceans and the Gulf, with the
// Rockies, the great river and the lakes in the north-east.
double Usa (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    static const MapPath s_kOutline =
    {
        { 8, 140 }, { 122, 140 }, { 124, 106 }, { 114, 96 }, { 112, 86 }, { 108, 76 },
        { 110, 66 }, { 102, 54 },
        { 100, 44 }, { 104, 30 }, { 106, 18 }, { 100, 18 }, { 94, 32 }, { 86, 36 },
        { 74, 34 }, { 66, 28 }, { 60, 16 }, { 52, 22 }, { 46, 32 }, { 30, 30 },
        { 16, 30 }, { 8, 46 }, { 6, 70 }, { 6, 90 }
    };
    static const MapPath s_kRockies = { { 36, 104 }, { 40, 80 }, { 44, 60 }, { 48, 40 } };
    static const MapPath s_kRiver = { { 80, 104 }, { 78, 82 }, { 80, 60 }, { 76, 44 }, { 78, 30 } };
    static const MapPoint s_akLakes[] =
    {
        { 84, 104 }, { 89, 91 }, { 96, 91 }, { 106, 86 }, { 112, 95 }
    };
    // Canada is a wall of mountains.
    double dCanada = MOUNTAINS_ELEVATION + 0.1 * (rkPoint.m_dY - 108.0
        + 6.0 * (rkNoise.Sample(rkPoint.m_dX / 6.0, 3.0) - 0.5));
    // At row 108 with noise 0.5, the Canada wall equals the mountain elevation, and it rises 0.1
    // per row to the north. Ten rows south it is 1.0 lower, so the lowland wins the max there. Its
    // noise has a fixed second coordinate, so the border wobbles along x only.
    double dElevation = std::max(Lowland(rkNoise, rkPoint), dCanada);
    // The Rockies: high hills with peaks, crossed by passes.
    double dRockies = std::min(Ridge(rkNoise, rkPoint, s_kRockies, 16.0),
        0.72 + 0.3 * rkNoise.Sample(rkPoint.m_dX / 3.0 + 40.0, rkPoint.m_dY / 3.0));
    // The ridge is capped at 0.72 to 1.02, depending on the noise.
    dElevation = std::max(dElevation, dRockies);
    dElevation = std::min(dElevation, Sea(rkNoise, rkPoint, s_kOutline, 5.0));
    for (const MapPoint& rkLake : s_akLakes)
        dElevation = std::min(dElevation, Lake(rkNoise, rkPoint, rkLake, 4.5, 0.3));
    return std::min(dElevation, River(rkNoise, rkPoint, s_kRiver, 2.5, 3.5, 0.0));
}

// A chain of small islands on a shallow bank in the open sea.
double Exumas (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    struct Isle { MapPoint m_kCenter; double m_dRadius; };
    static const Isle s_akIsles[] =
    {
        { { 20, 46 }, 13.0 }, { { 38, 57 }, 5.0 }, { { 55, 60 }, 9.0 }, { { 66, 47 }, 3.0 },
        { { 76, 38 }, 10.0 }, { { 84, 60 }, 7.0 }, { { 90, 80 }, 8.0 }, { { 93, 98 }, 6.0 },
        { { 96, 116 }, 10.0 }, { { 104, 88 }, 3.0 },
    };
    static const MapPath s_kBank =
    {
        { 20, 46 }, { 38, 57 }, { 55, 60 }, { 76, 38 }, { 84, 60 }, { 90, 80 }, { 93, 98 },
        { 96, 116 }
    };
    // Distance to the chain of isles, shifted by up to 2 pixels either way by the noise.
    double dBank = DistanceToPath(rkPoint, s_kBank).m_dDistance
        + 4.0 * (rkNoise.Fractal(rkPoint.m_dX / 5.0, rkPoint.m_dY / 5.0, 3) - 0.5);
    // Within 11 pixels the bank lies halfway between shallows and grass; farther out it sits at
    // half the shallows elevation, which is lower.
    double dElevation = dBank < 11.0 ? 0.5 * (SHALLOWS_ELEVATION + GRASS_ELEVATION)
        : 0.5 * SHALLOWS_ELEVATION;
    for (const Isle& rkIsle : s_akIsles)
    {
        // This is positive inside an isle's radius, shifted by up to 2.5 pixels. Radius 13 at
        // distance 5 with neutral noise gives 8, so grass plus 0.4, though never above the
        // lowland.
        double dInland = rkIsle.m_dRadius - Distance(rkPoint, rkIsle.m_kCenter)
            + 5.0 * (rkNoise.Fractal(rkPoint.m_dX / 4.0 + 7.0, rkPoint.m_dY / 4.0, 3) - 0.5);
        if (dInland > 0.0)
            dElevation = std::max(dElevation, std::min(GRASS_ELEVATION + 0.05 * dInland,
                Lowland(rkNoise, rkPoint)));
    }
    return dElevation;
}

// A six-armed star of rivers, each arm with its side branches.
double Snowflake (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    double dElevation = std::max(Lowland(rkNoise, rkPoint), EdgeWall(rkNoise, rkPoint, 6.0));
    dElevation = std::min(dElevation, Lake(rkNoise, rkPoint, { 64, 64 }, 6.0, 0.5));
    for (int iArm = 0; iArm < 6; iArm++)
    {
        // The arms lie at 84, 144, 204, 264, 324 and 384 degrees, 60 degrees apart.
        double dAngle = (84.0 + 60.0 * iArm) * Double::Math::DEG_TO_RAD;
        auto oAlong = [dAngle] (double dDistance, double dTurn)
        {
            return MapPoint { 64.0 + dDistance * std::cos(dAngle + dTurn),
                64.0 + dDistance * std::sin(dAngle + dTurn) };
        };
        MapPath kArm = { oAlong(0.0, 0.0), oAlong(52.0, 0.0) };
        dElevation = std::min(dElevation, River(rkNoise, rkPoint, kArm, 3.2, 2.4, 0.3));
        for (double dSide : { -1.0, 1.0 })
        {
            // Each pair of side branches leaves the arm 34 pixels out and runs 12 pixels at 60
            // degrees to either side of it.
            MapPoint kFork = oAlong(34.0, 0.0);
            MapPoint kTip = { kFork.m_dX + 12.0 * std::cos(dAngle + dSide * Double::Math::PI / 3.0),
                kFork.m_dY + 12.0 * std::sin(dAngle + dSide * Double::Math::PI / 3.0) };
            dElevation = std::min(dElevation,
                River(rkNoise, rkPoint, { kFork, kTip }, 2.4, 1.6, 0.0));
        }
    }
    return dElevation;
}

// A kingdom of legend: a fire mountain in the north, a river winding south
// past the woods into a great lake in the south-east.
double Hyrule (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    static const MapPath s_kRiver =
    {
        { 70, 96 }, { 60, 74 }, { 48, 56 }, { 50, 36 }, { 70, 26 }, { 92, 30 }
    };
    double dElevation = std::max(Lowland(rkNoise, rkPoint), EdgeWall(rkNoise, rkPoint, 6.0));
    double dMountain = Peak(rkNoise, rkPoint, { 72, 108 }, 38.0);
    // The crater at the top of the fire mountain.
    if (Distance(rkPoint, { 72, 108 }) < 4.0)
        dMountain = 0.7;
    dElevation = std::max(dElevation, dMountain);
    dElevation = std::max(dElevation, std::min(Peak(rkNoise, rkPoint, { 22, 78 }, 16.0), 0.8));
    dElevation = std::min(dElevation, River(rkNoise, rkPoint, s_kRiver, 2.5, 3.5, 0.0));
    // The river ends at (92, 30), about 6.3 pixels from the centre of this radius-14 lake, so it
    // runs into the lake.
    return std::min(dElevation, Lake(rkNoise, rkPoint, { 98, 34 }, 14.0, 0.5));
}

// A ring of mountains around a crater lake, a spring in the north-east
// whose river winds along the north, and a sea in the south.
double Fantasy (const LatticeNoise& rkNoise, const MapPoint& rkPoint)
{
    static const MapPath s_kLand = { { -20, 16 }, { 150, 16 }, { 150, 150 }, { -20, 150 } };
    static const MapPath s_kRiver =
    {
        { 104, 88 }, { 112, 100 }, { 110, 116 }, { 84, 120 }, { 60, 110 }, { 40, 96 },
        { 24, 88 }, { -4, 84 }
    };
    static const MapPath s_kOutflow = { { 64, 56 }, { 62, 36 }, { 68, 10 } };
    static const MapPoint s_kCrater = { 62, 58 };
    // Distance from the ring of radius 24 around the crater. MountainSlope receives it in units of
    // 12 pixels, so it is 0 on the ring and 1 at radius 12 or 36.
    double dRing = std::abs(Distance(rkPoint, s_kCrater) - 24.0);
    double dElevation = std::max(Lowland(rkNoise, rkPoint), EdgeWall(rkNoise, rkPoint, 6.0));
    dElevation = std::max(dElevation, MountainSlope(rkNoise, rkPoint, dRing / 12.0));
    dElevation = std::min(dElevation, Sea(rkNoise, rkPoint, s_kLand, 5.0));
    dElevation = std::min(dElevation, Lake(rkNoise, rkPoint, s_kCrater, 15.0, 0.6));
    // The spring lake lies beside the river's first point, (104, 88). The river leaves the map
    // past the west edge. The outflow starts inside the crater lake and ends at row 10, below the
    // sea edge at row 16.
    dElevation = std::min(dElevation, Lake(rkNoise, rkPoint, { 106, 86 }, 7.0, 0.0));
    dElevation = std::min(dElevation, River(rkNoise, rkPoint, s_kRiver, 2.5, 3.5, 0.0));
    return std::min(dElevation, River(rkNoise, rkPoint, s_kOutflow, 2.5, 3.5, 0.2));
}

}

ClassMap DrawLevelMap (int iLevel)
{
    // The table is indexed by level, so its order must follow the level table.
    static const Elevation s_aoLevels[LevelTable::LEVEL_COUNT] =
    {
        Delta, Initials, Island, Inlet, Mountains, Usa, Exumas, Snowflake, Hyrule, Fantasy
    };
    assert(LevelTable::IsValidIndex(iLevel));
    const LevelInfo& rkLevel = LevelTable::Get(iLevel);
    MapPoint kStart = { rkLevel.m_iStartX / gs_dWorldUnitsPerPixel,
        rkLevel.m_iStartY / gs_dWorldUnitsPerPixel };
    // Each level gets its own seed, so a level's map is the same on every run; constructing the
    // noise also reseeds the engine generator.
    LatticeNoise kNoise(1000u + (unsigned int)iLevel);
    ClassMap kMap;
    for (int iY = 0; iY < ClassMap::SIZE; iY++)
    {
        for (int iX = 0; iX < ClassMap::SIZE; iX++)
        {
            MapPoint kPoint = { (double)iX, (double)iY };
            // The knoll goes in after all the carving, so a river through the start cannot lower
            // its disc.
            double dElevation = std::max(s_aoLevels[iLevel](kNoise, kPoint), Knoll(kPoint, kStart));
            kMap.Set(iX, iY, ClassOfElevation(dElevation));
        }
    }
    return kMap;
}

}
