// Writes the data files of the run tree that the build makes from code:
// the launcher's level previews and the score program's initial lists.
#include "BmpImage.h"
#include "LevelTable.h"
#include "ScoreListFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace
{

using Zyl::LevelInfo;
using Zyl::LevelTable;

constexpr int gs_iPreviewSize = 128;
constexpr int gs_iWorldUnitsPerPixel = 5;

struct Rgb
{
    std::uint8_t m_ucRed, m_ucGreen, m_ucBlue;
};

constexpr Rgb gs_kWater = { 40, 90, 200 };
constexpr Rgb gs_kRock = { 125, 120, 110 };
constexpr Rgb gs_kFire = { 230, 50, 20 };
constexpr Rgb gs_kStart = { 255, 255, 255 };

double Distance (int iX, int iY, int iCenterX, int iCenterY)
{
    return std::hypot(iX - iCenterX, iY - iCenterY);
}

// A rough picture of each level's water, rock or land, so that the
// previews tell the levels apart until drawn previews replace them.
const Rgb* Feature (int iLevel, int iX, int iY)
{
    switch (iLevel)
    {
    case 0:     // a river that splits into two arms
        if (iY > 64 ? std::abs(iX - 64) < 6 : std::abs(std::abs(iX - 64) - (64 - iY)) < 5)
            return &gs_kWater;
        break;
    case 1:     // a letter drawn in water
        if ((std::abs(iX - 40) < 5 || std::abs(iX - 88) < 5 || std::abs(iY - 64) < 5)
            && iX > 34 && iX < 94 && iY > 28 && iY < 100)
        {
            return &gs_kWater;
        }
        break;
    case 2:     // an island
        if (Distance(iX, iY, 64, 64) > 52)
            return &gs_kWater;
        break;
    case 3:     // an inlet from the west
        if (iX < 70 && std::abs(iY - 64) < (70 - iX) / 2)
            return &gs_kWater;
        break;
    case 4:     // two mountains
        if (Distance(iX, iY, 90, 40) < 28 || Distance(iX, iY, 40, 90) < 22)
            return &gs_kRock;
        break;
    case 5:     // two coasts and a lake
        if (iX < 10 || iX > 117 || Distance(iX, iY, 80, 90) < 10)
            return &gs_kWater;
        break;
    case 6:     // islands in the sea
        if (Distance(iX, iY, 30, 45) > 22 && Distance(iX, iY, 80, 40) > 18
            && Distance(iX, iY, 60, 80) > 25 && Distance(iX, iY, 100, 110) > 16)
        {
            return &gs_kWater;
        }
        break;
    case 7:     // a six-armed star of rivers
        if (std::abs(iX - 64) < 3 || std::abs(iX - iY) < 3 || std::abs(iX + iY - 128) < 3)
            return &gs_kWater;
        break;
    case 8:     // a lake and its river
        if (Distance(iX, iY, 90, 90) < 18 || std::abs(iX - iY) < 4)
            return &gs_kWater;
        break;
    case 9:     // a ring of water
        if (std::abs(Distance(iX, iY, 64, 64) - 40) < 4)
            return &gs_kWater;
        break;
    }
    return nullptr;
}

void Mark (Zyl::BmpImage& rkImage, int iWorldX, int iWorldY, const Rgb& rkColor)
{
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

void WritePreview (int iLevel, const std::filesystem::path& rkFolder)
{
    Zyl::BmpImage kImage(gs_iPreviewSize, gs_iPreviewSize);
    for (int iY = 0; iY < gs_iPreviewSize; iY++)
    {
        for (int iX = 0; iX < gs_iPreviewSize; iX++)
        {
            const Rgb* pkFeature = Feature(iLevel, iX, iY);
            Rgb kForest = { (std::uint8_t)(30 + iY / 4), (std::uint8_t)(100 + iX / 3), 35 };
            const Rgb& rkColor = pkFeature ? *pkFeature : kForest;
            kImage.SetPixel(iX, iY, rkColor.m_ucRed, rkColor.m_ucGreen, rkColor.m_ucBlue);
        }
    }

    const LevelInfo& rkLevel = LevelTable::Get(iLevel);
    for (int i = 0; i < rkLevel.m_iFireCount; i++)
        Mark(kImage, rkLevel.m_aiFireX[i], rkLevel.m_aiFireY[i], gs_kFire);
    Mark(kImage, rkLevel.m_iStartX, rkLevel.m_iStartY, gs_kStart);
    kImage.Save((rkFolder / rkLevel.m_acPreviewFile).string());
}

void WriteInitialScores (int iLevel, const std::filesystem::path& rkFolder)
{
    static const char* const s_aacNames[] = { "Alder", "Birch", "Cedar", "Hazel", "Rowan" };
    Zyl::ScoreList kList;
    int iScore = 70;
    for (const char* acName : s_aacNames)
    {
        kList.Insert(acName, iScore);
        iScore -= 10;
    }
    Zyl::ScoreListFile::Save(Zyl::ScoreListFile::PathFor(rkFolder.string(),
        LevelTable::Get(iLevel).m_acName), kList);
}

}

int main (int iArgc, char** apcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: %s <run tree folder>\n", apcArgv[0]);
        return 2;
    }
    try
    {
        std::filesystem::path kRoot(apcArgv[1]);
        std::filesystem::path kLevels = kRoot / "data" / "levels";
        std::filesystem::path kScores = kRoot / "Ranklet";
        std::filesystem::create_directories(kLevels);
        std::filesystem::create_directories(kRoot / "data" / "sound");
        std::filesystem::create_directories(kScores);
        for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
        {
            WritePreview(i, kLevels);
            WriteInitialScores(i, kScores);
        }
    }
    catch (const std::exception& rkError)
    {
        std::fprintf(stderr, "datagen: %s\n", rkError.what());
        return 1;
    }
    return 0;
}
