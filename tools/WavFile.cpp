/*
 * Serializes mono 16-bit samples into a RIFF WAVE byte buffer, emitting each header field in file
 * order and then the sample data.
 */
#include "WavFile.h"

#include "FileBytes.h"

namespace Zyl
{

namespace
{

constexpr int gs_iBytesPerSample = 2;
constexpr int gs_iFormatSize = 16;
constexpr int gs_iPcm = 1;
constexpr int gs_iMono = 1;

}

std::vector<std::uint8_t> EncodeWav (const std::vector<std::int16_t>& rkSamples,
    int iSampleRate)
{
    std::uint32_t uiDataSize = (std::uint32_t)(rkSamples.size() * gs_iBytesPerSample);
    std::vector<std::uint8_t> kBytes;
    PutTag(kBytes, "RIFF");
    // The RIFF size counts everything after its own 8 bytes; 100 samples give 4 + 24 + 208 = 236.
    PutLittleEndian(kBytes, 4 + (8 + gs_iFormatSize) + (8 + uiDataSize), 4);
    PutTag(kBytes, "WAVE");
    PutTag(kBytes, "fmt ");
    PutLittleEndian(kBytes, gs_iFormatSize, 4);
    PutLittleEndian(kBytes, gs_iPcm, 2);
    PutLittleEndian(kBytes, gs_iMono, 2);
    PutLittleEndian(kBytes, (std::uint32_t)iSampleRate, 4);
    // Byte rate per second; 44100 Hz gives 88200.
    PutLittleEndian(kBytes, (std::uint32_t)(iSampleRate * gs_iBytesPerSample * gs_iMono), 4);
    PutLittleEndian(kBytes, gs_iBytesPerSample * gs_iMono, 2);
    PutLittleEndian(kBytes, 8 * gs_iBytesPerSample, 2);
    PutTag(kBytes, "data");
    PutLittleEndian(kBytes, uiDataSize, 4);
    for (std::int16_t sSample : rkSamples)
        PutLittleEndian(kBytes, (std::uint16_t)sSample, 2);
    return kBytes;
}

}
