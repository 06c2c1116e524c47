/*
 * Reads picture, sound and MIDI bytes back into RgbPicture, WavInfo and MidiInfo, so that tests
 * can check them. ParseBmp and ParseWav accept only the fixed minimal headers and read them at
 * fixed offsets with LittleEndian. ParseMidi reads the header with BigEndian and hands the single
 * track to TrackReader, which walks its events and counts notes. LoadPicture reads a picture
 * through the engine's Image loader instead. Every parser returns false on any mismatch, and
 * LoadPicture, ParseMidi and TrackReader also give a reason.
 */
#include "GeneratedFiles.h"

#include "ZylImage.h"
#include "ZylSmartPointer.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

using namespace Zyl;

namespace
{

// The least significant byte comes first: the bytes 0x36 0x00 with iSize 2 give 54.
std::uint32_t LittleEndian (const std::vector<std::uint8_t>& rkBytes, std::size_t uiAt, int iSize)
{
    std::uint32_t uiValue = 0;
    for (int i = iSize - 1; i >= 0; i--)
        uiValue = (uiValue << 8) | rkBytes[uiAt + i];
    return uiValue;
}

// The most significant byte comes first: the bytes 0x07 0xA1 0x20 give 500000.
std::uint32_t BigEndian (const std::vector<std::uint8_t>& rkBytes, std::size_t uiAt, int iSize)
{
    std::uint32_t uiValue = 0;
    for (int i = 0; i < iSize; i++)
        uiValue = (uiValue << 8) | rkBytes[uiAt + i];
    return uiValue;
}

bool HasTag (const std::vector<std::uint8_t>& rkBytes, std::size_t uiAt, const char* acTag)
{
    return rkBytes.size() >= uiAt + 4 && std::memcmp(&rkBytes[uiAt], acTag, 4) == 0;
}

// Reads MIDI track events from rkTrack; the running status is not used by
// the generator, so a data byte in place of a status byte is an error.
class TrackReader
{
public:
    explicit TrackReader (const std::vector<std::uint8_t>& rkTrack) : m_rkTrack(rkTrack) {}

    bool Read (MidiInfo& rkInfo, std::string& rkWhy)
    {
        std::map<int, int> kSounding;
        int iTick = 0;
        while (m_uiAt < m_rkTrack.size())
        {
            std::uint32_t uiDelta;
            if (!VariableLength(uiDelta) || m_uiAt >= m_rkTrack.size())
                return Fail(rkWhy, "a delta time runs past the track");
            iTick += (int)uiDelta;
            std::uint8_t ucStatus = m_rkTrack[m_uiAt++];
            if (ucStatus == 0xff)
            {
                if (!Meta(rkInfo, rkWhy))
                    return false;
                // Every meta event resets m_bEnded, so the end must be the last event, and the
                // check below also rejects any bytes after it.
                if (m_bEnded)
                {
                    rkInfo.m_iEndTick = iTick;
                    if (m_uiAt != m_rkTrack.size())
                        return Fail(rkWhy, "events follow the end of the track");
                }
                continue;
            }
            if (ucStatus < 0x80 || ucStatus >= 0xf0)
                return Fail(rkWhy, "not a channel event");
            int iType = ucStatus & 0xf0, iChannel = ucStatus & 0x0f;
            // Program change and channel pressure carry one data byte; every other channel event
            // carries two.
            std::size_t uiData = (iType == 0xc0 || iType == 0xd0) ? 1 : 2;
            if (m_uiAt + uiData > m_rkTrack.size())
                return Fail(rkWhy, "an event runs past the track");
            for (std::size_t i = 0; i < uiData; i++)
            {
                if (m_rkTrack[m_uiAt + i] >= 0x80)
                    return Fail(rkWhy, "a data byte above 127");
            }
            // There is one counter per channel and note: channel 2 with note 60 gives 316.
            int iKey = iChannel * 128 + m_rkTrack[m_uiAt];
            // A note-on with velocity 0 counts as a note-off, so it lowers the count just as 0x80
            // does.
            if (iType == 0x90 && m_rkTrack[m_uiAt + 1] > 0)
            {
                kSounding[iKey]++;
                rkInfo.m_aiNotesOnChannel[iChannel]++;
            }
            else if (iType == 0x80 || iType == 0x90)
            {
                kSounding[iKey]--;
            }
            m_uiAt += uiData;
        }
        if (!m_bEnded)
            return Fail(rkWhy, "no end of track");
        rkInfo.m_bNotesBalanced = true;
        for (const auto& rkEntry : kSounding)
            rkInfo.m_bNotesBalanced = rkInfo.m_bNotesBalanced && rkEntry.second == 0;
        return true;
    }

private:
    static bool Fail (std::string& rkWhy, const char* acWhy)
    {
        rkWhy = acWhy;
        return false;
    }

