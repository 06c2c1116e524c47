/*
 * Owns the level's terrain, fires, water spray and scene root, and drives them each frame. Load
 * replaces the terrain, places the trees with a fixed seed and starts the level's fires. Update
 * animates the water, douses along the aim, advances the fires and the spray and times the fire
 * sounds. PreRender fills the root in drawing order, and Render draws it, with wireframe if asked.
 * The getters return 0 while there is no terrain.
 */
#include "World.h"

#include "LevelConfig.h"
#include "SmokeColumn.h"
#include "SoundChannel.h"
#include "Terrain.h"
#include "ZylCamera.h"
#include "ZylZBufferState.h"

#include <vector>

namespace Zyl
{

namespace
{

// Fires are counted around the listener within this radius for the fire
// sounds.
constexpr double FIRE_SOUND_RADIUS = 100.0;
constexpr const char* FIRE_SOUND = "fire.wav";
constexpr const char* FEW_FIRES_SOUND = "fire_low.wav";
// The timer after the hose starts.
constexpr double HOSE_SOUND_TIMER = 1.0;
// Tree placement is the same in every game.
constexpr int TREE_SEED = 0;

// Enables the root's wireframe state for one frame's drawing and disables
// it again however the drawing ends.
class WireframeFrame
{
public:
    // When bOn is false the state is never touched, neither here nor in the destructor.
    WireframeFrame (WireframeState* pkState, bool bOn)
        : m_pkState(bOn ? pkState : nullptr)
    {
        if (m_pkState)
            m_pkState->Enabled() = true;
    }

    ~WireframeFrame ()
    {
        if (m_pkState)
            m_pkState->Enabled() = false;
    }

    WireframeFrame (const WireframeFrame&) = delete;
    WireframeFrame& operator= (const WireframeFrame&) = delete;

private:
    WireframeState* m_pkState;
};

}

World::World ()
    : m_pkTerrain(nullptr), m_spkRoot(new Node(1, 1)),
      m_spkWireframe(new WireframeState), m_dSoundTimer(0.0), m_bFireSounds(false)
{
    // The wireframe state stays attached and is only switched on and off for each frame; the depth
    // test lets a pixel at equal depth still be drawn.
    m_spkRoot->AttachRenderState(m_spkWireframe);
    ZBufferState* pkDepth = new ZBufferState;
    pkDepth->Enabled() = true;
    pkDepth->Writable() = true;
    pkDepth->Compare() = ZBufferState::CompareFunction::LEQUAL;
    m_spkRoot->AttachRenderState(pkDepth);
    m_spkRoot->UpdateStates(nullptr);
}

World::~World ()
{
    delete m_pkTerrain;
}

bool World::Load (const LevelConfig& rkConfig)
{
    // The old terrain goes first; if building fails, m_pkTerrain still points at the new, unbuilt
    // terrain rather than null.
    delete m_pkTerrain;
    m_pkTerrain = nullptr;
    m_pkTerrain = new Terrain;

    bool bBuilt = rkConfig.IsTerrainFromImage()
        ? m_pkTerrain->Generate(rkConfig.GetTerrainPath())
        : m_pkTerrain->LoadRaw(rkConfig.GetTerrainPath());
    if (!bBuilt)
        return false;

    BuildSmokeStates();
    m_pkTerrain->PlaceTrees(TREE_SEED, HIGHEST_TREE_GROUND);

    std::vector<Vector2> kFirePoints;
    rkConfig.GetFirePoints(kFirePoints);
    for (const Vector2& rkPoint : kFirePoints)
        m_kFireManager.StartFires(rkPoint.X(), rkPoint.Y(), m_pkTerrain);
    return true;
}

void World::Update (double dDt, SmartPointer<Renderer> spkRenderer, const Vector3* pkAim)
{
    SmartPointer<Camera> spkCamera = spkRenderer->GetCamera();
    Vector3 kEye = spkCamera->GetLocation();
    // pkAim, when given, replaces the camera direction for both dousing and the spray.
    Vector3 kAim = pkAim ? *pkAim : spkCamera->GetDirection();

    if (m_pkTerrain)
        m_pkTerrain->AnimateWater(dDt);
    // Dousing runs before the fires advance in the same frame.
    if (m_kWaterSpray.Spraying())
        m_kFireManager.DouseHits(kEye, kAim);
    m_kFireManager.Update(dDt, m_pkTerrain, m_spkRoot, spkCamera);
    m_kWaterSpray.Update(dDt, kEye, kAim);

    m_dSoundTimer += dDt;
    // The timer keeps counting while fire sounds are off, so the first sound after they come on
    // can play at once. ResetSoundTimer sets it to 1 s, so the next sound comes
    // FIRE_SOUND_INTERVAL - 1 s after the reset at the earliest.
    if (m_dSoundTimer > FIRE_SOUND_INTERVAL && m_bFireSounds)
    {
        m_dSoundTimer = 0.0;
        PlayFireSound(kEye);
    }
}

void World::PlayFireSound (const Vector3& rkListener)
{
    int iFires = m_kFireManager.CountFires(rkListener, FIRE_SOUND_RADIUS);
    // More than one fire in range plays one sound, exactly one plays the other, and none plays
    // nothing.
    if (iFires > 1)
        SoundChannel::Get().Play(FIRE_SOUND, false);
    else if (iFires == 1)
        SoundChannel::Get().Play(FEW_FIRES_SOUND, false);
}

void World::PreRender (SmartPointer<Renderer> spkRenderer)
{
    // The ground, the water and the trees take the root's first slots, and
    // the blended spray, fires and smoke come after them, so that blended
    // pixels mix with the ground drawn behind them, not with the background.
    if (m_pkTerrain)
        m_pkTerrain->PrepareDraw(spkRenderer, m_spkRoot);
    Particles* pkSpray = m_kWaterSpray.GetParticles();
    // The spray is added only while it has no parent, so later frames do not add it twice.
    if (pkSpray && !pkSpray->Parent())
        m_spkRoot->AddChild(pkSpray);
    m_kFireManager.Cleanup(m_spkRoot, spkRenderer->GetCamera());
}

void World::Render (SmartPointer<Renderer> spkRenderer, bool bWireframe)
{
    // The guard switches wireframe off again whenever Render leaves, even by an exception from
    // drawing.
    WireframeFrame kFrame(m_spkWireframe, bWireframe);
    m_spkRoot->UpdateStates(nullptr);
    spkRenderer->DrawScene(m_spkRoot);
}

void World::SetSpraying (bool bOn)
{
    m_kWaterSpray.SetSpraying(bOn);
}

double World::GetHeight (double dX, double dY) const
{
    return m_pkTerrain ? m_pkTerrain->GetHeight(dX, dY) : 0.0;
}

double World::WaterLevel () const
{
    return m_pkTerrain ? m_pkTerrain->WaterLevel() : 0.0;
}

int World::GetLiveTrees () const
{
    return m_pkTerrain ? m_pkTerrain->GetLiveTrees() : 0;
}

int World::GetTotalTrees () const
{
    return m_pkTerrain ? m_pkTerrain->GetTotalTrees() : 0;
}

int World::GetFireCount () const
{
    return (int)m_kFireManager.Fires().size();
}

void World::ResetSoundTimer ()
{
    m_dSoundTimer = HOSE_SOUND_TIMER;
}

}
