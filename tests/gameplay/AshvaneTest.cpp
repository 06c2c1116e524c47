// The game's frames, headless: a level generated from a small map in a
// temporary working folder, a fake clock that runs in binary fractions of a
// second, a recording renderer, and fakes for the sound channel, the music
// output, the score program's start and the message box.
#include "AllocationFailure.h"
#include "Ashvane.h"
#include "Fire.h"
#include "LevelConfigFile.h"
#include "LevelTable.h"
#include "MessageBoxService.h"
#include "MusicOutput.h"
#include "ProcessStarter.h"
#include "RecordingRenderer.h"
#include "SmokeColumn.h"
#include "SoundChannel.h"
#include "TemporaryFolder.h"
#include "Terrain.h"
#include "TextureCache.h"
#include "World.h"
#include "ZylCamera.h"
#include "ZylRandom.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using namespace Zyl;

namespace
{

// The seconds the fake clock reports. RunFrames advances it by hand, so frame times are exact
// binary fractions.
double gs_dClockSeconds = 0.0;

// Installed with Application::SetClock in SetUp; it returns the current value of gs_dClockSeconds.
double FakeClock ()
{
    return gs_dClockSeconds;
}

// Records each sound request in order instead of playing it.
class FakeSoundChannel : public SoundChannel
{
public:
    struct Request
    {
        std::string m_kPath;  // empty for a stop
        bool m_bLoop;
    };

    void Play (const std::string& rkPath, bool bLoop) override
    {
        m_kRequests.push_back({ rkPath, bLoop });
    }

    // A stop is recorded as an empty path, so Count("") counts the stops.
    void Stop () override
    {
        m_kRequests.push_back({ "", false });
    }

    // The number of requests for exactly this path over the whole test.
    int Count (const std::string& rkPath) const
    {
        int iCount = 0;
        for (const Request& rkRequest : m_kRequests)
            iCount += (rkRequest.m_kPath == rkPath);
        return iCount;
    }

    std::vector<Request> m_kRequests;
};

// A fake music device. It reports the ports a test puts in m_kPorts and records which port opened,
// which file loaded and whether the music plays or loops.
class FakeMusicOutput : public MusicOutput
{
public:
    int GetPortQuantity () const override { return (int)m_kPorts.size(); }

    // Although const, it still records its thread, which is why m_kPreparingThreads is mutable.
    bool GetPort (int iIndex, MusicPortCaps& rkCaps) const override
    {
        m_kPreparingThreads.push_back(std::this_thread::get_id());
        // An index out of range fails rather than reading past m_kPorts.
        if (iIndex < 0 || iIndex >= GetPortQuantity())
            return false;
        rkCaps = m_kPorts[iIndex];
        return true;
    }

    bool OpenPort (int iIndex) override
    {
        m_kPreparingThreads.push_back(std::this_thread::get_id());
        // Opened indices build up until ClosePort, so a test can see that only one port was
        // opened.
        m_kOpened.push_back(iIndex);
        return true;
    }

    void ClosePort () override { m_kOpened.clear(); }

    bool Load (const std::string& rkPath) override
    {
        m_kPreparingThreads.push_back(std::this_thread::get_id());
        m_kLoaded = rkPath;
        return true;
    }

    void Unload () override { m_kLoaded.clear(); }

    bool Play (bool bLoop) override
    {
        m_iPlays++;
        m_bPlaying = true;
        m_bLooping = bLoop;
        return true;
    }

    void Stop () override { m_bPlaying = false; }

    std::vector<MusicPortCaps> m_kPorts;
    // The threads of the calls that make the music ready: the port search,
    // the opening and the loading.
    mutable std::vector<std::thread::id> m_kPreparingThreads;
    std::vector<int> m_kOpened;
    std::string m_kLoaded;
    bool m_bPlaying = false;
    bool m_bLooping = false;
    int m_iPlays = 0;
};

// Captures the program and arguments the game starts and counts the starts, without starting
// anything.
class FakeProcessStarter : public ProcessStarter
{
public:
    bool Start (const std::string& rkProgram, const std::vector<std::string>& rkArguments) override
    {
        m_kProgram = rkProgram;
        m_kArguments = rkArguments;
        m_iStarts++;
        return true;
    }

    std::string m_kProgram;
    std::vector<std::string> m_kArguments;
    int m_iStarts = 0;
};

// Each message is stored as "title: text", the form the tests compare against.
class FakeMessageBox : public MessageBoxService
{
public:
    void Show (const std::string& rkTitle, const std::string& rkText) override
    {
        m_kShown.push_back(rkTitle + ": " + rkText);
    }

