/*
 * Sphere-shaped bound volume that registers its creators in the BoundVolume tables during static
 * initialization. Operations on another volume act only when AsKind yields a SphereBoundVolume, so
 * with a volume of another kind they copy, transform or intersect nothing. An invalid volume is
 * marked by setting the center's X to MAX_REAL.
 */
#include "ZylSphereBoundVolume.h"
#include "ZylContainment.h"
#include "ZylFits.h"
#include "ZylIntersection.h"
#include "ZylMath.h"

namespace Zyl
{

// Runs RegisterCreators during static initialization; the int exists only to give that call a
// place to run.
[[maybe_unused]] static const int gs_iSphereCreatorsRegistered =
    SphereBoundVolume::RegisterCreators();

void SphereBoundVolume::CopyTo (BoundVolume& rkTarget) const
{
    if (SphereBoundVolume* pkTarget = AsKind<SphereBoundVolume>(rkTarget))
        pkTarget->m_kSphere = m_kSphere;
}

void SphereBoundVolume::TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
    const Vector3& rkTranslate, float fScale) const
{
    if (SphereBoundVolume* pkTarget = AsKind<SphereBoundVolume>(rkTarget))
    {
        Zyl::Sphere& rkSphere = pkTarget->m_kSphere;
        rkSphere.Center() = TransformPoint(m_kSphere.Center(), rkRotate, rkTranslate, fScale);
        // Scale is a single factor, so the radius scales by it and rotation leaves it unchanged.
        rkSphere.Radius() = fScale * m_kSphere.Radius();
    }
}

bool SphereBoundVolume::IsValid () const
{
    // Only X serves as the marker; Invalidate leaves Y, Z and the radius as they were.
    return m_kSphere.Center().X() != Math::MAX_REAL;
}

void SphereBoundVolume::Invalidate ()
{
    m_kSphere.Center().X() = Math::MAX_REAL;
}

bool SphereBoundVolume::Contains (const Vector3& rkPoint, float fEpsilon) const
{
    return SphereContains(rkPoint, m_kSphere, fEpsilon);
}

bool SphereBoundVolume::TestIntersection (const BoundVolume& rkOther) const
{
    const SphereBoundVolume* pkOther = AsKind<SphereBoundVolume>(rkOther);
    return pkOther && TestSphereSphere(m_kSphere, pkOther->m_kSphere);
}

int SphereBoundVolume::RegisterCreators ()
{
    ms_apfnCreateEmpty[KIND] = &CreateEmpty;
    ms_apfnCreateFromTriangles[KIND] = &CreateFromTriangles;
    return 0;
}

BoundVolume* SphereBoundVolume::CreateEmpty ()
{
    return new SphereBoundVolume();
}

BoundVolume* SphereBoundVolume::CreateFromTriangles (int iVertexQuantity,
    const Vector3* akVertex, const int* aiTriangle, int iFirst, int iLast,
    const int* aiTriangleList, Vector3& rkCenter, Vector3& rkAxis)
{
    // One flag array feeds both fits, so the sphere and the line come from the same vertex
    // selection; the line's center and axis go back through rkCenter and rkAxis.
    const std::vector<unsigned char> kFlags = FlagTriangleVertices(iVertexQuantity,
        aiTriangle, iFirst, iLast, aiTriangleList);
    SphereBoundVolume* pkVolume = new SphereBoundVolume();
    FitSphereAverage(iVertexQuantity, akVertex, kFlags.data(), pkVolume->m_kSphere);
    FitLine(iVertexQuantity, akVertex, kFlags.data(), rkCenter, rkAxis);
    return pkVolume;
}

}