    bool VariableLength (std::uint32_t& ruiValue)
    {
        ruiValue = 0;
        for (int i = 0; i < 4 && m_uiAt < m_rkTrack.size(); i++)
        {
            std::uint8_t ucByte = m_rkTrack[m_uiAt++];
            // Each byte gives seven bits, and the high bit is set on all but the last: 0x81 0x00
            // gives 128. More than four bytes, or the track ending first, makes the read fail.
            ruiValue = (ruiValue << 7) | (ucByte & 0x7f);
            if (!(ucByte & 0x80))
                return true;
        }
        return false;
    }

    bool Meta (MidiInfo& rkInfo, std::string& rkWhy)
    {
        if (m_uiAt >= m_rkTrack.size())
            return Fail(rkWhy, "a meta event runs past the track");
        std::uint8_t ucType = m_rkTrack[m_uiAt++];
        std::uint32_t uiLength;
        if (!VariableLength(uiLength) || m_uiAt + uiLength > m_rkTrack.size())
            return Fail(rkWhy, "a meta event runs past the track");
        // A tempo event holds three big-endian bytes of microseconds per quarter note; a later one
        // overwrites an earlier one.
        if (ucType == 0x51 && uiLength == 3)
            rkInfo.m_iMicrosecondsPerQuarter = (int)BigEndian(m_rkTrack, m_uiAt, 3);
        m_bEnded = ucType == 0x2f && uiLength == 0;
        m_uiAt += uiLength;
        return true;
    }

    const std::vector<std::uint8_t>& m_rkTrack;
    std::size_t m_uiAt = 0;
    bool m_bEnded = false;
};

}

std::filesystem::path DistFolder ()
{
    return ZYL_DIST_DIR;
}

std::vector<std::uint8_t> ReadBytes (const std::filesystem::path& rkPath)
{
    std::ifstream kFile(rkPath, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(kFile),
        std::istreambuf_iterator<char>());
}

bool LoadPicture (const std::filesystem::path& rkPath, RgbPicture& rkPicture, std::string& rkWhy)
{
    SmartPointer<Image> spkImage = Image::LoadRaw(rkPath.string().c_str(), true);
    if (!spkImage)
    {
        rkWhy = "the engine does not load " + rkPath.string();
        return false;
    }
    if (spkImage->Type() != Image::RGB888)
    {
        rkWhy = rkPath.string() + " is not RGB888";
        return false;
    }
    // The engine's data is read as Height rows of Width three-byte pixels, with no padding between
    // rows.
    rkPicture = RgbPicture(spkImage->Width(), spkImage->Height());
    const unsigned char* pucPixel = spkImage->Data();
    for (int iY = 0; iY < spkImage->Height(); iY++)
    {
        for (int iX = 0; iX < spkImage->Width(); iX++, pucPixel += 3)
            rkPicture.SetPixel(iX, iY, { pucPixel[0], pucPixel[1], pucPixel[2] });
    }
    return true;
}

