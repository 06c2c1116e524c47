#ifndef ZYLPOINTCONTROLLER_H
#define ZYLPOINTCONTROLLER_H

#include "ZylController.h"
#include "ZylVector3.h"

namespace Zyl
{

class Polypoint;

// Moves a point set: the whole set along and about its axes, and each active
// point along its own axis and its normal about its own axis. Derived
// controllers replace the motion through the three virtual steps.
class PointController : public Controller
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    PointController ();
    virtual ~PointController ();

    // The object should be a Polypoint; the per-point arrays get one entry
    // per vertex of it (none for anything else).
    virtual void SetObject (Object* pkObject) override;
    // Always false: the world transform follows from the parent.
    virtual bool Update (float fAppTime) override;

    // Puts the system at rest and makes quantity per-point entries at rest
    // (speeds 0, axes UNIT_Z).
    virtual void ResizePointArrays (int iQuantity);
    virtual void AdvanceSystem (float fTime);
    virtual void AdvancePoints (float fTime);

    // The controlled object, when it is a Polypoint.
    Polypoint* GetPolypoint () const;

    float& SystemLinearSpeed () { return m_fSystemLinearSpeed; }
    float SystemLinearSpeed () const { return m_fSystemLinearSpeed; }
    float& SystemAngularSpeed () { return m_fSystemAngularSpeed; }
    float SystemAngularSpeed () const { return m_fSystemAngularSpeed; }
    Vector3& SystemLinearAxis () { return m_kSystemLinearAxis; }
    const Vector3& SystemLinearAxis () const { return m_kSystemLinearAxis; }
    Vector3& SystemAngularAxis () { return m_kSystemAngularAxis; }
    const Vector3& SystemAngularAxis () const { return m_kSystemAngularAxis; }

    // The per-point arrays, PointQuantity entries each.
    int PointQuantity () const { return m_iPointQuantity; }
    float* PointLinearSpeed () const { return m_afPointLinearSpeed; }
    float* PointAngularSpeed () const { return m_afPointAngularSpeed; }
    Vector3* PointLinearAxis () const { return m_akPointLinearAxis; }
    Vector3* PointAngularAxis () const { return m_akPointAngularAxis; }

protected:
    // Replaces the per-point arrays by quantity entries at rest.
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
    int m_iPointQuantity;
};

}

#endif