    std::vector<std::string> m_kShown;
};

// The map's colour keys, in the terrain generator's class order.
enum MapClass { WATER, SHALLOWS, GRASS, HILLS, ROCK };

// Map pixels are 5 world units. Grass from 50 to 250 on both axes, shallow
// water east of it (X 250 to 350), rock north of it (Y 250 to 350); deep
// water everywhere else.
MapClass ClassAt (int iX, int iY)
{
    // Pixel rows 10 to 49 hold the grass and, east of it, the shallows.
    bool bGrassRows = (iY >= 10 && iY < 50);
    if (iX >= 10 && iX < 50 && bGrassRows)
        return GRASS;
    if (iX >= 50 && iX < 70 && bGrassRows)
        return SHALLOWS;
    if (iX >= 10 && iX < 50 && iY >= 50 && iY < 70)
        return ROCK;
    return WATER;
}

std::string MapImage ()
{
    // One three-byte key per MapClass, indexed by the value ClassAt returns.
    static const char s_aacKey[5][4] = { "\x00\x00\xff", "\x00\xff\xff", "\x00\xff\x00",
        "\xff\xff\x00", "\xff\x00\x00" };
    // The header text is followed by three bytes for each pixel, row by row, for 128 rows of 128
    // pixels.
    std::string kImage = "Torva3D Image File#1#128#128#";
    for (int iY = 0; iY < 128; iY++)
    {
        for (int iX = 0; iX < 128; iX++)
            kImage.append(s_aacKey[ClassAt(iX, iY)], 3);
    }
    return kImage;
}

// Places on the test map, in world units.
const Vector3 gs_kStart(100.0f, 150.0f, 0.0f);
// At 5 units a pixel, grass is pixel (30, 30), the shallows are (60, 30), the rock is (30, 60) and
// deep water is (100, 100).
const Vector3 gs_kGrass(150.0f, 150.0f, 0.0f);
const Vector3 gs_kShallows(300.0f, 150.0f, 0.0f);
const Vector3 gs_kRock(150.0f, 300.0f, 0.0f);
const Vector3 gs_kDeepWater(500.0f, 500.0f, 0.0f);

// The sound-choice files written in WriteDataTree name these paths, so recorded requests can be
// compared with them.
const char gs_acHoseSound[] = ".\\data\\sound\\hose.wav";
const char gs_acRefillSound[] = ".\\data\\sound\\refill.wav";
const char gs_acMusic[] = ".\\data\\sound\\forest.mid";

// Fire start points: on the grass, or in deep water (no fire at all).
const char gs_acFireOnGrass[] = "1\r\n200\r\n200\r\n";
const char gs_acFireInWater[] = "1\r\n600\r\n600\r\n";

// Turns the vector into floats so that EXPECT_EQ compares and prints all three parts at once.
std::vector<float> Components (const Vector3& rkV)
{
    return { rkV.X(), rkV.Y(), rkV.Z() };
}

class AshvaneTest : public ::testing::Test
{
protected:
    // Writes the data tree before changing into it. It then seeds the random numbers, installs
    // every fake and resets the clock to 0. The renderer and camera are set up before the Ashvane
    // is created last.
    void SetUp () override
    {
        // Kept so that TearDown can return to it for the tests that follow.
        m_kOldWorkingFolder = std::filesystem::current_path();
        WriteDataTree();
        std::filesystem::current_path(m_kFolder.Path());
        // The same ground in every test, whatever ran before.
        Random::Seed(1);

        SoundChannel::Set(&m_kSound);
        MusicOutput::Set(&m_kMusic);
        ProcessStarter::Set(&m_kStarter);
        MessageBoxService::Set(&m_kMessages);
        gs_dClockSeconds = 0.0;
        Application::SetClock(&FakeClock);
        Application::ClearQuitRequest();

        // The renderer is sized to the game's own window, so mouse positions are measured against
        // the first window size.
        m_spkRenderer = new RecordingRenderer(Ashvane::WINDOW_WIDTH, Ashvane::WINDOW_HEIGHT);
        m_spkCamera = new Camera;
        Application::SetTheRenderer(m_spkRenderer);
        Application::SetTheCamera(m_spkCamera);
        m_pkApp = std::make_unique<Ashvane>();
    }

    // Undoes SetUp in reverse order. The game shuts down first if a world still stands. The
    // renderer and camera are unset before their smart pointers drop. Then every fake is removed
    // and the working folder is restored.
    void TearDown () override
    {
        if (m_pkApp->GetWorld())
            m_pkApp->ShutDown();
        m_pkApp.reset();
        Application::SetTheCamera(nullptr);
        Application::SetTheRenderer(nullptr);
        m_spkCamera = nullptr;
        m_spkRenderer = nullptr;

        Application::ClearQuitRequest();
        Application::SetClock(nullptr);
        MessageBoxService::Set(nullptr);
        ProcessStarter::Set(nullptr);
        MusicOutput::Set(nullptr);
        SoundChannel::Set(nullptr);
        std::filesystem::current_path(m_kOldWorkingFolder);
    }

    void WriteDataTree ()
    {
        WriteConfig(gs_acFireOnGrass);
        m_kFolder.Write("data/levels/testmap.tvi", MapImage());
        // One small picture is written under every tree, fire and water texture name the game
        // needs.
        const std::string kPicture = std::string("Torva3D Image File#1#2#2#")
            + std::string(12, '\x80');
        // Nine tree stages, bb_stage01 to bb_stage09.
        for (int i = 1; i <= 9; i++)
            m_kFolder.Write("data/textures/trees/bb_stage0" + std::to_string(i) + ".tvi", kPicture);
        for (int i = 1; i <= 14; i++)
        {
            char acName[64];
            // %02d gives the names fire32_01 to fire32_14.
            std::snprintf(acName, sizeof(acName), "data/textures/fire/fire32_%02d.tvi", i);
            m_kFolder.Write(acName, kPicture);
        }
        m_kFolder.Write("data/textures/water/bluewater.tvi", kPicture);
        // Each sound file holds a path and CRLF, the form SoundChoiceFile::Compose writes.
        m_kFolder.Write("data/sound/water_sound.dat", std::string(gs_acHoseSound) + "\r\n");
        m_kFolder.Write("data/sound/refill_sound.dat", std::string(gs_acRefillSound) + "\r\n");
        m_kFolder.Write("data/sound/music.dat", std::string(gs_acMusic) + "\r\n");
    }

    // Level 7 ("Snowflake") on the test map, starting on the grass unless
    // another start is given.
    void WriteConfig (const char* acFirePoints, const char* acStart = "100\r\n150\r\n")
    {
        // The map name, start x and y, the fire points, then level index 7, one value per CRLF
        // line.
        m_kFolder.Write("data/levels/config.dat", std::string("testmap.tvi\r\n") + acStart
            + acFirePoints + "7\r\n");
    }

    // Start-up and the first frame, which measures no time.
    void StartLevel ()
    {
        // On failure the first message shown, if any, explains why the start failed.
        ASSERT_TRUE(m_pkApp->StartUp()) << (m_kMessages.m_kShown.empty() ? ""
            : m_kMessages.m_kShown.front());
        // A frame of 0 s, so each test begins from a drawn frame without advancing time.
        RunFrames(1, 0.0);
    }