bool ParseBmp (const std::vector<std::uint8_t>& rkBytes, RgbPicture& rkPicture)
{
    // Only the 54-byte header form is accepted: the size at offset 2 must equal the file's size,
    // with 24 bits per pixel at 28 and no compression at 30.
    if (rkBytes.size() < 54 || rkBytes[0] != 'B' || rkBytes[1] != 'M'
        || LittleEndian(rkBytes, 2, 4) != rkBytes.size() || LittleEndian(rkBytes, 28, 2) != 24
        || LittleEndian(rkBytes, 30, 4) != 0)
    {
        return false;
    }
    int iWidth = (int)LittleEndian(rkBytes, 18, 4), iHeight = (int)LittleEndian(rkBytes, 22, 4);
    std::size_t uiOffset = LittleEndian(rkBytes, 10, 4);
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16. The pixel data must then end exactly at the end of the file.
    std::size_t uiRowSize = (3 * (std::size_t)iWidth + 3) / 4 * 4;
    if (iWidth <= 0 || iHeight <= 0 || uiOffset + uiRowSize * iHeight != rkBytes.size())
        return false;
    rkPicture = RgbPicture(iWidth, iHeight);
    for (int iY = 0; iY < iHeight; iY++)
    {
        for (int iX = 0; iX < iWidth; iX++)
        {
            // Row iY of the picture is the iY-th row stored in the file, with no flipping; each
            // pixel is stored blue, green, red, so its bytes are reversed.
            const std::uint8_t* pucPixel = &rkBytes[uiOffset + iY * uiRowSize + 3 * iX];
            rkPicture.SetPixel(iX, iY, { pucPixel[2], pucPixel[1], pucPixel[0] });
        }
    }
    return true;
}

bool ParseWav (const std::vector<std::uint8_t>& rkBytes, WavInfo& rkInfo)
{
    // Only the 44-byte header is accepted, with a 16-byte fmt chunk followed directly by data; the
    // RIFF size must be the file's size minus 8, and the data size the file's size minus 44.
    if (rkBytes.size() < 44 || !HasTag(rkBytes, 0, "RIFF") || !HasTag(rkBytes, 8, "WAVE")
        || !HasTag(rkBytes, 12, "fmt ") || LittleEndian(rkBytes, 16, 4) != 16
        || !HasTag(rkBytes, 36, "data") || LittleEndian(rkBytes, 4, 4) != rkBytes.size() - 8
        || LittleEndian(rkBytes, 40, 4) != rkBytes.size() - 44)
    {
        return false;
    }
    rkInfo.m_iFormat = (int)LittleEndian(rkBytes, 20, 2);
    rkInfo.m_iChannels = (int)LittleEndian(rkBytes, 22, 2);
    rkInfo.m_iSampleRate = (int)LittleEndian(rkBytes, 24, 4);
    rkInfo.m_iBitsPerSample = (int)LittleEndian(rkBytes, 34, 2);
    int iBlockAlign = (int)LittleEndian(rkBytes, 32, 2);
    std::uint32_t uiByteRate = LittleEndian(rkBytes, 28, 4);
    // Only 16-bit samples are accepted; for example, stereo at 44100 Hz needs a block align of 4
    // and a byte rate of 176400, and the data must hold whole frames.
    if (rkInfo.m_iBitsPerSample != 16 || iBlockAlign != 2 * rkInfo.m_iChannels
        || uiByteRate != (std::uint32_t)(rkInfo.m_iSampleRate * iBlockAlign)
        || (rkBytes.size() - 44) % iBlockAlign != 0)
    {
        return false;
    }
    rkInfo.m_kSamples.clear();
    for (std::size_t uiAt = 44; uiAt < rkBytes.size(); uiAt += 2)
        rkInfo.m_kSamples.push_back((std::int16_t)LittleEndian(rkBytes, uiAt, 2));
    return true;
}

bool ParseMidi (const std::vector<std::uint8_t>& rkBytes, MidiInfo& rkInfo, std::string& rkWhy)
{
    rkInfo = MidiInfo();
    // The header chunk must be 6 bytes long, so the first track's tag sits at offset 14 and its
    // length at 18.
    if (!HasTag(rkBytes, 0, "MThd") || BigEndian(rkBytes, 4, 4) != 6
        || !HasTag(rkBytes, 14, "MTrk"))
    {
        rkWhy = "not a MIDI header followed by a track";
        return false;
    }
    rkInfo.m_iFormat = (int)BigEndian(rkBytes, 8, 2);
    rkInfo.m_iTracks = (int)BigEndian(rkBytes, 10, 2);
    rkInfo.m_iDivision = (int)BigEndian(rkBytes, 12, 2);
    std::size_t uiLength = BigEndian(rkBytes, 18, 4);
    // The file must be exactly the header plus one track, so any further tracks fail here,
    // whatever m_iTracks says.
    if (22 + uiLength != rkBytes.size())
    {
        rkWhy = "the track length does not match the file";
        return false;
    }
    std::vector<std::uint8_t> kTrack(rkBytes.begin() + 22, rkBytes.end());
    return TrackReader(kTrack).Read(rkInfo, rkWhy);
}
