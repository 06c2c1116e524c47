/*
 * Checks MidiFileCheck::IsPlayable against two tables of hand-built standard MIDI files, one it
 * must accept and one it must refuse. Small helpers assemble the files from big-endian integers,
 * raw bytes, header and track chunks, so each case differs from a sound song in one detail. The
 * two tables meet at boundaries: 127 tracks pass and 128 fail, and a four-byte delta time passes
 * while a five-byte one fails.
 */
#include "MidiFileCheck.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Most significant byte first: Big(6, 4) gives 00 00 00 06.
std::string Big (std::uint32_t uiValue, int iBytes)
{
    std::string kBytes;
    for (int i = iBytes - 1; i >= 0; i--)
        kBytes += (char)((uiValue >> (8 * i)) & 0xff);
    return kBytes;
}

// Each value is cut to one char, so values from 128 to 255 become those byte values.
std::string Bytes (std::initializer_list<int> kValues)
{
    std::string kBytes;
    for (int iValue : kValues)
        kBytes += (char)iValue;
    return kBytes;
}

// Always writes a header length of 6; the division defaults to 96 ticks a quarter note.
std::string Header (std::uint32_t uiFormat, std::uint32_t uiTracks, std::uint32_t uiDivision = 96)
{
    return "MThd" + Big(6, 4) + Big(uiFormat, 2) + Big(uiTracks, 2) + Big(uiDivision, 2);
}

// The length comes from the events, so it always matches; cases needing a wrong length write
// "MTrk" themselves.
std::string Track (const std::string& rkEvents)
{
    return "MTrk" + Big((std::uint32_t)rkEvents.size(), 4) + rkEvents;
}

std::string Repeat (const std::string& rkText, int iTimes)
{
    std::string kResult;
    for (int i = 0; i < iTimes; i++)
        kResult += rkText;
    return kResult;
}

// Piano, a quarter note of middle C, end of track.
const std::string NOTE = Bytes({ 0x00, 0xc0, 0x00, 0x00, 0x90, 0x3c, 0x64,
    0x60, 0x80, 0x3c, 0x40 });
// An end-of-track meta event with no delay.
const std::string END = Bytes({ 0x00, 0xff, 0x2f, 0x00 });
// A track that only takes time.
const std::string REST = Track(Bytes({ 0x60, 0xff, 0x2f, 0x00 }));

// Format 0 with one track.
std::string Song (const std::string& rkEvents)
{
    return Header(0, 1) + Track(rkEvents);
}

// A case's name, printed on failure, and the file's bytes.
struct Case
{
    const char* m_acName;
    std::string m_kFile;
};

}

// Each file plays through the synthesiser, looping, without trouble.
TEST(MidiFileCheck, TakesWhatTheSynthesiserPlays)
{
    // The "more tracks" and "bytes after" cases show that data past the last announced track or
    // past a track's end is ignored.
    const Case akCases[] =
    {
        { "one note", Song(NOTE + END) },
        { "format 1, two tracks", Header(1, 2) + Track(NOTE + END) + REST },
        { "format 2", Header(2, 1) + Track(NOTE + END) },
        { "127 tracks", Header(1, 127) + Track(NOTE + END) + Repeat(REST, 126) },
        { "running status after a channel message and across a meta event",
          Song(NOTE + Bytes({ 0x00, 0x3c, 0x64, 0x00, 0xff, 0x01, 0x01, 'a', 0x60, 0x3c, 0x00 })
              + END) },
        { "system exclusive, then a status byte",
          Song(Bytes({ 0x00, 0xf0, 0x02, 0x7e, 0xf7 }) + NOTE + END) },
        { "meta events of the lengths the synthesiser wants",
          Song(Bytes({ 0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x00, 0xff, 0x54, 0x05, 0, 0, 0,
              0, 0, 0x00, 0xff, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xff, 0x59, 0x02, 0, 0,
              0x00, 0xff, 0x01, 0x00 }) + NOTE + END) },
        { "a delta time of four bytes", Song(Bytes({ 0x81, 0x80, 0x80, 0x00, 0xff, 0x2f, 0x00 })) },
        { "no end-of-track event", Song(NOTE) },
        { "bytes after the end of the track", Song(NOTE + END + Bytes({ 0x12, 0xf5 })) },
        { "bytes after the last track", Song(NOTE + END) + "XFIH" + Big(0, 4) + "trailing" },
        { "data bytes with the high bit set", Song(Bytes({ 0x60, 0x90, 0xbc, 0xe4 }) + END) },
    };
    // Each case is checked on its own, and its name is printed if it fails.
    for (const Case& rkCase : akCases)
        EXPECT_TRUE(MidiFileCheck::IsPlayable(rkCase.m_kFile)) << rkCase.m_acName;
}

