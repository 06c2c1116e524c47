#ifndef MIDISONG_H
#define MIDISONG_H

#include <cstdint>
#include <vector>

namespace Zyl
{

// A piece of music as timed MIDI events, written as a standard MIDI file
// of format 0: one track holding every channel.
class MidiSong
{
public:
    enum { TICKS_PER_QUARTER = 480, DRUM_CHANNEL = 9 };

    void SetTempo (int iTick, int iBeatsPerMinute);
    void SetProgram (int iTick, int iChannel, int iProgram);
    void SetVolume (int iTick, int iChannel, int iVolume);
    // A note of iLength ticks.
    void AddNote (int iTick, int iChannel, int iKey, int iVelocity, int iLength);

    // The file, the track ending at iEndTick (at or after the last event),
    // so that played in a loop the music keeps its beat.
    std::vector<std::uint8_t> Encode (int iEndTick) const;

private:
    struct Event
    {
        int m_iTick;
        int m_iOrder;       // among events of one tick: set-up, note ends, note starts
        std::vector<std::uint8_t> m_aucBytes;
    };

    void Add (int iTick, int iOrder, std::vector<std::uint8_t> aucBytes);

    std::vector<Event> m_kEvents;
};

}

#endif
