#include "SoundChannel.h"
#include "ZylPath.h"
#include <SDL2/SDL_mixer.h>

namespace Zyl
{

namespace
{

// The mixer channel the one voice plays on.
constexpr int CHANNEL = 0;

SoundChannel* gs_pkInstalled = nullptr;

}

SoundChannel& SoundChannel::Get ()
{
    // Never destroyed: the device closes at shut-down, not in a static
    // destructor.
    static MixerSoundChannel* s_pkDefault = new MixerSoundChannel;
    return gs_pkInstalled ? *gs_pkInstalled : *s_pkDefault;
}

void SoundChannel::Set (SoundChannel* pkChannel)
{
    gs_pkInstalled = pkChannel;
}

MixerSoundChannel::MixerSoundChannel ()
{
    AudioDevice::AddUser(this);
}

MixerSoundChannel::~MixerSoundChannel ()
{
    Release();
    AudioDevice::RemoveUser(this);
}

void MixerSoundChannel::Play (const std::string& rkPath, bool bLoop)
{
    if (!AudioDevice::Open())
        return;
    Mix_HaltChannel(CHANNEL);
    Mix_Chunk* pkSound = Find(rkPath);
    if (pkSound)
        Mix_PlayChannel(CHANNEL, pkSound, bLoop ? -1 : 0);
}

void MixerSoundChannel::Stop ()
{
    if (AudioDevice::IsOpen())
        Mix_HaltChannel(CHANNEL);
}

bool MixerSoundChannel::IsPlaying () const
{
    return AudioDevice::IsOpen() && Mix_Playing(CHANNEL) != 0;
}

void MixerSoundChannel::Release ()
{
    if (m_kCache.empty())
        return;
    Stop();
    for (auto& rkEntry : m_kCache)
        Mix_FreeChunk(rkEntry.second);
    m_kCache.clear();
}

void MixerSoundChannel::ReleaseAudio ()
{
    Release();
}

Mix_Chunk* MixerSoundChannel::Find (const std::string& rkPath)
{
    auto kEntry = m_kCache.find(rkPath);
    if (kEntry != m_kCache.end())
        return kEntry->second;
    if (rkPath.empty())
        return nullptr;

    // A file that cannot be read is not remembered: it may appear later.
    Mix_Chunk* pkSound = Mix_LoadWAV(Path::ToNative(rkPath.c_str()).c_str());
    if (pkSound)
        m_kCache.emplace(rkPath, pkSound);
    return pkSound;
}

}
