/*
 * Builds small audio files in memory for the tests and returns each whole file as a byte string
 * ready to be written to disk. MakeWav writes a RIFF WAV header followed by 16-bit mono PCM
 * square-wave samples. MakeMidi wraps a fixed event list in a one-track standard MIDI file. WAV
 * fields are little-endian and MIDI fields big-endian, hence the two append helpers.
 */
#include "AudioFiles.h"
#include <cstdint>

namespace
{

// Appends the low iBytes bytes of uiValue, least significant first; 0x1234 with 2 bytes gives 34
// 12.
void AppendLittle (std::string& rkOut, std::uint32_t uiValue, int iBytes)
{
    for (int i = 0; i < iBytes; i++)
        rkOut += (char)((uiValue >> (8 * i)) & 0xff);
}

// Same bytes, most significant first: 0x1234 with 2 bytes gives 12 34.
void AppendBig (std::string& rkOut, std::uint32_t uiValue, int iBytes)
{
    for (int i = iBytes - 1; i >= 0; i--)
        rkOut += (char)((uiValue >> (8 * i)) & 0xff);
}

}

std::string MakeWav (double dSeconds)
{
    const std::uint32_t uiRate = 22050;
    // Fractions of a sample are cut off: 2.0 seconds gives 44100 samples, which is 88200 data
    // bytes.
    const std::uint32_t uiSamples = (std::uint32_t)(dSeconds * uiRate);
    std::string kData;
    // The level flips every 25 samples, a period of 50 samples, which is 441 Hz at 22050 samples a
    // second. Read as signed 16-bit, 0xe000 is -8192, the mirror of 0x2000.
    for (std::uint32_t i = 0; i < uiSamples; i++)
        AppendLittle(kData, (i / 25) % 2 ? 0x2000u : 0xe000u, 2);

    std::string kFile = "RIFF";
    // The RIFF size counts everything after its first 8 bytes: 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk header make 36, plus the samples.
    AppendLittle(kFile, 36 + (std::uint32_t)kData.size(), 4);
    kFile += "WAVEfmt ";
    AppendLittle(kFile, 16, 4);
    AppendLittle(kFile, 1, 2);              // PCM
    AppendLittle(kFile, 1, 2);              // mono
    AppendLittle(kFile, uiRate, 4);
    AppendLittle(kFile, uiRate * 2, 4);     // bytes a second
    AppendLittle(kFile, 2, 2);              // bytes a frame
    AppendLittle(kFile, 16, 2);
    kFile += "data";
    AppendLittle(kFile, (std::uint32_t)kData.size(), 4);
    return kFile + kData;
}

std::string MakeMidi ()
{
    // Piano, middle C for a quarter note at 96 ticks a quarter, end.
    const unsigned char aucTrack[] = {
        0x00, 0xc0, 0x00,
        0x00, 0x90, 0x3c, 0x64,
        0x60, 0x80, 0x3c, 0x40,
        0x00, 0xff, 0x2f, 0x00 };
    std::string kFile = "MThd";
    AppendBig(kFile, 6, 4);
    AppendBig(kFile, 0, 2);     // format 0
    AppendBig(kFile, 1, 2);     // one track
    AppendBig(kFile, 96, 2);
    kFile += "MTrk";
    // The track length is the size of the event array, 15 bytes.
    AppendBig(kFile, sizeof(aucTrack), 4);
    return kFile + std::string((const char*)aucTrack, sizeof(aucTrack));
}
