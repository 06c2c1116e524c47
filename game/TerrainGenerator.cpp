#include "TerrainGenerator.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "ImprovedNoise.h"
#include "PixelFunctions.h"
#include "TerrainHeights.h"

namespace Zyl
{

namespace
{

constexpr int GRID_SAMPLES = TERRAIN_GRID_SIZE * TERRAIN_GRID_SIZE;
// The most threads that paint the texture at once.
constexpr int MAX_PAINTERS = 8;

void CheckClassTables (const TerrainGenParams& rkParams)
{
    std::size_t uiCount = rkParams.m_kColorKeys.size();
    if (uiCount == 0 || uiCount > static_cast<std::size_t>(TERRAIN_MAX_CLASSES)
        || rkParams.m_kClassHeights.size() != uiCount
        || rkParams.m_kNoiseAmplitudes.size() != uiCount)
    {
        throw std::invalid_argument("Terrain classes: 1 to 5 classes, each with a colour key, "
            "a height and a noise amplitude.");
    }
}

SmartPointer<Image> LoadMapImage (const std::string& rkPath)
{
    SmartPointer<Image> spkMap = Image::LoadRaw(rkPath.c_str(), true);
    if (!spkMap)
        throw std::runtime_error("Error generating terrain.  Image file not found.");
    if (spkMap->Width() != spkMap->Height() || spkMap->Width() != TERRAIN_MAP_SIZE)
        throw std::runtime_error("Error generating terrain.  Source image size must be 128x128.");
    return spkMap;
}

int ClassIndex (int iX, int iY)
{
    return TERRAIN_GRID_SIZE * iX + iY;
}

// The cell's class; 0 outside the grid or the map.
int ClassAt (const std::vector<int>& rkClassMap, int iCX, int iCY)
{
    if (iCX < 0 || iCY < 0 || iCX >= TERRAIN_GRID_SIZE || iCY >= TERRAIN_GRID_SIZE
        || rkClassMap.size() < static_cast<std::size_t>(GRID_SAMPLES))
    {
        return 0;
    }
    return rkClassMap[ClassIndex(iCX, iCY)];
}

// Each map pixel takes the height and class of the first key it equals
// exactly; a pixel of no key's colour stays class 0 at height 0.
void Classify (const Image* pkMap, const TerrainGenParams& rkParams,
    std::vector<int>& rkClassMap, HeightGrid& rkGrid)
{
    for (int iX = 0; iX < TERRAIN_MAP_SIZE; ++iX)
    {
        for (int iY = 0; iY < TERRAIN_MAP_SIZE; ++iY)
        {
            ColorRGB kColour = GetPixelColor(pkMap, iX, iY);
            for (std::size_t j = 0; j < rkParams.m_kColorKeys.size(); ++j)
            {
                if (kColour == rkParams.m_kColorKeys[j])
                {
                    rkGrid.Set(static_cast<unsigned short>(iX), static_cast<unsigned short>(iY),
                        rkParams.m_kClassHeights[j]);
                    rkClassMap[ClassIndex(iX, iY)] = static_cast<int>(j);
                    break;
                }
            }
        }
    }
}

// The Y coordinate of a cubic Bezier curve, by de Casteljau's steps.
double Mix (double dA, double dB, double dT)
{
    return (1.0 - dT) * dA + dT * dB;
}

double BezierPoint (const double adY[4], double dT)
{
    double dY01 = Mix(adY[0], adY[1], dT);
    double dY12 = Mix(adY[1], adY[2], dT);
    double dY23 = Mix(adY[2], adY[3], dT);
    return Mix(Mix(dY01, dY12, dT), Mix(dY12, dY23, dT), dT);
}

// The Y coordinates of the control points of the six border curves (their
// X coordinates play no part). Curve 1 rises to 7 on purpose: it covers
// nearly the whole cell.
constexpr double gs_aadCurveY[6][4] = {
    { 0.0, 1.0, 0.0, 1.0 },
    { 0.0, 7.0, 7.0, 0.0 },
    { 0.0, 1.0, 0.0, 1.0 },
    { 1.0, 0.3, 0.3, 1.0 },
    { 1.0, 0.0, 1.0, 0.0 },
    { 1.0, 0.0, 1.0, 0.0 }
};

// The curve of each combination of the neighbour flags A (x - 1) = 8,
// B (x + 1) = 4, C (y - 1) = 2, D (y + 1) = 1; -1 for none.
constexpr int gs_aiCurveOfFlags[16] = {
    -1, -1, -1, -1, -1, 2, 4, -1, -1, 5, 0, -1, -1, 3, 1, -1
};

ColorRGB Colour (double dR, double dG, double dB)
{
    return ColorRGB(static_cast<float>(dR), static_cast<float>(dG), static_cast<float>(dB));
}

bool CurveTakesLowSide (int iCurve)
{
    return iCurve == 0 || iCurve == 1 || iCurve == 4;
}

// Paints the texels of the map-cell columns iFirst, iFirst + iStep, ...
void PaintCellColumns (const std::vector<int>& rkClassMap, Image* pkTexture, int iFirst,
    int iStep)
{
    // Cells 128 lie outside the texture and are not painted.
    for (int iCX = iFirst; iCX < TERRAIN_MAP_SIZE; iCX += iStep)
    {
        for (int iCY = 0; iCY < TERRAIN_MAP_SIZE; ++iCY)
        {
            for (int iPX = TERRAIN_CELL_TEXELS * iCX; iPX < TERRAIN_CELL_TEXELS * (iCX + 1); ++iPX)
            {
                for (int iPY = TERRAIN_CELL_TEXELS * iCY;
                    iPY < TERRAIN_CELL_TEXELS * (iCY + 1); ++iPY)
                {
                    SetPixelColor(pkTexture, iPX, iPY,
                        PixelColour(rkClassMap, iPX, iPY, iCX, iCY));
                }
            }
        }
    }
}

}

void GenerateTerrain (std::vector<int>& rkClassMap, TerrainGenParams& rkParams)
{
    rkParams.m_pkHeightGrid.reset();
    rkParams.m_spkTexture = nullptr;
    CheckClassTables(rkParams);
    SmartPointer<Image> spkMap = LoadMapImage(rkParams.m_kMapImagePath);

    rkClassMap.assign(GRID_SAMPLES, 0);
    std::unique_ptr<HeightGrid> pkGrid(new HeightGrid(TERRAIN_GRID_SIZE, TERRAIN_GRID_SIZE));
    Classify(spkMap, rkParams, rkClassMap, *pkGrid);
    ShapeTerrainHeights(*pkGrid, rkParams.m_iSmoothingPasses,
        [&rkClassMap, &rkParams] (int iX, int iY)
        { return rkParams.m_kNoiseAmplitudes[rkClassMap[ClassIndex(iX, iY)]]; },
        RandomPerturbation);

    rkParams.m_pkHeightGrid = std::move(pkGrid);
    SynthesizeTexture(rkClassMap, rkParams);
}

void SynthesizeTexture (const std::vector<int>& rkClassMap, TerrainGenParams& rkParams)
{
    if (rkClassMap.size() != static_cast<std::size_t>(GRID_SAMPLES))
        throw std::invalid_argument("Terrain texture: the class map must hold 129 x 129 classes.");

    constexpr int iBytes = TERRAIN_TEXTURE_SIZE * TERRAIN_TEXTURE_SIZE * 3;
    // Until the image is made the texels are ours to free: one that fails
    // to be made does not take them.
    std::unique_ptr<unsigned char[]> aucTexels(new unsigned char[iBytes]());
    SmartPointer<Image> spkTexture = new Image(Image::RGB888, TERRAIN_TEXTURE_SIZE,
        TERRAIN_TEXTURE_SIZE, aucTexels.get());
    aucTexels.release();
    Image* pkTexture = spkTexture;

    // Every texel depends on the class map alone and each painter writes
    // texels of its own, so the picture is the same however the columns
    // are shared out. Columns of painters that could not be started, for
    // want of a thread or of the memory to start one, are painted here.
    const int iPainters = std::clamp((int)std::thread::hardware_concurrency(), 1, MAX_PAINTERS);
    std::vector<std::thread> kPainters;
    int iStarted = 1;
    try
    {
        for (; iStarted < iPainters; iStarted++)
        {
            kPainters.emplace_back(PaintCellColumns, std::cref(rkClassMap), pkTexture, iStarted,
                iPainters);
        }
    }
    catch (const std::exception&)
    {
    }
    PaintCellColumns(rkClassMap, pkTexture, 0, iPainters);
    for (int iPainter = iStarted; iPainter < iPainters; iPainter++)
        PaintCellColumns(rkClassMap, pkTexture, iPainter, iPainters);
    for (std::thread& rkPainter : kPainters)
        rkPainter.join();
    rkParams.m_spkTexture = spkTexture;
}

ColorRGB PixelColour (const std::vector<int>& rkClassMap, int iPX, int iPY, int iCX, int iCY)
{
    int iClass = ClassAt(rkClassMap, iCX, iCY);
    const int aiNeighbour[4] = {
        ClassAt(rkClassMap, iCX - 1, iCY), ClassAt(rkClassMap, iCX + 1, iCY),
        ClassAt(rkClassMap, iCX, iCY - 1), ClassAt(rkClassMap, iCX, iCY + 1)
    };
    const bool abInside[4] = {
        iCX > 0, iCX < TERRAIN_GRID_SIZE - 1, iCY > 0, iCY < TERRAIN_GRID_SIZE - 1
    };

    int iFlags = 0;
    int iHigher = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (abInside[i] && aiNeighbour[i] > iClass)
        {
            iFlags |= 8 >> i;
            if (iHigher < 0)
                iHigher = aiNeighbour[i];
        }
    }

