/*
 * Builds sound from white noise drawn from the engine generator, shaped by one-pole low-passes. A
 * filter's state carries from one sample to the next, so a LowPass object must follow a single
 * signal in order. The resulting buffers are mixed, faded and folded into loops, and finally
 * scaled to 16-bit PCM.
 */
#include "Synth.h"

#include "ZylRandom.h"
#include "ZylMath.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Zyl
{

int SampleCount (double dSeconds)
{
    return (int)std::lround(dSeconds * SAMPLE_RATE);
}

double WhiteNoise ()
{
    return 2.0 * Random::Next() / Random::MAX - 1.0;
}

double LowPass::Filter (double dInput, double dCutoff)
{
    // At 3000 Hz the coefficient is 1 - exp(-2π·3000/22050), about 0.575: the share of the gap to
    // the input closed each sample.
    double dCoefficient = 1.0 - std::exp(-Double::Math::TWO_PI * dCutoff / SAMPLE_RATE);
    m_dState += dCoefficient * (dInput - m_dState);
    return m_dState;
}

Samples BandNoise (int iCount, double dLowCutoff, double dHighCutoff)
{
    LowPass kLow, kHigh;
    Samples kSound(iCount);
    for (double& rdSample : kSound)
    {
        double dNoise = WhiteNoise();
        rdSample = kHigh.Filter(dNoise, dHighCutoff) - kLow.Filter(dNoise, dLowCutoff);
    }
    return kSound;
}

Samples FoldIntoLoop (const Samples& rkSound, int iLength, int iFade)
{
    assert((int)rkSound.size() >= iLength + iFade && iFade <= iLength);
    Samples kLoop(rkSound.begin(), rkSound.begin() + iLength);
    for (int i = 0; i < iFade; i++)
    {
        double dIn = (double)i / iFade;
        // At i = 0 the loop starts on rkSound[iLength], the sample that followed its last one, so
        // the wrap is continuous.
        kLoop[i] = dIn * rkSound[i] + (1.0 - dIn) * rkSound[iLength + i];
    }
    return kLoop;
}

void FadeEnds (Samples& rkSound, double dSeconds)
{
    // It is capped at half the length, so the rising and falling ramps never overlap.
    int iFade = std::min(SampleCount(dSeconds), (int)rkSound.size() / 2);
    for (int i = 0; i < iFade; i++)
    {
        double dGain = (double)i / iFade;
        rkSound[i] *= dGain;
        rkSound[rkSound.size() - 1 - i] *= dGain;
    }
}

void MixInto (Samples& rkSum, const Samples& rkPart, int iStart, double dGain)
{
    for (std::size_t i = 0; i < rkPart.size() && iStart + i < rkSum.size(); i++)
        rkSum[iStart + i] += dGain * rkPart[i];
}

std::vector<std::int16_t> ToPcm (const Samples& rkSound, double dPeak)
{
    double dLoudest = 0.0;
    for (double dSample : rkSound)
        dLoudest = std::max(dLoudest, std::abs(dSample));
    // Silence gives a scale of 0 instead of a division by zero. For example, a peak of 0.5 with a
    // loudest sample of 2.0 gives a scale of 8191.75, so 2.0 becomes 16384.
    double dScale = dLoudest > 0.0 ? dPeak * 32767.0 / dLoudest : 0.0;
    std::vector<std::int16_t> kPcm;
    kPcm.reserve(rkSound.size());
    for (double dSample : rkSound)
        kPcm.push_back((std::int16_t)std::lround(dSample * dScale));
    return kPcm;
}

}
