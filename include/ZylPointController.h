#ifndef ZYLPOINTCONTROLLER_H
#define ZYLPOINTCONTROLLER_H

#include "ZylController.h"
#include "ZylPointMotion.h"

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

    float& SystemLinearSpeed () { return m_kMotion.SystemLinearSpeed(); }
    float SystemLinearSpeed () const { return m_kMotion.SystemLinearSpeed(); }
    float& SystemAngularSpeed () { return m_kMotion.SystemAngularSpeed(); }
    float SystemAngularSpeed () const { return m_kMotion.SystemAngularSpeed(); }
    Vector3& SystemLinearAxis () { return m_kMotion.SystemLinearAxis(); }
    const Vector3& SystemLinearAxis () const { return m_kMotion.SystemLinearAxis(); }
    Vector3& SystemAngularAxis () { return m_kMotion.SystemAngularAxis(); }
    const Vector3& SystemAngularAxis () const { return m_kMotion.SystemAngularAxis(); }

    // The per-point arrays, PointQuantity entries each.
    int PointQuantity () const { return m_kMotion.Quantity(); }
    float* PointLinearSpeed () const { return m_kMotion.PointLinearSpeed(); }
    float* PointAngularSpeed () const { return m_kMotion.PointAngularSpeed(); }
    Vector3* PointLinearAxis () const { return m_kMotion.PointLinearAxis(); }
    Vector3* PointAngularAxis () const { return m_kMotion.PointAngularAxis(); }

protected:
    // What makes the record refused on load: an object that is not a
    // Polypoint, or arrays that do not fit its points (null when none).
    virtual const char* GetObjectFault () const override;

    PointMotion m_kMotion;
};

}

#endif
