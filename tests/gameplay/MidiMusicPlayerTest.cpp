/*
 * Tests MidiMusicPlayer first against a fake music output, then against the real mixer.
 * MusicOutput::Set installs the output the player uses. The player's calls run in order:
 * InitPerformance, then GetPortInfo and OpenPort, LoadMidiFile, SetLooping, PlayMusic and
 * StopMusic, and finally ShutDownMusic or the destructor. FakeMusicOutput records each call that
 * reaches it, so the tests can count loads, plays, stops, unloads and port closes. RealMusicTest
 * drives SDL_mixer on SDL's dummy driver with intact and damaged songs and checks that the game
 * neither hangs nor plays bad music. The last test runs every generated song through
 * MidiFileCheck.
 */
#include "AudioDevice.h"
#include "MidiFileCheck.h"
#include "MidiMusicPlayer.h"
#include "Music.h"
#include "MusicOutput.h"
#include "SoundChannel.h"
#include "SoundEffects.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"
#include "WavFile.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <set>
#include <vector>

using namespace Zyl;

namespace
{

// A music output whose ports and files the test chooses; it records what
// the player asks of it.
class FakeMusicOutput : public MusicOutput
{
public:
    int GetPortQuantity () const override { return (int)m_kPorts.size(); }

    // Fills the description of port iIndex; an index outside the added ports fails.
    bool GetPort (int iIndex, MusicPortCaps& rkCaps) const override
    {
        if (iIndex < 0 || iIndex >= GetPortQuantity())
            return false;
        rkCaps = m_kPorts[iIndex];
        return true;
    }

    bool OpenPort (int iIndex) override
    {
        if (iIndex < 0 || iIndex >= GetPortQuantity())
            return false;
        m_kOpened.push_back(iIndex);
        return true;
    }

    void ClosePort () override { m_iClosed++; }

    // Records every request. The load succeeds only for a path that is in m_kFiles, compared as an
    // exact string, and Play reports whether that last load succeeded.
    bool Load (const std::string& rkPath) override
    {
        m_kLoadRequests.push_back(rkPath);
        m_bLoaded = m_kFiles.count(rkPath) > 0;
        return m_bLoaded;
    }

    void Unload () override
    {
        m_iUnloaded++;
        m_bLoaded = false;
    }

    bool Play (bool bLoop) override
    {
        m_kPlays.push_back(bLoop);
        return m_bLoaded;
    }

    void Stop () override { m_iStopped++; }

    void AddPort (std::uint32_t uiClass, std::uint32_t uiFlags, const std::string& rkName)
    {
        MusicPortCaps kCaps;
        kCaps.m_kDescription = rkName;
        kCaps.m_uiClass = uiClass;
        kCaps.m_uiFlags = uiFlags;
        // Gives each port its own values: the first added port has 32 voices and first GUID byte
        // 1, the second 33 and 2, and so on.
        kCaps.m_uiMaxVoices = 32 + (std::uint32_t)m_kPorts.size();
        kCaps.m_aucGuid[0] = (unsigned char)(m_kPorts.size() + 1);
        m_kPorts.push_back(kCaps);
    }

    std::vector<MusicPortCaps> m_kPorts;
    std::set<std::string> m_kFiles;
    std::vector<int> m_kOpened;
    std::vector<std::string> m_kLoadRequests;
    std::vector<bool> m_kPlays;
    int m_iClosed = 0;
    int m_iUnloaded = 0;
    int m_iStopped = 0;
    bool m_bLoaded = false;
};

// Stored in the fake's file set with these backslashes, so only this exact string loads.
const char* const MUSIC = ".\\data\\sound\\music.mid";

class MidiMusicPlayerTest : public ::testing::Test
{
protected:
    // The fake is installed for every test. Tests that install their own output put this one back
    // before their local output goes out of scope.
    void SetUp () override
    {
        m_kOutput.m_kFiles.insert(MUSIC);
        m_kOutput.m_kFiles.insert("other.mid");
        MusicOutput::Set(&m_kOutput);
    }

