#ifndef MUSICOUTPUT_H
#define MUSICOUTPUT_H

#include "AudioDevice.h"
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _Mix_Music Mix_Music;

namespace Zyl
{

// What an output port of the music system says of itself.
struct MusicPortCaps
{
    // Capability flags.
    static constexpr std::uint32_t SOFTWARE_SYNTHESIZER = 0x4;
    static constexpr std::uint32_t AUDIO_PATH = 0x400;
    // Port classes.
    static constexpr std::uint32_t CLASS_OUTPUT = 1;

    std::string m_kDescription;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiClass = 0;
    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiMaxAudioChannels = 0;
    std::uint32_t m_uiMaxVoices = 0;
    std::uint32_t m_uiMaxChannelGroups = 0;
    std::uint32_t m_uiEffectFlags = 0;
    unsigned char m_aucGuid[16] = {};
};

// The system's music output: a few ports, of which one is opened, and one
// standard MIDI file loaded at a time, played from its beginning and
// optionally repeated until stopped. Playback runs in the audio system's own
// thread. The programs reach it through Get(); tests install a fake with
// Set().
class MusicOutput
{
public:
    virtual ~MusicOutput () = default;

    virtual int GetPortQuantity () const = 0;
    // False for an index outside 0 .. GetPortQuantity() - 1.
    virtual bool GetPort (int iIndex, MusicPortCaps& rkCaps) const = 0;
    // False for an index outside the ports; music plays through the port
    // opened last.
    virtual bool OpenPort (int iIndex) = 0;
    virtual void ClosePort () = 0;

    // Replaces the loaded music by the MIDI file (a path text with Windows
    // separators allowed); false when nothing could be loaded, and then no
    // music is loaded. Only a regular file that plays as a standard MIDI
    // file is loaded: damaged music is refused, not played.
    virtual bool Load (const std::string& rkPath) = 0;
    // Stops and forgets the loaded music.
    virtual void Unload () = 0;
    // Starts the loaded music from its beginning, repeating it forever when
    // bLoop is set; false when nothing is loaded or no port is open.
    virtual bool Play (bool bLoop) = 0;
    // Silences the music; the next Play starts from the beginning.
    virtual void Stop () = 0;

    static MusicOutput& Get ();
    // Installs an output (null: the default one again); the caller keeps it.
    static void Set (MusicOutput* pkOutput);
};

// The default: SDL_mixer's MIDI music, synthesised by FluidSynth with the
// General MIDI SoundFont. It offers one port, an output that is not marked
// as a software synthesizer. Without an audio device or SoundFont the music
// is silence: files load as nothing and play does nothing.
class MixerMusicOutput : public MusicOutput, private AudioDevice::User
{
public:
    // The SoundFont the synthesiser is given unless SDL_SOUNDFONTS names
    // others.
    static constexpr const char* SOUNDFONT_PATH = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // Music files run to tens of kilobytes; a larger file is refused
    // unread.
    static constexpr std::size_t MAX_FILE_SIZE = 1 << 20;

    MixerMusicOutput ();
    virtual ~MixerMusicOutput ();
    MixerMusicOutput (const MixerMusicOutput&) = delete;
    MixerMusicOutput& operator= (const MixerMusicOutput&) = delete;

    virtual int GetPortQuantity () const override;
    virtual bool GetPort (int iIndex, MusicPortCaps& rkCaps) const override;
    virtual bool OpenPort (int iIndex) override;
    virtual void ClosePort () override;
    virtual bool Load (const std::string& rkPath) override;
    virtual void Unload () override;
    virtual bool Play (bool bLoop) override;
    virtual void Stop () override;

    bool IsPortOpen () const { return m_bPortOpen; }
    bool IsLoaded () const { return m_pkMusic != nullptr; }

private:
    virtual void ReleaseAudio () override;

    Mix_Music* m_pkMusic;
    // The loaded file's bytes, which the music reads from.
    std::string m_kFile;
    bool m_bPortOpen;
};

}

#endif
