#ifndef ZYLBOUNDINGSPHERE_H
#define ZYLBOUNDINGSPHERE_H

#include "ZylMatrix3.h"
#include "ZylPlane.h"
#include "ZylVector3.h"
#include <type_traits>

namespace Zyl
{

// The bound of the scene graph: a centre and a radius.
class BoundingSphere
{
public:
    // Centre zero and radius 0, the bound of an empty object.
    constexpr BoundingSphere () : m_kCenter(0.0f, 0.0f, 0.0f), m_fRadius(0.0f) {}
    constexpr BoundingSphere (const Vector3& rkCenter, float fRadius)
        : m_kCenter(rkCenter), m_fRadius(fRadius) {}

    Vector3& Center ();
    Vector3 Center () const;
    float& Radius ();
    float Radius () const;

    // Grows this sphere to the smallest sphere that contains both.
    void Merge (const BoundingSphere& rkOther);

    // The sphere of the object transformed by scale, then rotation, then
    // translation.
    BoundingSphere TransformBy (const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale) const;

    // The sphere about the centre of the points' bounding box that holds
    // them all (not the smallest enclosing sphere). No points give centre
    // zero and radius 0.
    void ComputeFromPoints (int iQuantity, const Vector3* akPoint);

    // A sphere that touches the plane from one side counts as wholly on
    // that side.
    PlaneSide WhichSide (const Plane& rkPlane) const;

    // Whether the ray origin + t direction, t >= 0, meets the sphere. The
    // direction need not be of unit length.
    bool TestRay (const Vector3& rkOrigin, const Vector3& rkDirection) const;

private:
    Vector3 m_kCenter;
    float m_fRadius;
};

static_assert(sizeof(BoundingSphere) == 16,
    "BoundingSphere is a centre and a radius");
static_assert(std::is_standard_layout_v<BoundingSphere>
    && std::is_trivially_copyable_v<BoundingSphere>,
    "BoundingSphere is copied as raw floats");

}

#include "ZylBoundingSphere.inl"

#endif
