#include "Textures.h"

#include "ColorRamp.h"
#include "LatticeNoise.h"

#include <cassert>
#include <cmath>

namespace Zyl
{

namespace
{

constexpr int gs_iLastPicture = 9;

// The picture spans 7 x 10 world units; the foot of the tree stands half a
// unit above the bottom edge.
constexpr double gs_dWidth = 7.0;
constexpr double gs_dHeight = 10.0;
constexpr double gs_dGround = 0.5;

constexpr Rgb gs_kBackground = { 255, 255, 255 };

struct TreePoint
{
    double m_dX, m_dY;   // world units from the foot, y up
};

// Where a conifer's needles are: three stacked tiers, each a triangle
// wider at its base, with ragged edges.
bool IsNeedles (const LatticeNoise& rkNoise, const TreePoint& rkPoint)
{
    static const double s_aadTiers[3][3] =
    {
        // base height, top height, half width at base
        { 2.0, 6.0, 3.1 }, { 4.0, 7.8, 2.5 }, { 5.8, 9.3, 1.8 },
    };
    double dRagged = 0.5 * (rkNoise.Fractal(rkPoint.m_dX * 2.5, rkPoint.m_dY * 2.5, 2) - 0.5);
    for (const auto& radTier : s_aadTiers)
    {
        double dUp = (rkPoint.m_dY - radTier[0]) / (radTier[1] - radTier[0]);
        if (dUp >= 0.0 && dUp <= 1.0
            && std::abs(rkPoint.m_dX) < radTier[2] * (1.0 - dUp) + dRagged)
        {
            return true;
        }
    }
    return false;
}

bool IsTrunk (const TreePoint& rkPoint, double dTop)
{
    double dHalfWidth = 0.38 - 0.03 * rkPoint.m_dY;
    return rkPoint.m_dY >= 0.0 && rkPoint.m_dY < dTop && std::abs(rkPoint.m_dX) < dHalfWidth;
}

// The bare branches that show once the needles have thinned.
bool IsCharredBranch (const TreePoint& rkPoint)
{
    for (int i = 0; i < 5; i++)
    {
        double dBase = 2.4 + 1.3 * i;
        double dSpan = 2.2 - 0.35 * i;
        double dSide = (i % 2 == 0) ? 1.0 : -1.0;
        double dAlong = dSide * rkPoint.m_dX;
        double dRise = dBase + 0.45 * dAlong;
        if (dAlong > 0.0 && dAlong < dSpan && std::abs(rkPoint.m_dY - dRise) < 0.14)
            return true;
    }
    return false;
}

// What is left of the tree, by picture number. The damage only grows from
// one picture to the next: a needle scorched stays scorched or turns black,
// one fallen stays fallen, and the char climbs the trunk.
struct BurnStage
{
    double m_dScorched;  // share of the needles scorched brown
    double m_dCharred;   // share burnt black, all among the scorched ones
    double m_dLost;      // share of the needles fallen
    double m_dCharTop;   // height up to which the bark is charred
};

BurnStage StageOf (int iNumber)
{
    static const BurnStage s_akStages[gs_iLastPicture] =
    {
        { 0.0, 0.0, 0.0, 0.0 }, { 0.35, 0.0, 0.0, 1.2 }, { 0.5, 0.2, 0.05, 2.5 },
        { 0.65, 0.4, 0.15, 4.0 }, { 0.8, 0.55, 0.3, 5.5 }, { 1.0, 0.7, 0.45, 7.0 },
        { 1.0, 0.85, 0.6, 9.0 }, { 1.0, 1.0, 0.78, 9.0 }, { 1.0, 1.0, 1.0, 9.0 },
    };
    return s_akStages[iNumber - 1];
}

// No needle colour comes near a flame's: the scorched ones are a dull brown,
// the charred ones all but black.
Rgb NeedleColor (const LatticeNoise& rkNoise, const TreePoint& rkPoint, const BurnStage& rkStage)
{
    static const ColorRamp s_kHealthy =
    {
        { 0.0, { 20, 70, 25 } }, { 0.5, { 35, 110, 40 } }, { 1.0, { 80, 150, 55 } },
    };
    static const ColorRamp s_kScorched =
    {
        { 0.0, { 50, 36, 20 } }, { 0.5, { 85, 62, 30 } }, { 1.0, { 112, 84, 40 } },
    };
    static const ColorRamp s_kCharred =
    {
        { 0.0, { 18, 16, 14 } }, { 0.5, { 32, 28, 25 } }, { 1.0, { 58, 52, 46 } },
    };
    // Lighter towards the upper left, where the light comes from.
    double dShade = rkNoise.Fractal(rkPoint.m_dX * 3.0 + 20.0, rkPoint.m_dY * 3.0, 2)
        + 0.06 * (rkPoint.m_dY - 5.0) - 0.08 * rkPoint.m_dX;
    double dBurn = rkNoise.Sample(rkPoint.m_dX * 1.5 + 60.0, rkPoint.m_dY * 1.5);
    if (dBurn < rkStage.m_dCharred)
        return s_kCharred.At(dShade);
    if (dBurn < rkStage.m_dScorched)
        return s_kScorched.At(dShade);
    return s_kHealthy.At(dShade);
}

Rgb TreeColor (const LatticeNoise& rkNoise, const TreePoint& rkPoint, int iNumber)
{
    static const Rgb s_kBark = { 85, 55, 30 };
    static const Rgb s_kCharcoal = { 30, 24, 20 };
    BurnStage kStage = StageOf(iNumber);
    bool bLeft = rkNoise.Sample(rkPoint.m_dX * 2.0 + 140.0, rkPoint.m_dY * 2.0) >= kStage.m_dLost;
    if (bLeft && kStage.m_dLost < 1.0 && IsNeedles(rkNoise, rkPoint))
        return NeedleColor(rkNoise, rkPoint, kStage);
    bool bBare = kStage.m_dLost >= 0.5;
    double dTrunkTop = iNumber == gs_iLastPicture ? 7.5 : 9.0;
    if (IsTrunk(rkPoint, dTrunkTop) || (bBare && IsCharredBranch(rkPoint)))
        return rkPoint.m_dY < kStage.m_dCharTop ? s_kCharcoal : s_kBark;
    return gs_kBackground;
}

}

RgbPicture DrawTreePicture (int iNumber)
{
    assert(iNumber >= 1 && iNumber <= gs_iLastPicture);
    static const LatticeNoise s_kNoise(11u);
    RgbPicture kPicture(TREE_PICTURE_WIDTH, TREE_PICTURE_HEIGHT);
    for (int iY = 0; iY < TREE_PICTURE_HEIGHT; iY++)
    {
        for (int iX = 0; iX < TREE_PICTURE_WIDTH; iX++)
        {
            TreePoint kPoint = { ((iX + 0.5) / TREE_PICTURE_WIDTH - 0.5) * gs_dWidth,
                (iY + 0.5) / TREE_PICTURE_HEIGHT * gs_dHeight - gs_dGround };
            kPicture.SetPixel(iX, iY, TreeColor(s_kNoise, kPoint, iNumber));
        }
    }
    return kPicture;
}

}
