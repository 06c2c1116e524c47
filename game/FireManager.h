#ifndef FIREMANAGER_H
#define FIREMANAGER_H

#include "ZylCamera.h"
#include "ZylNode.h"
#include "ZylSmartPointer.h"
#include "ZylVector3.h"
#include <vector>

namespace Zyl
{

class Fire;
class Terrain;

// Owns every fire and runs the spread clock. A fire is on the fire list
// from its creation until it dies in a spread pass (dead list) or is put
// out by the hose (doused list); Cleanup destroys the fires of those two
// lists. A new fire also waits on the pending list for its first
// attachment. The manager deletes every fire it still holds when it is
// destroyed.
class FireManager
{
public:
    // More fires than this freeze the simulation for the frame.
    static constexpr int MAX_FIRES = 2000;
    // Spread steps run by each StartFires.
    static constexpr int START_STEPS = 10;

    FireManager ();
    ~FireManager ();

    FireManager (const FireManager&) = delete;
    FireManager& operator= (const FireManager&) = delete;

    // Lights the start pattern around (dX, dY) on dry ground below the
    // highest start height and runs the start-up spread steps.
    void StartFires (double dX, double dY, Terrain* pkTerrain);
    // Animates every fire; every spread interval runs one spread pass.
    void Update (double dDt, Terrain* pkTerrain, SmartPointer<Node> spkRoot,
        SmartPointer<Camera> spkCamera);
    // Puts out every fire within the hose's reach that the line through the
    // nozzle along the direction hits.
    void DouseHits (const Vector3& rkNozzle, const Vector3& rkDirection);
    // Destroys doused and dead fires, attaches new fires, updates the root.
    void Cleanup (SmartPointer<Node> spkRoot, SmartPointer<Camera> spkCamera);
    // Every fire on the fire list counts, wherever it is.
    int CountFires (const Vector3& rkPosition, double dRadius) const;

    const std::vector<Fire*>& Fires () const { return m_kFires; }
    const std::vector<Fire*>& Dead () const { return m_kDead; }
    const std::vector<Fire*>& Doused () const { return m_kDoused; }
    const std::vector<Fire*>& Pending () const { return m_kPending; }
    double SpreadTimer () const { return m_dSpreadTimer; }
    bool StepFlag () const { return m_bStep; }

private:
    // Calls Spread on every fire of the fire list once and hands each that
    // returns false to pkRetire; then appends the born fires to the fire
    // and pending lists. When a step throws, the fires born in the pass are
    // destroyed (their trees are free again) and the exception passes on;
    // the steps taken before it stand.
    template <class Retire>
    void SpreadPass (Terrain* pkTerrain, Retire oRetire);
    // Takes the fire off the fire and pending lists.
    void Unlist (Fire* pkFire);
    bool IsHit (const Vector3& rkPosition, const Vector3& rkNozzle,
        const Vector3& rkUnitDirection) const;
    static void DestroyAll (std::vector<Fire*>& rkFires, SmartPointer<Node> spkRoot);

    std::vector<Fire*> m_kFires;
    std::vector<Fire*> m_kDead;
    std::vector<Fire*> m_kDoused;
    std::vector<Fire*> m_kPending;
    double m_dHitRadius;
    double m_dHoseReach;
    double m_dSpreadTimer;
    double m_dSpreadInterval;
    int m_iPatternOffset;
    double m_dHighestStart;
    bool m_bStep;
    double m_dStartLift;
};

}

#endif
