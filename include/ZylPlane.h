#ifndef ZYLPLANE_H
#define ZYLPLANE_H

#include "ZylVector3.h"
#include <type_traits>

namespace Zyl
{

// Where a point (or, for a bounding sphere, a sphere) lies against a plane.
enum PlaneSide
{
    STRADDLING = 0,  // exactly on the plane; for a sphere, crossing it
    POSITIVE = 1,    // the side the normal points to
    NEGATIVE = 2
};

// The points X with N.X = c, for a normal N and a constant c.
class Plane
{
public:
    // Normal and constant all zero.
    constexpr Plane () : m_kNormal(0.0f, 0.0f, 0.0f), m_fConstant(0.0f) {}

    // The plane through three points that wind counter-clockwise around the
    // normal. Collinear points give a zero normal.
    Plane (const Vector3& rkP0, const Vector3& rkP1, const Vector3& rkP2);

    void SetNormal (const Vector3& rkNormal);
    Vector3 GetNormal () const;
    void SetConstant (float fConstant);
    float GetConstant () const;
    void Set (const Vector3& rkNormal, float fConstant);

    // Exact: only a point at distance 0 is STRADDLING.
    PlaneSide WhichSide (const Vector3& rkPoint) const;

    // Signed: N.p - c.
    float DistanceTo (const Vector3& rkPoint) const;

private:
    Vector3 m_kNormal;
    float m_fConstant;
};

static_assert(sizeof(Plane) == 16, "Plane is a normal and a constant");
static_assert(std::is_standard_layout_v<Plane>
    && std::is_trivially_copyable_v<Plane>, "Plane is copied as raw floats");

}

#include "ZylPlane.inl"

#endif