    void TearDown () override
    {
        MusicOutput::Set(nullptr);
    }

    // The game's search: examine every port, open the first that suits.
    // Returns how many ports were examined.
    int OpenPortByRule (MidiMusicPlayer& rkPlayer)
    {
        MusicPortInfo kInfo;
        bool bOpened = false;
        int iIndex = 0;
        // Stops at the first index that does not give RESULT_OK. It keeps counting after a port is
        // open, and if opening a suitable port fails, it tries the next one.
        for (; rkPlayer.GetPortInfo(iIndex, kInfo) == MidiMusicPlayer::RESULT_OK; iIndex++)
        {
            if (!bOpened && kInfo.IsHardwareOutput())
                bOpened = rkPlayer.OpenPort(kInfo) == MidiMusicPlayer::RESULT_OK;
        }
        return iIndex;
    }

    // A player with the port rule applied and the music loaded, looping.
    void StartMusic (MidiMusicPlayer& rkPlayer)
    {
        m_kOutput.AddPort(MusicPortCaps::CLASS_OUTPUT, 0, "synth");
        // InitPerformance must come first; before it, GetPortInfo returns an error.
        rkPlayer.InitPerformance(false);
        OpenPortByRule(rkPlayer);
        ASSERT_EQ(MidiMusicPlayer::RESULT_OK, rkPlayer.LoadMidiFile(MUSIC, true));
        rkPlayer.SetLooping(1);
        rkPlayer.PlayMusic();
    }

    FakeMusicOutput m_kOutput;
};

}

TEST_F(MidiMusicPlayerTest, ThePortRuleOpensTheFirstOutputThatIsNoSoftwareSynthesizer)
{
    const std::uint32_t SOFT = MusicPortInfo::FLAG_SOFTWARE_SYNTHESIZER;
    const std::uint32_t OUT = MusicPortInfo::CLASS_OUTPUT;
    struct Case
    {
        const char* m_acName;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kPorts;   // class, flags
        std::vector<int> m_kOpened;
    };
    // Only a class of output without the software-synthesizer flag qualifies. An unrelated flag
    // such as 0x400 does not disqualify a port, so the third case opens index 2.
    const Case akCases[] = {
        { "one plain output", { { OUT, 0 } }, { 0 } },
        { "only a software synthesizer", { { OUT, SOFT } }, {} },
        { "synthesizer, input, then two outputs",
          { { OUT, SOFT | MusicPortInfo::FLAG_AUDIO_PATH }, { 0, 0 }, { OUT, 0x400 }, { OUT, 0 } },
          { 2 } },
        { "no ports", {}, {} },
    };
    for (const Case& rkCase : akCases)
    {
        FakeMusicOutput kOutput;
        for (auto& rkPort : rkCase.m_kPorts)
            kOutput.AddPort(rkPort.first, rkPort.second, "port");
        MusicOutput::Set(&kOutput);
        MidiMusicPlayer kPlayer;
        kPlayer.InitPerformance(false);

        EXPECT_EQ((int)rkCase.m_kPorts.size(), OpenPortByRule(kPlayer)) << rkCase.m_acName;
        EXPECT_EQ(rkCase.m_kOpened, kOutput.m_kOpened) << rkCase.m_acName;
        EXPECT_EQ(!rkCase.m_kOpened.empty(), kPlayer.IsPortOpen()) << rkCase.m_acName;
        MusicOutput::Set(&m_kOutput);
    }
}

