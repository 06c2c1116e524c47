#ifndef SPRAYCONTROLLER_H
#define SPRAYCONTROLLER_H

#include "ZylParticleController.h"

namespace Zyl
{

class WaterSpray;

// Shows a water spray's live droplets on its particles: a particle per
// droplet at the droplet's position, growing with its age, and zero-sized
// particles for the rest. The time is not used.
class SprayController : public ParticleController
{
public:
    // Size a droplet reaches at the end of its life of one second.
    static constexpr double GROWTH = 3.0;

    explicit SprayController (WaterSpray* pkOwner);
    virtual ~SprayController ();

    virtual void AdvancePoints (float fTime) override;

    WaterSpray* Owner () const { return m_pkOwner; }
    // The owner is going while its particles may still hang in a scene:
    // from now on the controller moves nothing.
    void ForgetOwner () { m_pkOwner = nullptr; }

private:
    WaterSpray* m_pkOwner;
};

}

#endif
