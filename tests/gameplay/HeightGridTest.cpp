/*
 * Tests HeightGrid, a width-by-height table of 16-bit samples: bounds on reads and writes,
 * copying, and reading a raw height file. The helpers build raw files byte by byte: width, then
 * height, then the samples, each as two little-endian bytes. Reads outside the grid give 0 and
 * writes there are dropped. A failed ReadRaw keeps the grid's size and samples as they were.
 */
#include "HeightGrid.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

using namespace Zyl;

namespace
{

std::string U16 (unsigned int uiValue)
{
    // Low byte first, so 0x1234 becomes the bytes 0x34 then 0x12.
    return std::string{ static_cast<char>(uiValue & 0xFF), static_cast<char>(uiValue >> 8) };
}

// A raw height file: width, height, then the samples as given.
std::string HeightFile (unsigned int uiWidth, unsigned int uiHeight,
    std::initializer_list<unsigned int> kSamples)
{
    std::string kBytes = U16(uiWidth) + U16(uiHeight);
    for (unsigned int uiSample : kSamples)
        kBytes += U16(uiSample);
    return kBytes;
}

}

TEST(HeightGridTest, ReadsAndWritesOnlyInsideTheGrid)
{
    // Samples are stored row by row, so (x, y) sits at index x + 3 * y.
    HeightGrid kGrid(3, 2);
    ASSERT_EQ(kGrid.GetSizeX(), 3);
    ASSERT_EQ(kGrid.GetSizeY(), 2);
    kGrid.Set(2, 1, 65535);
    kGrid.Set(0, 1, 7);

    struct Case { unsigned short usX, usY, usExpected; };
    // (3, 0) and (0, 2) lie just past the last column and the last row. With only a flat index,
    // (3, 0) would land on (0, 1) and (0, 2) past the end, so both must read 0.
    const Case akCase[] = {
        { 2, 1, 65535 }, { 0, 1, 7 }, { 1, 1, 0 },
        { 3, 0, 0 }, { 0, 2, 0 }, { 65535, 65535, 0 },
    };
    for (const Case& rkCase : akCase)
    {
        EXPECT_EQ(kGrid.Get(rkCase.usX, rkCase.usY), rkCase.usExpected)
            << rkCase.usX << ", " << rkCase.usY;
    }

    // Writes past the width must not land on the next row.
    kGrid.Set(3, 0, 99);
    kGrid.Set(0, 2, 99);
    const unsigned short* ausSamples = kGrid.GetSamples();
    // None of the six samples took the 99, and (2, 1) at index 2 + 3 * 1 = 5 kept its value.
    for (int i = 0; i < 6; i++)
        EXPECT_NE(ausSamples[i], 99) << i;
    EXPECT_EQ(ausSamples[2 + 3 * 1], 65535);
}

TEST(HeightGridTest, AnEmptyGridHasNoSamples)
{
    // A width of 0 makes the grid empty whatever its height.
    HeightGrid kGrid(0, 5);
    kGrid.Set(0, 0, 5);
    EXPECT_EQ(kGrid.Get(0, 0), 0);
    EXPECT_EQ(kGrid.GetSamples(), nullptr);
    EXPECT_EQ(kGrid.CloneSamples(), nullptr);
}

TEST(HeightGridTest, CopiesOwnTheirSamples)
{
    HeightGrid kGrid(2, 2);
    kGrid.Set(1, 1, 40);

    // The copy, the assignment and the clone are all taken while the sample is 40; the source then
    // changes to 41, and each of them must still read 40.
    HeightGrid kCopy(kGrid);
    HeightGrid kAssigned(7, 7);
    kAssigned = kGrid;
    // The caller owns the array that CloneSamples returns and frees it with delete[]; index 3 is
    // (1, 1) in a 2 x 2 grid.
    std::unique_ptr<unsigned short[]> ausClone(kGrid.CloneSamples());
    kGrid.Set(1, 1, 41);

    EXPECT_EQ(kCopy.Get(1, 1), 40);
    EXPECT_EQ(kAssigned.GetSizeX(), 2);
    EXPECT_EQ(kAssigned.GetSizeY(), 2);
    EXPECT_EQ(kAssigned.Get(1, 1), 40);
    EXPECT_EQ(ausClone[3], 40);
}

TEST(HeightGridTest, ReadsARawHeightFileThroughAWindowsPath)
{
    TemporaryFolder kFolder;
    // Three by two samples, read row by row: (1, 0) is the second sample and (0, 1) the fourth.
    // The trailing text lies past the sixth sample.
    kFolder.Write("data/heights.raw", HeightFile(3, 2, { 1, 0x1234, 3, 0xABCD, 5, 65535 })
        + "ignored trailing bytes");
    // The file was written with a forward slash but is read through backslashes, so ReadRaw has to
    // accept them as separators.
    std::string kPath = kFolder.Path().string() + "\\data\\heights.raw";

    HeightGrid kGrid(0, 0);
    ASSERT_TRUE(kGrid.ReadRaw(kPath.c_str()));
    ASSERT_EQ(kGrid.GetSizeX(), 3);
    ASSERT_EQ(kGrid.GetSizeY(), 2);
    EXPECT_EQ(kGrid.Get(1, 0), 0x1234);
    EXPECT_EQ(kGrid.Get(0, 1), 0xABCD);
    EXPECT_EQ(kGrid.Get(2, 1), 65535);
}

TEST(HeightGridTest, ABadRawHeightFileLeavesTheGridAsItWas)
{
    struct Case { const char* acWhat; const char* acName; std::string kBytes; };
    // Each damaged file falls short of what its header promises. 'half a height' holds one of the
    // height's two bytes, and 'one sample short' has three samples plus a stray byte where four
    // samples are needed.
    const Case akCase[] = {
        { "missing file", "none.raw", "" },
        { "width only", "a.raw", U16(2) },
        { "half a height", "b.raw", U16(2) + "x" },
        { "header only", "c.raw", HeightFile(2, 2, {}) },
        { "one sample short", "d.raw", HeightFile(2, 2, { 1, 2, 3 }) + "x" },
        // Promises 8 GB: refused before anything is allocated.
        { "huge header", "e.raw", HeightFile(65535, 65535, { 1, 2, 3, 4, 5 }) },
    };

    TemporaryFolder kFolder;
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        // The missing-file case writes nothing.
        if (!rkCase.kBytes.empty())
            kFolder.Write(rkCase.acName, rkCase.kBytes);
        // A grid with one known sample, checked again after each failed read.
        HeightGrid kGrid(2, 1);
        kGrid.Set(1, 0, 77);

        EXPECT_FALSE(kGrid.ReadRaw((kFolder.Path() / rkCase.acName).string().c_str()));
        EXPECT_EQ(kGrid.GetSizeX(), 2);
        EXPECT_EQ(kGrid.GetSizeY(), 1);
        EXPECT_EQ(kGrid.Get(1, 0), 77);
    }
}
