// Every data file the game and the launcher name is in the generated run
// tree and reads as what they expect.
#include "GeneratedFiles.h"

#include "AudioScheme.h"
#include "ClassMap.h"
#include "DataTree.h"
#include "LevelTable.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Zyl;

namespace
{

const std::filesystem::path& Data ()
{
    static const std::filesystem::path s_kData = DistFolder() / "data";
    return s_kData;
}

std::string Numbered (const char* acPattern, int iNumber)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), acPattern, iNumber);
    return acName;
}

bool IsPowerOfTwo (int iValue)
{
    return iValue > 0 && (iValue & (iValue - 1)) == 0;
}

RgbPicture Picture (const std::filesystem::path& rkPath)
{
    RgbPicture kPicture(0, 0);
    std::string kWhy;
    EXPECT_TRUE(LoadPicture(rkPath, kPicture, kWhy)) << kWhy;
    return kPicture;
}

// The game keys a pixel away when all three channels lie within the
// tolerance of the key colour.
bool IsKeyedAway (const Rgb& rkColor, int iKey, int iTolerance)
{
    for (int iChannel : { rkColor.m_ucRed, rkColor.m_ucGreen, rkColor.m_ucBlue })
    {
        if (iChannel < iKey - iTolerance || iChannel > iKey + iTolerance)
            return false;
    }
    return true;
}

// The bytes of the regular files under a folder, by their paths relative
// to it.
typedef std::map<std::filesystem::path, std::vector<std::uint8_t>> TreeFiles;

TreeFiles FilesUnder (const std::filesystem::path& rkRoot)
{
    TreeFiles kFiles;
    for (const auto& rkEntry : std::filesystem::recursive_directory_iterator(rkRoot))
    {
        if (rkEntry.is_regular_file())
            kFiles[std::filesystem::relative(rkEntry.path(), rkRoot)] = ReadBytes(rkEntry.path());
    }
    return kFiles;
}

constexpr int gs_iFireKey = 0, gs_iFireTolerance = 100;
constexpr int gs_iTreeKey = 255, gs_iTreeTolerance = 150;

// The colours of the picture the game does not key away.
std::vector<Rgb> Shown (const RgbPicture& rkPicture, int iKey, int iTolerance)
{
    std::vector<Rgb> kShown;
    for (int iY = 0; iY < rkPicture.Height(); iY++)
    {
        for (int iX = 0; iX < rkPicture.Width(); iX++)
        {
            Rgb kColor = rkPicture.GetPixel(iX, iY);
            if (!IsKeyedAway(kColor, iKey, iTolerance))
                kShown.push_back(kColor);
        }
    }
    return kShown;
}

// A flame's colour: bright and saturated, its hue between a slightly
// purplish red and yellow (red the largest channel, blue not far above
// green).
bool IsFlameColour (const Rgb& rkColor)
{
    int iRed = rkColor.m_ucRed, iGreen = rkColor.m_ucGreen, iBlue = rkColor.m_ucBlue;
    int iLeast = std::min({ iRed, iGreen, iBlue });
    int iSpread = iRed - iLeast;
    bool bBright = iRed >= 140;
    bool bSaturated = iSpread >= 0.6 * iRed;
    bool bWarm = iRed >= iGreen && iRed >= iBlue && 4 * (iGreen - iBlue) >= -iSpread;
    return bBright && bSaturated && bWarm;
}

}

TEST(RunTree, LevelMapsAreClassPicturesAndPreviewsAreBitmapsOfTheirSize)
{
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        const LevelInfo& rkLevel = LevelTable::Get(i);
        SCOPED_TRACE(rkLevel.m_acName);
        RgbPicture kMap = Picture(Data() / "levels" / rkLevel.m_acMapFile);
        ClassMap kClasses;
        EXPECT_TRUE(ClassMap::FromPicture(kMap, kClasses))
            << "not 128 x 128 or a pixel in no terrain class's colour";

        RgbPicture kPreview(0, 0);
        ASSERT_TRUE(ParseBmp(ReadBytes(Data() / "levels" / rkLevel.m_acPreviewFile), kPreview));
        EXPECT_EQ(128, kPreview.Width());
        EXPECT_EQ(128, kPreview.Height());
    }
}

