/*
 * Plays one sound at a time on mixer channel 0, through a MixerSoundChannel made on the first Get
 * unless a channel was installed with Set. Each Play opens the audio device on demand, halts the
 * channel and plays what Find returns. Find decodes a file once and caches the result by its path
 * text, including a null result. The channel registers as a user of the audio device so that
 * ReleaseAudio frees the cache when the device closes. Release stops playback before freeing the
 * chunks.
 */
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

int MixerSoundChannel::GetCachedQuantity () const
{
    int iQuantity = 0;
    for (const auto& rkEntry : m_kCache)
    {
        // Null entries record files that could not be played and are not counted.
        if (rkEntry.second)
            iQuantity++;
    }
    return iQuantity;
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
    {
        if (rkEntry.second)
            Mix_FreeChunk(rkEntry.second);
    }
    m_kCache.clear();
}

void MixerSoundChannel::ReleaseAudio ()
{
    Release();
}

Mix_Chunk* MixerSoundChannel::Find (const std::string& rkPath)
{
    if (rkPath.empty())
        return nullptr;
    auto kEntry = m_kCache.find(rkPath);
    if (kEntry != m_kCache.end())
        return kEntry->second;

    std::string kFile;
    Mix_Chunk* pkSound = nullptr;
    if (Path::ReadRegularFile(rkPath.c_str(), MAX_FILE_SIZE, kFile))
        pkSound = Mix_LoadWAV_RW(SDL_RWFromConstMem(kFile.data(), (int)kFile.size()), 1);
    m_kCache.emplace(rkPath, pkSound);
    return pkSound;
}

}