    // Each frame advances the fake clock by dDt and then clears the recorded calls, so afterwards
    // the renderer holds only the last frame's calls.
    void RunFrames (int iQuantity, double dDt)
    {
        for (int i = 0; i < iQuantity; i++)
        {
            gs_dClockSeconds += dDt;
            m_spkRenderer->Clear();
            m_pkApp->RunFrame();
        }
    }

    void PlaceEye (const Vector3& rkSpot)
    {
        // The eye stands EYE_HEIGHT above the ground at that spot.
        Vector3 kEye = rkSpot;
        kEye.Z() = (float)(Ground(rkSpot) + Ashvane::EYE_HEIGHT);
        m_spkCamera->SetLocation(kEye);
        m_spkCamera->Refresh();
    }

    double Ground (const Vector3& rkSpot) const
    {
        return m_pkApp->GetWorld()->GetHeight(rkSpot.X(), rkSpot.Y());
    }

    // Lowers the live trees to the fewest that still make iPercent percent
    // of the forest, less iFewer.
    void BurnDownTo (int iPercent, int iFewer = 0)
    {
        Terrain* pkTerrain = m_pkApp->GetWorld()->GetTerrain();
        int iTotal = pkTerrain->GetTotalTrees();
        // Rounds up. For example, 30 percent of 1001 trees is 300.3, so 301 trees remain, the
        // fewest that still make 30 percent; iFewer 1 leaves 300.
        int iLive = (iTotal * iPercent + 99) / 100 - iFewer;
        // Only ever lowers the count; a forest already at or below the target is left as it is.
        while (pkTerrain->GetLiveTrees() > iLive)
            pkTerrain->DecLiveTrees();
    }

    // The direction of the droplet the hose emitted last.
    Vector3 LastDroplet () const
    {
        const WaterSpray& rkSpray = m_pkApp->GetWorld()->Spray();
        EXPECT_GT(rkSpray.Count(), 0);
        // The newest droplet is the last one in the spray. ZERO is returned when there is none,
        // after the expectation above has failed.
        return rkSpray.Count() > 0 ? rkSpray.Velocities()[rkSpray.Count() - 1] : Vector3::ZERO;
    }

    // Only the DrawString calls, in call order; a drawn frame gives the HUD's three lines.
    std::vector<const RecordingRenderer::Call*> HudCalls () const
    {
        std::vector<const RecordingRenderer::Call*> kCalls;
        for (const RecordingRenderer::Call& rkCall : m_spkRenderer->m_kCalls)
        {
            if (rkCall.m_kSlot == "DrawString")
                kCalls.push_back(&rkCall);
        }
        return kCalls;
    }

    TemporaryFolder m_kFolder;
    std::filesystem::path m_kOldWorkingFolder;
    FakeSoundChannel m_kSound;
    FakeMusicOutput m_kMusic;
    FakeProcessStarter m_kStarter;
    FakeMessageBox m_kMessages;
    SmartPointer<RecordingRenderer> m_spkRenderer;
    SmartPointer<Camera> m_spkCamera;
    std::unique_ptr<Ashvane> m_pkApp;
};

}

TEST_F(AshvaneTest, StartUpPlacesThePlayerOnTheGroundAndPlaysTheMusicOnTheFirstHardwarePort)
{
    // Ports are told apart by their identifiers.
    unsigned char ucId = 0;
    // Each port gets the first identifier byte 1, 2, 3 and so on in creation order, so no two
    // ports are alike.
    auto Port = [&ucId] (std::uint32_t uiClass, std::uint32_t uiFlags)
    {
        MusicPortCaps kCaps;
        kCaps.m_uiClass = uiClass;
        kCaps.m_uiFlags = uiFlags;
        kCaps.m_aucGuid[0] = ++ucId;
        return kCaps;
    };
    // A software synthesiser, a port of class 2, then two hardware output ports. Only index 2, the
    // first hardware output, may be opened.
    m_kMusic.m_kPorts = { Port(MusicPortCaps::CLASS_OUTPUT, MusicPortCaps::SOFTWARE_SYNTHESIZER),
        Port(2, 0), Port(MusicPortCaps::CLASS_OUTPUT, 0), Port(MusicPortCaps::CLASS_OUTPUT, 0) };
    StartLevel();

    const Vector3& rkEye = m_spkCamera->GetLocation();
    EXPECT_FLOAT_EQ(100.0f, rkEye.X());
    EXPECT_FLOAT_EQ(150.0f, rkEye.Y());
    // The start puts the eye 1.0 above the ground, while later steps put it 2.0 above.
    EXPECT_FLOAT_EQ((float)(Ground(gs_kStart) + 1.0), rkEye.Z());
    EXPECT_EQ((std::vector<float>{ -1.0f, 0.0f, 0.0f }), Components(m_spkCamera->GetDirection()));
    EXPECT_EQ(100.0, m_pkApp->Water());
    EXPECT_GT(m_pkApp->GetWorld()->GetFireCount(), 0);
    EXPECT_EQ(std::vector<int>{ 2 }, m_kMusic.m_kOpened) << "later hardware ports stay closed";
    EXPECT_EQ(gs_acMusic, m_kMusic.m_kLoaded);
    EXPECT_TRUE(m_kMusic.m_bPlaying);
    EXPECT_TRUE(m_kMusic.m_bLooping);
    EXPECT_TRUE(m_kMessages.m_kShown.empty());

    // Shut down explicitly to check what it releases; TearDown skips ShutDown once GetWorld is
    // null.
    m_pkApp->ShutDown();
    EXPECT_EQ(nullptr, m_pkApp->GetWorld());
    EXPECT_FALSE(m_kMusic.m_bPlaying);
    ASSERT_FALSE(m_kSound.m_kRequests.empty());
    EXPECT_EQ("", m_kSound.m_kRequests.back().m_kPath) << "the sound is stopped";
    EXPECT_EQ(0, TextureCache::GetQuantity()) << "textures go while the renderer lives";
    EXPECT_EQ(nullptr, GetSmokeTextureState());
}

