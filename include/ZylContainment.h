#ifndef ZYLCONTAINMENT_H
#define ZYLCONTAINMENT_H

#include "ZylCapsule.h"
#include "ZylOrientedBox.h"
#include "ZylSphere.h"
#include "ZylSweptRectangle.h"

namespace Zyl
{

// Point containment. For the round shapes fEpsilon widens the test by
// adding to the squared radius (not to the radius); for the box it is added
// to each extent.
bool SphereContains (const Vector3& rkPoint, const Sphere& rkSphere, float fEpsilon);
bool CapsuleContains (const Vector3& rkPoint, const Capsule& rkCapsule, float fEpsilon);
bool SweptRectangleContains (const Vector3& rkPoint,
    const SweptRectangle& rkSweptRectangle, float fEpsilon);
bool BoxContains (const Vector3& rkPoint, const OrientedBox& rkBox, float fEpsilon);

}

#endif