    int iCurve = gs_aiCurveOfFlags[iFlags];
    int iChosen = iClass;
    if (iCurve >= 0)
    {
        double dT = (iPX % TERRAIN_CELL_TEXELS) / double(TERRAIN_CELL_TEXELS);
        double dS = (iPY % TERRAIN_CELL_TEXELS) / double(TERRAIN_CELL_TEXELS);
        double dCurveY = BezierPoint(gs_aadCurveY[iCurve], dT);
        bool bNeighbourSide = CurveTakesLowSide(iCurve) ? (1.0 - dS > dCurveY)
            : (1.0 - dS <= dCurveY);
        if (bNeighbourSide)
            iChosen = iHigher;
    }
    return ClassColour(iPX / double(TERRAIN_TEXTURE_SIZE), iPY / double(TERRAIN_TEXTURE_SIZE),
        iChosen);
}

ColorRGB ClassColour (double dU, double dV, int iClass)
{
    if (iClass <= 1)
    {
        double dC = (Noise01(dU, dV, 800.0) + Noise01(dU, dV, 400.0)) * 0.18;
        return Colour(0.55 - dC, 0.55 - dC, 0.08);
    }
    if (iClass <= 3)
    {
        double dG = 0.5 - (Noise01(dU, dV, 200.0) + Noise01(dU, dV, 100.0)) * 0.12;
        return Colour(0.0, std::max(dG, 0.0), 0.0);
    }
    double dGrey = std::max(0.6 - Noise01(dU, dV, 60.0) * 0.5, 0.0);
    return Colour(dGrey, dGrey, dGrey);
}

}
