#ifndef ZYLPARTICLECONTROLLER_H
#define ZYLPARTICLECONTROLLER_H

#include "ZylController.h"
#include "ZylPointMotion.h"

namespace Zyl
{

class Particles;

// Moves a particle system: the whole system along and about its axes and
// its size adjust by a rate, and each active particle along its own axis,
// its normal about its own axis and its size by its own rate. Derived
// controllers replace the motion through the three virtual steps.
class ParticleController : public Controller
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    ParticleController ();
    virtual ~ParticleController ();

    // The object should be a Particles; the per-particle arrays get one entry
    // per vertex of it (none for anything else).
    virtual void SetObject (Object* pkObject) override;
    // Always false: the world transform follows from the parent.
    virtual bool Update (float fAppTime) override;

    // Puts the system at rest and makes quantity per-particle entries at
    // rest (speeds and size changes 0, axes UNIT_Z).
    virtual void ResizePointArrays (int iQuantity);
    virtual void AdvanceSystem (float fTime);
    virtual void AdvancePoints (float fTime);

    // The controlled object, when it is a Particles.
    Particles* GetParticles () const;

    float& SystemLinearSpeed () { return m_kMotion.SystemLinearSpeed(); }
    float SystemLinearSpeed () const { return m_kMotion.SystemLinearSpeed(); }
    float& SystemAngularSpeed () { return m_kMotion.SystemAngularSpeed(); }
    float SystemAngularSpeed () const { return m_kMotion.SystemAngularSpeed(); }
    Vector3& SystemLinearAxis () { return m_kMotion.SystemLinearAxis(); }
    const Vector3& SystemLinearAxis () const { return m_kMotion.SystemLinearAxis(); }
    Vector3& SystemAngularAxis () { return m_kMotion.SystemAngularAxis(); }
    const Vector3& SystemAngularAxis () const { return m_kMotion.SystemAngularAxis(); }
    float& SystemSizeChange () { return m_fSystemSizeChange; }
    float SystemSizeChange () const { return m_fSystemSizeChange; }

    // The per-particle arrays, PointQuantity entries each.
    int PointQuantity () const { return m_kMotion.Quantity(); }
    float* PointLinearSpeed () const { return m_kMotion.PointLinearSpeed(); }
    float* PointAngularSpeed () const { return m_kMotion.PointAngularSpeed(); }
    Vector3* PointLinearAxis () const { return m_kMotion.PointLinearAxis(); }
    Vector3* PointAngularAxis () const { return m_kMotion.PointAngularAxis(); }
    float* PointSizeChange () const { return m_afPointSizeChange; }

protected:
    // Replaces the per-particle size changes by quantity zeros.
    void AllocateSizeChanges (int iQuantity);
    // What makes the record refused on load: an object that is not a
    // Particles, or arrays that do not fit its particles (null when none).
    virtual const char* GetObjectFault () const override;

    PointMotion m_kMotion;
    float m_fSystemSizeChange;
    float* m_afPointSizeChange;
};

}

#endif
