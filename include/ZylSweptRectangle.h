/*
 * Stores a rectangle and a radius by value; the non-const accessors return references, so callers
 * edit either part in place.
 */
#ifndef ZYLSWEPTRECTANGLE_H
#define ZYLSWEPTRECTANGLE_H

#include "ZylRectangle.h"

namespace Zyl
{

// The points within the radius of a rectangle. A plain value.
class SweptRectangle
{
public:
    // With radius 0 the swept shape covers only the rectangle's own points.
    SweptRectangle () : m_fRadius(0.0f) {}
    SweptRectangle (const Zyl::Rectangle& rkRectangle, float fRadius)
        : m_kRectangle(rkRectangle), m_fRadius(fRadius) {}

    Zyl::Rectangle& Rectangle () { return m_kRectangle; }
    const Zyl::Rectangle& Rectangle () const { return m_kRectangle; }
    float& Radius () { return m_fRadius; }
    float Radius () const { return m_fRadius; }

private:
    Zyl::Rectangle m_kRectangle;
    float m_fRadius;
};

}

#endif
