#ifndef MIDIFILECHECK_H
#define MIDIFILECHECK_H

#include <string>

namespace Zyl
{

// Decides whether a standard MIDI file may be handed to the synthesiser.
// The synthesiser parses a file only once it plays it, in the audio thread;
// a file it cannot parse, or a song that lasts no time, sends its repeating
// player into loading the file again and again without end while it holds
// the audio device, so that every other mixer call waits forever. So a file
// is taken only when it reads, byte for byte, the way the synthesiser reads
// it.
class MidiFileCheck
{
public:
    // The synthesiser gives up loading a file of more tracks.
    static constexpr unsigned MAX_TRACKS = 127;

    // True for a header chunk of format 0, 1 or 2 with at most MAX_TRACKS
    // tracks timed in ticks a quarter note, followed at once by that many
    // track chunks lying within the file, each a sequence of complete
    // events of the kinds the synthesiser knows, the song lasting at least
    // one tick. What follows the last track is never read and not examined.
    static bool IsPlayable (const std::string& rkFile);
};

}

#endif
