#ifndef ZYLORIENTEDBOX_H
#define ZYLORIENTEDBOX_H

#include "ZylVector3.h"

namespace Zyl
{

// A box with its own axes: the points centre + s0 A0 + s1 A1 + s2 A2 with
// |si| <= extent i. The axes are unit length and mutually perpendicular;
// the extents are half-lengths (>= 0). A plain value, left unset by the
// default constructor like the vectors it holds. No index is validated.
class OrientedBox
{
public:
    OrientedBox () = default;

    Vector3& Center () { return m_kCenter; }
    const Vector3& Center () const { return m_kCenter; }
    Vector3* Axes () { return m_akAxis; }
    const Vector3* Axes () const { return m_akAxis; }
    Vector3& GetAxis (int i) { return m_akAxis[i]; }
    const Vector3& GetAxis (int i) const { return m_akAxis[i]; }
    float* Extents () { return m_afExtent; }
    const float* Extents () const { return m_afExtent; }
    float& GetExtent (int i) { return m_afExtent[i]; }
    float GetExtent (int i) const { return m_afExtent[i]; }

private:
    Vector3 m_kCenter;
    Vector3 m_akAxis[3];
    float m_afExtent[3];
};

}

#endif
