/*
 * Tests terrain generation from a 128 x 128 colour map written as a raw picture into a temporary
 * folder. GenerateTerrain reads the map, gives each pixel the class of the first colour key it
 * equals exactly, fills a 129 x 129 class map and height grid from per-class heights plus random
 * noise within each class's amplitude, smooths the grid and paints a 1024 x 1024 RGB texture,
 * eight texels a cell, through SynthesizeTexture. The tests check the errors for unusable maps and
 * class tables (outputs cleared then), classification, the two smoothing filters, the noise band
 * and its repeatability under one seed, per-class texture colours, PixelColour's border curves and
 * failed allocations.
 */
#include "TerrainGenerator.h"

#include "AllocationFailure.h"
#include "PixelFunctions.h"
#include "RawPictureFile.h"
#include "TemporaryFolder.h"
#include "ZylRandom.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Zyl;

namespace
{

struct Rgb
{
    unsigned char m_ucR, m_ucG, m_ucB;
};

// The map colours of the game's five classes.
constexpr Rgb gs_akKey[5] = {
    { 0, 0, 255 }, { 0, 255, 255 }, { 0, 255, 0 }, { 255, 255, 0 }, { 255, 0, 0 }
};

// Turns a byte colour into the float ColorRGB the parameter keys use, dividing each channel by
// 255.
ColorRGB KeyColour (const Rgb& rkKey)
{
    return ColorRGB(rkKey.m_ucR / 255.0f, rkKey.m_ucG / 255.0f, rkKey.m_ucB / 255.0f);
}

int Index (int iX, int iY)
{
    // X is the outer stride: cell (x, y) lies at TERRAIN_GRID_SIZE * x + y, the layout the tests
    // use for 129 x 129 class maps.
    return TERRAIN_GRID_SIZE * iX + iY;
}

class TerrainGeneratorTest : public ::testing::Test
{
protected:
    // Writes the map, pixel (x, y) coloured by the function, and gives its
    // path with Windows separators.
    std::string WriteMap (const std::function<Rgb (int, int)>& rkPixel, int iWidth = 128,
        int iHeight = 128)
    {
        std::string kPixels;
        // Row by row, y outer and x inner, three bytes a pixel, so rkPixel(x, y) sets pixel (x, y)
        // of the picture.
        for (int iY = 0; iY < iHeight; iY++)
        {
            for (int iX = 0; iX < iWidth; iX++)
            {
                Rgb kColour = rkPixel(iX, iY);
                kPixels += { static_cast<char>(kColour.m_ucR), static_cast<char>(kColour.m_ucG),
                    static_cast<char>(kColour.m_ucB) };
            }
        }
        // The map always goes to data/levels/map.tvi in the test's folder, replacing any earlier
        // map.
        WriteRawPicture(m_kFolder.Path() / "data" / "levels" / "map.tvi", 1, iWidth, iHeight,
            kPixels);
        // The tests pass this backslash path to GenerateTerrain as it stands.
        return m_kFolder.Path().string() + "\\data\\levels\\map.tvi";
    }

    // The game's classes: heights 0, 550, 750, 1000, 1900; noise 600, 50,
    // 150, 300, 600; one smoothing pass.
    static TerrainGenParams GameParams (const std::string& rkMapPath)
    {
        TerrainGenParams kParams;
        for (const Rgb& rkKey : gs_akKey)
            kParams.m_kColorKeys.push_back(KeyColour(rkKey));
        kParams.m_kClassHeights = { 0, 550, 750, 1000, 1900 };
        kParams.m_kNoiseAmplitudes = { 600, 50, 150, 300, 600 };
        // One smoothing pass, as in the game; tests that need exact heights set this to 0.
        kParams.m_iSmoothingPasses = 1;
        kParams.m_kMapImagePath = rkMapPath;
        return kParams;
    }

