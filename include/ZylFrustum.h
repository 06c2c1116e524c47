#ifndef ZYLFRUSTUM_H
#define ZYLFRUSTUM_H

#include "ZylVector3.h"

namespace Zyl
{

// A view pyramid cut by a near and a far plane, in whatever frame the caller
// chooses: the points E + x L + y U + z D with n <= z <= f, |x| <= l z / n and
// |y| <= u z / n, for the origin E, the unit perpendicular axes L, U, D, the
// extents l, u of the near rectangle and the distances 0 < n < f.
class Frustum
{
public:
    // Apex at the origin, the standard axes, l = u = n = 1, f = 2.
    Frustum ();

    Vector3& Origin () { return m_kOrigin; }
    const Vector3& Origin () const { return m_kOrigin; }
    Vector3& Left () { return m_kLeft; }
    const Vector3& Left () const { return m_kLeft; }
    Vector3& Up () { return m_kUp; }
    const Vector3& Up () const { return m_kUp; }
    Vector3& Direction () { return m_kDirection; }
    const Vector3& Direction () const { return m_kDirection; }
    float& LeftExtent () { return m_fLeftExtent; }
    float LeftExtent () const { return m_fLeftExtent; }
    float& UpExtent () { return m_fUpExtent; }
    float UpExtent () const { return m_fUpExtent; }
    float& Near () { return m_fNear; }
    float Near () const { return m_fNear; }
    float& Far () { return m_fFar; }
    float Far () const { return m_fFar; }

    // Recomputes the cached f / n; due after the extents, near or far
    // change and before the next test.
    void Update ();
    float GetFarOverNear () const { return m_fFarOverNear; }

    // From the current fields, at each call.
    float GetMinusTwoLeftFar () const { return -2.0f * m_fFar * m_fLeftExtent; }
    float GetMinusTwoUpFar () const { return -2.0f * m_fFar * m_fUpExtent; }

private:
    Vector3 m_kOrigin;
    Vector3 m_kLeft;
    Vector3 m_kUp;
    Vector3 m_kDirection;
    float m_fLeftExtent;
    float m_fUpExtent;
    float m_fNear;
    float m_fFar;
    float m_fFarOverNear;
};

}

#endif
