#ifndef MUSICPORTINFO_H
#define MUSICPORTINFO_H

#include <cstdint>

namespace Zyl
{

// One music output port as the game examines it while it looks for a port
// to open (300 bytes).
struct MusicPortInfo
{
    // Bits of m_uiFlags.
    static constexpr std::uint32_t FLAG_SOFTWARE_SYNTHESIZER = 0x4;
    static constexpr std::uint32_t FLAG_AUDIO_PATH = 0x400;
    // Values of m_uiClass.
    static constexpr std::uint32_t CLASS_OUTPUT = 1;
    static constexpr int DESCRIPTION_SIZE = 256;

    // The game's rule for its music port: an output that is not a software
    // synthesizer.
    bool IsHardwareOutput () const
    {
        return m_uiClass == CLASS_OUTPUT && (m_uiFlags & FLAG_SOFTWARE_SYNTHESIZER) == 0;
    }

    // Zero-terminated, cut to fit.
    char m_acDescription[DESCRIPTION_SIZE];
    std::uint32_t m_uiFlags;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiType;
    std::uint32_t m_uiMaxAudioChannels;
    std::uint32_t m_uiMaxVoices;
    std::uint32_t m_uiMaxChannelGroups;
    std::uint32_t m_uiEffectFlags;
    // Identifies the port to OpenPort.
    unsigned char m_aucGuid[16];
};

static_assert(sizeof(MusicPortInfo) == 300, "a port description is 300 bytes");

}

#endif
