#ifndef ZYLSEGMENT_H
#define ZYLSEGMENT_H

#include "ZylVector3.h"

namespace Zyl
{

// The points origin + r direction, 0 <= r <= 1, so the end point is
// origin + direction. Read as a line, r takes every real value. A plain
// value; a zero direction makes it a point.
class Segment
{
public:
    Segment () : m_kOrigin(Vector3::ZERO), m_kDirection(Vector3::ZERO) {}
    Segment (const Vector3& rkOrigin, const Vector3& rkDirection)
        : m_kOrigin(rkOrigin), m_kDirection(rkDirection) {}

    Vector3& Origin () { return m_kOrigin; }
    const Vector3& Origin () const { return m_kOrigin; }
    Vector3& Direction () { return m_kDirection; }
    const Vector3& Direction () const { return m_kDirection; }

private:
    Vector3 m_kOrigin;
    Vector3 m_kDirection;
};

}

#endif