TEST_F(MidiMusicPlayerTest, TheSystemOutputsOnePortAndTheRuleOpensIt)
{
    // With no output installed, the player falls back on the system's output, which offers exactly
    // one port, and that port passes the rule.
    MusicOutput::Set(nullptr);
    MidiMusicPlayer kPlayer;
    kPlayer.InitPerformance(false);
    MusicPortInfo kInfo;
    EXPECT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.GetPortInfo(0, kInfo));
    EXPECT_EQ(MidiMusicPlayer::RESULT_END_OF_PORTS, kPlayer.GetPortInfo(1, kInfo));
    EXPECT_EQ(1, OpenPortByRule(kPlayer));
    EXPECT_TRUE(kPlayer.IsPortOpen());
    kPlayer.ShutDownMusic();
}

TEST_F(MidiMusicPlayerTest, PortInfoCopiesTheDescriptionCutToFit)
{
    m_kOutput.AddPort(MusicPortInfo::CLASS_OUTPUT, 0x400, std::string(300, 'x'));
    m_kOutput.AddPort(MusicPortInfo::CLASS_OUTPUT, 0, "Second");
    MidiMusicPlayer kPlayer;
    MusicPortInfo kInfo;
    EXPECT_LT(kPlayer.GetPortInfo(0, kInfo), 0) << "no performance yet";
    kPlayer.InitPerformance(false);

    ASSERT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.GetPortInfo(0, kInfo));
    // The 300-character name is cut to its first 255 characters.
    EXPECT_EQ(std::string(255, 'x'), kInfo.m_acDescription);
    EXPECT_EQ(0x400u, kInfo.m_uiFlags);
    EXPECT_EQ(32u, kInfo.m_uiMaxVoices);

    ASSERT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.GetPortInfo(1, kInfo));
    EXPECT_STREQ("Second", kInfo.m_acDescription);
    EXPECT_EQ(2, kInfo.m_aucGuid[0]);
    for (int iPast : { 2, 3, -1 })
        EXPECT_EQ(MidiMusicPlayer::RESULT_END_OF_PORTS, kPlayer.GetPortInfo(iPast, kInfo)) << iPast;

    // A description of a port that is not there opens nothing.
    kInfo.m_aucGuid[0] = 9;
    EXPECT_LT(kPlayer.OpenPort(kInfo), 0);
    EXPECT_TRUE(m_kOutput.m_kOpened.empty());
}

TEST_F(MidiMusicPlayerTest, StopThenPlayStartsTheMusicAgainFromItsBeginning)
{
    MidiMusicPlayer kPlayer;
    StartMusic(kPlayer);
    EXPECT_EQ(std::vector<bool>{ true }, m_kOutput.m_kPlays) << "looping from the start";

    // StopMusic reports RESULT_STOPPED, and the next PlayMusic restarts the music, again looping.
    EXPECT_EQ(MidiMusicPlayer::RESULT_STOPPED, kPlayer.StopMusic());
    EXPECT_EQ(1, m_kOutput.m_iStopped);
    EXPECT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.PlayMusic());
    EXPECT_EQ((std::vector<bool>{ true, true }), m_kOutput.m_kPlays);

    kPlayer.SetLooping(0);
    kPlayer.PlayMusic();
    EXPECT_FALSE(m_kOutput.m_kPlays.back()) << "anything but 1 plays once";
}

TEST_F(MidiMusicPlayerTest, AMissingFileLoadsNothingAndPlayLoopAndStopDoNothing)
{
    m_kOutput.AddPort(MusicPortInfo::CLASS_OUTPUT, 0, "synth");
    MidiMusicPlayer kPlayer;
    kPlayer.InitPerformance(false);
    OpenPortByRule(kPlayer);

    // A path of MAX_PATH_LENGTH characters is too long for the player to pass on.
    const std::string kTooLong = std::string(MidiMusicPlayer::MAX_PATH_LENGTH, 'm');
    for (const char* acPath : { ".\\data\\sound\\none.mid", "", kTooLong.c_str(),
             (const char*)nullptr })
    {
        EXPECT_LT(kPlayer.LoadMidiFile(acPath, true), 0);
        EXPECT_FALSE(kPlayer.IsLoaded());
        // With nothing loaded, SetLooping, PlayMusic and StopMusic still report RESULT_OK but
        // never reach the output.
        EXPECT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.SetLooping(1));
        EXPECT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.PlayMusic());
        EXPECT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.StopMusic());
    }
    EXPECT_TRUE(m_kOutput.m_kPlays.empty());
    EXPECT_EQ(0, m_kOutput.m_iStopped);
    EXPECT_EQ(2u, m_kOutput.m_kLoadRequests.size())
        << "a path too long for the conversion never reaches the output";
}