    // Classes in stripes of varied widths, so that every column of cells
    // holds borders, whichever painter takes it.
    static std::vector<int> StripedClassMap ()
    {
        std::vector<int> kClassMap(129 * 129);
        for (int iX = 0; iX < 129; iX++)
        {
            // (7x + 3y) / 11 mod 5 makes diagonal bands: (0, 0) and (1, 1) give 0, (2, 0) gives 14
            // / 11 = 1, so the class changes every one or two cells.
            for (int iY = 0; iY < 129; iY++)
                kClassMap[Index(iX, iY)] = (iX * 7 + iY * 3) / 11 % 5;
        }
        return kClassMap;
    }

    // A fresh folder for each test, so maps never leak between tests.
    TemporaryFolder m_kFolder;
    // Class map output; it starts empty in each test and GenerateTerrain fills it.
    std::vector<int> m_kClassMap;
};

}

TEST_F(TerrainGeneratorTest, RefusesMapImagesItCannotUse)
{
    const char* const acNotFound = "Error generating terrain.  Image file not found.";
    const char* const acWrongSize =
        "Error generating terrain.  Source image size must be 128x128.";
    struct Case { const char* acWhat; int iWidth, iHeight; bool bCutShort; const char* acMessage; };
    const Case akCase[] = {
        { "128 x 64", 128, 64, false, acWrongSize },
        { "64 x 128", 64, 128, false, acWrongSize },
        { "256 x 256", 256, 256, false, acWrongSize },
        { "pixels cut short", 128, 128, true, acNotFound },
        { "no file", 0, 0, false, acNotFound },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        // Points at a file that is never written, for the no-file case.
        std::string kPath = m_kFolder.Path().string() + "\\none.tvi";
        if (rkCase.iWidth > 0)
        {
            kPath = WriteMap([](int, int) { return gs_akKey[2]; }, rkCase.iWidth, rkCase.iHeight);
            // Truncating to 200 bytes keeps far fewer than 128 * 128 * 3 pixel bytes; this must
            // give the same message as a missing file.
            if (rkCase.bCutShort)
                std::filesystem::resize_file(m_kFolder.Path() / "data" / "levels" / "map.tvi", 200);
        }
        TerrainGenParams kParams = GameParams(kPath);
        // Both outputs start non-null so the test can see that a failed call resets them to null.
        kParams.m_pkHeightGrid.reset(new HeightGrid(2, 2));
        kParams.m_spkTexture = new Image(Image::RGB888, 1, 1, new unsigned char[3]());

        try
        {
            GenerateTerrain(m_kClassMap, kParams);
            // Reached only if generation returned normally, which counts as a failure.
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_STREQ(rkError.what(), rkCase.acMessage);
        }
        EXPECT_EQ(kParams.m_pkHeightGrid, nullptr);
        EXPECT_EQ(kParams.m_spkTexture, nullptr);
    }
}

TEST_F(TerrainGeneratorTest, RefusesClassTablesThatDoNotFit)
{
    // A valid all-grass map, so only the class tables can cause the error.
    std::string kPath = WriteMap([](int, int) { return gs_akKey[2]; });
    struct Case { const char* acWhat; std::function<void (TerrainGenParams&)> kChange; };
    const Case akCase[] = {
        { "no class", [](TerrainGenParams& rkParams) {
            rkParams.m_kColorKeys.clear(); rkParams.m_kClassHeights.clear();
            rkParams.m_kNoiseAmplitudes.clear(); } },
        { "six classes", [](TerrainGenParams& rkParams) {
            rkParams.m_kColorKeys.push_back(ColorRGB::WHITE);
            rkParams.m_kClassHeights.push_back(5); rkParams.m_kNoiseAmplitudes.push_back(5); } },
        { "a height short", [](TerrainGenParams& rkParams) {
            rkParams.m_kClassHeights.pop_back(); } },
        { "an amplitude over", [](TerrainGenParams& rkParams) {
            rkParams.m_kNoiseAmplitudes.push_back(1); } },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        TerrainGenParams kParams = GameParams(kPath);
        rkCase.kChange(kParams);
        // Zero or six classes, or tables of unequal lengths, must throw invalid_argument and leave
        // no height grid.
        EXPECT_THROW(GenerateTerrain(m_kClassMap, kParams), std::invalid_argument);
        EXPECT_EQ(kParams.m_pkHeightGrid, nullptr);
    }
}