TEST(RunTree, FirePicturesAreFlamesOnTheBlackKey)
{
    for (int i = 1; i <= 14; i++)
    {
        std::filesystem::path kPath = Data() / "textures" / "fire" / Numbered("fire32_%02d.tvi", i);
        if (i == 8)
        {
            EXPECT_FALSE(std::filesystem::exists(kPath)) << "the game has no fire picture 08";
            continue;
        }
        SCOPED_TRACE(kPath.string());
        RgbPicture kPicture = Picture(kPath);
        ASSERT_TRUE(IsPowerOfTwo(kPicture.Width()) && IsPowerOfTwo(kPicture.Height()));
        int iTop = kPicture.Height() - 1, iRight = kPicture.Width() - 1;
        for (const Rgb& rkCorner : { kPicture.GetPixel(0, iTop), kPicture.GetPixel(iRight, iTop) })
            EXPECT_TRUE(IsKeyedAway(rkCorner, gs_iFireKey, gs_iFireTolerance));
        // The flame stands on the bottom edge, in the middle.
        EXPECT_FALSE(IsKeyedAway(kPicture.GetPixel(kPicture.Width() / 2, 0), gs_iFireKey,
            gs_iFireTolerance));
    }
}

TEST(RunTree, FlameColoursAreTheFiresOwn)
{
    // The flame test below recognises the fire pictures: most of what they
    // show is flame (the rest is the pale core).
    for (int i : { 1, 5, 10, 14 })
    {
        RgbPicture kPicture = Picture(Data() / "textures" / "fire" / Numbered("fire32_%02d.tvi", i));
        int iShown = 0, iFlame = 0;
        for (const Rgb& rkColor : Shown(kPicture, gs_iFireKey, gs_iFireTolerance))
        {
            iShown++;
            iFlame += IsFlameColour(rkColor);
        }
        EXPECT_GT(2 * iFlame, iShown) << "fire picture " << i;
    }
    struct Case { Rgb m_kColor; bool m_bFlame; };
    static const Case s_akCases[] =
    {
        { { 255, 200, 40 }, true }, { { 230, 90, 10 }, true }, { { 180, 20, 30 }, true },
        { { 85, 55, 30 }, false }, { { 112, 84, 40 }, false }, { { 255, 250, 230 }, false },
        { { 80, 150, 55 }, false }, { { 200, 40, 200 }, false }, { { 160, 150, 140 }, false },
    };
    for (const Case& rkCase : s_akCases)
    {
        EXPECT_EQ(rkCase.m_bFlame, IsFlameColour(rkCase.m_kColor)) << (int)rkCase.m_kColor.m_ucRed
            << "," << (int)rkCase.m_kColor.m_ucGreen << "," << (int)rkCase.m_kColor.m_ucBlue;
    }
}

