#ifndef SMOKECOLUMN_H
#define SMOKECOLUMN_H

#include "ChildSlot.h"
#include "ZylAlphaState.h"
#include "ZylNode.h"
#include "ZylParticles.h"
#include "ZylTextureState.h"

namespace Zyl
{

// Makes the smoke picture and the texture and alpha states that every smoke
// column shares (again when called again). Called once per level load,
// before the first column is made.
void BuildSmokeStates ();
// Lets go of the shared states (the game's shut-down, tests); columns made
// afterwards get none until BuildSmokeStates runs again.
void ReleaseSmokeStates ();
TextureState* GetSmokeTextureState ();
AlphaState* GetSmokeAlphaState ();

// The column of smoke over one fire: five puffs rising from the base,
// moved by a SmokeController.
class SmokeColumn
{
public:
    static constexpr int PUFF_QUANTITY = 5;

    // The puffs stand 7 apart above the position, each moved sideways by up
    // to 0.5 with the engine generator.
    explicit SmokeColumn (const Vector3& rkPosition);
    ~SmokeColumn ();
    SmokeColumn (const SmokeColumn&) = delete;
    SmokeColumn& operator= (const SmokeColumn&) = delete;

    // Runs the puffs' controller with dt as the application time.
    void Update (double dDt);
    void Attach (SmartPointer<Node> spkParent);
    void Detach (SmartPointer<Node> spkParent);

    const Vector3& Base () const { return m_kBase; }
    Particles* Puffs () const { return m_spkPuffs; }

private:
    Vector3 m_kBase;
    SmartPointer<Particles> m_spkPuffs;
    ChildSlot m_kSlot;
};

}

#endif
