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
    // Opens the device and the MIDI synthesiser's SoundFont setting once;
    // false when even the dummy driver fails (then everything is silence).
    static bool Open ();
    static bool IsOpen ();
    // Runs the close hooks (the users free what they hold of the mixer),
    // then closes the device. Nothing when it is closed; a later Open opens
    // it again. The game calls it at shut-down, before SDL goes.
    static void Close ();

    // A user's hook that frees its mixer data before the device closes;
    // registering one twice keeps one.
    typedef void (*CloseHook) ();
    static void AddCloseHook (CloseHook pfnHook);

    // The name of the SDL audio driver in use, empty while closed.
    static const char* GetDriverName ();
};

}

#endif
