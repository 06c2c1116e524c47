/*
 * Exercises the audio device, the mixer sound channel, the mixer music output and the service
 * lookup against real SDL_mixer calls. Each test runs in a temporary folder holding generated WAV
 * and MIDI files, so the Windows-style relative paths resolve there. AudioDevice is shared state:
 * TearDown closes it, so no open device, cached sound or loaded music carries into the next test.
 * WaitForSound briefly hooks the mixer's output to prove that a synthesiser really rendered audio.
 */
#include "AudioDevice.h"
#include "AudioFiles.h"
#include "MusicOutput.h"
#include "SoundChannel.h"
#include "HostileFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>

using namespace Zyl;

namespace
{

// Real mixer calls on SDL's dummy driver (no sound card needed, nothing
// heard), in a temporary working folder so that the programs' relative
// Windows path texts name the test's files.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // Set before any device opens; the first test overrides it with a driver that cannot open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Removed so that only the tests that set the SoundFont variable themselves choose a
        // SoundFont through the environment.
        unsetenv("SDL_SOUNDFONTS");
        // The old folder is saved before the change so that TearDown can return to it.
        m_kPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_kFolder.Path());
        m_kFolder.Write("sound/hose.wav", MakeWav(2.0));
        m_kFolder.Write("sound/refill.wav", MakeWav(2.0));
        m_kFolder.Write("sound/music.mid", MakeMidi());
        // Bytes that are not a MIDI file, for the load-failure test.
        m_kFolder.Write("sound/noise.mid", "not a MIDI file");
    }

    void TearDown () override
    {
        // Closes the shared device while still inside the temporary folder, dropping cached sounds
        // and loaded music before the next test.
        AudioDevice::Close();
        std::filesystem::current_path(m_kPreviousFolder);
    }

    TemporaryFolder m_kFolder;
    std::filesystem::path m_kPreviousFolder;
};

// Backslash-separated relative paths, as the programs write them; the tests expect them to reach
// the files in the temporary folder.
const std::string HOSE = ".\\sound\\hose.wav";
const std::string REFILL = ".\\sound\\refill.wav";
const std::string MUSIC = ".\\sound\\music.mid";

// A SoundChannel whose Play and Stop do nothing; it is used only to check that Set installs
// another channel.
class RecordingChannel : public SoundChannel
{
public:
    void Play (const std::string&, bool) override {}
    void Stop () override {}
};

// Atomic because the audio thread's post-mix callback increments it while the test thread reads
// it.
std::atomic<long> gs_lAudibleBytes{0};

// Counts the nonzero bytes in each mixed buffer, so any count above zero means the output was not
// all zero.
void CountAudibleBytes (void*, Uint8* aucStream, int iLength)
{
    for (int i = 0; i < iLength; i++)
    {
        if (aucStream[i])
            gs_lAudibleBytes++;
    }
}

// True once the mixer's output has carried sound; waits for the audio
// thread a few seconds at most.
bool WaitForSound ()
{
    // Reset before hooking, so bytes counted during an earlier wait are not seen here.
    gs_lAudibleBytes = 0;
    Mix_SetPostMix(CountAudibleBytes, nullptr);
    // Waits at most 500 × 10 ms, five seconds.
    for (int i = 0; i < 500 && gs_lAudibleBytes == 0; i++)
        SDL_Delay(10);
    // Unhooks before returning, so the callback does not keep running after the test moves on.
    Mix_SetPostMix(nullptr, nullptr);
    return gs_lAudibleBytes > 0;
}

}

TEST_F(AudioTest, TheDummyDriverStandsInWhenTheSystemOutputCannotOpen)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The named driver cannot open, and Open still succeeds by falling back to the dummy driver.
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_STREQ("dummy", AudioDevice::GetDriverName());

    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
    // After Close the driver name is an empty string rather than the last driver's name.
    EXPECT_STREQ("", AudioDevice::GetDriverName());
}

TEST_F(AudioTest, ANewSoundReplacesThePlayingOneAndStopSilencesIt)
{
    MixerSoundChannel kChannel;
    kChannel.Play(HOSE, true);
    EXPECT_TRUE(kChannel.IsPlaying());

    kChannel.Play(REFILL, false);
    EXPECT_TRUE(kChannel.IsPlaying());
    // Mix_Playing(-1) counts every playing mixer channel, so a count of one shows the first sound
    // was stopped, not mixed alongside.
    EXPECT_EQ(1, Mix_Playing(-1)) << "one voice: the hose sound made way";

    kChannel.Stop();
    EXPECT_FALSE(kChannel.IsPlaying());
    EXPECT_EQ(0, Mix_Playing(-1));
    // A second Stop on a silent channel leaves it silent.
    kChannel.Stop();
    EXPECT_FALSE(kChannel.IsPlaying());

    kChannel.Play(HOSE, true);
    EXPECT_TRUE(kChannel.IsPlaying());
    // HOSE and REFILL stay cached, so playing HOSE again adds no entry.
    EXPECT_EQ(2, kChannel.GetCachedQuantity()) << "each file decoded once";
}

