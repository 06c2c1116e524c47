#ifndef GENERATEDFILES_H
#define GENERATEDFILES_H

#include "RgbPicture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Reading back what the data generator wrote into the run tree.

// The run tree the build generated.
std::filesystem::path DistFolder ();

std::vector<std::uint8_t> ReadBytes (const std::filesystem::path& rkPath);

// A raw image file through the engine's loader (with the power-of-two
// check): false, with a message in rkWhy, when it does not load or is not
// RGB888.
bool LoadPicture (const std::filesystem::path& rkPath, Zyl::RgbPicture& rkPicture,
    std::string& rkWhy);

// An uncompressed 24-bit Windows bitmap, bottom row first; false when the
// bytes are not one.
bool ParseBmp (const std::vector<std::uint8_t>& rkBytes, Zyl::RgbPicture& rkPicture);

struct WavInfo
{
    int m_iFormat, m_iChannels, m_iSampleRate, m_iBitsPerSample;
    std::vector<std::int16_t> m_kSamples;
};
// The canonical 44-byte header and 16-bit samples; false otherwise.
bool ParseWav (const std::vector<std::uint8_t>& rkBytes, WavInfo& rkInfo);

struct MidiInfo
{
    int m_iFormat, m_iTracks, m_iDivision;
    int m_iMicrosecondsPerQuarter;
    int m_iEndTick;
    int m_aiNotesOnChannel[16];
    bool m_bNotesBalanced;      // every note started is ended
};
// A standard MIDI file of one track read event by event; false, with a
// message, when the header, a length or an event is malformed.
bool ParseMidi (const std::vector<std::uint8_t>& rkBytes, MidiInfo& rkInfo, std::string& rkWhy);

#endif
