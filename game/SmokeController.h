#ifndef SMOKECONTROLLER_H
#define SMOKECONTROLLER_H

#include "ZylParticleController.h"

namespace Zyl
{

class SmokeColumn;

// Moves the puffs of one smoke column: they rise, grow, darken towards the
// top and start again at the bottom. The mapped controller time (repeat
// BOUNCE over [0, 1]) is the length of the step.
class SmokeController : public ParticleController
{
public:
    // Rise speed, column height and the puff sizes.
    static constexpr float RISE_SPEED = 20.0f;
    static constexpr float COLUMN_HEIGHT = 35.0f;
    static constexpr float START_SIZE = 4.0f;
    static constexpr float MAX_SIZE = 20.0f;

    explicit SmokeController (SmokeColumn* pkOwner);
    virtual ~SmokeController ();

    // Every puff, whatever the active quantity; then the model bound.
    virtual void AdvancePoints (float fTime) override;

    SmokeColumn* Owner () const { return m_pkOwner; }
    // The owner is going while its particles may still hang in a scene:
    // from now on the controller moves nothing.
    void ForgetOwner () { m_pkOwner = nullptr; }

private:
    SmokeColumn* m_pkOwner;
};

}

#endif
