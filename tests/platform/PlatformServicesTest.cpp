/*
 * Tests three platform services in isolation: the monotonic clock's ordering, the bitmap font's
 * resolution of Arial and its glyph bitmaps, and starting a program with an argument vector rather
 * than through a shell.
 */
#include "BitmapFont.h"
#include "MonotonicClock.h"
#include "ProcessStarter.h"
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Zyl;

TEST(MonotonicClock, NeverRunsBackwards)
{
    double dFirst = MonotonicClock::Seconds();
    // The 2 ms sleep lets the second reading be required to be strictly greater.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    double dSecond = MonotonicClock::Seconds();
    EXPECT_GE(dFirst, 0.0);
    EXPECT_GT(dSecond, dFirst);
}

TEST(BitmapFont, ArialResolvesAndRasterisesEveryPrintableCode)
{
    // The font file found for "Arial" must be a Liberation face.
    EXPECT_NE(std::string::npos, BitmapFont::FindFontFile("Arial", false, false).find("Liberation"))
        << "the metric-compatible face stands in for Arial";

    BitmapFont kFont;
    ASSERT_TRUE(kFont.Load("Arial", 18, false, false));
    EXPECT_NEAR(18.0f, kFont.GetCellHeight(), 1.0f);
    // Printable ASCII, 32 to 126. Each glyph's rows are padded to whole bytes: a width of 10 and a
    // height of 13 take 2 bytes a row, 26 bytes in all.
    for (int iCode = 32; iCode <= 126; iCode++)
    {
        const BitmapGlyph* pkGlyph = kFont.GetGlyph(iCode);
        ASSERT_TRUE(pkGlyph) << iCode;
        EXPECT_GT(pkGlyph->fAdvance, 0.0f) << iCode;
        EXPECT_EQ((size_t)((pkGlyph->iWidth + 7) / 8 * pkGlyph->iHeight), pkGlyph->kBits.size());
    }
    // The codes just outside the printable range have no glyph.
    EXPECT_EQ(nullptr, kFont.GetGlyph(31));
    EXPECT_EQ(nullptr, kFont.GetGlyph(127));

    // 'T' has its bar at the top: with rows stored bottom up, the last row
    // is the fullest, and the glyph sits on the baseline.
    const BitmapGlyph* pkT = kFont.GetGlyph('T');
    ASSERT_GT(pkT->iHeight, 4);
    // Counts the set bits of one stored row; row 0 is the first row stored, which is the bottom.
    auto RowBits = [pkT] (int iRow) {
        int iBits = 0, iRowBytes = (pkT->iWidth + 7) / 8;
        for (int i = 0; i < iRowBytes; i++)
            iBits += __builtin_popcount(pkT->kBits[(size_t)(iRow * iRowBytes + i)]);
        return iBits;
    };
    EXPECT_GT(RowBits(pkT->iHeight - 1), RowBits(0));
    EXPECT_EQ(0.0f, pkT->fYOrigin);

    BitmapFont kBold;
    ASSERT_TRUE(kBold.Load("Arial", 18, true, false));
    EXPECT_GT(kBold.TextWidth("Forest"), kFont.TextWidth("Forest"));
    // An empty string measures zero.
    EXPECT_EQ(0.0f, kFont.TextWidth(""));
}

TEST(ProcessStarter, StartsAProgramWithoutAShell)
{
    // A shell would split this name and run the second command; an argument
    // vector hands it to the program as one file name.
    std::filesystem::path kMarker =
        std::filesystem::temp_directory_path() / "zyl spawn; touch zyl_spawn_injected";
    // Removed first so that a file left by an earlier run cannot pass the test.
    std::filesystem::remove(kMarker);
    ASSERT_TRUE(ProcessStarter::Get().Start("/usr/bin/touch", { kMarker.string() }));
    // Start returns false for a program that does not exist.
    EXPECT_FALSE(ProcessStarter::Get().Start("/nonexistent/program", {}));
    // The program runs on its own, so the test waits up to five seconds for the file.
    for (int i = 0; i < 500 && !std::filesystem::exists(kMarker); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(kMarker));
    // A file of this name in the working folder would appear only if a shell had run the text
    // after the semicolon.
    EXPECT_FALSE(std::filesystem::exists("zyl_spawn_injected"));
    std::filesystem::remove(kMarker);
}
