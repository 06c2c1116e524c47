#include "Fire.h"
#include "ForestFixture.h"
#include "LevelConfig.h"
#include "RawPictureFile.h"
#include "RecordingRenderer.h"
#include "SoundChannel.h"
#include "Terrain.h"
#include "Tree.h"
#include "World.h"
#include "ZylRandom.h"
#include "ZylTriMesh.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

using namespace Zyl;
using ForestTest::ForestData;

namespace
{

// Remembers what a sound request asked for instead of playing it.
class RecordingSoundChannel : public SoundChannel
{
public:
    virtual void Play (const std::string& rkPath, bool) override
    {
        m_kPlayed.push_back(rkPath);
    }

    virtual void Stop () override
    {
    }

    std::vector<std::string> m_kPlayed;
};

// Also notes whether each wireframe state it is handed is enabled at that
// moment.
class WireframeRecorder : public RecordingRenderer
{
public:
    WireframeRecorder () : RecordingRenderer(1350, 950) {}

    virtual void SetWireframeState (WireframeState* pkState) override
    {
        m_kEnabled.push_back(pkState->Enabled());
        RecordingRenderer::SetWireframeState(pkState);
    }

    std::vector<bool> m_kEnabled;
};

class WorldTest : public ForestData
{
protected:
    void SetUp () override
    {
        ForestData::SetUp();
        SoundChannel::Set(&m_kSound);
        WriteMap();
        m_spkRenderer = new WireframeRecorder;
        m_spkRenderer->SetCamera(m_spkCamera);
        m_spkCamera->SetFrustum(1.0f, 1000.0f, -0.55f, 0.55f, 0.4125f, -0.4125f);
        LookFrom(Vector3(320.0f, 200.0f, 40.0f));
        // The generator draws from the engine generator too; the game
        // starts it as if seeded with 1.
        Random::Seed(1);
    }

    void TearDown () override
    {
        m_spkRenderer = nullptr;
        SoundChannel::Set(nullptr);
        ForestData::TearDown();
    }

    // The level map, 128 x 128 pixels of 5 world units: water, with a
    // square of grass from 100 to 300 in X and Y and a square of mountains
    // from 400 to 550.
    static void WriteMap ()
    {
        std::string kPixels(128 * 128 * 3, '\0');
        for (int iY = 0; iY < 128; iY++)
        {
            for (int iX = 0; iX < 128; iX++)
            {
                char* acPixel = &kPixels[(size_t)(3 * (iX + 128 * iY))];
                bool bGrass = 20 <= iX && iX < 60 && 20 <= iY && iY < 60;
                bool bMountain = 80 <= iX && iX < 110 && 80 <= iY && iY < 110;
                acPixel[0] = bMountain ? '\xFF' : '\0';
                acPixel[1] = bGrass ? '\xFF' : '\0';
                acPixel[2] = bGrass || bMountain ? '\0' : '\xFF';
            }
        }
        WriteRawPicture("data/levels/test.tvi", Image::RGB888, 128, 128, kPixels);
    }

    // The level file of the launcher, with the given fire start points.
    static LevelConfig Config (const char* acMap,
        const std::vector<std::pair<int, int>>& rkFirePoints)
    {
        std::ostringstream kText;
        kText << acMap << "\r\n200\r\n200\r\n" << rkFirePoints.size() << "\r\n";
        for (const std::pair<int, int>& rkPoint : rkFirePoints)
            kText << rkPoint.first << "\r\n" << rkPoint.second << "\r\n";
        kText << "3\r\n";
        std::istringstream kInput(kText.str());
        return LevelConfig(kInput);
    }

    // A fire start point in the middle of the grass.
    static LevelConfig BurningLevel ()
    {
        return Config("test.tvi", { { 200, 200 } });
    }

    // The game's camera at the location, looking along the direction (level).
    void LookFrom (const Vector3& rkLocation, const Vector3& rkDirection = Vector3(-1, 0, 0))
    {
        Vector3 kUp(0.0f, 0.0f, 1.0f);
        m_spkCamera->SetFrame(rkLocation, kUp.Cross(rkDirection), kUp, rkDirection);
    }

    // One frame of the game's world, in the game's order.
    void Frame (World& rkWorld, double dDt, bool bWireframe = false)
    {
        Vector3 kAim = m_spkCamera->GetDirection();
        rkWorld.Update(dDt, SmartPointer<Renderer>(m_spkRenderer), &kAim);
        rkWorld.PreRender(SmartPointer<Renderer>(m_spkRenderer));
        rkWorld.Render(SmartPointer<Renderer>(m_spkRenderer), bWireframe);
    }