TEST_F(TerrainGeneratorTest, ClassifiesEachPixelByTheFirstKeyItEqualsExactly)
{
    // Left half class 2, right half class 4, one corner pixel class 1 and
    // one pixel a shade off class 2's key. Class 3 repeats class 2's key,
    // so only the first of the two may match.
    std::string kPath = WriteMap([](int iX, int iY) {
        if (iX == 10 && iY == 20)
            return Rgb{ 0, 254, 0 };
        if (iX == 127 && iY == 127)
            return gs_akKey[1];
        return iX < 64 ? gs_akKey[2] : gs_akKey[4];
    });
    TerrainGenParams kParams = GameParams(kPath);
    kParams.m_kColorKeys[3] = kParams.m_kColorKeys[2];
    kParams.m_kClassHeights = { 100, 200, 300, 400, 500 };
    // No noise and no smoothing, so every height is exactly its class's table height and can be
    // compared value by value.
    kParams.m_kNoiseAmplitudes = { 0, 0, 0, 0, 0 };
    kParams.m_iSmoothingPasses = 0;

    GenerateTerrain(m_kClassMap, kParams);

    ASSERT_NE(kParams.m_pkHeightGrid, nullptr);
    const HeightGrid& rkGrid = *kParams.m_pkHeightGrid;
    ASSERT_EQ(rkGrid.GetSizeX(), 129);
    ASSERT_EQ(rkGrid.GetSizeY(), 129);
    ASSERT_EQ(m_kClassMap.size(), 129u * 129u);
    for (int iX = 0; iX < 129; iX++)
    {
        for (int iY = 0; iY < 129; iY++)
        {
            // The left half is class 2 with height 300; class 3 has the same key, so no cell ever
            // reaches class 3.
            int iClass = iX < 64 ? 2 : 4;
            unsigned short usHeight = iX < 64 ? 300 : 500;
            // Row and column 128 lie beyond the 128-pixel map, and the off-shade pixel matches no
            // key: all get class 0 but height 0, not class 0's table height of 100.
            if (iX == 128 || iY == 128 || (iX == 10 && iY == 20))
                iClass = 0, usHeight = 0;
            else if (iX == 127 && iY == 127)
                iClass = 1, usHeight = 200;
            ASSERT_EQ(m_kClassMap[Index(iX, iY)], iClass) << iX << ", " << iY;
            ASSERT_EQ(rkGrid.Get(iX, iY), usHeight) << iX << ", " << iY;
        }
    }
}

TEST_F(TerrainGeneratorTest, SmoothingFiltersAverageTheInteriorAndClearTheBorder)
{
    // A grid at the top of the 16-bit range keeps its value inside: the
    // weighted sums must not overflow.
    struct Case { const char* acWhat; void (*pfnFilter) (HeightGrid&); int iRing; };
    // Each filter's ring is the border it leaves at 0: 2 for the 5 x 5 kernel, 1 for the 3 x 3.
    const Case akCase[] = {
        { "5 x 5", GaussianSmooth5, 2 },
        { "3 x 3", Smooth3, 1 },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        // Unequal sides, 9 x 8, so x and y swapped would show.
        HeightGrid kGrid(9, 8);
        for (unsigned short usX = 0; usX < 9; usX++)
        {
            for (unsigned short usY = 0; usY < 8; usY++)
                kGrid.Set(usX, usY, 65535);
        }
        rkCase.pfnFilter(kGrid);
        for (int iX = 0; iX < 9; iX++)
        {
            for (int iY = 0; iY < 8; iY++)
            {
                bool bInside = iX >= rkCase.iRing && iX < 9 - rkCase.iRing
                    && iY >= rkCase.iRing && iY < 8 - rkCase.iRing;
                // The interior must keep 65535 exactly, so the weights sum to one with no overflow
                // or rounding loss; the ring the kernel cannot cover becomes 0.
                EXPECT_EQ(kGrid.Get(iX, iY), bInside ? 65535 : 0) << iX << ", " << iY;
            }
        }
    }

    HeightGrid kSpike(5, 5);
    kSpike.Set(2, 2, 16);
    Smooth3(kSpike);
    // A lone 16 spreads with weights 4, 2 and 1 over 16: 4 at the centre, 2 beside it, 1
    // diagonally.
    EXPECT_EQ(kSpike.Get(2, 2), 4);
    EXPECT_EQ(kSpike.Get(1, 2), 2);
    EXPECT_EQ(kSpike.Get(3, 3), 1);

    HeightGrid kGaussSpike(7, 7);
    kGaussSpike.Set(3, 3, 273);
    GaussianSmooth5(kGaussSpike);
    // With a 5 x 5 kernel whose weights total 273, each output equals its weight: 41 at the
    // centre, 26 beside it, 16 at (4, 4) and (2, 4).
    EXPECT_EQ(kGaussSpike.Get(3, 3), 41);
    EXPECT_EQ(kGaussSpike.Get(2, 3), 26);
    EXPECT_EQ(kGaussSpike.Get(4, 4), 16);
    EXPECT_EQ(kGaussSpike.Get(2, 4), 16);
}

