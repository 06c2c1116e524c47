#include "SoundEffects.h"

#include "ZylRandom.h"
#include "ZylMath.h"

#include <algorithm>
#include <cmath>

namespace Zyl
{

namespace
{

constexpr double gs_dLoopSeconds = 1.0;
constexpr double gs_dLoopFadeSeconds = 0.1;

double Square (double dPhase)
{
    return std::fmod(dPhase, 1.0) < 0.5 ? 1.0 : -1.0;
}

// A second of water hiss that loops, made louder and softer by oGain(t)
// and filtered by oCutoff(t), both of period one second or a fraction.
template <class GAIN, class CUTOFF>
Samples LoopedHiss (unsigned int uiSeed, GAIN oGain, CUTOFF oCutoff)
{
    Random::Seed(uiSeed);
    int iLength = SampleCount(gs_dLoopSeconds);
    int iFade = SampleCount(gs_dLoopFadeSeconds);
    Samples kRaw = BandNoise(iLength + iFade, 500.0, 6000.0);
    LowPass kShape;
    for (std::size_t i = 0; i < kRaw.size(); i++)
    {
        double dTime = (double)i / SAMPLE_RATE;
        kRaw[i] = oGain(dTime) * kShape.Filter(kRaw[i], oCutoff(dTime));
    }
    return FoldIntoLoop(kRaw, iLength, iFade);
}

// A tone of the given length whose frequency glides from dFrom to dTo Hz,
// made by oWave from the phase in cycles, with a short attack and an
// exponential decay of the given time constant.
template <class WAVE>
Samples Glide (double dSeconds, double dFrom, double dTo, double dDecay, WAVE oWave)
{
    Samples kTone(SampleCount(dSeconds));
    double dPhase = 0.0;
    for (std::size_t i = 0; i < kTone.size(); i++)
    {
        double dTime = (double)i / SAMPLE_RATE;
        double dFrequency = dFrom * std::pow(dTo / dFrom, dTime / dSeconds);
        dPhase += dFrequency / SAMPLE_RATE;
        double dAttack = std::min(1.0, dTime / 0.003);
        kTone[i] = dAttack * std::exp(-dTime / dDecay) * oWave(dPhase);
    }
    FadeEnds(kTone, 0.004);
    return kTone;
}

double Sine (double dPhase)
{
    return std::sin(Double::Math::TWO_PI * dPhase);
}

// A sine with a little of its third harmonic, like a small bell.
double Bell (double dPhase)
{
    return Sine(dPhase) + 0.3 * Sine(3.0 * dPhase);
}

}

Samples HoseBlaster ()
{
    Samples kSound = LoopedHiss(101u, [] (double) { return 1.0; },
        [] (double) { return 3000.0; });
    // Eight zaps a second, so the loop holds a whole number of them.
    constexpr int iZaps = 8;
    Samples kZap = Glide(0.07, 1500.0, 450.0, 0.03, Square);
    for (int i = 0; i < iZaps; i++)
        MixInto(kSound, kZap, SampleCount(i * gs_dLoopSeconds / iZaps), 0.12);
    return kSound;
}

Samples HoseSwish ()
{
    // Two swells a second; the filter opens as the swell grows.
    auto oSwell = [] (double dTime)
    {
        return 0.5 - 0.5 * std::cos(2.0 * Double::Math::TWO_PI * dTime);
    };
    return LoopedHiss(202u, [oSwell] (double dTime) { return 0.35 + oSwell(dTime); },
        [oSwell] (double dTime) { return 900.0 + 4000.0 * oSwell(dTime); });
}

Samples HoseShimmer ()
{
    Samples kSound = LoopedHiss(303u, [] (double) { return 0.8; },
        [] (double) { return 2500.0; });
    // Up and down a major seventh chord, eight notes a second.
    static const double s_adNotes[] = { 523.25, 659.26, 783.99, 987.77, 1046.5, 987.77,
        783.99, 659.26 };
    constexpr int iNotes = sizeof(s_adNotes) / sizeof(s_adNotes[0]);
    for (int i = 0; i < iNotes; i++)
    {
        Samples kNote = Glide(gs_dLoopSeconds / iNotes, s_adNotes[i], s_adNotes[i], 0.05, Bell);
        MixInto(kSound, kNote, SampleCount(i * gs_dLoopSeconds / iNotes), 0.05);
    }
    return kSound;
}

Samples RefillChirp ()
{
    return Glide(0.09, 700.0, 1500.0, 0.2, Square);
}

Samples RefillChime ()
{
    Samples kSound(SampleCount(0.12), 0.0);
    MixInto(kSound, Glide(0.045, 1318.5, 1318.5, 0.03, Bell), 0, 1.0);
    MixInto(kSound, Glide(0.075, 1975.5, 1975.5, 0.04, Bell), SampleCount(0.045), 1.0);
    return kSound;
}

Samples RefillSparkle ()
{
    Samples kSound = Glide(0.13, 880.0, 1760.0, 0.08, Sine);
    MixInto(kSound, Glide(0.13, 2640.0, 5280.0, 0.03, Sine), 0, 0.25);
    return kSound;
}

Samples FireCrackle (double dCracklesPerSecond, unsigned int uiSeed)
{
    Random::Seed(uiSeed);
    int iLength = SampleCount(2.0);
    // The roar: deep noise, twice filtered, slowly swelling.
    Samples kSound(iLength);
    LowPass kFirst, kSecond;
    for (int i = 0; i < iLength; i++)
    {
        double dTime = (double)i / SAMPLE_RATE;
        double dSwell = 0.8 + 0.2 * std::sin(Double::Math::TWO_PI * 1.3 * dTime);
        kSound[i] = 4.0 * dSwell * kSecond.Filter(kFirst.Filter(WhiteNoise(), 400.0), 400.0);
    }
    // The crackles: short bright bursts at random moments.
    double dChance = dCracklesPerSecond / SAMPLE_RATE;
    for (int i = 0; i < iLength; i++)
    {
        if (Random::Next() >= dChance * Random::MAX)
            continue;
        double dLoudness = 0.3 + 0.7 * Random::Next() / Random::MAX;
        Samples kBurst = BandNoise(SampleCount(0.012), 1500.0, 8000.0);
        for (std::size_t j = 0; j < kBurst.size(); j++)
            kBurst[j] *= std::exp(-(double)j / SampleCount(0.002));
        MixInto(kSound, kBurst, i, 3.0 * dLoudness);
    }
    FadeEnds(kSound, 0.02);
    return kSound;
}

}
