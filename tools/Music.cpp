/*
 * Turns a textual SongPlan into MIDI file bytes: a lead melody of pitch/length words, one bar of
 * chord names per m_kBars entry, and sixteen-step one-bar patterns for bass, kick, snare, hat and
 * fill. ComposeSong checks the patterns, sets tempo, programs and volumes, adds the melody, then
 * per bar adds bass, block-chord harmony and drums, ending the track exactly at the last bar. A
 * step is a sixteenth of 120 ticks, a bar 1920 ticks; malformed input throws
 * std::invalid_argument.
 */
#include "Music.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace Zyl
{

namespace
{

enum { LEAD_CHANNEL, HARMONY_CHANNEL, BASS_CHANNEL };

constexpr int gs_iStepsPerBar = 16;
constexpr int gs_iTicksPerStep = MidiSong::TICKS_PER_QUARTER / 4;
constexpr int gs_iTicksPerBar = gs_iStepsPerBar * gs_iTicksPerStep;

constexpr int gs_iBassOctave = 36;      // C2
constexpr int gs_iHarmonyOctave = 60;   // C4
constexpr int gs_iKick = 36, gs_iSnare = 38, gs_iHat = 42, gs_iCrash = 49;

struct Chord
{
    int m_iRoot;        // pitch class, 0 = C
    bool m_bMinor;
};

// The pitch class of a note letter with its optional accidental, from
// rkText at riAt (moved past it); -1 for no note letter.
int ParsePitchClass (const std::string& rkText, std::size_t& ruiAt)
{
    // Indexed from a; "Bb" gives 11 − 1 = 10 and "Cb" gives −1, wrapped to 11.
    static const int s_aiLetters[] = { 9, 11, 0, 2, 4, 5, 7 };   // a .. g
    if (ruiAt >= rkText.size())
        return -1;
    char cLetter = (char)std::tolower((unsigned char)rkText[ruiAt]);
    if (cLetter < 'a' || cLetter > 'g')
        return -1;
    int iClass = s_aiLetters[cLetter - 'a'];
    ruiAt++;
    if (ruiAt < rkText.size() && (rkText[ruiAt] == '#' || rkText[ruiAt] == 'b'))
        iClass += rkText[ruiAt++] == '#' ? 1 : -1;
    return (iClass + 12) % 12;
}

Chord ParseChord (const std::string& rkName)
{
    std::size_t uiAt = 0;
    int iRoot = ParsePitchClass(rkName, uiAt);
    // Only a root or a root plus a single m passes: "F#m" is F sharp minor, "Cmaj" throws.
    bool bMinor = uiAt + 1 == rkName.size() && rkName[uiAt] == 'm';
    if (iRoot < 0 || (uiAt != rkName.size() && !bMinor))
        throw std::invalid_argument("Not a chord: " + rkName);
    return { iRoot, bMinor };
}

std::vector<std::string> Words (const std::string& rkText)
{
    std::istringstream kStream(rkText);
    std::vector<std::string> kWords;
    for (std::string kWord; kStream >> kWord; )
        kWords.push_back(kWord);
    return kWords;
}

// The chord sounding at a step of a bar.
Chord ChordAt (const std::vector<Chord>& rkBar, int iStep)
{
    // The chords share the sixteen steps equally; with two chords step 9 maps to 9·2/16 = 1, the
    // second chord.
    return rkBar[iStep * rkBar.size() / gs_iStepsPerBar];
}

void CheckPattern (const std::string& rkPattern, const char* acAllowed)
{
    if (rkPattern.size() != gs_iStepsPerBar
        || rkPattern.find_first_not_of(acAllowed) != std::string::npos)
    {
        throw std::invalid_argument("Not a one-bar pattern: " + rkPattern);
    }
}

void AddMelody (MidiSong& rkSong, const SongPlan& rkPlan)
{
    int iStep = 0;
    for (const std::string& rkWord : Words(rkPlan.m_kMelody))
    {
        std::size_t uiSlash = rkWord.find('/');
        // A word is pitch/steps with r for a rest; a missing or non-positive length throws. "e4/2"
        // lasts two steps, sounding 2·120 − 30 = 210 ticks.
        int iLength = uiSlash == std::string::npos ? 0 : std::atoi(rkWord.c_str() + uiSlash + 1);
        std::string kPitch = rkWord.substr(0, uiSlash);
        int iKey = kPitch == "r" ? 0 : ParseNote(kPitch);
        if (iLength <= 0 || iKey < 0)
            throw std::invalid_argument("Not a note: " + rkWord);
        if (kPitch != "r")
        {
            // Slightly detached, and the first beat of a bar a little louder.
            int iVelocity = iStep % gs_iStepsPerBar == 0 ? 104 : 92;
            rkSong.AddNote(iStep * gs_iTicksPerStep, LEAD_CHANNEL, iKey, iVelocity,
                iLength * gs_iTicksPerStep - gs_iTicksPerStep / 4);
        }
        iStep += iLength;
    }
    // Rests count too, and the total must end exactly at the last bar's end.
    if (iStep != (int)rkPlan.m_kBars.size() * gs_iStepsPerBar)
        throw std::invalid_argument("The melody does not fill the bars");
}

void AddBass (MidiSong& rkSong, const std::vector<Chord>& rkBar, int iBarTick,
    const std::string& rkPattern)
{
    for (int iStep = 0; iStep < gs_iStepsPerBar; iStep++)
    {
        char cHit = rkPattern[iStep];
        if (cHit == '.')
            continue;
        int iEnd = iStep + 1;
        // A hit lasts until the next non-dot step or the bar's end; R is the root, 5 a fifth up, 8
        // an octave up. "R..." at step 0 sounds 3·120 − 30 = 330 ticks.
        while (iEnd < gs_iStepsPerBar && rkPattern[iEnd] == '.')
            iEnd++;
        int iKey = gs_iBassOctave + ChordAt(rkBar, iStep).m_iRoot
            + (cHit == '5' ? 7 : cHit == '8' ? 12 : 0);
        rkSong.AddNote(iBarTick + iStep * gs_iTicksPerStep, BASS_CHANNEL, iKey, 90,
            (iEnd - iStep) * gs_iTicksPerStep - gs_iTicksPerStep / 4);
    }
}

void AddHarmony (MidiSong& rkSong, const std::vector<Chord>& rkBar, int iBarTick)
{
    int iPartTicks = gs_iTicksPerBar / (int)rkBar.size();
    for (std::size_t i = 0; i < rkBar.size(); i++)
    {
        int iRoot = gs_iHarmonyOctave + rkBar[i].m_iRoot;
        // Root, third (3 semitones minor, 4 major) and fifth, struck together at the start of each
        // chord's share of the bar.
        for (int iInterval : { 0, rkBar[i].m_bMinor ? 3 : 4, 7 })
            rkSong.AddNote(iBarTick + (int)i * iPartTicks, HARMONY_CHANNEL, iRoot + iInterval,
                56, iPartTicks - gs_iTicksPerStep / 2);
    }
}

void AddDrums (MidiSong& rkSong, int iBarTick, const std::string& rkPattern, int iDrum)
{
    for (int iStep = 0; iStep < gs_iStepsPerBar; iStep++)
    {
        if (rkPattern[iStep] != '.')
        {
            // x plays at velocity 100, o at 64, each one step long.
            rkSong.AddNote(iBarTick + iStep * gs_iTicksPerStep, MidiSong::DRUM_CHANNEL, iDrum,
                rkPattern[iStep] == 'x' ? 100 : 64, gs_iTicksPerStep);
        }
    }
}

}

int ParseNote (const std::string& rkName)
{
    std::size_t uiAt = 0;
    int iClass = ParsePitchClass(rkName, uiAt);
    if (iClass < 0 || uiAt + 1 != rkName.size() || !std::isdigit((unsigned char)rkName[uiAt]))
        return -1;
    // Cb and B# belong to the octave their letter names.
    int iLetterOctave = rkName[uiAt] - '0';
    char cLetter = (char)std::tolower((unsigned char)rkName[0]);
    int iShift = (cLetter == 'c' && iClass == 11) ? -1 : (cLetter == 'b' && iClass == 0) ? 1 : 0;
    return 12 * (iLetterOctave + 1 + iShift) + iClass;
}

std::vector<std::uint8_t> ComposeSong (const SongPlan& rkPlan)
{
    for (const std::string* pkPattern : { &rkPlan.m_kKick, &rkPlan.m_kSnare, &rkPlan.m_kHat,
        &rkPlan.m_kFill })
    {
        CheckPattern(*pkPattern, "xo.");
    }
    CheckPattern(rkPlan.m_kBass, "R58.");

    MidiSong kSong;
    kSong.SetTempo(0, rkPlan.m_iBeatsPerMinute);
    kSong.SetProgram(0, LEAD_CHANNEL, rkPlan.m_iLeadProgram);
    kSong.SetProgram(0, HARMONY_CHANNEL, rkPlan.m_iHarmonyProgram);
    kSong.SetProgram(0, BASS_CHANNEL, rkPlan.m_iBassProgram);
    kSong.SetVolume(0, LEAD_CHANNEL, 110);
    kSong.SetVolume(0, HARMONY_CHANNEL, 70);
    kSong.SetVolume(0, BASS_CHANNEL, 100);
    kSong.SetVolume(0, MidiSong::DRUM_CHANNEL, 95);

    AddMelody(kSong, rkPlan);
    for (std::size_t uiBar = 0; uiBar < rkPlan.m_kBars.size(); uiBar++)
    {
        std::vector<Chord> kBar;
        for (const std::string& rkName : Words(rkPlan.m_kBars[uiBar]))
            kBar.push_back(ParseChord(rkName));
        // The chord count must divide sixteen (1, 2, 4, 8 or 16) so each chord gets whole steps.
        if (kBar.empty() || gs_iStepsPerBar % kBar.size() != 0)
            throw std::invalid_argument("Not a bar of chords: " + rkPlan.m_kBars[uiBar]);
        int iBarTick = (int)uiBar * gs_iTicksPerBar;
        // With m_iFillEvery 4, bars 3, 7, … use the fill instead of the snare, and bars 0, 4, 8, …
        // open with a crash.
        bool bFill = (int)(uiBar + 1) % rkPlan.m_iFillEvery == 0;
        AddBass(kSong, kBar, iBarTick, rkPlan.m_kBass);
        AddHarmony(kSong, kBar, iBarTick);
        AddDrums(kSong, iBarTick, rkPlan.m_kKick, gs_iKick);
        AddDrums(kSong, iBarTick, bFill ? rkPlan.m_kFill : rkPlan.m_kSnare, gs_iSnare);
        AddDrums(kSong, iBarTick, rkPlan.m_kHat, gs_iHat);
        if (uiBar % rkPlan.m_iFillEvery == 0)
            AddDrums(kSong, iBarTick, "x...............", gs_iCrash);
    }
    return kSong.Encode((int)rkPlan.m_kBars.size() * gs_iTicksPerBar);
}

}