TEST_F(TerrainGeneratorTest, PerturbationStaysInItsBandAndInTheSixteenBitRange)
{
    // Left half class 0, right half class 4; both have amplitude 600 in the game's table.
    std::string kPath = WriteMap([](int iX, int) { return iX < 64 ? gs_akKey[0] : gs_akKey[4]; });
    TerrainGenParams kParams = GameParams(kPath);
    // Class 4 at 65535, the top of the 16-bit range, tests that noise cannot wrap past it.
    kParams.m_kClassHeights = { 0, 0, 0, 0, 65535 };
    kParams.m_iSmoothingPasses = 0;

    Random::Seed(0);
    GenerateTerrain(m_kClassMap, kParams);
    const HeightGrid& rkGrid = *kParams.m_pkHeightGrid;

    int iHighestLow = 0, iLowestHigh = 65535;
    for (int iX = 0; iX < 129; iX++)
    {
        for (int iY = 0; iY < 129; iY++)
        {
            int iHeight = rkGrid.Get(iX, iY);
            // Row and column 128 lie beyond the map, so they count with the low class.
            if (iX < 64 || iX == 128 || iY == 128)
            {
                // Low cells start at 0: noise stays below the amplitude, at most 599, and never
                // goes below 0.
                ASSERT_LE(iHeight, 599) << iX << ", " << iY;
                iHighestLow = std::max(iHighestLow, iHeight);
            }
            else
            {
                // High cells may fall by up to 600 from 65535, to no less than 64935, and never
                // wrap.
                ASSERT_GE(iHeight, 65535 - 600) << iX << ", " << iY;
                iLowestHigh = std::min(iLowestHigh, iHeight);
            }
        }
    }
    // Noise really moved both classes away from their table heights.
    EXPECT_GT(iHighestLow, 0);
    EXPECT_LT(iLowestHigh, 65535);

    // The same seed draws the same ground.
    std::vector<unsigned short> kFirst(rkGrid.GetSamples(), rkGrid.GetSamples() + 129 * 129);
    Random::Seed(0);
    GenerateTerrain(m_kClassMap, kParams);
    EXPECT_TRUE(std::equal(kFirst.begin(), kFirst.end(), kParams.m_pkHeightGrid->GetSamples()));
}