// The port search and the loading of the music may take a while with a
// real synthesiser; they run on a helper thread while the level is built.
TEST_F(AshvaneTest, TheMusicIsMadeReadyOffTheMainThread)
{
    MusicPortCaps kPort;
    kPort.m_uiClass = MusicPortCaps::CLASS_OUTPUT;
    m_kMusic.m_kPorts = { kPort };
    StartLevel();

    // Asserted first, because checking threads only makes sense once the port has opened and the
    // file has loaded.
    ASSERT_EQ(std::vector<int>{ 0 }, m_kMusic.m_kOpened);
    ASSERT_EQ(gs_acMusic, m_kMusic.m_kLoaded);
    // No GetPort, OpenPort or Load call may come from the test's own thread, the one that runs
    // StartUp.
    EXPECT_EQ(0, std::count(m_kMusic.m_kPreparingThreads.begin(),
        m_kMusic.m_kPreparingThreads.end(), std::this_thread::get_id()))
        << "of " << m_kMusic.m_kPreparingThreads.size() << " calls";
    EXPECT_TRUE(m_kMusic.m_bPlaying);
}

TEST_F(AshvaneTest, AFailedStartUpShowsTheErrorAndLeavesNothingBehind)
{
    // Each case removes one file StartUp needs: the config, the map image or one tree texture.
    // Each must produce exactly one message.
    const struct { const char* acRemove; const char* acMessage; } akCases[] = {
        { "data/levels/config.dat", "Runtime Error: Couldn't find config.dat" },
        { "data/levels/testmap.tvi",
            "Runtime Error: Error generating terrain.  Image file not found." },
        { "data/textures/trees/bb_stage04.tvi",
            "Runtime Error: Error applying alpha texture: .\\data\\textures\\trees\\bb_stage04.tvi" },
    };
    for (const auto& rkCase : akCases)
    {
        // The file's text is kept and written back after the case, so the next case fails only for
        // its own file.
        std::string kKept = m_kFolder.Read(rkCase.acRemove);
        std::filesystem::remove(m_kFolder.Path() / rkCase.acRemove);
        m_kMessages.m_kShown.clear();

        EXPECT_FALSE(m_pkApp->StartUp()) << rkCase.acRemove;
        EXPECT_EQ(std::vector<std::string>{ rkCase.acMessage }, m_kMessages.m_kShown);
        EXPECT_EQ(nullptr, m_pkApp->GetWorld());
        // m_iPlays counts across all cases, so it must stay 0 throughout.
        EXPECT_EQ(0, m_kMusic.m_iPlays) << "no music for a level that did not start";
        EXPECT_EQ(0, TextureCache::GetQuantity());
        m_kFolder.Write(rkCase.acRemove, kKept);
    }
}

TEST_F(AshvaneTest, MemoryThatRunsOutWhileTheLevelIsBuiltFailsTheStartUpWithTheError)
{
    {
        // The first fire, made once the ground and the trees stand.
        AllocationFailure kFailure(sizeof(Fire), 1);
        EXPECT_FALSE(m_pkApp->StartUp());
        EXPECT_EQ(1, kFailure.Count());
    }
    // Checked after kFailure has gone out of scope, so the comparison runs with normal allocation.
    EXPECT_EQ(std::vector<std::string>{
        "Runtime Error: Error: Not enough memory to build the level." }, m_kMessages.m_kShown);
    EXPECT_EQ(nullptr, m_pkApp->GetWorld());
    EXPECT_EQ(0, m_kMusic.m_iPlays);
    EXPECT_EQ(0, TextureCache::GetQuantity());
}

TEST_F(AshvaneTest, ALevelThatCannotBePlayedIsRefusedAtStartUpWithTheReason)
{
    // Grey matches no terrain colour: the ground is all water at height 0.
    const std::string kNoColourMap = std::string("Torva3D Image File#1#128#128#")
        + std::string(3 * 128 * 128, '\x80');
    const std::string kCannotStep = " is on ground where the player cannot take a step.";
    // A case with an empty message must start. Every other case must fail with "Runtime Error:
    // Error: " followed by its message.
    const struct { const char* acStart; bool bNoColourMap; std::string kMessage; } akCases[] = {
        { "100\r\n150\r\n", true,
            "The level's map .\\data\\levels\\testmap.tvi has no ground where trees grow." },
        { "-10\r\n150\r\n", false, "The start position (-10, 150) lies outside the map." },
        { "150\r\n640\r\n", false, "The start position (150, 640) lies outside the map." },
        // The middle of the rock and deep water far from the shore.
        { "150\r\n300\r\n", false, "The start position (150, 300)" + kCannotStep },
        { "500\r\n500\r\n", false, "The start position (500, 500)" + kCannotStep },
        // Ground too high (the rock's foot, 30.4) or too low (the shore,
        // 6.7) to stand on, with walkable ground one step away after a turn
        // or straight ahead: these levels start.
        { "150\r\n252.5\r\n", false, "" },
        { "46.5\r\n150\r\n", false, "" },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acStart);
        WriteConfig(gs_acFireOnGrass, rkCase.acStart);
        m_kFolder.Write("data/levels/testmap.tvi", rkCase.bNoColourMap ? kNoColourMap : MapImage());
        m_kMessages.m_kShown.clear();
        // Reseeded in each case so that every StartUp builds the same ground.
        Random::Seed(1);

        bool bStarted = m_pkApp->StartUp();
        if (rkCase.kMessage.empty())
        {
            EXPECT_TRUE(bStarted);
            EXPECT_TRUE(m_kMessages.m_kShown.empty());
            // A level that starts is shut down so that the next StartUp begins without a world.
            m_pkApp->ShutDown();
            continue;
        }
        EXPECT_FALSE(bStarted);
        EXPECT_EQ(std::vector<std::string>{ "Runtime Error: Error: " + rkCase.kMessage },
            m_kMessages.m_kShown);
        EXPECT_EQ(nullptr, m_pkApp->GetWorld());
        EXPECT_EQ(0, TextureCache::GetQuantity());
    }
}