TEST_F(MidiMusicPlayerTest, LoadingReplacesTheMusicAndAFailedLoadLeavesNone)
{
    MidiMusicPlayer kPlayer;
    StartMusic(kPlayer);
    // StartMusic already loaded MUSIC, so loading other music first unloads it.
    EXPECT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.LoadMidiFile("other.mid", true));
    EXPECT_EQ(1, m_kOutput.m_iUnloaded);

    // A failed load still unloads the music it replaces, which leaves nothing to play; the only
    // recorded play is StartMusic's.
    EXPECT_LT(kPlayer.LoadMidiFile("missing.mid", true), 0);
    EXPECT_EQ(2, m_kOutput.m_iUnloaded);
    kPlayer.PlayMusic();
    EXPECT_EQ(1u, m_kOutput.m_kPlays.size());
}

TEST_F(MidiMusicPlayerTest, ShutDownReleasesWhatExistsOnce)
{
    struct Case
    {
        const char* m_acName;
        const char* m_acFile;
        int m_iUnloaded;
    };
    // After a failed load nothing is loaded, so shutting down unloads nothing, but the port is
    // still closed once.
    const Case akCases[] = {
        { "loaded music", MUSIC, 1 },
        { "after a failed load", "missing.mid", 0 },
    };
    for (const Case& rkCase : akCases)
    {
        FakeMusicOutput kOutput;
        kOutput.m_kFiles.insert(MUSIC);
        kOutput.AddPort(MusicPortInfo::CLASS_OUTPUT, 0, "synth");
        MusicOutput::Set(&kOutput);
        {
            MidiMusicPlayer kPlayer;
            kPlayer.InitPerformance(false);
            OpenPortByRule(kPlayer);
            kPlayer.LoadMidiFile(rkCase.m_acFile, true);
            kPlayer.ShutDownMusic();
            EXPECT_EQ(rkCase.m_iUnloaded, kOutput.m_iUnloaded) << rkCase.m_acName;
            EXPECT_EQ(1, kOutput.m_iClosed) << rkCase.m_acName;
            EXPECT_FALSE(kPlayer.IsPortOpen());

            // Nothing is left for a second shut-down or the destructor.
            kPlayer.ShutDownMusic();
            MusicPortInfo kInfo;
            EXPECT_LT(kPlayer.GetPortInfo(0, kInfo), 0) << "the performance is gone";
        }
        // Checked again after the player's destructor has run, to show that it released nothing a
        // second time.
        EXPECT_EQ(rkCase.m_iUnloaded, kOutput.m_iUnloaded) << rkCase.m_acName;
        EXPECT_EQ(1, kOutput.m_iClosed) << rkCase.m_acName;
        MusicOutput::Set(&m_kOutput);
    }
}

TEST_F(MidiMusicPlayerTest, APlayerThatIsDeletedWithoutShutDownReleasesItsMusic)
{
    {
        MidiMusicPlayer kPlayer;
        StartMusic(kPlayer);
    }
    // The destructor alone unloads the music and closes the port.
    EXPECT_EQ(1, m_kOutput.m_iUnloaded);
    EXPECT_EQ(1, m_kOutput.m_iClosed);
}

