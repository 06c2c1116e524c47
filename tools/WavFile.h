#ifndef WAVFILE_H
#define WAVFILE_H

#include <cstdint>
#include <vector>

namespace Zyl
{

// A mono sound of 16-bit PCM samples as a RIFF WAVE file: the 44-byte
// canonical header ("RIFF", "WAVE", a 16-byte "fmt " chunk, "data") and
// the samples little-endian.
std::vector<std::uint8_t> EncodeWav (const std::vector<std::int16_t>& rkSamples,
    int iSampleRate);

}

#endif