TEST_F(AshvaneTest, EveryGeneratedLevelStarts)
{
    // The levels shipped with the game. Each map is copied in together with its config before
    // StartUp.
    const std::filesystem::path kLevels = std::filesystem::path(ZYL_DIST_DIR) / "data" / "levels";
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        const char* acMap = LevelTable::Get(i).m_acMapFile;
        SCOPED_TRACE(acMap);
        std::filesystem::copy_file(kLevels / acMap, m_kFolder.Path() / "data" / "levels" / acMap);
        m_kFolder.Write("data/levels/config.dat", LevelConfigFile::Compose(i));
        m_kMessages.m_kShown.clear();

        // On failure the messages shown are printed with the case.
        EXPECT_TRUE(m_pkApp->StartUp()) << testing::PrintToString(m_kMessages.m_kShown);
        if (m_pkApp->GetWorld())
            m_pkApp->ShutDown();
    }
}

TEST_F(AshvaneTest, SprayingTwentySecondsEmptiesTheTankAndTheHoseStops)
{
    StartLevel();
    // Pressing the left button starts the hose at once: one looping hose sound before any frame
    // runs.
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    ASSERT_TRUE(m_pkApp->Spraying());
    EXPECT_EQ(1, m_kSound.Count(gs_acHoseSound));
    EXPECT_TRUE(m_kSound.m_kRequests.back().m_bLoop);

    // 79 frames of 0.25 s are 19.75 s of spray at 5 units a second, leaving 1.25. The 80th frame
    // empties the 100-unit tank at 20 s.
    RunFrames(79, 0.25);
    EXPECT_EQ(1.25, m_pkApp->Water());
    EXPECT_TRUE(m_pkApp->GetWorld()->Spray().Spraying());
    RunFrames(1, 0.25);
    EXPECT_EQ(0.0, m_pkApp->Water());
    EXPECT_FALSE(m_pkApp->Spraying());
    EXPECT_FALSE(m_pkApp->GetWorld()->Spray().Spraying());
    // Only the single start request has been made: running dry does not stop the sound.
    EXPECT_EQ(1u, m_kSound.m_kRequests.size()) << "the hose sound plays on until release";
    ASSERT_EQ(3u, HudCalls().size());
    // The third HUD line is the water bar, an empty string at 0 water.
    EXPECT_EQ("", HudCalls()[2]->m_kText) << "the water bar is gone";

    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_UP, 0, 0, 0);
    // Releasing and pressing again with an empty tank gives no spray and no new hose sound.
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    EXPECT_FALSE(m_pkApp->Spraying()) << "an empty tank gives no water";
    EXPECT_FALSE(m_pkApp->GetWorld()->Spray().Spraying());
    EXPECT_EQ(1, m_kSound.Count(gs_acHoseSound));
    RunFrames(4, 0.25);
    EXPECT_EQ(0.0, m_pkApp->Water());
}

TEST_F(AshvaneTest, ATankRunDryWithinAFrameStaysOffUntilPressedAgainWithWater)
{
    StartLevel();
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    // 54 frames of 0.375 s are 20.25 s, which draw 101.25 units from 100. The last frame therefore
    // overdraws to -1.25.
    RunFrames(54, 0.375);
    EXPECT_EQ(-1.25, m_pkApp->Water()) << "the last frame drew more than was left";
    EXPECT_FALSE(m_pkApp->Spraying());

    size_t uiRequests = m_kSound.m_kRequests.size();
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    EXPECT_FALSE(m_pkApp->Spraying());
    EXPECT_EQ(uiRequests, m_kSound.m_kRequests.size()) << "neither started nor stopped";

    // Walk into the shallows and let the tank fill a little.
    PlaceEye(gs_kShallows);
    // Standing in the shallows refills the tank, so a press can spray again.
    RunFrames(2, 0.25);
    ASSERT_GT(m_pkApp->Water(), 0.0);
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    EXPECT_TRUE(m_pkApp->Spraying());
}

TEST_F(AshvaneTest, StandingInWaterRefillsFiveUnitsASecondNetWithRefillSoundsUntilNinetyNine)
{
    StartLevel();
    // 1/64 s is exact in binary, so water amounts compare exactly.
    const double dDt = 1.0 / 64.0;
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    // 32 frames of 1/64 s are 0.5 s of spray: 100 - 2.5 = 97.5.
    RunFrames(32, dDt);
    ASSERT_EQ(97.5, m_pkApp->Water());
    EXPECT_EQ(0, m_kSound.Count(gs_acRefillSound)) << "no refill on dry ground";

    // Asserted first, because the refill depends on the shallows' ground lying below the water
    // level.
    ASSERT_LT(Ground(gs_kShallows), m_pkApp->GetWorld()->WaterLevel());
    PlaceEye(gs_kShallows);
    std::vector<int> kRefillFrames;
    for (int iFrame = 1; iFrame <= 40; iFrame++)
    {
        int iBefore = m_kSound.Count(gs_acRefillSound);
        RunFrames(1, dDt);
        if (m_kSound.Count(gs_acRefillSound) > iBefore)
            kRefillFrames.push_back(iFrame);
        // The net gain is 5 units a second while spraying, 0.078125 per 1/64 s frame. Frame 20
        // reaches 99.0625, and from frame 32 the tank stays at 100.
        EXPECT_EQ(std::min(97.5 + iFrame * 5.0 * dDt, 100.0), m_pkApp->Water()) << iFrame;
        EXPECT_TRUE(m_pkApp->Spraying());
    }
    // A sound each time more than 0.07 s have gathered (5 frames of 1/64 s),
    // as long as the drained tank holds less than 99: in frame 21 it still
    // did (98.984375), from frame 22 on it holds 99.0625 or more.
    EXPECT_EQ((std::vector<int>{ 5, 10, 15, 20 }), kRefillFrames);
    // Refill sounds play once each rather than looping.
    EXPECT_FALSE(m_kSound.m_kRequests.back().m_bLoop);
}

