#ifndef ASHVANE_H
#define ASHVANE_H

#include "MidiMusicPlayer.h"
#include "ZylApplication.h"
#include "ZylVector3.h"

#include <stdexcept>
#include <string>

namespace Zyl
{

class LevelConfig;
class World;

// The game: one level of fighting a forest fire. Start-up loads the level
// the launcher chose into a World, places the player and starts the music;
// every frame drains or refills the water tank, decides whether the level is
// lost or won, walks the player over the ground, aims the hose at the mouse
// and draws the world and the heads-up display. At the end of the level the
// game shuts itself down, starts the score program and asks the shell to end
// with exit code 1.
class Ashvane : public Application
{
public:
    // The window and the rules of a level.
    static constexpr int WINDOW_WIDTH = 1350;
    static constexpr int WINDOW_HEIGHT = 950;
    static constexpr double FULL_TANK = 100.0;
    static constexpr double DRAIN_RATE = 5.0;
    static constexpr double REFILL_RATE = 10.0;
    static constexpr double REFILL_SOUND_BELOW = 99.0;
    static constexpr double REFILL_SOUND_INTERVAL = 0.07;
    static constexpr int LOSE_BELOW_PERCENT = 30;
    static constexpr double EYE_HEIGHT = 2.0;
    static constexpr double LOWEST_WALKABLE = 7.0;
    static constexpr double HIGHEST_WALKABLE = 30.0;
    static constexpr int LEVEL_END_EXIT_CODE = 1;
    // Held camera keys step at the pace of a 60 Hz display whatever the
    // frame rate. A frame takes no more steps than a tenth of a second
    // holds: the pace holds down to 10 frames a second, and a stall moves
    // the player no further than 5.1 units or turns him by 0.9 rad.
    static constexpr double CAMERA_STEP_RATE = 60.0;
    static constexpr int MOST_CAMERA_STEPS = 6;

    Ashvane ();
    virtual ~Ashvane ();

    virtual bool StartUp () override;
    virtual void ShutDown () override;
    virtual void RunFrame () override;
    virtual void CharDown (unsigned char ucKey, int iX, int iY) override;
    virtual void MouseButton (int iButton, int iState, int iX, int iY,
        unsigned int uiModifiers) override;
    virtual void MouseDrag (int iX, int iY, unsigned int uiModifiers) override;
    virtual void MouseHover (int iX, int iY) override;
    virtual void StepForward () override;
    virtual void StepBack () override;
    virtual void Rise () override;
    virtual void Sink () override;

    void SetAimPoint (int iX, int iY);
    void SetSpraying (bool bDown);
    const char* GetLevelName () const;
    void DrawHud ();
    static void ShowRuntimeError (const std::runtime_error& rkError);

    // The share of living trees in whole percent, truncated; a level without
    // trees has none.
    static int TreePercent (int iLive, int iTotal);

    // Read access for tests.
    World* GetWorld () const { return m_pkWorld; }
    bool Wireframe () const { return m_bWireframe; }
    bool Spraying () const { return m_bSpraying; }
    double Water () const { return m_dWater; }

private:
    // Whether the player may stand on ground of this height.
    static bool IsWalkable (double dGround);
    bool LoadLevel ();
    // Throws std::runtime_error when the loaded level cannot be played: it
    // has no tree, or the player would start outside the map or where every
    // step is refused.
    void CheckPlayable (const LevelConfig& rkConfig, double dX, double dY) const;
    // Whether a step from (dX, dY), in any direction the player can turn
    // to, lands on walkable ground.
    bool CanStepFrom (double dX, double dY) const;
    void ReadSoundChoices ();
    // Everything of the music but its start: the player, the port, the
    // file. It touches nothing that loading the level does, so it may run
    // on another thread meanwhile.
    void PrepareMusic ();
    // Applies the tank rules for a frame of dDt seconds.
    void UpdateWater (double dDt);
    // True when the level ended in this frame (and the game shut down).
    bool CheckLevelEnd ();
    // Shuts the game down, starts the score program and ends the loop.
    void EndLevel (const std::string& rkScore);
    // One call of ApplyCameraKeys for each whole 1/60 s of a frame of dDt
    // seconds; the rest of a period is left for the next frame.
    void ApplyCameraSteps (double dDt);
    // A step of the base class, then the eye put back on the ground (or the
    // water) or the step undone on ground the player cannot walk.
    void WalkStep (bool bForward);
    void HoldCameraHeight ();
    int CurrentTreePercent () const;
    // The hose direction of this frame: the ray through the aim point of a
    // 1350 x 950 window, or the view direction when the point lies outside.
    Vector3 ComputeAim () const;

    World* m_pkWorld;
    bool m_bWireframe;
    bool m_bSpraying;
    int m_iAimX, m_iAimY;
    double m_dWater;
    double m_dRefillTime;
    double m_dCameraPeriods;
    int m_iLevelIndex;
    int m_iPortIndex;
    MusicPortInfo m_kPortInfo;
    int m_bPortOpened;
    MidiMusicPlayer* m_pkMusic;
    std::string m_kWaterSoundFile;
    std::string m_kRefillSoundFile;
    std::string m_kMusicFile;
};

}

#endif
