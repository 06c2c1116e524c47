#ifndef MUSIC_H
#define MUSIC_H

#include "MidiSong.h"

#include <string>
#include <vector>

namespace Zyl
{

// A short piece of loopable game music in 4/4, written out as a plan: its
// chords bar by bar, its melody, and one-bar patterns for the bass and the
// drums, on a grid of sixteenth notes.
struct SongPlan
{
    int m_iBeatsPerMinute;
    // General MIDI programs (0-based).
    int m_iLeadProgram, m_iHarmonyProgram, m_iBassProgram;
    // One text per bar: the chord names sharing the bar equally, such as
    // "Am" or "G A" (a root with an optional # or b, and m for minor).
    std::vector<std::string> m_kBars;
    // Notes such as "c#5/4" (name, octave, length in sixteenths; C4 is
    // middle C) and rests "r/4", separated by blanks, filling every bar.
    std::string m_kMelody;
    // Sixteen steps a bar: R the chord's root, 5 its fifth, 8 the octave,
    // '.' no new note (the last one rings on).
    std::string m_kBass;
    // Sixteen steps a bar: x a hit, o a soft hit, '.' none. Every
    // m_iFillEvery-th bar plays m_kFill in place of the snare pattern, and
    // the bar after it opens with a cymbal crash.
    std::string m_kKick, m_kSnare, m_kHat, m_kFill;
    int m_iFillEvery;
};

// The key number of a note name such as "c#5" or "bb3" (C4 is 60); -1 for
// a text that is no note.
int ParseNote (const std::string& rkName);

// The song in a MIDI file; throws std::invalid_argument when the melody
// or a pattern does not fit the bars or holds something unreadable.
std::vector<std::uint8_t> ComposeSong (const SongPlan& rkPlan);

// The three pieces of the audio schemes.
SongPlan ForestChase ();
SongPlan WoodlandWalk ();
SongPlan EmberBattle ();

}

#endif