TEST_F(AshvaneTest, TheLevelEndsWonWithoutFiresOrLostBelowThirtyPercent)
{
    // Live trees: all, the fewest that make 30 percent, or one tree less.
    const struct
    {
        const char* acFirePoints;
        int iPercent, iFewer;
        const char* acScore;  // null: the level goes on
    } akCases[] = {
        { gs_acFireInWater, 100, 0, "100" },
        { gs_acFireInWater, 30, 0, "30" },
        // The last fire gone in the frame the forest fell below 30 percent.
        { gs_acFireInWater, 30, 1, "-1" },
        { gs_acFireOnGrass, 30, 1, "-1" },
        { gs_acFireOnGrass, 30, 0, nullptr },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << rkCase.acFirePoints << rkCase.iPercent << " percent less "
            << rkCase.iFewer);
        WriteConfig(rkCase.acFirePoints);
        Random::Seed(1);
        ASSERT_TRUE(m_pkApp->StartUp());
        ASSERT_GT(m_pkApp->GetWorld()->GetTotalTrees(), 100);
        BurnDownTo(rkCase.iPercent, rkCase.iFewer);
        // Reset so that only a start made by this case's frame counts.
        m_kStarter.m_iStarts = 0;

        RunFrames(1, 0.0);
        if (!rkCase.acScore)
        {
            EXPECT_EQ(0, m_kStarter.m_iStarts);
            EXPECT_FALSE(Application::IsQuitRequested());
            EXPECT_EQ(1, m_spkRenderer->Count("PresentFrame"));
            m_pkApp->ShutDown();
            continue;
        }
        EXPECT_EQ(1, m_kStarter.m_iStarts);
        // The score program gets the level's name from the table for index 7 and the score as
        // text.
        EXPECT_EQ("./Ranklet/Ranklet", m_kStarter.m_kProgram);
        EXPECT_EQ((std::vector<std::string>{ "Snowflake", rkCase.acScore }), m_kStarter.m_kArguments);
        EXPECT_TRUE(Application::IsQuitRequested());
        EXPECT_TRUE(Application::IsShutDownDone());
        EXPECT_EQ(1, Application::GetExitCode());
        EXPECT_EQ(nullptr, m_pkApp->GetWorld()) << "shut down before the score program starts";
        EXPECT_FALSE(m_kMusic.m_bPlaying);
        EXPECT_EQ(0, TextureCache::GetQuantity());
        // RunFrames cleared the calls first, so 0 means the ending frame presented nothing.
        EXPECT_EQ(0, m_spkRenderer->Count("PresentFrame")) << "the last frame draws nothing";
        // Cleared so that the next case begins with no quit requested.
        Application::ClearQuitRequest();
    }
}

TEST(AshvaneTreePercent, TruncatesTheShareOfLivingTrees)
{
    // Truncation: 299 of 1000 is 29.9 and gives 29; 1 of 3 gives 33; 0 of 0 gives 0.
    const struct { int iLive, iTotal, iPercent; } akCases[] = {
        { 299, 1000, 29 }, { 300, 1000, 30 }, { 3, 10, 30 }, { 1, 3, 33 },
        { 1000, 1000, 100 }, { 0, 5, 0 }, { 0, 0, 0 },
    };
    for (const auto& rkCase : akCases)
    {
        EXPECT_EQ(rkCase.iPercent, Ashvane::TreePercent(rkCase.iLive, rkCase.iTotal))
            << rkCase.iLive << " of " << rkCase.iTotal;
    }
}

TEST_F(AshvaneTest, StepsFollowTheGroundAndStayOnWalkableHeights)
{
    StartLevel();
    const double dWater = m_pkApp->GetWorld()->WaterLevel();
    // These asserts fix the ground the cases rely on. Grass and shallows lie between 7 and 30,
    // with the shallows under water. Rock is at 30 or more and deep water at 7 or less.
    ASSERT_GT(Ground(gs_kGrass), 7.0);
    ASSERT_LT(Ground(gs_kGrass), 30.0);
    ASSERT_GT(Ground(gs_kShallows), 7.0);
    ASSERT_LT(Ground(gs_kShallows), dWater);
    ASSERT_GE(Ground(gs_kRock), 30.0);
    ASSERT_LE(Ground(gs_kDeepWater), 7.0);

    // The start faces -X, so a step forward lowers X by 0.85.
    const Vector3 kStep(0.85f, 0.0f, 0.0f);
    // Each case puts the eye one step east of the target. A forward step lands on the target and a
    // back step lands two steps east of it. The eye then stands 2.0 above the ground, or above the
    // water level in the shallows. Rock and deep water refuse the step and leave the eye
    // unchanged.
    const struct { Vector3 kTarget; bool bForward; bool bWalks; double dEyeAbove; } akCases[] = {
        { gs_kGrass, true, true, Ground(gs_kGrass) },
        { gs_kGrass, false, true, Ground(gs_kGrass + kStep + kStep) },
        { gs_kShallows, true, true, dWater },
        { gs_kRock, true, false, 0.0 },
        { gs_kDeepWater, true, false, 0.0 },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << rkCase.kTarget.X() << ", " << rkCase.kTarget.Y()
            << (rkCase.bForward ? " forward" : " back"));
        PlaceEye(rkCase.kTarget + kStep);
        std::vector<float> kOld = Components(m_spkCamera->GetLocation());
        if (rkCase.bForward)
            m_pkApp->StepForward();
        else
            m_pkApp->StepBack();
        const Vector3& rkEye = m_spkCamera->GetLocation();
        if (!rkCase.bWalks)
        {
            EXPECT_EQ(kOld, Components(rkEye));
            continue;
        }
        Vector3 kTo = rkCase.bForward ? rkCase.kTarget : rkCase.kTarget + kStep + kStep;
        EXPECT_FLOAT_EQ(kTo.X(), rkEye.X());
        EXPECT_FLOAT_EQ(kTo.Y(), rkEye.Y());
        EXPECT_FLOAT_EQ((float)(rkCase.dEyeAbove + 2.0), rkEye.Z());
    }

    PlaceEye(gs_kGrass);
    std::vector<float> kOld = Components(m_spkCamera->GetLocation());
    m_pkApp->Rise();
    m_pkApp->Sink();
    EXPECT_EQ(kOld, Components(m_spkCamera->GetLocation())) << "Home and End do not lift the player";
    m_pkApp->MouseButton(Application::BTN_RIGHT, Application::BTN_DOWN, 0, 0, 0);
    m_pkApp->StepForward();
    EXPECT_EQ(kOld, Components(m_spkCamera->GetLocation())) << "no walking while spraying";
}