TEST_F(MidiMusicPlayerTest, LoadingNewMusicDropsTheRepeatsOfTheOld)
{
    MidiMusicPlayer kPlayer;
    StartMusic(kPlayer);
    ASSERT_TRUE(kPlayer.IsLooping());

    ASSERT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.LoadMidiFile("other.mid", true));
    // A successful load and a failed one both reset the looping that SetLooping(1) had set.
    EXPECT_FALSE(kPlayer.IsLooping());
    kPlayer.PlayMusic();
    EXPECT_FALSE(m_kOutput.m_kPlays.back()) << "the new music plays once";

    kPlayer.SetLooping(1);
    EXPECT_LT(kPlayer.LoadMidiFile("missing.mid", true), 0);
    EXPECT_FALSE(kPlayer.IsLooping());
}

namespace
{

// The game's music on the real mixer and synthesiser, on SDL's dummy audio
// driver (no sound card needed, nothing heard), in a temporary working
// folder.
class RealMusicTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // Set before anything opens audio, so SDL picks the dummy driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Cleared so the environment does not choose the mixer's soundfonts.
        unsetenv("SDL_SOUNDFONTS");
        // Null outputs make the player and the sound effects use their real implementations.
        MusicOutput::Set(nullptr);
        SoundChannel::Set(nullptr);
        m_kPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_kFolder.Path());
        const std::vector<std::uint8_t> kHose = EncodeWav(ToPcm(HoseSwish(), 0.5), SAMPLE_RATE);
        // The sound file the hose's sound effect loads, written into the temporary folder's data
        // tree.
        m_kFolder.Write("data/sound/hose.wav", std::string(kHose.begin(), kHose.end()));
    }

    void TearDown () override
    {
        // The device is closed before the working folder changes back.
        AudioDevice::Close();
        std::filesystem::current_path(m_kPreviousFolder);
    }

    TemporaryFolder m_kFolder;
    std::filesystem::path m_kPreviousFolder;
};

// Atomic because the audio thread increments it while the test thread reads it.
std::atomic<int> gs_iMixedBuffers{0};

void CountMixedBuffers (void*, Uint8*, int)
{
    gs_iMixedBuffers++;
}

// Gives the audio thread time to mix a few buffers, so the synthesiser
// reads the music it was given (two seconds at most).
void LetTheAudioThreadRun ()
{
    Mix_SetPostMix(CountMixedBuffers, nullptr);
    int iStart = gs_iMixedBuffers;
    // Waits for three more mixed buffers, polling 200 times at 10 milliseconds each.
    for (int i = 0; i < 200 && gs_iMixedBuffers < iStart + 3; i++)
        SDL_Delay(10);
    // The post-mix hook is removed, so the counter is not called after this function returns.
    Mix_SetPostMix(nullptr, nullptr);
}

struct DamagedSong
{
    const char* m_acName;
    std::string m_kFile;
    bool m_bPlayable;
};

// One of the generated songs and copies of it damaged as files are: cut
// short or with one bit flipped. It starts with a header of one track,
// the track's header at byte 14, a tempo event at 22 and a program change
// at 29.
std::vector<DamagedSong> DamagedCopies (const std::string& rkSong)
{
    // Returns a copy of the song with a single bit inverted; the song itself is left unchanged.
    auto Flip = [&rkSong](std::size_t uiOffset, int iBit)
    {
        std::string kCopy = rkSong;
        kCopy[uiOffset] = (char)(kCopy[uiOffset] ^ (1 << iBit));
        return kCopy;
    };
    // The header offsets follow the standard MIDI file layout: format in bytes 8 and 9, track
    // count in 10 and 11, timing in 12 and 13. The track's length takes bytes 18 to 21, and the
    // tempo's length byte is at 25. Only the program number at 31 may change and leave the song
    // playable.
    return {
        { "the song", rkSong, true },
        { "a program number flipped", Flip(31, 0), true },
        { "cut to 700 bytes", rkSong.substr(0, 700), false },
        { "the header alone", rkSong.substr(0, 14), false },
        { "cut by its last byte", rkSong.substr(0, rkSong.size() - 1), false },
        { "the format flipped to 4", Flip(9, 2), false },
        { "the track count flipped to 3", Flip(11, 1), false },
        { "the timing flipped to SMPTE frames", Flip(12, 7), false },
        { "the track's mark flipped", Flip(17, 0), false },
        { "the track's length flipped in its lowest bit", Flip(21, 0), false },
        { "the tempo's length flipped", Flip(25, 0), false },
        { "a status byte flipped into a data byte", Flip(30, 7), false },
    };
}

}

