#ifndef ZYLSPHERE_H
#define ZYLSPHERE_H

#include "ZylVector3.h"

namespace Zyl
{

// The points within the radius of the centre. A plain value.
class Sphere
{
public:
    Sphere () : m_kCenter(Vector3::ZERO), m_fRadius(0.0f) {}
    Sphere (const Vector3& rkCenter, float fRadius)
        : m_kCenter(rkCenter), m_fRadius(fRadius) {}

    Vector3& Center () { return m_kCenter; }
    const Vector3& Center () const { return m_kCenter; }
    float& Radius () { return m_fRadius; }
    float Radius () const { return m_fRadius; }

private:
    Vector3 m_kCenter;
    float m_fRadius;
};

}

#endif
