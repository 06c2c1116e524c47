#ifndef AUDIOSCHEME_H
#define AUDIOSCHEME_H

#include <string>

namespace Zyl
{

// The music, hose sound and refill sound that go together under one name
// in the launcher's audio-scheme list.
struct AudioScheme
{
    enum { SCHEME_COUNT = 3 };

    const char* m_acName;
    const char* m_acMusicFile;
    const char* m_acWaterSoundFile;
    const char* m_acRefillSoundFile;

    // In list order; iIndex must be below SCHEME_COUNT.
    static const AudioScheme& Get (int iIndex);

    // The scheme with exactly this name; the first scheme for any other
    // text, including none.
    static const AudioScheme& Find (const std::string& rkName);
};

}

#endif
