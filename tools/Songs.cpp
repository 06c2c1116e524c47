// The three pieces of game music, composed for this game.
#include "Music.h"

namespace Zyl
{

namespace
{

// General MIDI programs, counted from 0.
enum
{
    // Counted from 0, each is one below its number in the 1-based General MIDI list.
    PROGRAM_FINGERED_BASS = 33,
    PROGRAM_PICKED_BASS = 34,
    PROGRAM_SYNTH_BASS = 38,
    PROGRAM_STRINGS = 48,
    PROGRAM_BRASS_SECTION = 61,
    PROGRAM_FLUTE = 73,
    PROGRAM_SQUARE_LEAD = 80,
    PROGRAM_SAW_LEAD = 81,
    PROGRAM_WARM_PAD = 89,
};

}

// Driving action in E minor, 24 bars at 150 beats a minute (38 seconds).
SongPlan ForestChase ()
{
    // Eight bars, one line each: every line sums to sixteen sixteenths, as the first does with
    // 2+2+2+4+2+2+2. ComposeSong throws when the lengths do not fill the bars.
    static const char s_acVerse[] =
        "e5/2 e5/2 g5/2 b5/4 a5/2 g5/2 f#5/2 "
        "e5/4 b4/4 e5/2 g5/2 a5/4 "
        "g5/2 g5/2 a5/2 b5/4 c6/2 b5/2 a5/2 "
        "a5/6 f#5/2 d5/4 e5/2 f#5/2 "
        "e5/2 e5/2 g5/2 b5/4 d6/2 c6/2 b5/2 "
        "b5/4 g5/4 e5/4 g5/4 "
        "c6/4 b5/2 a5/2 g5/4 e5/4 "
        "d#5/4 f#5/4 b5/8 ";
    // The last bar holds its note for half the bar and rests for the other half before the verse
    // returns.
    static const char s_acBridge[] =
        "a5/4 c6/4 e6/6 d6/2 "
        "c6/2 b5/2 a5/4 e5/8 "
        "g5/4 b5/4 e6/6 d6/2 "
        "b5/2 a5/2 g5/4 e5/8 "
        "e5/2 g5/2 c6/4 e5/2 g5/2 c6/4 "
        "f#5/2 a5/2 d6/4 f#5/2 a5/2 d6/4 "
        "d#6/4 b5/4 f#5/4 b5/4 "
        "d#6/8 r/8 ";
    SongPlan kPlan;
    kPlan.m_iBeatsPerMinute = 150;
    kPlan.m_iLeadProgram = PROGRAM_SQUARE_LEAD;
    kPlan.m_iHarmonyProgram = PROGRAM_SAW_LEAD;
    kPlan.m_iBassProgram = PROGRAM_SYNTH_BASS;
    // Verse, bridge, verse make 24 bars: at four beats a bar that is 96 beats, and 96/150 minutes
    // is about 38.4 seconds.
    std::vector<std::string> kVerse = { "Em", "Em", "C", "D", "Em", "Em", "C", "B" };
    std::vector<std::string> kBridge = { "Am", "Am", "Em", "Em", "C", "D", "B", "B" };
    kPlan.m_kBars = kVerse;
    kPlan.m_kBars.insert(kPlan.m_kBars.end(), kBridge.begin(), kBridge.end());
    kPlan.m_kBars.insert(kPlan.m_kBars.end(), kVerse.begin(), kVerse.end());
    // The melody is joined in the same order as the bars, so each verse line stays under its own
    // chord.
    kPlan.m_kMelody = std::string(s_acVerse) + s_acBridge + s_acVerse;
    // The root on every eighth, with the fifth and the octave on the bar's last two eighths.
    kPlan.m_kBass = "R.R.R.R.R.R.5.8.";
    kPlan.m_kKick = "x...x...x...x...";
    kPlan.m_kSnare = "....x.......x...";
    kPlan.m_kHat = "x.o.x.o.x.o.x.o.";
    kPlan.m_kFill = "....x...x.o.xxxx";
    // With eight-bar sections, the fill falls on bars 8, 16 and 24 and closes each section.
    kPlan.m_iFillEvery = 8;
    return kPlan;
}

// An easy-going walk through the woods in D, 20 bars at 112 beats a minute
// (43 seconds).
SongPlan WoodlandWalk ()
{
    SongPlan kPlan;
    kPlan.m_iBeatsPerMinute = 112;
    kPlan.m_iLeadProgram = PROGRAM_FLUTE;
    kPlan.m_iHarmonyProgram = PROGRAM_STRINGS;
    kPlan.m_iBassProgram = PROGRAM_FINGERED_BASS;
    // Twenty bars, 80 beats at 112 a minute, about 42.9 seconds. A text such as "G A" gives each
    // chord eight sixteenths.
    kPlan.m_kBars =
    {
        "D", "C", "G", "D", "D", "C", "G A", "D",
        "Bm", "G", "D", "A", "Bm", "G", "Em A", "D",
        "G", "A", "D", "D",
    };
    // Each line is one bar; "d6/12 r/4" and "d6/16" also come to sixteen sixteenths.
    kPlan.m_kMelody =
        "d5/4 f#5/2 a5/2 d6/6 c6/2 "
        "c6/2 b5/2 a5/2 g5/2 e5/4 g5/4 "
        "b5/4 d6/2 b5/2 a5/4 g5/4 "
        "a5/6 f#5/2 d5/8 "
        "d5/2 e5/2 f#5/2 a5/2 d6/4 e6/4 "
        "e6/2 d6/2 c6/4 g5/4 e5/4 "
        "g5/4 b5/4 a5/4 c#6/4 "
        "d6/12 r/4 "
        "f#5/4 b5/4 d6/4 c#6/2 b5/2 "
        "b5/4 g5/4 d5/4 g5/4 "
        "a5/4 f#5/2 a5/2 d6/4 a5/4 "
        "e6/6 c#6/2 a5/8 "
        "d6/4 c#6/2 b5/2 f#5/4 b5/4 "
        "g5/2 a5/2 b5/2 d6/2 g6/8 "
        "g6/4 e6/4 e6/2 d6/2 c#6/4 "
        "d6/16 "
        "b5/2 a5/2 g5/4 d5/4 g5/4 "
        "c#6/2 b5/2 a5/4 e5/4 a5/4 "
        "f#5/4 a5/4 d6/4 f#6/4 "
        "e6/4 d6/4 a5/8 ";
    // Root, fifth, octave and fifth, one on each beat; the dots let each note ring until the next.
    kPlan.m_kBass = "R...5...8...5...";
    kPlan.m_kKick = "x.......x.......";
    kPlan.m_kSnare = "....o.......o...";
    kPlan.m_kHat = "o.o.o.o.o.o.o.o.";
    kPlan.m_kFill = "....o...o.o.oooo";
    // Every four bars, so each of the five four-bar phrases ends with a fill.
    kPlan.m_iFillEvery = 4;
    return kPlan;
}

// A fast fight in A minor, 28 bars at 168 beats a minute (40 seconds).
SongPlan EmberBattle ()
{
    static const char s_acTheme[] =
        "a5/6 e5/2 a5/2 b5/2 c6/4 "
        "b5/4 g5/2 d5/2 g5/4 b5/4 "
        "a5/6 f5/2 c6/4 a5/4 "
        "g#5/4 e5/4 b5/8 "
        "c6/4 b5/2 a5/2 e6/6 d6/2 "
        "d6/4 c6/2 b5/2 g5/8 "
        "a5/4 c6/4 b5/4 g#5/4 "
        "a5/8 e5/4 a4/4 ";
    SongPlan kPlan;
    kPlan.m_iBeatsPerMinute = 168;
    kPlan.m_iLeadProgram = PROGRAM_BRASS_SECTION;
    kPlan.m_iHarmonyProgram = PROGRAM_WARM_PAD;
    kPlan.m_iBassProgram = PROGRAM_PICKED_BASS;
    std::vector<std::string> kTheme = { "Am", "G", "F", "E", "Am", "G", "F E", "Am" };
    // Four intro bars, the theme, eight middle bars, then the theme again: 4+8+8+8 = 28 bars. That
    // is 112 beats, and at 168 a minute it lasts 40 seconds.
    kPlan.m_kBars = { "Am", "Am", "F", "E" };
    kPlan.m_kBars.insert(kPlan.m_kBars.end(), kTheme.begin(), kTheme.end());
    kPlan.m_kBars.insert(kPlan.m_kBars.end(), { "Dm", "Am", "Dm", "E", "F", "G", "Am", "E" });
    kPlan.m_kBars.insert(kPlan.m_kBars.end(), kTheme.begin(), kTheme.end());
    // The intro runs in steady eighths over Am, Am, F and E, and its last bar closes on two
    // quarters.
    kPlan.m_kMelody = std::string(
        "a4/2 a4/2 c5/2 a4/2 e5/2 a4/2 d5/2 c5/2 "
        "a4/2 a4/2 c5/2 a4/2 e5/2 a4/2 g5/2 e5/2 "
        "f4/2 f4/2 a4/2 f4/2 c5/2 f4/2 a4/2 c5/2 "
        "e4/2 g#4/2 b4/2 e5/2 g#5/4 b5/4 ")
        + s_acTheme
        + "d6/4 f6/4 e6/2 d6/2 a5/4 "
          "c6/4 e6/4 d6/2 c6/2 a5/4 "
          "f5/2 a5/2 d6/2 f6/2 a6/4 f6/4 "
          "g#6/6 e6/2 b5/8 "
          "a5/2 c6/2 f6/4 e6/2 c6/2 a5/4 "
          "b5/2 d6/2 g6/4 f6/2 d6/2 b5/4 "
          "c6/2 e6/2 a6/4 g6/2 e6/2 c6/4 "
          "b5/4 g#5/4 e5/4 b4/4 "
        + s_acTheme;
    // Root and octave alternate on every eighth.
    kPlan.m_kBass = "R.8.R.8.R.8.R.8.";
    kPlan.m_kKick = "x.x...x.x.x...x.";
    kPlan.m_kSnare = "....x.......x...";
    kPlan.m_kHat = "xoxoxoxoxoxoxoxo";
    kPlan.m_kFill = "....x...xoxoxxxx";
    kPlan.m_iFillEvery = 4;
    return kPlan;
}

}