TEST_F(TerrainGeneratorTest, GameGroundIsDryInsideAndWaterAtTheBorder)
{
    // Grass everywhere, so any height of 0 comes from the border handling, not the map.
    std::string kPath = WriteMap([](int, int) { return gs_akKey[2]; });
    TerrainGenParams kParams = GameParams(kPath);

    GenerateTerrain(m_kClassMap, kParams);

    const HeightGrid& rkGrid = *kParams.m_pkHeightGrid;
    for (int i = 0; i < 129; i++)
    {
        // All four outer edges are 0, including row and column 0, which lie inside the map.
        EXPECT_EQ(rkGrid.Get(0, i), 0);
        EXPECT_EQ(rkGrid.Get(128, i), 0);
        EXPECT_EQ(rkGrid.Get(i, 0), 0);
        EXPECT_EQ(rkGrid.Get(i, 128), 0);
    }
    // Far from the border the grass class keeps 750 +- 150 after smoothing.
    for (int iX = 8; iX <= 120; iX++)
    {
        for (int iY = 8; iY <= 120; iY++)
        {
            // Grass is 750 with amplitude 150, so heights stay within 600 to 899 this far from the
            // border even after one smoothing pass.
            ASSERT_GE(rkGrid.Get(iX, iY), 600) << iX << ", " << iY;
            ASSERT_LE(rkGrid.Get(iX, iY), 899) << iX << ", " << iY;
        }
    }

    ASSERT_NE(kParams.m_spkTexture, nullptr);
    EXPECT_EQ(kParams.m_spkTexture->Type(), Image::RGB888);
    // 1024 texels a side: 128 map cells of 8 texels each.
    EXPECT_EQ(kParams.m_spkTexture->Width(), 1024);
    EXPECT_EQ(kParams.m_spkTexture->Height(), 1024);
}

TEST_F(TerrainGeneratorTest, TexturePaintsEachHeightBandInItsOwnColours)
{
    // Bands across X, rising from class 0 to class 4: only a right-hand
    // neighbour is ever higher, which draws no border curve, so every
    // texel shows its own cell's class.
    std::string kPath = WriteMap([](int iX, int) { return gs_akKey[iX / 26]; });
    TerrainGenParams kParams = GameParams(kPath);
    kParams.m_iSmoothingPasses = 0;

    GenerateTerrain(m_kClassMap, kParams);
    const Image* pkTexture = kParams.m_spkTexture;

    // Counts, for sand, grass and rock, how often the main channel changes between sampled texels
    // in one column.
    int aiDistinctRed[3] = { 0, 0, 0 };
    // Samples every 5th column and every 7th row to keep the run short.
    for (int iPX = 0; iPX < 1024; iPX += 5)
    {
        // Texel / 8 gives the cell and cell / 26 its class: texel 500 is cell 62, class 2.
        int iClass = (iPX / 8) / 26;
        int iLastRed = -1;
        for (int iPY = 0; iPY < 1024; iPY += 7)
        {
            SCOPED_TRACE(testing::Message() << iPX << ", " << iPY << " class " << iClass);
            const unsigned char* pucTexel = pkTexture->Data() + 3 * (iPX + 1024 * iPY);
            int iR = pucTexel[0], iG = pucTexel[1], iB = pucTexel[2];
            if (iClass <= 1)
            {
                // Sand: (0.55 - c, 0.55 - c, 0.08) with c in [0, 0.36].
                ASSERT_EQ(iR, iG);
                // 0.08 * 255 = 20.4 truncates to 20.
                ASSERT_EQ(iB, 20);
                // 0.55 - 0.36 = 0.19 gives 48; 0.55 gives 140.
                ASSERT_TRUE(iR >= 48 && iR <= 140) << iR;
            }
            else if (iClass <= 3)
            {
                // Grass: green between 0.26 and 0.5.
                ASSERT_EQ(iR, 0);
                ASSERT_EQ(iB, 0);
                // 0.26 * 255 = 66.3 and 0.5 * 255 = 127.5, so green lies within 66 to 127.
                ASSERT_TRUE(iG >= 66 && iG <= 127) << iG;
            }
            else
            {
                // Rock: grey between 0.1 and 0.6.
                ASSERT_EQ(iR, iG);
                ASSERT_EQ(iG, iB);
                // 0.1 * 255 = 25.5 and 0.6 * 255 = 153, so the grey lies within 25 to 153.
                ASSERT_TRUE(iR >= 25 && iR <= 153) << iR;
            }
            int iFamily = iClass <= 1 ? 0 : iClass <= 3 ? 1 : 2;
            // Grass varies only in green, so its green channel is tracked; sand and rock are
            // tracked by red.
            int iChannel = iFamily == 1 ? iG : iR;
            if (iLastRed >= 0 && iChannel != iLastRed)
                aiDistinctRed[iFamily]++;
            iLastRed = iChannel;
        }
    }
    // The noise shows: neighbouring texels of a band differ.
    for (int iChanges : aiDistinctRed)
        EXPECT_GT(iChanges, 100);
}

