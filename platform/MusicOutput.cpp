#include "MusicOutput.h"
#include "MidiFileCheck.h"
#include "ZylPath.h"
#include <SDL2/SDL_mixer.h>

namespace Zyl
{

namespace
{

MusicOutput* gs_pkInstalled = nullptr;

// The synthesiser's one port: an output (the mixer renders it), so the
// game's rule of a non-software-synthesizer output chooses it.
MusicPortCaps MakeSynthesizerPort ()
{
    MusicPortCaps kCaps;
    kCaps.m_kDescription = "FluidSynth General MIDI output";
    kCaps.m_uiFlags = 0;
    kCaps.m_uiClass = MusicPortCaps::CLASS_OUTPUT;
    kCaps.m_uiType = 0;
    kCaps.m_uiMaxAudioChannels = 2;
    kCaps.m_uiMaxVoices = 256;
    kCaps.m_uiMaxChannelGroups = 1;
    kCaps.m_uiEffectFlags = 0;
    const unsigned char aucGuid[16] = { 0x5a, 0x79, 0x6c, 0x4d, 0x69, 0x78, 0x65, 0x72,
        0x4d, 0x49, 0x44, 0x49, 0x50, 0x6f, 0x72, 0x74 };
    for (int i = 0; i < 16; i++)
        kCaps.m_aucGuid[i] = aucGuid[i];
    return kCaps;
}

int SDLCALL IsReadableFile (const char* acPath, void*)
{
    SDL_RWops* pkFile = SDL_RWFromFile(acPath, "rb");
    if (pkFile)
        SDL_RWclose(pkFile);
    return pkFile != nullptr;
}

// The synthesiser would take a file without any SoundFont and render
// silence; without one nothing is loaded instead, so that silence shows.
bool HasSoundFont ()
{
    return Mix_EachSoundFont(IsReadableFile, nullptr) != 0;
}

}

MusicOutput& MusicOutput::Get ()
{
    // Never destroyed: the device closes at shut-down, not in a static
    // destructor.
    static MixerMusicOutput* s_pkDefault = new MixerMusicOutput;
    return gs_pkInstalled ? *gs_pkInstalled : *s_pkDefault;
}

void MusicOutput::Set (MusicOutput* pkOutput)
{
    gs_pkInstalled = pkOutput;
}

MixerMusicOutput::MixerMusicOutput ()
    : m_pkMusic(nullptr), m_bPortOpen(false)
{
    AudioDevice::AddUser(this);
}

MixerMusicOutput::~MixerMusicOutput ()
{
    Unload();
    AudioDevice::RemoveUser(this);
}

int MixerMusicOutput::GetPortQuantity () const
{
    return 1;
}

bool MixerMusicOutput::GetPort (int iIndex, MusicPortCaps& rkCaps) const
{
    if (iIndex != 0)
        return false;
    rkCaps = MakeSynthesizerPort();
    return true;
}

bool MixerMusicOutput::OpenPort (int iIndex)
{
    if (iIndex != 0)
        return false;
    m_bPortOpen = true;
    return true;
}

void MixerMusicOutput::ClosePort ()
{
    Stop();
    m_bPortOpen = false;
}

bool MixerMusicOutput::Load (const std::string& rkPath)
{
    Unload();
    if (rkPath.empty() || !AudioDevice::Open() || !HasSoundFont())
        return false;
    std::string kFile;
    if (!Path::ReadRegularFile(rkPath.c_str(), MAX_FILE_SIZE, kFile)
        || !MidiFileCheck::IsPlayable(kFile))
    {
        return false;
    }
    // Read as MIDI whatever the file's name. The bytes stay with the music
    // for as long as the synthesiser may read them.
    m_kFile = std::move(kFile);
    m_pkMusic = Mix_LoadMUSType_RW(SDL_RWFromConstMem(m_kFile.data(), (int)m_kFile.size()),
        MUS_MID, 1);
    if (!m_pkMusic)
        m_kFile = std::string();
    return m_pkMusic != nullptr;
}

void MixerMusicOutput::Unload ()
{
    if (!m_pkMusic)
        return;
    // Freeing music halts it first.
    Mix_FreeMusic(m_pkMusic);
    m_pkMusic = nullptr;
    m_kFile = std::string();
}

bool MixerMusicOutput::Play (bool bLoop)
{
    if (!m_pkMusic || !m_bPortOpen)
        return false;
    // Mix_PlayMusic always starts at the beginning; 1 plays once.
    return Mix_PlayMusic(m_pkMusic, bLoop ? -1 : 1) == 0;
}

void MixerMusicOutput::Stop ()
{
    if (m_pkMusic)
        Mix_HaltMusic();
}

void MixerMusicOutput::ReleaseAudio ()
{
    Unload();
}

}
