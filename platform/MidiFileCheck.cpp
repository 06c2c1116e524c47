#include "MidiFileCheck.h"

#include <cstdint>
#include <cstring>

namespace Zyl
{

namespace
{

constexpr std::uint32_t HEADER_LENGTH = 6;
// Division: set, the time is SMPTE frames, which the synthesiser refuses.
constexpr std::uint32_t SMPTE_TIMING = 0x8000;

constexpr std::uint32_t META_EVENT = 0xff;
constexpr std::uint32_t SYSTEM_EXCLUSIVE = 0xf0;
constexpr std::uint32_t END_OF_TRACK = 0x2f;

// The meta events whose length the synthesiser insists on.
struct MetaLength
{
    std::uint32_t m_uiType;
    std::uint32_t m_uiLength;
};
constexpr MetaLength gs_akFixedMetaLengths[] =
{
    { END_OF_TRACK, 0 },
    { 0x51, 3 },    // tempo
    { 0x54, 5 },    // SMPTE offset
    { 0x58, 4 },    // time signature
    { 0x59, 2 },    // key signature
};

// The bytes of the file or of one chunk; no read passes their end.
class Cursor
{
public:
    Cursor (const std::uint8_t* pucAt, std::size_t uiSize)
        : m_pucAt(pucAt), m_pucEnd(pucAt + uiSize) {}

    bool AtEnd () const { return m_pucAt == m_pucEnd; }

    bool Skip (std::uint32_t uiBytes)
    {
        if (uiBytes > (std::size_t)(m_pucEnd - m_pucAt))
            return false;
        m_pucAt += uiBytes;
        return true;
    }

    // The next uiBytes bytes become rkChunk's, and this cursor passes them.
    bool Split (std::uint32_t uiBytes, Cursor& rkChunk)
    {
        const std::uint8_t* pucStart = m_pucAt;
        if (!Skip(uiBytes))
            return false;
        rkChunk = Cursor(pucStart, uiBytes);
        return true;
    }

    bool PeekByte (std::uint32_t& ruiValue) const
    {
        if (AtEnd())
            return false;
        ruiValue = *m_pucAt;
        return true;
    }

    bool ReadByte (std::uint32_t& ruiValue)
    {
        return PeekByte(ruiValue) && Skip(1);
    }

    bool ReadBigEndian (int iBytes, std::uint32_t& ruiValue)
    {
        ruiValue = 0;
        for (int i = 0; i < iBytes; i++)
        {
            std::uint32_t uiByte;
            if (!ReadByte(uiByte))
                return false;
            ruiValue = (ruiValue << 8) | uiByte;
        }
        return true;
    }

    // A variable-length number: seven bits a byte, the high bit set on all
    // but the last, at most four bytes.
    bool ReadVariable (std::uint32_t& ruiValue)
    {
        ruiValue = 0;
        for (int i = 0; i < 4; i++)
        {
            std::uint32_t uiByte;
            if (!ReadByte(uiByte))
                return false;
            ruiValue = (ruiValue << 7) | (uiByte & 0x7f);
            if (!(uiByte & 0x80))
                return true;
        }
        return false;
    }

