/*
 * Checks ImprovedNoise and Noise01 against fixed expectations: known values at sample points,
 * repeated calls that agree bit for bit, a period of 256 along every axis even at very large
 * offsets, zero on integer lattice points and for NaN or infinite coordinates, and bounds on the
 * output. Noise01 is checked by tying it to ImprovedNoise at height 1 after its first two
 * coordinates are scaled.
 */
#include "ImprovedNoise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Zyl;

namespace
{

// A sample coordinate and the noise value expected there.
struct NoisePoint
{
    double m_dX, m_dY, m_dZ;
    double m_dExpected;
};

// Values of the noise worked out independently from the permutation, fade and
// gradient rules; each point reaches at least one hash of 12 to 15, where
// this gradient set differs from the classic one.
const NoisePoint gs_akKnown[] = {
    { 0.5, 0.25, 0.75, -0.3750786781311035 },
    { 3.7, 1.2, 9.9, 0.4692889122361341 },
    { -2.25, 7.5, 0.125, 0.058294713497161865 },
    { 12.3, 45.6, 1.0, -0.5569441151999991 },
    { 0.31, 0.77, 0.53, 0.15849462611084822 },
    { -1.5, -0.5, 2.5, -0.125 },
};

}

TEST(ImprovedNoiseTest, GivesTheKnownValuesEveryTime)
{
    for (const NoisePoint& rkPoint : gs_akKnown)
    {
        SCOPED_TRACE(testing::Message() << rkPoint.m_dX << ", " << rkPoint.m_dY << ", "
            << rkPoint.m_dZ);
        double dFirst = ImprovedNoise(rkPoint.m_dX, rkPoint.m_dY, rkPoint.m_dZ);
        // The tolerance of 1e-12 allows only rounding differences from the independent
        // calculation.
        EXPECT_NEAR(dFirst, rkPoint.m_dExpected, 1e-12);
        // The second call must equal the first exactly, so evaluating a point twice must never
        // drift.
        EXPECT_EQ(ImprovedNoise(rkPoint.m_dX, rkPoint.m_dY, rkPoint.m_dZ), dFirst);
    }
}

TEST(ImprovedNoiseTest, RepeatsEvery256AlongEachAxisEvenFarOut)
{
    // Uses the first known point; 0.5, 0.25 and 0.75 plus any of these shifts, up to 2^40, are
    // still exact doubles, so the shifted point sits at the same place inside its cell and the
    // result is compared exactly.
    const NoisePoint& rkPoint = gs_akKnown[0];
    // 2^40 + 0.5 is exact in a double: the lattice cell must wrap rather
    // than overflow an int.
    const double adShift[] = { 256.0, -768.0, 256.0 * 4294967296.0 };
    for (double dShift : adShift)
    {
        SCOPED_TRACE(dShift);
        EXPECT_EQ(ImprovedNoise(rkPoint.m_dX + dShift, rkPoint.m_dY, rkPoint.m_dZ),
            rkPoint.m_dExpected);
        EXPECT_EQ(ImprovedNoise(rkPoint.m_dX, rkPoint.m_dY + dShift, rkPoint.m_dZ),
            rkPoint.m_dExpected);
        EXPECT_EQ(ImprovedNoise(rkPoint.m_dX, rkPoint.m_dY, rkPoint.m_dZ + dShift),
            rkPoint.m_dExpected);
    }
}

TEST(ImprovedNoiseTest, IsZeroOnTheLatticeAndForCoordinatesThatAreNotNumbers)
{
    const double dInf = std::numeric_limits<double>::infinity();
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    // Whole-number points, including negative ones and 255, 256, 257 around the wrap, must give 0;
    // a NaN or infinite value in any one axis must also give 0 rather than propagate.
    const double aadPoint[][3] = {
        { 0, 0, 0 }, { 3, 7, 1 }, { -5, 12, -200 }, { 255, 256, 257 },
        { dNaN, 0.5, 0.5 }, { 0.5, dInf, 0.5 }, { 0.5, 0.5, -dInf },
    };
    // Each row of the array decays to a pointer to its three coordinates.
    for (const double* adPoint : aadPoint)
        EXPECT_EQ(ImprovedNoise(adPoint[0], adPoint[1], adPoint[2]), 0.0);
}

TEST(ImprovedNoiseTest, StaysWithinItsRange)
{
    // Starting both at 0 means the later checks against -0.5 and 0.5 show that both signs are
    // really reached.
    double dLowest = 0.0, dHighest = 0.0;
    for (int i = 0; i < 60; i++)
    {
        for (int j = 0; j < 60; j++)
        {
            for (int k = 0; k < 30; k++)
            {
                // 60 x 60 x 30 samples, stepping by fractions so the points spread over many cells
                // instead of landing on the lattice.
                double dValue = ImprovedNoise(i * 0.37 - 7.1, j * 0.53 + 2.2, k * 0.29);
                dLowest = std::min(dLowest, dValue);
                dHighest = std::max(dHighest, dValue);
                // The third argument scales the first two (see the last test); k * 30 + 40 runs
                // from 40 to 910, so Noise01 is checked over a wide range of scales.
                double dUnit = Noise01(i / 60.0, j / 60.0, 40.0 + k * 30.0);
                // ASSERT stops at the first value outside [0, 1] instead of reporting thousands.
                ASSERT_GE(dUnit, 0.0);
                ASSERT_LE(dUnit, 1.0);
            }
        }
    }
    EXPECT_GE(dLowest, -1.0);
    EXPECT_LE(dHighest, 1.0);
    // The range is used, not only a sliver of it.
    EXPECT_LT(dLowest, -0.5);
    EXPECT_GT(dHighest, 0.5);
}

TEST(ImprovedNoiseTest, Noise01ScalesTheTexturePlaneAtHeightOne)
{
    // Noise01(x, y, s) must equal ImprovedNoise(x * s, y * s, 1) mapped from [-1, 1] to [0, 1]:
    // 0.0625 * 4 = 0.25 and 0.15625 * 4 = 0.625.
    EXPECT_EQ(Noise01(0.0625, 0.15625, 4.0), (ImprovedNoise(0.25, 0.625, 1.0) + 1.0) / 2.0);
    // Same rule with scale 1.5: 0.5 * 1.5 = 0.75 and 0.25 * 1.5 = 0.375.
    EXPECT_EQ(Noise01(0.5, 0.25, 1.5), (ImprovedNoise(0.75, 0.375, 1.0) + 1.0) / 2.0);
    // 0.5 is what a lattice point maps to, so this point must not collapse to the middle of the
    // range.
    EXPECT_NE(Noise01(0.5, 0.25, 1.5), 0.5);
}
