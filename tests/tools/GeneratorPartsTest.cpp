// The encoders and drawing pieces of the data generator.
#include "GeneratedFiles.h"

#include "ClassMap.h"
#include "LatticeNoise.h"
#include "MapShapes.h"
#include "MidiSong.h"
#include "Music.h"
#include "Synth.h"
#include "TemporaryFolder.h"
#include "TerrainClasses.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Zyl;

// The header chunk holds length 6, format 0, one track and division 0x01e0 = 480, then comes a
// 14-byte track. The delta 200 becomes 0x81 0x48 (1 * 128 + 72) and 760 becomes 0x85 0x78 (5 * 128
// + 120). So AddNote takes start, channel, key, velocity and length, and a note-off carries
// velocity 64.
TEST(MidiSong, EncodesOneTrackWithVariableLengthDeltasAndEndsAtTheGivenTick)
{
    MidiSong kSong;
    kSong.AddNote(0, 0, 60, 100, 200);
    std::vector<std::uint8_t> kExpected =
    {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0,
        'M', 'T', 'r', 'k', 0, 0, 0, 14,
        0x00, 0x90, 60, 100,
        0x81, 0x48, 0x80, 60, 64,       // 200 ticks later
        0x85, 0x78, 0xff, 0x2f, 0x00,   // 760 more to tick 960
    };
    EXPECT_EQ(kExpected, kSong.Encode(960));
}

// Notes added out of time order come out sorted. At tick 120 the first note's off precedes the
// second note's on, and the end delta is 0 because the last note stops at tick 240.
TEST(MidiSong, EndsANoteBeforeTheSameKeyStartsAgainAtOneTick)
{
    MidiSong kSong;
    kSong.AddNote(120, 1, 40, 90, 120);
    kSong.AddNote(0, 1, 40, 90, 120);
    std::vector<std::uint8_t> kBytes = kSong.Encode(240);
    // Skips the 14-byte header chunk and the 8-byte track chunk header.
    std::vector<std::uint8_t> kTrack(kBytes.begin() + 22, kBytes.end());
    std::vector<std::uint8_t> kExpected =
    {
        0x00, 0x91, 40, 90, 0x78, 0x81, 40, 64, 0x00, 0x91, 40, 90, 0x78, 0x81, 40, 64,
        0x00, 0xff, 0x2f, 0x00,
    };
    EXPECT_EQ(kExpected, kTrack);
}

// Keys put c4 at 60 and c0 at 12, so e0 is 16. An accidental may cross the octave (cb4 is 59, b#3
// is 60) and the letter may be upper case; a missing or two-digit octave gives -1.
TEST(Music, ReadsNoteNames)
{
    struct Case { const char* m_acName; int m_iKey; };
    static const Case s_akCases[] =
    {
        { "c4", 60 }, { "a4", 69 }, { "c#5", 73 }, { "bb3", 58 }, { "B3", 59 }, { "e0", 16 },
        { "cb4", 59 }, { "b#3", 60 },
        { "h4", -1 }, { "c", -1 }, { "c44", -1 }, { "c#", -1 }, { "", -1 }, { "r", -1 },
    };
    for (const Case& rkCase : s_akCases)
        EXPECT_EQ(rkCase.m_iKey, ParseNote(rkCase.m_acName)) << rkCase.m_acName;
}

// Each copy breaks one part of a plan that composes, and every copy must throw
// std::invalid_argument.
TEST(Music, RefusesPlansThatDoNotFitTheirBars)
{
    SongPlan kGood = WoodlandWalk();
    EXPECT_NO_THROW(ComposeSong(kGood));

    SongPlan kShortMelody = kGood;
    kShortMelody.m_kMelody += "d5/4";
    SongPlan kBadNote = kGood;
    // Swaps the melody's first five characters for a note with the letter q.
    kBadNote.m_kMelody = "q5/4 " + kGood.m_kMelody.substr(5);
    SongPlan kBadChord = kGood;
    kBadChord.m_kBars[3] = "Dsus";
    SongPlan kThreeChords = kGood;
    kThreeChords.m_kBars[3] = "D G A";
    SongPlan kShortPattern = kGood;
    kShortPattern.m_kHat = "x.x.";
    SongPlan kBadBassStep = kGood;
    kBadBassStep.m_kBass = "R...3...R...5...";
    for (const SongPlan* pkPlan : { &kShortMelody, &kBadNote, &kBadChord, &kThreeChords,
        &kShortPattern, &kBadBassStep })
    {
        EXPECT_THROW(ComposeSong(*pkPlan), std::invalid_argument);
    }
}