// The synthesiser reads a file only as it plays, in the audio thread. A file
// it could not read sent its repeating player into loading the file again
// and again while it held the audio device: the first spray's sound waited
// forever, and so did shutting the game down.
TEST_F(RealMusicTest, DamagedMusicIsRefusedAndTheGamePlaysOnSilent)
{
    ASSERT_TRUE(std::filesystem::exists(MixerMusicOutput::SOUNDFONT_PATH))
        << "the General MIDI SoundFont (timgm6mb-soundfont) is needed";
    const std::vector<std::uint8_t> kSong = ComposeSong(ForestChase());
    const std::string kSongText(kSong.begin(), kSong.end());
    // Confirms the layout that DamagedCopies' offsets rely on before any copy is made.
    ASSERT_EQ(0, kSongText.compare(14, 4, "MTrk"));
    ASSERT_EQ(0, kSongText.compare(22, 4, "\x00\xff\x51\x03", 4));
    ASSERT_EQ('\xc0', kSongText[30]);

    const char* const acMusic = ".\\data\\sound\\music.mid";
    const std::string kHose = ".\\data\\sound\\hose.wav";
    for (const DamagedSong& rkCase : DamagedCopies(kSongText))
    {
        SCOPED_TRACE(rkCase.m_acName);
        m_kFolder.Write("data/sound/music.mid", rkCase.m_kFile);
        // Each case runs under a watchdog of 30 seconds, because the failure it guards against is
        // a hang.
        Watchdog kWatchdog(std::string("the game's music and sound with ") + rkCase.m_acName,
            std::chrono::seconds(30));

        // As the game starts, sprays once and shuts down.
        MidiMusicPlayer kPlayer;
        kPlayer.InitPerformance(false);
        MusicPortInfo kInfo;
        ASSERT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.GetPortInfo(0, kInfo));
        ASSERT_EQ(MidiMusicPlayer::RESULT_OK, kPlayer.OpenPort(kInfo));
        int iLoaded = kPlayer.LoadMidiFile(acMusic, true);
        kPlayer.SetLooping(1);
        kPlayer.PlayMusic();
        EXPECT_EQ(rkCase.m_bPlayable, iLoaded == MidiMusicPlayer::RESULT_OK);
        // A song counts as playable only if both the load succeeded and the mixer is actually
        // playing music.
        EXPECT_EQ(rkCase.m_bPlayable, Mix_PlayingMusic() != 0);
        LetTheAudioThreadRun();

        SoundChannel::Get().Play(kHose, true);
        // Mix_Playing(-1) counts the mixer's busy channels; the hose must have one, whether or not
        // the music was refused.
        EXPECT_EQ(1, Mix_Playing(-1)) << "the hose sounds";
        SoundChannel::Get().Stop();
        kPlayer.StopMusic();
        kPlayer.ShutDownMusic();
        // The device is closed at the end of each case, so the next case opens a fresh one.
        AudioDevice::Close();
    }
}

// Music the check refused would leave the game silent.
TEST(GeneratedMusic, EverySongOfTheAudioSchemesPassesTheMusicCheck)
{
    // Every song plan the audio schemes compose, passed through ComposeSong as the game would use
    // it.
    for (SongPlan (*pfnPiece)() : { ForestChase, WoodlandWalk, EmberBattle })
    {
        const std::vector<std::uint8_t> kSong = ComposeSong(pfnPiece());
        EXPECT_TRUE(MidiFileCheck::IsPlayable(std::string(kSong.begin(), kSong.end())));
    }
}