// Damaged files. All but the empty one and the track longer than the file
// send the synthesiser's repeating player into loading them without end.
TEST(MidiFileCheck, RefusesWhatTheSynthesiserCannotPlayInALoop)
{
    // A sound one-track song, used whole for cuts and rewrites below.
    const std::string kSong = Song(NOTE + END);
    // The track longer than the file claims 16 bytes against 15 present (NOTE's 11 plus END's 4);
    // the shorter one claims 5, cutting NOTE apart. "RIFF" + substr(4) replaces only the four-byte
    // chunk tag. 0xe728 sets the division's top bit.
    const Case akCases[] =
    {
        { "nothing", "" },
        { "the header alone", Header(0, 1) },
        { "cut inside the track", kSong.substr(0, kSong.size() - 1) },
        { "not a MIDI file", "RIFF" + kSong.substr(4) },
        { "a header chunk claiming 8 bytes",
          "MThd" + Big(8, 4) + Big(0, 2) + Big(1, 2) + Big(96, 2) + Track(NOTE + END) },
        { "format 3", Header(3, 1) + Track(NOTE + END) },
        { "no tracks", Header(0, 0) },
        { "128 tracks", Header(1, 128) + Track(NOTE + END) + Repeat(REST, 127) },
        { "SMPTE timing", Header(0, 1, 0xe728) + Track(NOTE + END) },
        { "more tracks announced than there are", Header(1, 2) + Track(NOTE + END) },
        { "an unknown chunk before the track",
          Header(0, 1) + "XFIH" + Big(4, 4) + "abcd" + Track(NOTE + END) },
        { "a track longer than the file", Header(0, 1) + "MTrk" + Big(16, 4) + NOTE + END },
        { "a track shorter than its events", Header(0, 1) + "MTrk" + Big(5, 4) + NOTE + END },
        { "a delta time at the end of the track", Song(NOTE + Bytes({ 0x60 })) },
        { "a delta time of five bytes",
          Song(Bytes({ 0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3c, 0x64 }) + END) },
        { "running status with no channel message before", Song(Bytes({ 0x00, 0x3c, 0x64 }) + NOTE + END) },
        { "running status after system exclusive",
          Song(NOTE + Bytes({ 0x00, 0xf0, 0x01, 0xf7, 0x60, 0x3c, 0x00 }) + END) },
        { "a system-exclusive escape", Song(Bytes({ 0x00, 0xf7, 0x01, 0x7e }) + NOTE + END) },
        { "a song-select message", Song(Bytes({ 0x00, 0xf3, 0x01 }) + NOTE + END) },
        { "a timing clock message", Song(Bytes({ 0x00, 0xf8 }) + NOTE + END) },
        { "a tempo of two bytes", Song(Bytes({ 0x00, 0xff, 0x51, 0x02, 0x07, 0xa1 }) + NOTE + END) },
        { "an SMPTE offset of four bytes",
          Song(Bytes({ 0x00, 0xff, 0x54, 0x04, 0, 0, 0, 0 }) + NOTE + END) },
        { "a time signature of three bytes",
          Song(Bytes({ 0x00, 0xff, 0x58, 0x03, 4, 2, 24 }) + NOTE + END) },
        { "a key signature of three bytes",
          Song(Bytes({ 0x00, 0xff, 0x59, 0x03, 0, 0, 0 }) + NOTE + END) },
        { "an end of track of one byte", Song(NOTE + Bytes({ 0x00, 0xff, 0x2f, 0x01, 0x00 })) },
        { "a meta event longer than the track", Song(Bytes({ 0x00, 0xff, 0x01, 0x7f }) + NOTE + END) },
        { "a song that lasts no time", Song(Bytes({ 0x00, 0x90, 0x3c, 0x64 }) + END) },
        { "only an end of track", Song(END) },
        { "an empty track", Song("") },
    };
    // Each case must be refused; its name is printed if it is accepted.
    for (const Case& rkCase : akCases)
        EXPECT_FALSE(MidiFileCheck::IsPlayable(rkCase.m_kFile)) << rkCase.m_acName;
}
