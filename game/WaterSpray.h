#ifndef WATERSPRAY_H
#define WATERSPRAY_H

#include "ZylAlphaState.h"
#include "ZylParticles.h"
#include "ZylTextureState.h"

namespace Zyl
{

// The visible stream of the hose: droplets leave a point just below the
// nozzle along the aim, at 300 a second while the hose is on, fly for one
// second and grow as they go. A SprayController shows them on 300
// particles.
class WaterSpray
{
public:
    static constexpr int MAX_DROPLETS = 300;
    static constexpr double EMISSION_INTERVAL = 1.0 / 300.0;
    static constexpr double LIFETIME = 1.0;
    // Droplets move this many times the direction per second.
    static constexpr double SPEED = 40.0;
    // How far below the nozzle droplets start.
    static constexpr double NOZZLE_DROP = 0.3;

    // The picture, the states and the particles; no droplets, hose off.
    WaterSpray ();
    ~WaterSpray ();
    WaterSpray (const WaterSpray&) = delete;
    WaterSpray& operator= (const WaterSpray&) = delete;

    // Switches the hose and starts the emission time afresh; true.
    bool SetSpraying (bool bOn);
    // Moves and ages the droplets, removes those older than a second and
    // emits new ones while the hose is on.
    void Update (double dDt, const Vector3& rkNozzle, const Vector3& rkDirection);
    SmartPointer<Particles> GetParticles () const { return m_spkParticles; }

    bool Spraying () const { return m_bSpraying; }
    double EmissionTime () const { return m_dEmissionTime; }
    // Live droplets; entries 0 .. Count() - 1 of the arrays.
    int Count () const { return m_iCount; }
    const Vector3* Positions () const { return m_akPosition; }
    const Vector3* Velocities () const { return m_akVelocity; }
    const double* Ages () const { return m_adAge; }
    TextureState* GetTextureState () const { return m_spkTextureState; }
    AlphaState* GetAlphaState () const { return m_spkAlphaState; }

private:
    void MoveAndAge (double dDt);
    void RemoveExpired ();
    void Emit (const Vector3& rkNozzle, const Vector3& rkDirection);

    bool m_bSpraying;
    double m_dEmissionTime;
    int m_iCount;
    SmartPointer<Particles> m_spkParticles;
    Vector3* m_akPosition;
    Vector3* m_akVelocity;
    double* m_adAge;
    SmartPointer<TextureState> m_spkTextureState;
    SmartPointer<AlphaState> m_spkAlphaState;
};

}

#endif
