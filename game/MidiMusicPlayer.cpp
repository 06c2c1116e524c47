/*
 * Drives music playback through the shared MusicOutput, tracking its state in a few fields.
 * InitPerformance must come first: until it runs, calls that need the output return
 * RESULT_NOT_READY. The usual order is GetPortInfo over indices to pick a port, OpenPort,
 * LoadMidiFile, SetLooping, and then PlayMusic or StopMusic. ShutDownMusic unloads and closes
 * whatever these calls opened, and the destructor calls it, so calling it twice is harmless.
 */
#include "MidiMusicPlayer.h"
#include "MusicOutput.h"
#include <cstring>

namespace Zyl
{

MidiMusicPlayer::MidiMusicPlayer ()
    : m_bAudioPath(false), m_pkOutput(nullptr), m_iPort(-1), m_bSegment(false),
      m_bLooping(false)
{
}

MidiMusicPlayer::~MidiMusicPlayer ()
{
    ShutDownMusic();
}

int MidiMusicPlayer::InitPerformance (bool bAudioPath)
{
    m_pkOutput = &MusicOutput::Get();
    m_bAudioPath = bAudioPath;
    return RESULT_OK;
}

int MidiMusicPlayer::GetPortInfo (int iIndex, MusicPortInfo& rkInfo)
{
    if (!m_pkOutput)
        return RESULT_NOT_READY;
    MusicPortCaps kCaps;
    if (!m_pkOutput->GetPort(iIndex, kCaps))
        return RESULT_END_OF_PORTS;

    // Zeroing first keeps the description terminated, because strncpy copies at most
    // DESCRIPTION_SIZE - 1 characters and leaves the last byte at 0.
    std::memset(&rkInfo, 0, sizeof(rkInfo));
    std::strncpy(rkInfo.m_acDescription, kCaps.m_kDescription.c_str(),
        MusicPortInfo::DESCRIPTION_SIZE - 1);
    rkInfo.m_uiFlags = kCaps.m_uiFlags;
    rkInfo.m_uiClass = kCaps.m_uiClass;
    rkInfo.m_uiType = kCaps.m_uiType;
    rkInfo.m_uiMaxAudioChannels = kCaps.m_uiMaxAudioChannels;
    rkInfo.m_uiMaxVoices = kCaps.m_uiMaxVoices;
    rkInfo.m_uiMaxChannelGroups = kCaps.m_uiMaxChannelGroups;
    rkInfo.m_uiEffectFlags = kCaps.m_uiEffectFlags;
    std::memcpy(rkInfo.m_aucGuid, kCaps.m_aucGuid, sizeof(rkInfo.m_aucGuid));
    return RESULT_OK;
}

int MidiMusicPlayer::OpenPort (const MusicPortInfo& rkInfo)
{
    if (!m_pkOutput)
        return RESULT_NOT_READY;
    MusicPortCaps kCaps;
    // Ports are matched by their 16-byte identifier, not by index. The scan runs until GetPort
    // reports no port at the next index, and an identifier that is never found gives
    // RESULT_NOT_READY.
    for (int i = 0; m_pkOutput->GetPort(i, kCaps); i++)
    {
        if (std::memcmp(kCaps.m_aucGuid, rkInfo.m_aucGuid, sizeof(rkInfo.m_aucGuid)) == 0)
        {
            if (!m_pkOutput->OpenPort(i))
                return RESULT_NOT_READY;
            // IsPortOpen and ShutDownMusic depend on this index to know whether a port must be
            // closed.
            m_iPort = i;
            return RESULT_OK;
        }
    }
    return RESULT_NOT_READY;
}

int MidiMusicPlayer::LoadMidiFile (const char* acPath, bool)
{
    if (!m_pkOutput)
        return RESULT_NOT_READY;
    // Repeats belong to the loaded music: the next file plays once until
    // SetLooping says otherwise.
    m_bLooping = false;
    // The old music is unloaded before the path is checked, so a refused path also leaves nothing
    // loaded.
    if (m_bSegment)
    {
        m_pkOutput->Unload();
        m_bSegment = false;
    }
    // A path that does not fit the conversion buffer is refused rather
    // than cut to another file's name.
    if (!acPath || std::strlen(acPath) >= (size_t)MAX_PATH_LENGTH)
        return RESULT_LOAD_FAILED;
    if (!m_pkOutput->Load(acPath))
        return RESULT_LOAD_FAILED;
    m_bSegment = true;
    return RESULT_OK;
}

int MidiMusicPlayer::SetLooping (int iN)
{
    // With nothing loaded the request is ignored but still reports success, and the next
    // LoadMidiFile resets the flag anyway.
    if (m_bSegment)
        m_bLooping = (iN == 1);
    return RESULT_OK;
}

int MidiMusicPlayer::PlayMusic ()
{
    // Without an open port the output plays nothing: the music is not
    // heard, and that is no failure.
    if (m_bSegment)
        m_pkOutput->Play(m_bLooping);
    return RESULT_OK;
}

int MidiMusicPlayer::StopMusic ()
{
    if (!m_bSegment)
        return RESULT_OK;
    // A stop with no loaded music returns RESULT_OK (0), so callers can tell whether anything was
    // stopped.
    m_pkOutput->Stop();
    return RESULT_STOPPED;
}

void MidiMusicPlayer::ShutDownMusic ()
{
    if (m_pkOutput)
    {
        if (m_bSegment)
            m_pkOutput->Unload();
        if (m_iPort >= 0)
            m_pkOutput->ClosePort();
    }
    // These are reset even when there was no output, so the player returns to its freshly
    // constructed state.
    m_pkOutput = nullptr;
    m_iPort = -1;
    m_bSegment = false;
    m_bLooping = false;
}

}