// A doused tree keeps its picture, so the pictures show only damage; the
// flames are the fire's own billboard.
TEST(RunTree, TreePicturesGoFromGreenToABareTrunkOnTheWhiteKeyWithoutFlames)
{
    int iGreenBefore = 0, iShownBefore = 0;
    for (int i = 1; i <= 9; i++)
    {
        std::filesystem::path kPath = Data() / "textures" / "trees"
            / Numbered("bb_stage%02d.tvi", i);
        SCOPED_TRACE(kPath.string());
        RgbPicture kPicture = Picture(kPath);
        ASSERT_TRUE(IsPowerOfTwo(kPicture.Width()) && IsPowerOfTwo(kPicture.Height()));
        int iTop = kPicture.Height() - 1, iRight = kPicture.Width() - 1;
        for (const Rgb& rkCorner : { kPicture.GetPixel(0, 0), kPicture.GetPixel(iRight, 0),
            kPicture.GetPixel(0, iTop), kPicture.GetPixel(iRight, iTop) })
        {
            EXPECT_TRUE(IsKeyedAway(rkCorner, gs_iTreeKey, gs_iTreeTolerance));
        }
        // The trunk stands from a little above the bottom edge to half way
        // up, in the middle.
        for (int iY = kPicture.Height() / 16; iY < kPicture.Height() / 2; iY++)
        {
            ASSERT_FALSE(IsKeyedAway(kPicture.GetPixel(kPicture.Width() / 2, iY), gs_iTreeKey,
                gs_iTreeTolerance)) << "no trunk at row " << iY;
        }

        std::vector<Rgb> kShown = Shown(kPicture, gs_iTreeKey, gs_iTreeTolerance);
        int iGreen = 0, iFlame = 0, iBright = 0;
        for (const Rgb& rkColor : kShown)
        {
            iGreen += rkColor.m_ucGreen > rkColor.m_ucRed + 20
                && rkColor.m_ucGreen > rkColor.m_ucBlue + 20;
            iFlame += IsFlameColour(rkColor);
            iBright += std::max({ rkColor.m_ucRed, rkColor.m_ucGreen, rkColor.m_ucBlue }) > 90;
        }
        EXPECT_EQ(0, iFlame) << "flame-coloured pixels";
        int iShown = (int)kShown.size();
        if (i == 1)
        {
            EXPECT_GT(iGreen, kPicture.Width() * kPicture.Height() / 4);
        }
        else
        {
            // Each picture shows more damage than the one before: less green
            // or less left at all, and more of neither.
            EXPECT_LE(iGreen, iGreenBefore);
            EXPECT_LE(iShown, iShownBefore);
            EXPECT_TRUE(iGreen < iGreenBefore || iShown < iShownBefore) << "no more damage";
        }
        if (i == 9)
        {
            EXPECT_EQ(0, iGreen) << "green left on the burnt-out tree";
            EXPECT_EQ(0, iBright) << "the burnt-out tree is not all dark";
            EXPECT_LT(iShown, kPicture.Width() * kPicture.Height() / 10)
                << "more than a bare trunk is left";
        }
        iGreenBefore = iGreen;
        iShownBefore = iShown;
    }
}

TEST(RunTree, WaterIsBlueAndTilesWithoutASeam)
{
    RgbPicture kWater = Picture(Data() / "textures" / "water" / "bluewater.tvi");
    ASSERT_TRUE(IsPowerOfTwo(kWater.Width()) && IsPowerOfTwo(kWater.Height()));
    // Across the picture's edges the colour changes no more than between
    // neighbours inside it.
    auto oStep = [] (const Rgb& rkA, const Rgb& rkB)
    {
        return std::abs(rkA.m_ucRed - rkB.m_ucRed) + std::abs(rkA.m_ucGreen - rkB.m_ucGreen)
            + std::abs(rkA.m_ucBlue - rkB.m_ucBlue);
    };
    int iInside = 0, iAcross = 0;
    int iLastX = kWater.Width() - 1, iLastY = kWater.Height() - 1;
    for (int i = 0; i < kWater.Height(); i++)
    {
        for (int iX = 1; iX <= iLastX; iX++)
            iInside = std::max(iInside, oStep(kWater.GetPixel(iX - 1, i), kWater.GetPixel(iX, i)));
        iAcross = std::max(iAcross, oStep(kWater.GetPixel(iLastX, i), kWater.GetPixel(0, i)));
        iAcross = std::max(iAcross, oStep(kWater.GetPixel(i, iLastY), kWater.GetPixel(i, 0)));
        Rgb kColor = kWater.GetPixel(i, i);
        EXPECT_GT(kColor.m_ucBlue, kColor.m_ucRed);
    }
    EXPECT_LE(iAcross, iInside);
}

