#ifndef ZYLRECTANGLE_H
#define ZYLRECTANGLE_H

#include "ZylVector3.h"

namespace Zyl
{

// The points origin + s edge0 + t edge1 with 0 <= s, t <= 1. The distance
// functions rely on the two edges being perpendicular. A plain value; zero
// edges make it a segment or a point.
class Rectangle
{
public:
    Rectangle ()
        : m_kOrigin(Vector3::ZERO), m_kEdge0(Vector3::ZERO), m_kEdge1(Vector3::ZERO) {}
    Rectangle (const Vector3& rkOrigin, const Vector3& rkEdge0, const Vector3& rkEdge1)
        : m_kOrigin(rkOrigin), m_kEdge0(rkEdge0), m_kEdge1(rkEdge1) {}

    Vector3& Origin () { return m_kOrigin; }
    const Vector3& Origin () const { return m_kOrigin; }
    Vector3& Edge0 () { return m_kEdge0; }
    const Vector3& Edge0 () const { return m_kEdge0; }
    Vector3& Edge1 () { return m_kEdge1; }
    const Vector3& Edge1 () const { return m_kEdge1; }

private:
    Vector3 m_kOrigin;
    Vector3 m_kEdge0;
    Vector3 m_kEdge1;
};

}

#endif