    bool ReadMark (const char* acMark)
    {
        const std::uint8_t* pucMark = m_pucAt;
        return Skip(4) && std::memcmp(pucMark, acMark, 4) == 0;
    }

private:
    const std::uint8_t* m_pucAt;
    const std::uint8_t* m_pucEnd;
};

bool ReadHeader (Cursor& rkFile, std::uint32_t& ruiTracks)
{
    std::uint32_t uiLength, uiFormat, uiDivision;
    return rkFile.ReadMark("MThd")
        && rkFile.ReadBigEndian(4, uiLength) && uiLength == HEADER_LENGTH
        && rkFile.ReadBigEndian(2, uiFormat) && uiFormat <= 2
        && rkFile.ReadBigEndian(2, ruiTracks) && ruiTracks <= MidiFileCheck::MAX_TRACKS
        && rkFile.ReadBigEndian(2, uiDivision) && !(uiDivision & SMPTE_TIMING);
}

bool ReadMetaEvent (Cursor& rkTrack, bool& rbEndOfTrack)
{
    std::uint32_t uiType, uiLength;
    if (!rkTrack.ReadByte(uiType) || !rkTrack.ReadVariable(uiLength) || !rkTrack.Skip(uiLength))
        return false;
    for (const MetaLength& rkFixed : gs_akFixedMetaLengths)
    {
        if (rkFixed.m_uiType == uiType && rkFixed.m_uiLength != uiLength)
            return false;
    }
    rbEndOfTrack = uiType == END_OF_TRACK;
    return true;
}

// One event after its delta time. A channel message may leave out its
// status byte when it repeats the one of the channel message before (running
// status); the synthesiser keeps that status across meta events but not
// across system-exclusive ones.
bool ReadEvent (Cursor& rkTrack, std::uint32_t& ruiRunningStatus, bool& rbEndOfTrack)
{
    std::uint32_t uiStatus;
    if (!rkTrack.PeekByte(uiStatus))
        return false;
    if (uiStatus & 0x80)
        rkTrack.Skip(1);
    else if (ruiRunningStatus)
        uiStatus = ruiRunningStatus;
    else
        return false;

    if (uiStatus == META_EVENT)
        return ReadMetaEvent(rkTrack, rbEndOfTrack);
    if (uiStatus == SYSTEM_EXCLUSIVE)
    {
        ruiRunningStatus = 0;
        std::uint32_t uiLength;
        return rkTrack.ReadVariable(uiLength) && rkTrack.Skip(uiLength);
    }
    // Of the other system messages the synthesiser reads none from a file.
    if (uiStatus > SYSTEM_EXCLUSIVE)
        return false;

    ruiRunningStatus = uiStatus;
    // Program change and channel pressure carry one data byte, the other
    // channel messages two.
    std::uint32_t uiKind = uiStatus & 0xf0;
    return rkTrack.Skip(uiKind == 0xc0 || uiKind == 0xd0 ? 1 : 2);
}

// The track chunk at the cursor, which passes it. ruiTicks: the time its
// events span up to the end-of-track event; the synthesiser reads nothing
// after that event.
bool ReadTrack (Cursor& rkFile, std::uint64_t& ruiTicks)
{
    std::uint32_t uiLength;
    Cursor kTrack(nullptr, 0);
    if (!rkFile.ReadMark("MTrk") || !rkFile.ReadBigEndian(4, uiLength)
        || !rkFile.Split(uiLength, kTrack))
    {
        return false;
    }
    ruiTicks = 0;
    std::uint32_t uiRunningStatus = 0;
    bool bEndOfTrack = false;
    while (!bEndOfTrack && !kTrack.AtEnd())
    {
        std::uint32_t uiDelta;
        if (!kTrack.ReadVariable(uiDelta) || !ReadEvent(kTrack, uiRunningStatus, bEndOfTrack))
            return false;
        ruiTicks += uiDelta;
    }
    return true;
}

}

bool MidiFileCheck::IsPlayable (const std::string& rkFile)
{
    Cursor kFile((const std::uint8_t*)rkFile.data(), rkFile.size());
    std::uint32_t uiTracks;
    if (!ReadHeader(kFile, uiTracks))
        return false;
    std::uint64_t uiSongTicks = 0;
    for (std::uint32_t i = 0; i < uiTracks; i++)
    {
        std::uint64_t uiTicks;
        if (!ReadTrack(kFile, uiTicks))
            return false;
        if (uiTicks > uiSongTicks)
            uiSongTicks = uiTicks;
    }
    // A song that lasts no time would be repeated without end at one moment.
    return uiSongTicks > 0;
}

}