TEST_F(AudioTest, AFileThatCannotBePlayedLeavesTheChannelSilent)
{
    m_kFolder.Write("sound/broken.wav", "RIFF....WAVE");
    const std::string akUnplayable[] = { "", ".\\sound\\missing.wav", ".\\sound\\broken.wav" };
    MixerSoundChannel kChannel;
    for (const std::string& rkPath : akUnplayable)
    {
        // A playing sound is started first in each round, so the failed Play must also silence it.
        kChannel.Play(HOSE, true);
        kChannel.Play(rkPath, false);
        EXPECT_FALSE(kChannel.IsPlaying()) << rkPath;
    }
    // Only HOSE is cached; the empty, missing and broken paths add no sound.
    EXPECT_EQ(1, kChannel.GetCachedQuantity());

    // The failure is remembered, not looked for on disk at every request,
    // until the device closes.
    m_kFolder.Write("sound/missing.wav", MakeWav(1.0));
    kChannel.Play(".\\sound\\missing.wav", false);
    EXPECT_FALSE(kChannel.IsPlaying());
    // Closing forgets the remembered failure, and the next Play reopens the device and reads the
    // file that now exists.
    AudioDevice::Close();
    kChannel.Play(".\\sound\\missing.wav", false);
    EXPECT_TRUE(kChannel.IsPlaying());
}

TEST_F(AudioTest, SoundsAndMusicAreReadOnlyFromSmallRegularFiles)
{
    ASSERT_TRUE(std::filesystem::exists(MixerMusicOutput::SOUNDFONT_PATH))
        << "the General MIDI SoundFont (timgm6mb-soundfont) is needed";
    // Guards against a read that blocks on a pipe or device or runs through a huge file, failing
    // after 30 seconds instead of hanging.
    Watchdog kWatchdog("playing pipes, devices, folders and large files", std::chrono::seconds(30));
    MixerMusicOutput kOutput;
    // A port is opened so that a failing Play is due only to the hostile file.
    ASSERT_TRUE(kOutput.OpenPort(0));
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        // Each kind gets the channel's or output's own size limit and a valid payload, so only the
        // kind of file can make it unplayable.
        MakeHostileFile("sound/hostile.wav", eKind, MixerSoundChannel::MAX_FILE_SIZE, MakeWav(1.0));
        MakeHostileFile("sound/hostile.mid", eKind, MixerMusicOutput::MAX_FILE_SIZE, MakeMidi());

        MixerSoundChannel kChannel;
        kChannel.Play(".\\sound\\hostile.wav", true);
        EXPECT_FALSE(kChannel.IsPlaying()) << Describe(eKind);
        EXPECT_FALSE(kOutput.Load(".\\sound\\hostile.mid")) << Describe(eKind);
        EXPECT_FALSE(kOutput.Play(true)) << Describe(eKind);
    }
}

TEST_F(AudioTest, ClosingTheDeviceFreesTheCachedSoundsAndPlayOpensItAgain)
{
    MixerSoundChannel kChannel;
    kChannel.Play(HOSE, true);
    AudioDevice::Close();
    // Close empties the cache and stops the sound.
    EXPECT_EQ(0, kChannel.GetCachedQuantity());
    EXPECT_FALSE(kChannel.IsPlaying());

    kChannel.Play(HOSE, true);
    // Play opens the device again by itself.
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_TRUE(kChannel.IsPlaying());
}

TEST_F(AudioTest, InstalledServicesReplaceTheDefaults)
{
    EXPECT_NE(nullptr, dynamic_cast<MixerSoundChannel*>(&SoundChannel::Get()));
    EXPECT_NE(nullptr, dynamic_cast<MixerMusicOutput*>(&MusicOutput::Get()));

    RecordingChannel kFake;
    SoundChannel::Set(&kFake);
    EXPECT_EQ(&kFake, &SoundChannel::Get());
    // Setting null brings back the default mixer channel.
    SoundChannel::Set(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<MixerSoundChannel*>(&SoundChannel::Get()));
}