TEST_F(AshvaneTest, TheHoseAimsThroughTheMouseInAWindowOfTheFirstSize)
{
    StartLevel();
    // Sprays for one 1/64 s frame between press and release and returns the newest droplet's
    // direction.
    auto Spray = [this] ()
    {
        m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
        RunFrames(1, 1.0 / 64.0);
        m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_UP, 0, 0, 0);
        return LastDroplet();
    };
    // The camera looks along -X with its left along -Y and its up along +Z.
    Vector3 kTopLeft = Spray();
    EXPECT_LT(kTopLeft.Y(), -0.3f) << "a mouse that never moved aims at the top left";
    EXPECT_GT(kTopLeft.Z(), 0.2f);

    // 675, 475 is the centre of a 1350 by 950 window, the size the bottom-right pixel 1349, 949
    // implies, so the droplet points along -X.
    m_pkApp->MouseHover(675, 475);
    Vector3 kCentre = Spray();
    EXPECT_NEAR(-1.0f, kCentre.X(), 1e-3f);

    // A drag with the right button held also moves the aim, here to the bottom-right pixel.
    m_pkApp->MouseDrag(1349, 949, Application::BTN_RIGHT_HELD);
    Vector3 kBottomRight = Spray();
    EXPECT_GT(kBottomRight.Y(), 0.3f);
    EXPECT_LT(kBottomRight.Z(), -0.2f);

    // The centre of a window made smaller still aims up and left.
    m_pkApp->WindowResized(675, 475);
    m_pkApp->MouseHover(337, 237);
    Vector3 kSmallCentre = Spray();
    EXPECT_LT(kSmallCentre.Y(), -0.1f);
    EXPECT_GT(kSmallCentre.Z(), 0.1f);
}

TEST_F(AshvaneTest, KeysToggleWireframeAndNeverQuit)
{
    StartLevel();
    // Only lower-case 'w' toggles, on key down; 'W' down and up leave the setting as it was.
    m_pkApp->CharDown('w', 0, 0);
    EXPECT_TRUE(m_pkApp->Wireframe());
    m_pkApp->CharDown('W', 0, 0);
    m_pkApp->CharUp('W', 0, 0);
    EXPECT_TRUE(m_pkApp->Wireframe()) << "only the lower-case character toggles";
    m_pkApp->CharDown('w', 0, 0);
    EXPECT_FALSE(m_pkApp->Wireframe());

    // Escape requests no quit, and the next frame still presents.
    m_pkApp->CharDown(Application::KC_ESCAPE, 0, 0);
    EXPECT_FALSE(Application::IsQuitRequested());
    RunFrames(1, 0.25);
    EXPECT_EQ(1, m_spkRenderer->Count("PresentFrame"));
}

TEST_F(AshvaneTest, TheHeadsUpDisplayCountsFiresTreesAndWaterFromTheBottomEdge)
{
    StartLevel();
    m_pkApp->MouseButton(Application::BTN_LEFT, Application::BTN_DOWN, 0, 0, 0);
    // One 0.5 s frame of spray takes 2.5 units, leaving 97.5, which the water bar shows as 98
    // marks.
    RunFrames(1, 0.5);
    ASSERT_EQ(97.5, m_pkApp->Water());
    BurnDownTo(45);
    // HUD lines are placed from the bottom edge: at height 600 they sit at y 535, 560 and 585, 25
    // apart.
    m_pkApp->WindowResized(800, 600);
    RunFrames(1, 0.0);

    std::vector<const RecordingRenderer::Call*> kHud = HudCalls();
    ASSERT_EQ(3u, kHud.size());
    // A red fire count at x 11, then a green bar of one '|' per tree percent and a dark blue water
    // bar, both at x 10.
    const struct { std::string kText; int iX, iY; float fR, fG, fB; } akLines[] = {
        { "Fires: " + std::to_string(m_pkApp->GetWorld()->GetFireCount()), 11, 535,
            1.0f, 0.0f, 0.0f },
        { std::string(45, '|'), 10, 560, 0.0f, 1.0f, 0.0f },
        { std::string(98, '|'), 10, 585, 0.0f, 0.0f, 0.6f },
    };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(akLines[i].kText, kHud[i]->m_kText);
        EXPECT_EQ((std::vector<int>{ akLines[i].iX, akLines[i].iY }), kHud[i]->m_kValues);
        EXPECT_EQ((std::vector<float>{ akLines[i].fR, akLines[i].fG, akLines[i].fB }),
            kHud[i]->m_kFloats);
    }

    // BeginFrame now reports failure, so the next frame must draw no HUD.
    m_spkRenderer->m_bBeginFrameResult = false;
    RunFrames(1, 0.0);
    EXPECT_TRUE(HudCalls().empty());
    EXPECT_EQ(1, m_spkRenderer->Count("EraseAll"));
    EXPECT_EQ(1, m_spkRenderer->Count("PresentFrame")) << "presented even when not drawn";
}

