/*
 * Point-in-volume tests widened by fEpsilon. The sphere, capsule and swept-rectangle tests compare
 * against the squared radius plus fEpsilon, so there fEpsilon is in squared units. The box test
 * adds it to each extent.
 */
#include "ZylContainment.h"
#include "ZylDistance.h"
#include "ZylMath.h"

namespace Zyl
{

bool SphereContains (const Vector3& rkPoint, const Sphere& rkSphere, float fEpsilon)
{
    const float fRadius = rkSphere.Radius();
    return (rkPoint - rkSphere.Center()).SquaredLength() <= fRadius * fRadius + fEpsilon;
}

bool CapsuleContains (const Vector3& rkPoint, const Capsule& rkCapsule, float fEpsilon)
{
    const float fRadius = rkCapsule.Radius();
    return DistancePointSegment(rkPoint, rkCapsule.Segment())
        <= fRadius * fRadius + fEpsilon;
}

bool SweptRectangleContains (const Vector3& rkPoint,
    const SweptRectangle& rkSweptRectangle, float fEpsilon)
{
    const float fRadius = rkSweptRectangle.Radius();
    return DistancePointRectangle(rkPoint, rkSweptRectangle.Rectangle())
        <= fRadius * fRadius + fEpsilon;
}

bool BoxContains (const Vector3& rkPoint, const OrientedBox& rkBox, float fEpsilon)
{
    const Vector3 kDiff = rkPoint - rkBox.Center();
    for (int i = 0; i < 3; i++)
    {
        // With extent 2 and fEpsilon 0.1, an offset of 2.5 along that axis fails.
        if (Math::Abs(kDiff.Dot(rkBox.GetAxis(i))) > rkBox.GetExtent(i) + fEpsilon)
            return false;
    }
    return true;
}

}