TEST_F(AudioTest, TheMusicOutputOffersOneOutputPortThatIsNoSoftwareSynthesizer)
{
    MixerMusicOutput kOutput;
    ASSERT_EQ(1, kOutput.GetPortQuantity());
    MusicPortCaps kCaps;
    ASSERT_TRUE(kOutput.GetPort(0, kCaps));
    EXPECT_EQ(MusicPortCaps::CLASS_OUTPUT, kCaps.m_uiClass);
    EXPECT_EQ(0u, kCaps.m_uiFlags & MusicPortCaps::SOFTWARE_SYNTHESIZER);
    EXPECT_FALSE(kCaps.m_kDescription.empty());

    // Both indices lie outside the single port, index 0, and must fail for both lookup and
    // opening.
    for (int iIndex : { -1, 1 })
    {
        EXPECT_FALSE(kOutput.GetPort(iIndex, kCaps)) << iIndex;
        EXPECT_FALSE(kOutput.OpenPort(iIndex)) << iIndex;
    }
    // The failed OpenPort calls leave no port open.
    EXPECT_FALSE(kOutput.IsPortOpen());
}

TEST_F(AudioTest, MidiPlaysThroughFluidSynthWithTheSoundFontAndRestartsAfterStop)
{
    if (!std::filesystem::exists(MixerMusicOutput::SOUNDFONT_PATH))
        GTEST_SKIP() << "no General MIDI SoundFont installed";

    MixerMusicOutput kOutput;
    ASSERT_TRUE(kOutput.Load(MUSIC));
    EXPECT_TRUE(Mix_HasMusicDecoder("FLUIDSYNTH"));
    // Loading works without an open port, but Play refuses and starts nothing.
    EXPECT_FALSE(kOutput.Play(true)) << "no port open: nothing is heard";
    EXPECT_FALSE(Mix_PlayingMusic());

    ASSERT_TRUE(kOutput.OpenPort(0));
    ASSERT_TRUE(kOutput.Play(true));
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(WaitForSound()) << "the synthesiser renders the note";

    kOutput.Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    // After Stop, the loaded music can start again without another Load.
    EXPECT_TRUE(kOutput.Play(false));
    EXPECT_TRUE(Mix_PlayingMusic());

    kOutput.ClosePort();
    // Closing the port stops the music but keeps it loaded.
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(kOutput.IsLoaded());
}

TEST_F(AudioTest, MusicThatCannotBeLoadedLeavesNothingLoaded)
{
    MixerMusicOutput kOutput;
    ASSERT_TRUE(kOutput.OpenPort(0));
    const std::string akUnloadable[] = { "", ".\\sound\\missing.mid", ".\\sound\\noise.mid" };
    for (const std::string& rkPath : akUnloadable)
    {
        EXPECT_FALSE(kOutput.Load(rkPath)) << rkPath;
        EXPECT_FALSE(kOutput.IsLoaded()) << rkPath;
        EXPECT_FALSE(kOutput.Play(true)) << rkPath;
        // Stop with nothing loaded is called after each failure, and the next round still starts
        // from nothing loaded.
        kOutput.Stop();
    }
}

TEST_F(AudioTest, WithoutASoundFontMusicIsSilenceNotAnError)
{
    // Points the SoundFont variable at a file that does not exist in the temporary folder.
    setenv("SDL_SOUNDFONTS", (m_kFolder.Path() / "none.sf2").c_str(), 1);

    MixerMusicOutput kOutput;
    ASSERT_TRUE(kOutput.OpenPort(0));
    EXPECT_FALSE(kOutput.Load(MUSIC));
    EXPECT_FALSE(kOutput.Play(true));

    // The SoundFont chosen by the environment is taken when the device
    // opens.
    if (std::filesystem::exists(MixerMusicOutput::SOUNDFONT_PATH))
    {
        // Closing lets the next Load reopen the device, which reads the new variable at that
        // point.
        AudioDevice::Close();
        setenv("SDL_SOUNDFONTS", MixerMusicOutput::SOUNDFONT_PATH, 1);
        EXPECT_TRUE(kOutput.Load(MUSIC));
    }
}

TEST_F(AudioTest, ClosingTheDeviceUnloadsTheMusic)
{
    if (!std::filesystem::exists(MixerMusicOutput::SOUNDFONT_PATH))
        GTEST_SKIP() << "no General MIDI SoundFont installed";

    MixerMusicOutput kOutput;
    ASSERT_TRUE(kOutput.OpenPort(0));
    ASSERT_TRUE(kOutput.Load(MUSIC));
    ASSERT_TRUE(kOutput.Play(true));
    AudioDevice::Close();
    // Close unloads the music, so Play has nothing left to start.
    EXPECT_FALSE(kOutput.IsLoaded());
    EXPECT_FALSE(kOutput.Play(true));
}
