#ifndef WORLD_H
#define WORLD_H

#include "FireManager.h"
#include "WaterSpray.h"
#include "ZylNode.h"
#include "ZylRenderer.h"
#include "ZylSmartPointer.h"
#include "ZylVector3.h"
#include "ZylWireframeState.h"

namespace Zyl
{

class LevelConfig;
class Terrain;

// One level of the game: the terrain with its trees and water, every fire,
// the hose's spray and the root of the scene they all hang in. Each frame
// the game calls Update, PreRender and Render in this order.
class World
{
public:
    // Fire sounds are played at most this often (seconds).
    static constexpr double FIRE_SOUND_INTERVAL = 1.5;
    // Trees grow on ground no higher than this.
    static constexpr int HIGHEST_TREE_GROUND = 30;

    World ();
    // Deletes the terrain with its trees, then the spray, the root and the
    // fires.
    virtual ~World ();

    World (const World&) = delete;
    World& operator= (const World&) = delete;

    // Builds the terrain, the trees and the start fires of the level and
    // hangs the spray into the scene. False when the terrain cannot be
    // built; the terrain's and the textures' std::runtime_error pass.
    virtual bool Load (const LevelConfig& rkConfig);
    // Hose hits, fire animation and spreading, and the spray; the nozzle is
    // the location of the renderer's camera, which must be set. A null aim
    // aims along the camera.
    virtual void Update (double dDt, SmartPointer<Renderer> spkRenderer, const Vector3* pkAim);
    // Draws the scene; with bWireframe set every polygon is drawn as its
    // outline for this frame only.
    virtual void Render (SmartPointer<Renderer> spkRenderer, bool bWireframe);
    // Removes dead and doused fires, hangs in new ones and prepares the
    // terrain for the renderer's camera.
    void PreRender (SmartPointer<Renderer> spkRenderer);

    void SetSpraying (bool bOn);
    // The ground's height; 0 without a terrain.
    double GetHeight (double dX, double dY) const;
    // The terrain's; 0 without a terrain.
    double WaterLevel () const;
    int GetLiveTrees () const;
    int GetTotalTrees () const;
    int GetFireCount () const;
    // Called when the hose starts.
    void ResetSoundTimer ();

    Terrain* GetTerrain () const { return m_pkTerrain; }
    const FireManager& GetFireManager () const { return m_kFireManager; }
    Node* Root () const { return m_spkRoot; }
    WireframeState* Wireframe () const { return m_spkWireframe; }
    const WaterSpray& Spray () const { return m_kWaterSpray; }
    double SoundTimer () const { return m_dSoundTimer; }
    bool& FireSounds () { return m_bFireSounds; }
    bool FireSounds () const { return m_bFireSounds; }

private:
    void PlayFireSound (const Vector3& rkListener);

    Terrain* m_pkTerrain;
    FireManager m_kFireManager;
    SmartPointer<Node> m_spkRoot;
    SmartPointer<WireframeState> m_spkWireframe;
    WaterSpray m_kWaterSpray;
    double m_dSoundTimer;
    bool m_bFireSounds;
};

}

#endif