// Three samples add 6 bytes to the 44-byte header. The second sample, -2, is 0xfffe, stored low
// byte first at offsets 46 and 47.
TEST(WavFile, WritesTheCanonicalHeaderAndLittleEndianSamples)
{
    std::vector<std::uint8_t> kBytes = EncodeWav({ 1, -2, 32767 }, 8000);
    ASSERT_EQ(44u + 6u, kBytes.size());
    WavInfo kInfo;
    ASSERT_TRUE(ParseWav(kBytes, kInfo));
    EXPECT_EQ(1, kInfo.m_iFormat);
    EXPECT_EQ(1, kInfo.m_iChannels);
    EXPECT_EQ(8000, kInfo.m_iSampleRate);
    EXPECT_EQ((std::vector<std::int16_t> { 1, -2, 32767 }), kInfo.m_kSamples);
    EXPECT_EQ(0xfe, kBytes[46]);
    EXPECT_EQ(0xff, kBytes[47]);
}

// From a 12-sample ramp comes an 8-sample loop with a 4-sample fade. Index 0 takes the ramp's
// continuation past sample 7, which is 8.
TEST(Synth, AFoldedLoopRunsOnFromItsLastSampleIntoItsFirst)
{
    Samples kRamp;
    for (int i = 0; i < 12; i++)
        kRamp.push_back(i);
    Samples kLoop = FoldIntoLoop(kRamp, 8, 4);
    ASSERT_EQ(8u, kLoop.size());
    // After sample 7 the loop goes on with what followed it: sample 8.
    EXPECT_EQ(8.0, kLoop[0]);
    EXPECT_EQ(7.0, kLoop[7]);
    // Past the fade the sound is as it was.
    EXPECT_EQ(5.0, kLoop[5]);
}

// The loudest input, -0.5, lands at -16384, so each value is multiplied by 32768 here: 0.1 gives
// 3276.8, rounded to 3277. An all-zero input stays zero.
TEST(Synth, ScalesToThePeakWithoutClipping)
{
    std::vector<std::int16_t> kPcm = ToPcm({ 0.25, -0.5, 0.1 }, 0.5);
    EXPECT_EQ((std::vector<std::int16_t> { 8192, -16384, 3277 }), kPcm);
    EXPECT_EQ((std::vector<std::int16_t> { 0, 0 }), ToPcm({ 0.0, 0.0 }, 0.5));
}

// Over two periods of a point grid, a shift by 4 must repeat the value. The same seed repeats it
// exactly, and another seed must differ at least once.
TEST(LatticeNoise, RepeatsEveryPeriodAndDependsOnlyOnItsSeed)
{
    LatticeNoise kNoise(5u), kSame(5u), kOther(6u);
    int iDiffering = 0;
    for (double dX = 0.0; dX < 8.0; dX += 0.37)
    {
        for (double dY = 0.0; dY < 8.0; dY += 0.41)
        {
            double dValue = kNoise.Fractal(dX, dY, 3, 4);
            EXPECT_GE(dValue, 0.0);
            EXPECT_LE(dValue, 1.0);
            // Shifted coordinates round their fractions a little differently.
            EXPECT_NEAR(dValue, kNoise.Fractal(dX + 4.0, dY, 3, 4), 1e-12);
            EXPECT_NEAR(dValue, kNoise.Fractal(dX, dY - 4.0, 3, 4), 1e-12);
            EXPECT_EQ(dValue, kSame.Fractal(dX, dY, 3, 4));
            iDiffering += dValue != kOther.Fractal(dX, dY, 3, 4);
        }
    }
    EXPECT_GT(iDiffering, 0);
}

