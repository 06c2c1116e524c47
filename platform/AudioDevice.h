#ifndef AUDIODEVICE_H
#define AUDIODEVICE_H

namespace Zyl
{

// The mixer's audio device, shared by the sound channel and the music. It
// opens on first use; when the system's audio output cannot be opened the
// dummy driver stands in (a machine without a sound card, as in CI), so
// sound and music run silently instead of failing.
class AudioDevice
{
public:
    // Opens the device once and gives the MIDI synthesiser its SoundFonts:
    // those SDL_SOUNDFONTS names, else MixerMusicOutput::SOUNDFONT_PATH.
    // False when even the dummy driver fails (then everything is silence).
    static bool Open ();
    static bool IsOpen ();
    // Has every user free what it holds of the mixer, then closes the
    // device. Nothing when it is closed; a later Open opens it again (and
    // tries the system's output again after a failure). The game calls it
    // at shut-down, before SDL goes.
    static void Close ();

    // Something that holds mixer data (decoded sounds, loaded music), which
    // must go before the device closes.
    class User
    {
    public:
        virtual void ReleaseAudio () = 0;

    protected:
        ~User () = default;
    };

    // A user registers for its lifetime; adding one twice keeps one.
    static void AddUser (User* pkUser);
    static void RemoveUser (User* pkUser);

    // The name of the SDL audio driver in use, empty while closed.
    static const char* GetDriverName ();
};

}

#endif