TEST_F(TerrainGeneratorTest, BorderCurvesGiveTexelsToTheFirstHigherNeighbour)
{
    // Cell (10, 10) is sand (class 0) unless said; its neighbours to
    // x - 1, x + 1, y - 1, y + 1 have the classes given. Each probe names
    // a texel of the cell by its offsets (t, s) and the class it shows.
    struct Probe { int iT, iS, iClass; };
    // iOwn is the cell's class; aiNeighbour holds the classes at x - 1, x + 1, y - 1 and y + 1, in
    // that order.
    struct Case { const char* acWhat; int iOwn; int aiNeighbour[4]; std::vector<Probe> kProbes; };
    // Where several neighbours are higher, the first in that order wins: in curve 2 both x + 1
    // (class 2) and y + 1 (class 4) are higher, yet texel (4, 4) takes class 2.
    const Case akCase[] = {
        { "no higher neighbour", 2, { 0, 2, 1, 0 }, { { 0, 0, 2 }, { 4, 4, 2 }, { 7, 7, 2 } } },
        { "x - 1 alone draws no curve", 0, { 4, 0, 0, 0 }, { { 0, 0, 0 }, { 0, 7, 0 } } },
        { "curve 0: x - 1 and y - 1", 0, { 4, 0, 4, 0 },
            { { 0, 7, 4 }, { 4, 3, 4 }, { 4, 4, 0 } } },
        { "curve 1: x - 1, x + 1 and y - 1", 0, { 4, 2, 2, 0 },
            { { 0, 5, 4 }, { 4, 0, 0 } } },
        { "curve 2: x + 1 and y + 1", 0, { 0, 2, 0, 4 },
            { { 0, 7, 0 }, { 4, 3, 0 }, { 4, 4, 2 } } },
        { "curve 3: x - 1, x + 1 and y + 1", 0, { 4, 2, 0, 2 },
            { { 0, 0, 4 }, { 4, 4, 0 }, { 4, 5, 4 } } },
        { "curve 4: x + 1 and y - 1", 0, { 0, 2, 4, 0 },
            { { 0, 0, 0 }, { 4, 3, 2 }, { 4, 4, 0 } } },
        { "curve 5: x - 1 and y + 1", 0, { 4, 0, 0, 2 }, { { 0, 7, 4 }, { 4, 0, 0 } } },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        // Every other cell is class 0.
        std::vector<int> kClassMap(129 * 129, 0);
        kClassMap[Index(10, 10)] = rkCase.iOwn;
        kClassMap[Index(9, 10)] = rkCase.aiNeighbour[0];
        kClassMap[Index(11, 10)] = rkCase.aiNeighbour[1];
        kClassMap[Index(10, 9)] = rkCase.aiNeighbour[2];
        kClassMap[Index(10, 11)] = rkCase.aiNeighbour[3];
        for (const Probe& rkProbe : rkCase.kProbes)
        {
            // Cell (10, 10) covers texels 80 to 87 on each axis, so t and s are offsets 0 to 7
            // within it.
            int iPX = 80 + rkProbe.iT, iPY = 80 + rkProbe.iS;
            // Comparing with ClassColour at the same texel position takes the colour noise out of
            // the check, leaving only which class was chosen.
            EXPECT_EQ(PixelColour(kClassMap, iPX, iPY, 10, 10),
                ClassColour(iPX / 1024.0, iPY / 1024.0, rkProbe.iClass))
                << "texel " << rkProbe.iT << ", " << rkProbe.iS;
        }
    }
}