    RecordingSoundChannel m_kSound;
    SmartPointer<WireframeRecorder> m_spkRenderer;
};

TEST_F(WorldTest, BeforeLoadingThereIsNothingToStandOn)
{
    World kWorld;
    EXPECT_EQ(nullptr, kWorld.GetTerrain());
    EXPECT_EQ(0.0, kWorld.GetHeight(100.0, 100.0));
    EXPECT_EQ(0.0, kWorld.WaterLevel());
    EXPECT_EQ(0, kWorld.GetTotalTrees());
    EXPECT_EQ(0, kWorld.GetLiveTrees());
    EXPECT_EQ(0, kWorld.GetFireCount());
    Frame(kWorld, 0.25);
    EXPECT_EQ(0, kWorld.GetFireCount());

    // The root draws with the depth test and filled polygons.
    ZBufferState* pkDepth = DynamicCast<ZBufferState>(
        kWorld.Root()->FindRenderState(RenderState::ZBUFFER));
    ASSERT_NE(nullptr, pkDepth);
    EXPECT_TRUE(pkDepth->Enabled());
    EXPECT_TRUE(pkDepth->Writable());
    EXPECT_EQ(ZBufferState::CompareFunction::LEQUAL, pkDepth->Compare());
    EXPECT_EQ(kWorld.Wireframe(), kWorld.Root()->FindRenderState(RenderState::WIREFRAME));
    EXPECT_FALSE(kWorld.Wireframe()->Enabled());
}

TEST_F(WorldTest, LoadingBuildsTheGroundTheForestAndTheFires)
{
    World kWorld;
    ASSERT_TRUE(kWorld.Load(BurningLevel()));
    Terrain* pkTerrain = kWorld.GetTerrain();
    ASSERT_NE(nullptr, pkTerrain);
    ASSERT_NE(nullptr, pkTerrain->Page());

    EXPECT_NEAR(11.7189, kWorld.WaterLevel(), 1e-4);
    EXPECT_LT(kWorld.GetHeight(50.0, 50.0), kWorld.WaterLevel());
    EXPECT_GT(kWorld.GetHeight(200.0, 200.0), kWorld.WaterLevel());
    EXPECT_LT(kWorld.GetHeight(200.0, 200.0), 30.0);
    EXPECT_GT(kWorld.GetHeight(475.0, 475.0), 30.0);
    EXPECT_EQ(pkTerrain->GetHeight(123.0, 234.0), kWorld.GetHeight(123.0, 234.0));
    EXPECT_EQ(Terrain::NO_GROUND, kWorld.GetHeight(700.0, 100.0));

    // Trees on dry ground up to 30 (the grass and the foot of the
    // mountains), all alive; fires around the start point.
    EXPECT_GT(kWorld.GetTotalTrees(), 50);
    EXPECT_EQ(kWorld.GetTotalTrees(), kWorld.GetLiveTrees());
    for (Tree* pkTree : pkTerrain->CollectTrees(320.0, 320.0, 1000.0))
    {
        const Vector3& rkFoot = *pkTree->GetPosition();
        EXPECT_GT(rkFoot.Z(), kWorld.WaterLevel()) << rkFoot.X() << ", " << rkFoot.Y();
        EXPECT_LE(rkFoot.Z(), 30.0f) << rkFoot.X() << ", " << rkFoot.Y();
    }
    EXPECT_GT(kWorld.GetFireCount(), 0);

    // Everything joins the scene at the first preparation: the ground and
    // the water first, the blended spray after them and after the trees.
    Node* pkRoot = kWorld.Root();
    EXPECT_EQ(0, pkRoot->Used());
    kWorld.PreRender(SmartPointer<Renderer>(m_spkRenderer));
    std::vector<Spatial*> kChildren;
    for (int i = 0; i < pkRoot->GetQuantity(); i++)
        kChildren.push_back(pkRoot->GetChildAt(i));
    EXPECT_EQ((Spatial*)pkTerrain->Page(), kChildren[0]);
    EXPECT_EQ(pkTerrain->WaterNode(), kChildren[1]);
    auto itSpray = std::find(kChildren.begin(), kChildren.end(),
        (Spatial*)kWorld.Spray().GetParticles());
    ASSERT_NE(kChildren.end(), itSpray);
    EXPECT_GE(itSpray - kChildren.begin(), 2 + kWorld.GetTotalTrees());
    EXPECT_GE(pkRoot->Used(), 3 + kWorld.GetTotalTrees() + kWorld.GetFireCount());
}

TEST_F(WorldTest, StartPointsInWaterOrOnHighGroundLightNoFire)
{
    World kWorld;
    ASSERT_TRUE(kWorld.Load(Config("test.tvi", { { 30, 30 }, { 475, 475 } })));
    // Each start point's pattern lies wholly in the lake or on the mountains.
    for (double dOffset : { -5.0, 0.0, 5.0 })
    {
        EXPECT_LT(kWorld.GetHeight(30.0 + dOffset, 30.0 - dOffset), kWorld.WaterLevel());
        EXPECT_GE(kWorld.GetHeight(475.0 + dOffset, 475.0 - dOffset), 30.0);
    }
    EXPECT_GT(kWorld.GetTotalTrees(), 0);
    EXPECT_EQ(0, kWorld.GetFireCount());

    // So the next frame of the game finds no fire: the level is won.
    Frame(kWorld, 0.125);
    EXPECT_EQ(0, kWorld.GetFireCount());
    EXPECT_EQ(kWorld.GetTotalTrees(), kWorld.GetLiveTrees());
}

TEST_F(WorldTest, AMapThatCannotBeReadFailsTheLoadWithTheGeneratorsMessage)
{
    World kWorld;
    try
    {
        kWorld.Load(Config("missing.tvi", { { 200, 200 } }));
        FAIL() << "no error";
    }
    catch (const std::runtime_error& rkError)
    {
        EXPECT_STREQ("Error generating terrain.  Image file not found.", rkError.what());
    }
    EXPECT_EQ(0, kWorld.GetFireCount());
}

TEST_F(WorldTest, AWireframeFrameDrawsOutlinesForThatFrameOnly)
{
    World kWorld;
    ASSERT_TRUE(kWorld.Load(BurningLevel()));
    Frame(kWorld, 0.0, true);
    ASSERT_FALSE(m_spkRenderer->m_kEnabled.empty());
    EXPECT_EQ(std::vector<bool>(m_spkRenderer->m_kEnabled.size(), true),
        m_spkRenderer->m_kEnabled);
    EXPECT_FALSE(kWorld.Wireframe()->Enabled());

    m_spkRenderer->m_kEnabled.clear();
    Frame(kWorld, 0.0, false);
    ASSERT_FALSE(m_spkRenderer->m_kEnabled.empty());
    EXPECT_EQ(std::vector<bool>(m_spkRenderer->m_kEnabled.size(), false),
        m_spkRenderer->m_kEnabled);
}

TEST_F(WorldTest, TheHoseStartSetsTheSoundTimerWhichPlaysNothingWhileFireSoundsAreOff)
{
    World kWorld;
    ASSERT_TRUE(kWorld.Load(BurningLevel()));
    ASSERT_GT(kWorld.GetFireCount(), 1);
    EXPECT_EQ(0.0, kWorld.SoundTimer());
    EXPECT_FALSE(kWorld.FireSounds());

    kWorld.ResetSoundTimer();
    EXPECT_EQ(1.0, kWorld.SoundTimer());
    Frame(kWorld, 0.6);
    EXPECT_DOUBLE_EQ(1.6, kWorld.SoundTimer());
    EXPECT_TRUE(m_kSound.m_kPlayed.empty());

    // Switched on, the next frame past the interval plays the sound of many
    // fires and starts the timer again.
    kWorld.FireSounds() = true;
    Frame(kWorld, 0.25);
    EXPECT_EQ(std::vector<std::string>{ "fire.wav" }, m_kSound.m_kPlayed);
    EXPECT_EQ(0.0, kWorld.SoundTimer());
    Frame(kWorld, 0.25);
    EXPECT_EQ(1u, m_kSound.m_kPlayed.size());
}

TEST_F(WorldTest, OnlyASprayingHosePutsOutTheFireItAimsAt)
{
    World kWorld;
    ASSERT_TRUE(kWorld.Load(BurningLevel()));
    Frame(kWorld, 0.0);
    const std::vector<Fire*>& rkFires = kWorld.GetFireManager().Fires();
    ASSERT_FALSE(rkFires.empty());
    Fire* pkTarget = rkFires.front();
    Vector3 kTarget = *pkTarget->GetPosition();
    // 20 units east of the fire, looking straight at it.
    LookFrom(kTarget + Vector3(20.0f, 0.0f, 0.0f));
    int iFires = kWorld.GetFireCount();

    Frame(kWorld, 0.0625);
    EXPECT_NE(rkFires.end(), std::find(rkFires.begin(), rkFires.end(), pkTarget));
    EXPECT_EQ(0, kWorld.Spray().Count());

    kWorld.SetSpraying(true);
    EXPECT_TRUE(kWorld.Spray().Spraying());
    Frame(kWorld, 0.0625);
    EXPECT_EQ(rkFires.end(), std::find(rkFires.begin(), rkFires.end(), pkTarget));
    EXPECT_LT(kWorld.GetFireCount(), iFires);
    EXPECT_TRUE(kWorld.GetFireManager().Doused().empty());
    // The droplets leave from just below the eye.
    ASSERT_GT(kWorld.Spray().Count(), 0);
    EXPECT_NEAR(kTarget.Z() - 0.3f, kWorld.Spray().Positions()[0].Z(), 0.01f);

    kWorld.SetSpraying(false);
    EXPECT_FALSE(kWorld.Spray().Spraying());
}

}
