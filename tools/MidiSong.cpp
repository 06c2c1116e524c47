/*
 * Collects MIDI events at absolute ticks and encodes them as a single-track format 0 standard MIDI
 * file. The setters and AddNote queue messages through Add; Encode sorts a copy by tick, then
 * set-up, note-off, note-on, writes each with its delta from the previous event, pads to the end
 * tick and wraps the track in the file header.
 */
#include "MidiSong.h"

#include "FileBytes.h"

#include <algorithm>
#include <cassert>

namespace Zyl
{

namespace
{

enum { SETUP, NOTE_OFF, NOTE_ON };

constexpr int gs_iMicrosecondsPerMinute = 60000000;
constexpr int gs_iReleaseVelocity = 64;

// Variable-length quantity: seven bits a byte, most significant first,
// the high bit set on every byte but the last.
void PutVariableLength (std::vector<std::uint8_t>& rkBytes, std::uint32_t uiValue)
{
    // Seven-bit groups are gathered least significant first, at most five for 32 bits, then
    // emitted reversed; 200 becomes 0x81 0x48, and 0 a single 0x00.
    std::uint8_t aucGroups[5];
    int iCount = 0;
    do
    {
        aucGroups[iCount++] = (std::uint8_t)(uiValue & 0x7f);
        uiValue >>= 7;
    }
    while (uiValue > 0);
    while (iCount > 1)
        rkBytes.push_back((std::uint8_t)(aucGroups[--iCount] | 0x80));
    rkBytes.push_back(aucGroups[0]);
}

}

void MidiSong::Add (int iTick, int iOrder, std::vector<std::uint8_t> aucBytes)
{
    assert(iTick >= 0);
    m_kEvents.push_back({ iTick, iOrder, std::move(aucBytes) });
}

void MidiSong::SetTempo (int iTick, int iBeatsPerMinute)
{
    // Microseconds per quarter note in three bytes; 120 beats per minute gives 500000.
    std::uint32_t uiMicroseconds = (std::uint32_t)(gs_iMicrosecondsPerMinute / iBeatsPerMinute);
    Add(iTick, SETUP, { 0xff, 0x51, 0x03, (std::uint8_t)(uiMicroseconds >> 16),
        (std::uint8_t)(uiMicroseconds >> 8), (std::uint8_t)uiMicroseconds });
}

void MidiSong::SetProgram (int iTick, int iChannel, int iProgram)
{
    Add(iTick, SETUP, { (std::uint8_t)(0xc0 | iChannel), (std::uint8_t)iProgram });
}

void MidiSong::SetVolume (int iTick, int iChannel, int iVolume)
{
    Add(iTick, SETUP, { (std::uint8_t)(0xb0 | iChannel), 7, (std::uint8_t)iVolume });
}

void MidiSong::AddNote (int iTick, int iChannel, int iKey, int iVelocity, int iLength)
{
    assert(iChannel >= 0 && iChannel < 16 && iKey >= 0 && iKey < 128);
    assert(iVelocity > 0 && iVelocity < 128 && iLength > 0);
    Add(iTick, NOTE_ON, { (std::uint8_t)(0x90 | iChannel), (std::uint8_t)iKey,
        (std::uint8_t)iVelocity });
    // The release sorts before a note-on at the same tick, so a key struck again just as it ends
    // is not silenced by its own note-off.
    Add(iTick + iLength, NOTE_OFF, { (std::uint8_t)(0x80 | iChannel), (std::uint8_t)iKey,
        gs_iReleaseVelocity });
}

std::vector<std::uint8_t> MidiSong::Encode (int iEndTick) const
{
    std::vector<Event> kEvents = m_kEvents;
    // Being stable, the sort keeps insertion order among events of equal tick and order.
    std::stable_sort(kEvents.begin(), kEvents.end(), [] (const Event& rkA, const Event& rkB)
    {
        return rkA.m_iTick != rkB.m_iTick ? rkA.m_iTick < rkB.m_iTick
            : rkA.m_iOrder < rkB.m_iOrder;
    });
    assert(kEvents.empty() || kEvents.back().m_iTick <= iEndTick);

    std::vector<std::uint8_t> kTrack;
    int iTick = 0;
    for (const Event& rkEvent : kEvents)
    {
        PutVariableLength(kTrack, (std::uint32_t)(rkEvent.m_iTick - iTick));
        kTrack.insert(kTrack.end(), rkEvent.m_aucBytes.begin(), rkEvent.m_aucBytes.end());
        iTick = rkEvent.m_iTick;
    }
    PutVariableLength(kTrack, (std::uint32_t)(iEndTick - iTick));
    kTrack.insert(kTrack.end(), { 0xff, 0x2f, 0x00 });   // end of track

    std::vector<std::uint8_t> kFile;
    // Header chunk: length 6, format 0, one track, TICKS_PER_QUARTER as the time division.
    PutTag(kFile, "MThd");
    PutBigEndian(kFile, 6, 4);
    PutBigEndian(kFile, 0, 2);      // format 0
    PutBigEndian(kFile, 1, 2);      // one track
    PutBigEndian(kFile, TICKS_PER_QUARTER, 2);
    PutTag(kFile, "MTrk");
    PutBigEndian(kFile, (std::uint32_t)kTrack.size(), 4);
    kFile.insert(kFile.end(), kTrack.begin(), kTrack.end());
    return kFile;
}

}
