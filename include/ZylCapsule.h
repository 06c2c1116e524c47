#ifndef ZYLCAPSULE_H
#define ZYLCAPSULE_H

#include "ZylSegment.h"

namespace Zyl
{

// The points within the radius of a segment. A plain value.
class Capsule
{
public:
    Capsule () : m_fRadius(0.0f) {}
    Capsule (const Zyl::Segment& rkSegment, float fRadius)
        : m_kSegment(rkSegment), m_fRadius(fRadius) {}

    Zyl::Segment& Segment () { return m_kSegment; }
    const Zyl::Segment& Segment () const { return m_kSegment; }
    float& Radius () { return m_fRadius; }
    float Radius () const { return m_fRadius; }

private:
    Zyl::Segment m_kSegment;
    float m_fRadius;
};

}

#endif
