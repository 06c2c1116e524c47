#include "AudioDevice.h"
#include "MusicOutput.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Zyl
{

namespace
{

bool gs_bOpen = false;
// The last Open failed with every driver; later requests stay silent
// without trying again until Close.
bool gs_bFailed = false;

std::vector<AudioDevice::User*>& Users ()
{
    // Never destroyed: users may unregister from static destructors.
    static std::vector<AudioDevice::User*>* s_pkUsers = new std::vector<AudioDevice::User*>;
    return *s_pkUsers;
}

// The synthesiser reads the SoundFonts when it loads a MIDI file. A choice
// in SDL_SOUNDFONTS stands. Set once the device is open: opening it can
// put the distribution's own default in place.
void ChooseSoundFont ()
{
    const char* acChosen = std::getenv("SDL_SOUNDFONTS");
    Mix_SetSoundFonts(acChosen && *acChosen ? acChosen : MixerMusicOutput::SOUNDFONT_PATH);
}

// Null: the driver SDL picks (or the one SDL_AUDIODRIVER names).
bool OpenWithDriver (const char* acDriver)
{
    if (acDriver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, acDriver, SDL_HINT_OVERRIDE);
    bool bOpened = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        bOpened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
        if (!bOpened)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (acDriver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return bOpened;
}

}

bool AudioDevice::Open ()
{
    if (gs_bOpen || gs_bFailed)
        return gs_bOpen;
    gs_bOpen = OpenWithDriver(nullptr) || OpenWithDriver("dummy");
    gs_bFailed = !gs_bOpen;
    if (gs_bOpen)
        ChooseSoundFont();
    return gs_bOpen;
}

bool AudioDevice::IsOpen ()
{
    return gs_bOpen;
}

void AudioDevice::Close ()
{
    gs_bFailed = false;
    if (!gs_bOpen)
        return;
    for (User* pkUser : Users())
        pkUser->ReleaseAudio();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gs_bOpen = false;
}

void AudioDevice::AddUser (User* pkUser)
{
    std::vector<User*>& rkUsers = Users();
    if (std::find(rkUsers.begin(), rkUsers.end(), pkUser) == rkUsers.end())
        rkUsers.push_back(pkUser);
}

void AudioDevice::RemoveUser (User* pkUser)
{
    std::vector<User*>& rkUsers = Users();
    rkUsers.erase(std::remove(rkUsers.begin(), rkUsers.end(), pkUser), rkUsers.end());
}

const char* AudioDevice::GetDriverName ()
{
    const char* acName = gs_bOpen ? SDL_GetCurrentAudioDriver() : nullptr;
    return acName ? acName : "";
}

}