TEST(MapShapes, WaterDeepensTowardsItsMiddle)
{
    struct Case { double m_dDistance; int m_iClass; };
    // Half width 10, the inner 40 percent deep.
    static const Case s_akCases[] =
    {
        { 0.0, DEEP_WATER }, { 3.9, DEEP_WATER }, { 4.1, SHALLOWS }, { 9.9, SHALLOWS },
        { 10.1, GRASS }, { 12.0, GRASS },
    };
    for (const Case& rkCase : s_akCases)
    {
        EXPECT_EQ(rkCase.m_iClass, ClassOfElevation(WaterProfile(rkCase.m_dDistance, 10.0, 0.4)))
            << rkCase.m_dDistance;
    }
    // A deep fraction of 0 leaves no deep core, so even the middle of the water is shallows.
    EXPECT_EQ(SHALLOWS, ClassOfElevation(WaterProfile(0.0, 3.0, 0.0)));
}

// The path is 10 + 30 = 40 long. (12, 20) lies 2 from (10, 20), which is 30 along, so 0.75; a
// point before the start clamps to 0.
TEST(MapShapes, MeasuresDistanceAndPlaceAlongAPath)
{
    MapPath kPath = { { 0, 0 }, { 10, 0 }, { 10, 30 } };
    PathDistance kNear = DistanceToPath({ 12, 20 }, kPath);
    EXPECT_DOUBLE_EQ(2.0, kNear.m_dDistance);
    EXPECT_DOUBLE_EQ(0.75, kNear.m_dAlong);
    EXPECT_DOUBLE_EQ(0.0, DistanceToPath({ -3, -4 }, kPath).m_dAlong);

    MapPath kSquare = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    EXPECT_TRUE(IsInside({ 5, 5 }, kSquare));
    EXPECT_FALSE(IsInside({ 15, 5 }, kSquare));
    EXPECT_FALSE(IsInside({ 5, -1 }, kSquare));
}

// Cells never set read back as DEEP_WATER. One channel off a class colour, or a 127 by 128
// picture, makes FromPicture fail.
TEST(ClassMap, ReadsOnlyFullSizeMapsInTheClassColours)
{
    ClassMap kMap;
    kMap.Set(3, 4, MOUNTAINS);
    kMap.Set(127, 127, SHALLOWS);
    RgbPicture kPicture = kMap.ToPicture();
    EXPECT_EQ(255, kPicture.GetPixel(3, 4).m_ucRed);

    ClassMap kRead;
    ASSERT_TRUE(ClassMap::FromPicture(kPicture, kRead));
    EXPECT_EQ(MOUNTAINS, kRead.Get(3, 4));
    EXPECT_EQ(SHALLOWS, kRead.Get(127, 127));
    EXPECT_EQ(DEEP_WATER, kRead.Get(0, 0));

    kPicture.SetPixel(9, 9, { 0, 0, 254 });
    EXPECT_FALSE(ClassMap::FromPicture(kPicture, kRead));
    EXPECT_FALSE(ClassMap::FromPicture(RgbPicture(127, 128), kRead));
}

// The file is the text header followed by each pixel's red, green and blue bytes, (0, 0) first.
// Loading must give back the same bytes, and saving into a missing folder throws
// std::runtime_error.
TEST(RgbPicture, SavesARawImageTheEngineLoads)
{
    TemporaryFolder kFolder;
    RgbPicture kPicture(2, 1);
    kPicture.SetPixel(0, 0, { 1, 2, 3 });
    kPicture.SetPixel(1, 0, { 250, 251, 252 });
    std::filesystem::path kPath = kFolder.Path() / "tiny.tvi";
    kPicture.SaveTvi(kPath.string());

    std::string kExpected = "Torva3D Image File#1#2#1#";
    kExpected += std::string({ 1, 2, 3, (char)250, (char)251, (char)252 });
    std::vector<std::uint8_t> kBytes = ReadBytes(kPath);
    EXPECT_EQ(kExpected, std::string(kBytes.begin(), kBytes.end()));

    RgbPicture kLoaded(0, 0);
    std::string kWhy;
    ASSERT_TRUE(LoadPicture(kPath, kLoaded, kWhy)) << kWhy;
    EXPECT_EQ(kPicture.Bytes(), kLoaded.Bytes());
    EXPECT_THROW(kPicture.SaveTvi((kFolder.Path() / "no" / "such.tvi").string()),
        std::runtime_error);
}