TEST_F(AshvaneTest, AFrameThatFailsIsShownAndSkippedAndTheNextOneRuns)
{
    StartLevel();
    // A spread pass that lights a fire fails: its pictures can no longer be
    // found.
    TextureCache::Clear();
    std::filesystem::remove_all(m_kFolder.Path() / "data/textures/fire");
    int iSeconds = 0;
    // Runs 1 s frames until a fire spread fails, for at most 120 s; every frame before that must
    // present.
    while (m_kMessages.m_kShown.empty() && iSeconds < 120)
    {
        RunFrames(1, 1.0);
        iSeconds++;
        if (m_kMessages.m_kShown.empty())
        {
            ASSERT_EQ(1, m_spkRenderer->Count("PresentFrame")) << iSeconds;
        }
    }
    ASSERT_EQ(1u, m_kMessages.m_kShown.size());
    EXPECT_EQ(0u, m_kMessages.m_kShown[0].find("Runtime Error: Error applying alpha texture: "));
    // The failed frame presents nothing, and the frame after it runs as usual.
    EXPECT_EQ(0, m_spkRenderer->Count("PresentFrame")) << "the failed frame is skipped";
    RunFrames(1, 0.25);
    EXPECT_EQ(1, m_spkRenderer->Count("PresentFrame"));
}

// Held keys walk and turn at the pace of a 60 Hz display: 0.85 units (or
// 0.15 rad) each 1/60 s.
class AshvaneWalkTest : public AshvaneTest
{
protected:
    // The steps forward that each of iFrames frames of dDt seconds took.
    std::vector<int> WalkFrames (int iFrames, double dDt)
    {
        std::vector<int> kSteps;
        for (int i = 0; i < iFrames; i++)
        {
            float fBefore = m_spkCamera->GetLocation().X();
            RunFrames(1, dDt);
            // The player faces -X.
            kSteps.push_back((int)std::lround((fBefore - m_spkCamera->GetLocation().X()) / 0.85f));
        }
        return kSteps;
    }

    // East on the grass, a long walk from the deep water west of it.
    const Vector3 m_kEastGrass = Vector3(230.0f, 150.0f, 0.0f);
};

TEST_F(AshvaneWalkTest, HeldKeysWalkAtTheSamePaceAtAnyFrameRate)
{
    StartLevel();
    // Where the walk to the shore ends at 60 frames a second.
    float fShore = 0.0f;
    const struct { int iRate, iStepsAFrame; } akCases[] = {
        { 60, 1 }, { 30, 2 }, { 20, 3 }, { 12, 5 }, { 10, 6 },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << rkCase.iRate << " frames a second");
        PlaceEye(m_kEastGrass);
        m_pkApp->SpecialDown(Application::KC_UP, 0, 0);
        // Two seconds at each rate: every frame takes 60 / rate steps, so 120 steps of 0.85 make
        // 102 units, 51 a second.
        std::vector<int> kSteps = WalkFrames(2 * rkCase.iRate, 1.0 / rkCase.iRate);
        EXPECT_EQ(std::vector<int>(kSteps.size(), rkCase.iStepsAFrame), kSteps);
        float fWalked = m_kEastGrass.X() - m_spkCamera->GetLocation().X();
        EXPECT_NEAR(51.0f, fWalked / 2.0f, 1e-3f) << "units a second";

        // Every step has its own ground check: the walk stops at the shore
        // where single steps stop.
        WalkFrames(3 * rkCase.iRate, 1.0 / rkCase.iRate);
        m_pkApp->SpecialUp(Application::KC_UP, 0, 0);
        if (rkCase.iRate == 60)
            fShore = m_spkCamera->GetLocation().X();
        // Each rate must stop at exactly the position the first case, at 60 frames a second,
        // recorded.
        EXPECT_EQ(fShore, m_spkCamera->GetLocation().X());
        EXPECT_GT(fShore, 40.0f);
        EXPECT_LT(fShore, 60.0f);
    }
}

TEST_F(AshvaneWalkTest, AStallTakesAtMostSixStepsAndPartsOfAPeriodCarryOver)
{
    StartLevel();
    PlaceEye(m_kEastGrass);
    m_pkApp->SpecialDown(Application::KC_UP, 0, 0);
    // A 2 s frame holds 120 periods, but the walk takes at most 6 steps in one frame.
    EXPECT_EQ(std::vector<int>{ 6 }, WalkFrames(1, 2.0)) << "a 2 s stall";

    // Frames of 3/128 s (about 43 a second) hold 1.40625 periods each: one
    // or two steps a frame, 180 in 3 s.
    std::vector<int> kSteps = WalkFrames(128, 3.0 / 128.0);
    EXPECT_EQ(180, std::accumulate(kSteps.begin(), kSteps.end(), 0));
    EXPECT_EQ(1, *std::min_element(kSteps.begin(), kSteps.end()));
    EXPECT_EQ(2, *std::max_element(kSteps.begin(), kSteps.end()));
    m_pkApp->SpecialUp(Application::KC_UP, 0, 0);

    // Turning goes by the same clock.
    m_pkApp->SpecialDown(Application::KC_LEFT, 0, 0);
    RunFrames(1, 2.0);
    const Vector3& rkView = m_spkCamera->GetDirection();
    // Turning in a 2 s frame is capped at 6 turns of 0.15 rad as well; acos of -X gives the angle
    // turned away from -X.
    EXPECT_NEAR(6 * 0.15f, std::acos(-rkView.X()), 1e-5f) << "radians";
}

TEST_F(AshvaneWalkTest, FramesOfASixtyHertzDisplayStepOnceEachThoughTheyReadTheClockLate)
{
    StartLevel();
    PlaceEye(m_kEastGrass);
    m_pkApp->SpecialDown(Application::KC_UP, 0, 0);
    // Frames due every 1/60 s that read the clock up to 6 ms after that.
    const double adLate[] = { 0.0, 0.004, 0.001, 0.006, 0.0, 0.002 };
    std::vector<int> kSteps;
    for (int i = 1; i < 60; i++)
        kSteps.push_back(WalkFrames(1, 1.0 / 60.0 + adLate[i % 6] - adLate[(i - 1) % 6])[0]);
    // All 59 frames take exactly one step: late readings must yield neither 0 nor 2 steps.
    EXPECT_EQ(std::vector<int>(59, 1), kSteps);
}
