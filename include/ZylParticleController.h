#ifndef ZYLPARTICLECONTROLLER_H
#define ZYLPARTICLECONTROLLER_H

#include "ZylController.h"
#include "ZylVector3.h"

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

    float& SystemLinearSpeed () { return m_fSystemLinearSpeed; }
    float SystemLinearSpeed () const { return m_fSystemLinearSpeed; }
    float& SystemAngularSpeed () { return m_fSystemAngularSpeed; }
    float SystemAngularSpeed () const { return m_fSystemAngularSpeed; }
    Vector3& SystemLinearAxis () { return m_kSystemLinearAxis; }
    const Vector3& SystemLinearAxis () const { return m_kSystemLinearAxis; }
    Vector3& SystemAngularAxis () { return m_kSystemAngularAxis; }
    const Vector3& SystemAngularAxis () const { return m_kSystemAngularAxis; }
    float& SystemSizeChange () { return m_fSystemSizeChange; }
    float SystemSizeChange () const { return m_fSystemSizeChange; }

    // The per-particle arrays, PointQuantity entries each.
    int PointQuantity () const { return m_iPointQuantity; }
    float* PointLinearSpeed () const { return m_afPointLinearSpeed; }
    float* PointAngularSpeed () const { return m_afPointAngularSpeed; }
    Vector3* PointLinearAxis () const { return m_akPointLinearAxis; }
    Vector3* PointAngularAxis () const { return m_akPointAngularAxis; }
    float* PointSizeChange () const { return m_afPointSizeChange; }

protected:
    // Replaces the per-particle arrays by quantity entries at rest.
    void AllocatePointArrays (int iQuantity);
    void FreePointArrays ();

    float m_fSystemLinearSpeed;
    float m_fSystemAngularSpeed;
    Vector3 m_kSystemLinearAxis;
    Vector3 m_kSystemAngularAxis;
    float* m_afPointLinearSpeed;
    float* m_afPointAngularSpeed;
    Vector3* m_akPointLinearAxis;
    Vector3* m_akPointAngularAxis;
    float m_fSystemSizeChange;
    float* m_afPointSizeChange;
    int m_iPointQuantity;
};

}

#endif
