#ifndef SYNTH_H
#define SYNTH_H

#include <cstdint>
#include <vector>

namespace Zyl
{

// Building blocks of the synthesised sound effects: samples are doubles
// about -1 .. 1 at SAMPLE_RATE a second until they are made 16-bit PCM.

constexpr int SAMPLE_RATE = 22050;
using Samples = std::vector<double>;

int SampleCount (double dSeconds);

// Uniform white noise in [-1, 1] from the engine generator.
double WhiteNoise ();

// A first-order low-pass filter; its cutoff may change from sample to
// sample.
class LowPass
{
public:
    double Filter (double dInput, double dCutoff);

private:
    double m_dState = 0.0;
};

// Noise between two frequencies: the difference of two low-passes.
Samples BandNoise (int iCount, double dLowCutoff, double dHighCutoff);

// The first iLength samples of rkSound, its start cross-faded with the
// iFade samples that follow iLength, so that played in a loop it runs on
// without a seam. rkSound holds at least iLength + iFade samples.
Samples FoldIntoLoop (const Samples& rkSound, int iLength, int iFade);

// A quick rise at the start and a quick fall at the end, so the sound
// neither starts nor stops with a click.
void FadeEnds (Samples& rkSound, double dSeconds);

// Each sample added to its place in rkSum, from iStart on, as far as rkSum
// reaches.
void MixInto (Samples& rkSum, const Samples& rkPart, int iStart, double dGain);

// Scaled so the loudest sample reaches dPeak (of full scale), as 16-bit.
std::vector<std::int16_t> ToPcm (const Samples& rkSound, double dPeak);

}

#endif
