/*
 * Renders the hose and refill sounds of every audio scheme, plus the two fire sounds, and writes
 * each into the folder as 16-bit PCM at SAMPLE_RATE. Each scheme's sounds are picked by index from
 * tables that must follow AudioScheme's order.
 */
#include "DataTree.h"

#include "AudioScheme.h"
#include "FileBytes.h"
#include "SoundEffects.h"
#include "WavFile.h"

namespace Zyl
{

namespace
{

void WriteSound (const std::filesystem::path& rkPath, const Samples& rkSound, double dPeak)
{
    WriteFile(rkPath.string(), EncodeWav(ToPcm(rkSound, dPeak), SAMPLE_RATE));
}

}

void WriteSounds (const std::filesystem::path& rkFolder)
{
    // In the launcher's scheme order.
    using Effect = Samples (*)();
    static const Effect s_aoHoses[AudioScheme::SCHEME_COUNT] =
    {
        HoseBlaster, HoseSwish, HoseShimmer
    };
    static const Effect s_aoRefills[AudioScheme::SCHEME_COUNT] =
    {
        RefillChirp, RefillChime, RefillSparkle
    };
    std::filesystem::create_directories(rkFolder);
    for (int i = 0; i < AudioScheme::SCHEME_COUNT; i++)
    {
        const AudioScheme& rkScheme = AudioScheme::Get(i);
        // ToPcm scales each sound so its loudest sample reaches the given share of full scale, and
        // these shares set the files' loudness relative to one another.
        WriteSound(rkFolder / rkScheme.m_acWaterSoundFile, s_aoHoses[i](), 0.5);
        WriteSound(rkFolder / rkScheme.m_acRefillSoundFile, s_aoRefills[i](), 0.6);
    }
    WriteSound(rkFolder / FIRE_SOUND, FireCrackle(12.0, 404u), 0.7);
    WriteSound(rkFolder / LOW_FIRE_SOUND, FireCrackle(4.0, 505u), 0.35);
}

}
