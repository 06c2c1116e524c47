/*
 * Sphere bounds kept as a centre and a radius: merging with another sphere into one that holds
 * both, transforming by rotation, translation and uniform scale, fitting to points, classifying
 * against a plane and testing a ray.
 */
#include "ZylBoundingSphere.h"

namespace Zyl
{

void BoundingSphere::Merge (const BoundingSphere& rkOther)
{
    const Vector3 kDiff = m_kCenter - rkOther.m_kCenter;
    const float fSqrLength = kDiff.SquaredLength();
    const float fRadiusDiff = rkOther.m_fRadius - m_fRadius;

    // Holds when the centres are no farther apart than the difference of the radii; e.g. radii 1
    // and 3 with centres 1 apart give 4 >= 1, so the larger sphere is kept, and this one stays
    // unchanged if it is the larger.
    if (fRadiusDiff * fRadiusDiff >= fSqrLength)
    {
        // One sphere contains the other.
        if (fRadiusDiff >= 0.0f)
            *this = rkOther;
        return;
    }

    const float fLength = Math::Sqrt(fSqrLength);
    // Centres this close that reach here have nearly equal radii, so only the centre update is
    // skipped.
    if (fLength > 1e-06f)
    {
        // The new centre lies on the line between the two centres; e.g. centres 4 apart with radii
        // 1 and 1 give coeff 0.5, the midpoint, and radius 3.
        const float fCoeff = (fLength - fRadiusDiff) / (2.0f * fLength);
        m_kCenter = rkOther.m_kCenter + fCoeff * kDiff;
    }
    m_fRadius = 0.5f * (fLength + m_fRadius + rkOther.m_fRadius);
}

BoundingSphere BoundingSphere::TransformBy (const Matrix3& rkRotate,
    const Vector3& rkTranslate, float fScale) const
{
    // Only the radius takes fScale, because rotation and translation keep lengths.
    return BoundingSphere(fScale * (rkRotate * m_kCenter) + rkTranslate,
        fScale * m_fRadius);
}

void BoundingSphere::ComputeFromPoints (int iQuantity, const Vector3* akPoint)
{
    // No points gives a default-constructed sphere.
    if (iQuantity <= 0)
    {
        *this = BoundingSphere();
        return;
    }

    Vector3 kMin = akPoint[0];
    Vector3 kMax = akPoint[0];
    for (int i = 1; i < iQuantity; i++)
    {
        for (int j = 0; j < 3; j++)
        {
            if (akPoint[i][j] < kMin[j])
                kMin[j] = akPoint[i][j];
            else if (akPoint[i][j] > kMax[j])
                kMax[j] = akPoint[i][j];
        }
    }
    // The centre is the middle of the points' axis-aligned box, not the centre of the smallest
    // enclosing sphere; the radius then reaches the farthest point.
    m_kCenter = 0.5f * (kMin + kMax);

    float fMaxSqrDistance = 0.0f;
    for (int i = 0; i < iQuantity; i++)
    {
        const float fSqrDistance = (akPoint[i] - m_kCenter).SquaredLength();
        if (fSqrDistance > fMaxSqrDistance)
            fMaxSqrDistance = fSqrDistance;
    }
    m_fRadius = Math::Sqrt(fMaxSqrDistance);
}

PlaneSide BoundingSphere::WhichSide (const Plane& rkPlane) const
{
    const float fDistance = rkPlane.DistanceTo(m_kCenter);
    // A sphere that only touches the plane counts as wholly on that side.
    if (fDistance <= -m_fRadius)
        return NEGATIVE;
    if (fDistance >= m_fRadius)
        return POSITIVE;
    return STRADDLING;
}

bool BoundingSphere::TestRay (const Vector3& rkOrigin,
    const Vector3& rkDirection) const
{
    const Vector3 kDiff = rkOrigin - m_kCenter;
    const float fA0 = kDiff.SquaredLength() - m_fRadius * m_fRadius;
    if (fA0 <= 0.0f)
        return true;  // the origin is inside or on the sphere

    const float fA1 = rkDirection.Dot(kDiff);
    // With the origin outside, a direction with no component toward the centre cannot reach the
    // sphere.
    if (fA1 >= 0.0f)
        return false;  // pointing away from the centre

    // The quadratic |Q + t D|^2 = r^2 has real roots; scaling a0 by D.D
    // keeps the test exact for a direction of any length.
    return fA1 * fA1 >= rkDirection.SquaredLength() * fA0;
}

}
