#ifndef MIDIMUSICPLAYER_H
#define MIDIMUSICPLAYER_H

#include "MusicPortInfo.h"

namespace Zyl
{

class MusicOutput;

// Plays one standard MIDI file, repeated until stopped, on an output port of
// the system's music output (MusicOutput::Get() when the performance is
// initialised). Every operation returns a result code: 0 success, negative
// failure, 1 as said below. The game ignores the results;
// none of them stops the game.
class MidiMusicPlayer
{
public:
    static constexpr int RESULT_OK = 0;
    // GetPortInfo: no port at this index (the end of the list).
    static constexpr int RESULT_END_OF_PORTS = 1;
    // StopMusic: the music was stopped.
    static constexpr int RESULT_STOPPED = 1;
    // The operation cannot run in the player's state (no performance, no
    // such port).
    static constexpr int RESULT_NOT_READY = -1;
    // A file that cannot be loaded, or a path too long to convert.
    static constexpr int RESULT_LOAD_FAILED = -2;
    // Paths are converted into a buffer of this many characters, the end
    // mark included.
    static constexpr int MAX_PATH_LENGTH = 256;

    MidiMusicPlayer ();
    // Releases whatever ShutDownMusic has not.
    ~MidiMusicPlayer ();
    MidiMusicPlayer (const MidiMusicPlayer&) = delete;
    MidiMusicPlayer& operator= (const MidiMusicPlayer&) = delete;

    // Takes the system's music output; bAudioPath only marks the mode.
    int InitPerformance (bool bAudioPath);
    // 0 and the port's description; 1 past the last port; negative before
    // InitPerformance.
    int GetPortInfo (int iIndex, MusicPortInfo& rkInfo);
    // Opens the port whose identifier the info holds.
    int OpenPort (const MusicPortInfo& rkInfo);
    // Replaces the loaded music by the file; a file that cannot be loaded
    // leaves none. The new music plays once until SetLooping. The flag is
    // kept for the callers: every file is read as a standard MIDI file.
    int LoadMidiFile (const char* acPath, bool bStandardMidi);
    // 1: the music repeats until stopped; anything else: it plays once.
    int SetLooping (int iN);
    // Starts the loaded music at once (silently when no port is open).
    int PlayMusic ();
    // Silences the music and rewinds it: 1 when stopped; 0 with no music.
    int StopMusic ();
    // Lets go of the music, the port and the output.
    void ShutDownMusic ();

    bool AudioPath () const { return m_bAudioPath; }
    bool IsPortOpen () const { return m_iPort >= 0; }
    bool IsLoaded () const { return m_bSegment; }
    bool IsLooping () const { return m_bLooping; }

private:
    bool m_bAudioPath;
    // The performance: the output while initialised, else null.
    MusicOutput* m_pkOutput;
    // The opened port's index, -1 for none.
    int m_iPort;
    // A segment is loaded.
    bool m_bSegment;
    bool m_bLooping;
};

}

#endif
