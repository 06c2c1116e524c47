/*
 * Checks the engine's global generator Random and Math::SignedRandom. The tests cover the fixed
 * sequence after seed 1, the state the program starts in, replay after reseeding, the range of the
 * values, and how SignedRandom maps draws to [-1, 1] and treats its seed argument. All tests share
 * one generator, so each sets a seed before drawing rather than rely on what an earlier test left.
 */
#include "ZylMath.h"
#include "ZylRandom.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <vector>

using namespace Zyl;

namespace
{

constexpr int START_DRAWS = 5;

// Drawn while the program starts, before any test can move the generator,
// then put back to the state it claims to start in.
std::array<int, START_DRAWS> DrawAtStart ()
{
    std::array<int, START_DRAWS> aiValue{};
    for (int& riValue : aiValue)
        riValue = Random::Next();
    Random::Seed(1);
    return aiValue;
}

// This is set during static initialisation, before any test runs; ProcessStartsAsIfSeededWithOne
// compares it with a fresh seed-1 sequence.
const std::array<int, START_DRAWS> gs_aiStartSequence = DrawAtStart();

std::vector<int> Draw (int iCount)
{
    std::vector<int> kValue(iCount);
    for (int& riValue : kValue)
        riValue = Random::Next();
    return kValue;
}

float ToSigned (int iValue)
{
    // Mirrors the expected mapping: 0 gives -1 exactly and 32767 gives 1 exactly.
    return 2.0f * static_cast<float>(iValue) / 32767.0f - 1.0f;
}

// The first seed (searching upwards from 1) whose first draw is iValue.
unsigned int SeedGivingFirst (int iValue)
{
    // The search starts at 1 so that 0 can mark not found; it leaves the generator just past the
    // draw it last checked.
    for (unsigned int uiSeed = 1; uiSeed < 1000000; uiSeed++)
    {
        Random::Seed(uiSeed);
        if (Random::Next() == iValue)
            return uiSeed;
    }
    return 0;
}

}

TEST(RandomTest, SeedOneGivesThePortableSequence)
{
    // The classic portable generator's sequence for seed 1, the same on
    // every platform and standard library.
    Random::Seed(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
}

TEST(RandomTest, ProcessStartsAsIfSeededWithOne)
{
    Random::Seed(1);
    const std::vector<int> kAfterSeed = Draw(START_DRAWS);
    EXPECT_EQ(std::vector<int>(gs_aiStartSequence.begin(),
        gs_aiStartSequence.end()), kAfterSeed);
}

TEST(RandomTest, ReseedingReplaysAndValuesStayInRange)
{
    // Includes 0 and the largest unsigned value to cover both ends of the seed range.
    for (unsigned int uiSeed : {0u, 2u, 12345u, 4294967295u})
    {
        SCOPED_TRACE(uiSeed);
        Random::Seed(uiSeed);
        const std::vector<int> kFirst = Draw(10000);
        Random::Seed(uiSeed);
        EXPECT_EQ(kFirst, Draw(10000));
        for (int iValue : kFirst)
        {
            ASSERT_GE(iValue, 0);
            ASSERT_LE(iValue, Random::MAX);
        }
    }

    Random::Seed(1);
    const std::vector<int> kSeedOne = Draw(10);
    Random::Seed(2);
    EXPECT_NE(kSeedOne, Draw(10));
}

TEST(SignedRandomTest, StaysWithinMinusOneAndOne)
{
    Random::Seed(1);
    float fMin = 1.0f, fMax = -1.0f;
    for (int i = 0; i < 200000; i++)
    {
        // A zero seed continues the current sequence, so this walks 200000 consecutive draws from
        // seed 1.
        const float fValue = Math::SignedRandom(0);
        ASSERT_GE(fValue, -1.0f);
        ASSERT_LE(fValue, 1.0f);
        fMin = std::min(fMin, fValue);
        fMax = std::max(fMax, fValue);
    }
    EXPECT_LT(fMin, -0.99f);
    EXPECT_GT(fMax, 0.99f);
}

TEST(SignedRandomTest, ExtremeDrawsMapExactlyToTheEnds)
{
    const unsigned int uiMaxSeed = SeedGivingFirst(Random::MAX);
    const unsigned int uiZeroSeed = SeedGivingFirst(0);
    ASSERT_NE(uiMaxSeed, 0u);
    ASSERT_NE(uiZeroSeed, 0u);

    // Both calls pass a non-zero seed, which reseeds before the draw, so each result comes from
    // that seed's first value.
    EXPECT_EQ(Math::SignedRandom(uiMaxSeed), 1.0f);
    EXPECT_EQ(Math::SignedRandom(uiZeroSeed), -1.0f);
}

TEST(SignedRandomTest, NonZeroSeedReseedsAndZeroContinues)
{
    Random::Seed(7);
    const std::vector<int> kSequence = Draw(3);

    // Compared exactly with ToSigned: seed 7 restarts at the first value every time, while 0 takes
    // the next value.
    EXPECT_EQ(Math::SignedRandom(7), ToSigned(kSequence[0]));
    EXPECT_EQ(Math::SignedRandom(0), ToSigned(kSequence[1]));
    EXPECT_EQ(Math::SignedRandom(0), ToSigned(kSequence[2]));
    EXPECT_EQ(Math::SignedRandom(7), ToSigned(kSequence[0]));
    EXPECT_EQ(Math::SignedRandom(7), ToSigned(kSequence[0]));
}