TEST_F(TerrainGeneratorTest, PaintingRefusesAClassMapOfAnotherSize)
{
    TerrainGenParams kParams;
    // A 128 x 128 map, one short of 129 on each side, must be refused with no texture made.
    EXPECT_THROW(SynthesizeTexture(std::vector<int>(128 * 128, 0), kParams),
        std::invalid_argument);
    EXPECT_EQ(kParams.m_spkTexture, nullptr);
}

TEST_F(TerrainGeneratorTest, EveryTexelIsPaintedWithTheColourOfItsCell)
{
    const std::vector<int> kClassMap = StripedClassMap();
    TerrainGenParams kParams;
    SynthesizeTexture(kClassMap, kParams);
    ASSERT_NE(kParams.m_spkTexture, nullptr);

    // A 1 x 1 RGB888 image turns each expected ColorRGB into bytes through SetPixelColor, the same
    // conversion expected in the texture.
    SmartPointer<Image> spkTexel = new Image(Image::RGB888, 1, 1, new unsigned char[3]());
    int iWrong = 0;
    for (int iPX = 0; iPX < 1024; iPX++)
    {
        for (int iPY = 0; iPY < 1024; iPY++)
        {
            SetPixelColor(spkTexel, 0, 0, PixelColour(kClassMap, iPX, iPY, iPX / 8, iPY / 8));
            // The texture is row-major with y as the row, texel (x, y) at 3 * (x + 1024 y), unlike
            // the class map's x-outer layout.
            const unsigned char* pucTexel = kParams.m_spkTexture->Data() + 3 * (iPX + 1024 * iPY);
            // Counts mismatches instead of failing at each, so one result summarises the whole
            // texture.
            iWrong += !std::equal(pucTexel, pucTexel + 3, spkTexel->Data());
        }
    }
    EXPECT_EQ(iWrong, 0);
}

TEST_F(TerrainGeneratorTest, AnAllocationThatFailsGivesTheErrorOrTheSameTexture)
{
    const std::vector<int> kClassMap = StripedClassMap();
    TerrainGenParams kReference;
    SynthesizeTexture(kClassMap, kReference);
    ASSERT_NE(kReference.m_spkTexture, nullptr);
    const unsigned char* pucReference = kReference.m_spkTexture->Data();
    const int iBytes = 1024 * 1024 * 3;

    // Paints with the allocation numbered iFailAt failing (none for 0) and
    // counts the allocations; false when painting threw.
    auto Paint = [&kClassMap] (int iFailAt, TerrainGenParams& rkParams, int& riCount)
    {
        // The failure and its count are scoped to this call.
        AllocationFailure kFailure(AllocationFailure::ANY_SIZE, iFailAt);
        try
        {
            SynthesizeTexture(kClassMap, rkParams);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        // The count is read only after painting returns normally.
        riCount = kFailure.Count();
        return true;
    };
    int iAllocations = 0;
    {
        TerrainGenParams kParams;
        // The first run fails nothing and learns how many allocations one painting makes.
        ASSERT_TRUE(Paint(0, kParams, iAllocations));
    }

    int iSame = 0;
    // Fails each allocation in turn: painting must either throw bad_alloc and leave no texture, or
    // finish with bytes identical to the reference.
    for (int iFailAt = 1; iFailAt <= iAllocations; iFailAt++)
    {
        SCOPED_TRACE(testing::Message() << "allocation " << iFailAt << " of " << iAllocations);
        TerrainGenParams kParams;
        int iCount = 0;
        if (!Paint(iFailAt, kParams, iCount))
        {
            EXPECT_EQ(kParams.m_spkTexture, nullptr);
            continue;
        }
        ASSERT_NE(kParams.m_spkTexture, nullptr);
        EXPECT_TRUE(std::equal(pucReference, pucReference + iBytes,
            kParams.m_spkTexture->Data()));
        iSame++;
    }
    // The allocations made to start painter threads fall among these.
    if (std::thread::hardware_concurrency() > 1)
    {
        EXPECT_GT(iSame, 0);
    }
}
