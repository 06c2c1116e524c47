/*
 * Renders a level's launcher preview one image pixel per map pixel: each pixel is coloured from
 * the level's heights, water by depth and land by height shaded by slope. Then 3×3 markers are
 * stamped for each fire start and last for the player's start, whose level-table positions are
 * world units, five to a pixel.
 */
#include "LevelPreview.h"

#include "ColorRamp.h"

#include <algorithm>
#include <cmath>

namespace Zyl
{

namespace
{

constexpr int gs_iPreviewSize = ClassMap::SIZE;
constexpr int gs_iWorldUnitsPerPixel = 5;

constexpr Rgb gs_kFire = { 230, 40, 20 };
constexpr Rgb gs_kStart = { 255, 255, 255 };

Rgb GroundColor (const LevelHeights& rkHeights, int iX, int iY)
{
    // Colours by raw height.
    static const ColorRamp s_kWater =
    {
        { 0.0, { 18, 42, 120 } }, { 450.0, { 40, 95, 175 } }, { 600.0, { 90, 160, 205 } },
    };
    static const ColorRamp s_kLand =
    {
        { 600.0, { 170, 160, 100 } }, { 660.0, { 70, 135, 50 } }, { 900.0, { 45, 110, 40 } },
        { 1150.0, { 120, 130, 60 } }, { 1450.0, { 125, 110, 90 } }, { 1700.0, { 150, 145, 140 } },
        { 1900.0, { 235, 235, 240 } },
    };
    // Below WATER_RAW_HEIGHT the water ramp is used without shading, so water stays evenly
    // coloured.
    int iRaw = rkHeights.Typical(iX, iY);
    if (iRaw < WATER_RAW_HEIGHT)
        return s_kWater.At(iRaw);
    // Slopes facing the north-west light are brighter.
    auto oAt = [&rkHeights] (int iSX, int iSY)
    {
        // Neighbours off the map are clamped to the border row or column, so edge pixels read a
        // one-sided difference.
        return rkHeights.Typical(std::clamp(iSX, 0, LevelHeights::SIZE - 1),
            std::clamp(iSY, 0, LevelHeights::SIZE - 1));
    };
    double dEast = oAt(iX + 1, iY) - oAt(iX - 1, iY);
    double dNorth = oAt(iX, iY + 1) - oAt(iX, iY - 1);
    // The factor scales the land colour: dNorth 180 with dEast 0 gives 1.2; dNorth − dEast of 315
    // or more hits the 1.35 cap, of −360 or less the 0.6 floor.
    double dLight = std::clamp(1.0 + (dNorth - dEast) / 900.0, 0.6, 1.35);
    return Scale(s_kLand.At(iRaw), dLight);
}

void Mark (BmpImage& rkImage, int iWorldX, int iWorldY, const Rgb& rkColor)
{
    // Integer division maps world units to pixels, e.g. world (103, 12) to pixel (20, 2); the test
    // below drops any of the nine pixels that fall off the image.
    int iCenterX = iWorldX / gs_iWorldUnitsPerPixel;
    int iCenterY = iWorldY / gs_iWorldUnitsPerPixel;
    for (int iY = iCenterY - 1; iY <= iCenterY + 1; iY++)
    {
        for (int iX = iCenterX - 1; iX <= iCenterX + 1; iX++)
        {
            if (iX >= 0 && iX < gs_iPreviewSize && iY >= 0 && iY < gs_iPreviewSize)
                rkImage.SetPixel(iX, iY, rkColor.m_ucRed, rkColor.m_ucGreen, rkColor.m_ucBlue);
        }
    }
}

}

BmpImage DrawLevelPreview (const LevelInfo& rkLevel, const LevelHeights& rkHeights)
{
    BmpImage kImage(gs_iPreviewSize, gs_iPreviewSize);
    for (int iY = 0; iY < gs_iPreviewSize; iY++)
    {
        for (int iX = 0; iX < gs_iPreviewSize; iX++)
        {
            Rgb kColor = GroundColor(rkHeights, iX, iY);
            kImage.SetPixel(iX, iY, kColor.m_ucRed, kColor.m_ucGreen, kColor.m_ucBlue);
        }
    }
    for (int i = 0; i < rkLevel.m_iFireCount; i++)
        Mark(kImage, rkLevel.m_aiFireX[i], rkLevel.m_aiFireY[i], gs_kFire);
    // The start is drawn after the fires so it stays white where markers overlap.
    Mark(kImage, rkLevel.m_iStartX, rkLevel.m_iStartY, gs_kStart);
    return kImage;
}

}