TEST(RunTree, SoundsAreShortSixteenBitPcm)
{
    struct Sound
    {
        std::string m_kName;
        double m_dShortest, m_dLongest;     // seconds
    };
    std::vector<Sound> kSounds = { { FIRE_SOUND, 0.5, 3.0 }, { LOW_FIRE_SOUND, 0.5, 3.0 } };
    for (int i = 0; i < AudioScheme::SCHEME_COUNT; i++)
    {
        // The hose loops while it sprays; the refill sound is started again
        // every 0.07 seconds or so.
        kSounds.push_back({ AudioScheme::Get(i).m_acWaterSoundFile, 0.5, 3.0 });
        kSounds.push_back({ AudioScheme::Get(i).m_acRefillSoundFile, 0.05, 0.2 });
    }
    for (const Sound& rkSound : kSounds)
    {
        SCOPED_TRACE(rkSound.m_kName);
        WavInfo kInfo;
        ASSERT_TRUE(ParseWav(ReadBytes(Data() / "sound" / rkSound.m_kName), kInfo));
        EXPECT_EQ(1, kInfo.m_iFormat);
        EXPECT_EQ(1, kInfo.m_iChannels);
        double dSeconds = (double)kInfo.m_kSamples.size() / kInfo.m_iSampleRate;
        EXPECT_GE(dSeconds, rkSound.m_dShortest);
        EXPECT_LE(dSeconds, rkSound.m_dLongest);
        int iLoudest = 0;
        for (std::int16_t sSample : kInfo.m_kSamples)
            iLoudest = std::max(iLoudest, std::abs((int)sSample));
        EXPECT_GT(iLoudest, 8000) << "all but silent";
        EXPECT_LT(iLoudest, 32767) << "clipped";
    }
}

TEST(RunTree, MusicIsLoopableMidiWithMelodyBassAndDrums)
{
    for (int i = 0; i < AudioScheme::SCHEME_COUNT; i++)
    {
        const char* acName = AudioScheme::Get(i).m_acMusicFile;
        SCOPED_TRACE(acName);
        MidiInfo kInfo;
        std::string kWhy;
        ASSERT_TRUE(ParseMidi(ReadBytes(Data() / "sound" / acName), kInfo, kWhy)) << kWhy;
        EXPECT_EQ(0, kInfo.m_iFormat);
        EXPECT_EQ(1, kInfo.m_iTracks);
        ASSERT_GT(kInfo.m_iMicrosecondsPerQuarter, 0);
        double dSeconds = (double)kInfo.m_iEndTick / kInfo.m_iDivision
            * kInfo.m_iMicrosecondsPerQuarter / 1e6;
        EXPECT_GE(dSeconds, 30.0);
        EXPECT_LE(dSeconds, 60.0);
        // The loop restarts on a bar line: the track ends on a whole bar.
        EXPECT_EQ(0, kInfo.m_iEndTick % (4 * kInfo.m_iDivision));
        EXPECT_TRUE(kInfo.m_bNotesBalanced);
        int iChannelsPlaying = 0;
        for (int iChannel = 0; iChannel < 16; iChannel++)
            iChannelsPlaying += kInfo.m_aiNotesOnChannel[iChannel] > 0;
        EXPECT_GT(kInfo.m_aiNotesOnChannel[9], 0) << "no drums";
        EXPECT_GE(iChannelsPlaying, 3);
    }
}

TEST(RunTree, InitialScoreListsStandInTheScoreProgramsFolder)
{
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        std::filesystem::path kPath = DistFolder() / "Ranklet"
            / (std::string(LevelTable::Get(i).m_acName) + ".dat");
        EXPECT_TRUE(std::filesystem::is_regular_file(kPath)) << kPath;
    }
}

// Play writes into the build's run tree (the score lists, the launcher's
// choices), so the generator is compared with itself, and the run tree only
// has to hold what it makes.
TEST(RunTree, EveryRunMakesTheSameBytes)
{
    TemporaryFolder kFirst, kSecond;
    GenerateDataTree(kFirst.Path());
    GenerateDataTree(kSecond.Path());
    TreeFiles kFirstFiles = FilesUnder(kFirst.Path());
    TreeFiles kSecondFiles = FilesUnder(kSecond.Path());
    EXPECT_GT(kFirstFiles.size(), 0u);
    EXPECT_EQ(kFirstFiles.size(), kSecondFiles.size());
    for (const auto& rkFile : kFirstFiles)
    {
        EXPECT_TRUE(rkFile.second == kSecondFiles[rkFile.first]) << rkFile.first;
        EXPECT_TRUE(std::filesystem::exists(DistFolder() / rkFile.first))
            << rkFile.first << " is not in the run tree";
    }
}
