#ifndef SOUNDCHANNEL_H
#define SOUNDCHANNEL_H

#include "AudioDevice.h"
#include <cstddef>
#include <map>
#include <string>

struct Mix_Chunk;

namespace Zyl
{

// The one sound voice of the game: a sound plays asynchronously, a new one
// replaces whatever plays, and a stop request silences it. Sounds are WAV
// files named by the programs' own path texts (Windows separators allowed).
// The programs reach it through Get(); tests install a fake with Set().
class SoundChannel
{
public:
    virtual ~SoundChannel () = default;

    // Stops what plays and starts the file's sound at once, repeating until
    // the next Play or Stop when bLoop is set. A file that cannot be read or
    // an empty path leaves the channel silent.
    virtual void Play (const std::string& rkPath, bool bLoop) = 0;
    // Silences the channel; nothing when it is already silent.
    virtual void Stop () = 0;

    static SoundChannel& Get ();
    // Installs a channel (null: the default one again); the caller keeps it.
    static void Set (SoundChannel* pkChannel);
};

// The default: one mixer channel of SDL_mixer. Decoded sounds stay cached by
// their path text until the audio device closes, and so does the failure of
// a file that could not be played: a sound asked for many times a second is
// not looked for on disk each time. Without an audio device every request is
// silence.
class MixerSoundChannel : public SoundChannel, private AudioDevice::User
{
public:
    // Sound files are a few seconds long; a larger file is refused unread.
    static constexpr std::size_t MAX_FILE_SIZE = 16 << 20;

    MixerSoundChannel ();
    virtual ~MixerSoundChannel ();
    MixerSoundChannel (const MixerSoundChannel&) = delete;
    MixerSoundChannel& operator= (const MixerSoundChannel&) = delete;

    virtual void Play (const std::string& rkPath, bool bLoop) override;
    virtual void Stop () override;

    // The decoded sounds held, one per path text that was played.
    int GetCachedQuantity () const;
    // True while a sound plays on the channel.
    bool IsPlaying () const;
    // Stops and frees every cached sound.
    void Release ();

private:
    virtual void ReleaseAudio () override;

    // The cached sound of the path, decoding the file on first use; null
    // when it cannot be played.
    Mix_Chunk* Find (const std::string& rkPath);

    // By path text: the decoded sound, or null for a file that could not
    // be played.
    std::map<std::string, Mix_Chunk*> m_kCache;
};

}

#endif
