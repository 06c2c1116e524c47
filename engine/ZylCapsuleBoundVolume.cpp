/*
 * Gives capsules the bound-volume interface: copying, transforming, a validity marker, point
 * containment and capsule-capsule tests. Creators for an empty capsule and for a capsule fitted to
 * a triangle subset are stored in per-kind tables during static initialization. An invalid capsule
 * is marked by an origin x of Math::MAX_REAL.
 */
#include "ZylCapsuleBoundVolume.h"
#include "ZylContainment.h"
#include "ZylFits.h"
#include "ZylIntersection.h"
#include "ZylMath.h"

namespace Zyl
{

// Running RegisterCreators in a static initializer puts this kind's entries into the creator
// tables; the stored value itself is unused.
[[maybe_unused]] static const int gs_iCapsuleCreatorsRegistered =
    CapsuleBoundVolume::RegisterCreators();

void CapsuleBoundVolume::CopyTo (BoundVolume& rkTarget) const
{
    // A target of another kind is left untouched.
    if (CapsuleBoundVolume* pkTarget = AsKind<CapsuleBoundVolume>(rkTarget))
        pkTarget->m_kCapsule = m_kCapsule;
}

void CapsuleBoundVolume::TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
    const Vector3& rkTranslate, float fScale) const
{
    if (CapsuleBoundVolume* pkTarget = AsKind<CapsuleBoundVolume>(rkTarget))
    {
        const Segment& rkFrom = m_kCapsule.Segment();
        Segment& rkTo = pkTarget->m_kCapsule.Segment();
        // The origin is a point, so it takes scale, rotation and translation; the direction is a
        // vector, so it takes only rotation and scale.
        rkTo.Origin() = TransformPoint(rkFrom.Origin(), rkRotate, rkTranslate, fScale);
        rkTo.Direction() = fScale * (rkRotate * rkFrom.Direction());
        // The radius scales by the same factor, so a scale of 2 doubles it.
        pkTarget->m_kCapsule.Radius() = fScale * m_kCapsule.Radius();
    }
}

bool CapsuleBoundVolume::IsValid () const
{
    // Valid means the origin's x is not the MAX_REAL marker set by Invalidate.
    return m_kCapsule.Segment().Origin().X() != Math::MAX_REAL;
}

void CapsuleBoundVolume::Invalidate ()
{
    m_kCapsule.Segment().Origin().X() = Math::MAX_REAL;
}

bool CapsuleBoundVolume::Contains (const Vector3& rkPoint, float fEpsilon) const
{
    return CapsuleContains(rkPoint, m_kCapsule, fEpsilon);
}

bool CapsuleBoundVolume::TestIntersection (const BoundVolume& rkOther) const
{
    const CapsuleBoundVolume* pkOther = AsKind<CapsuleBoundVolume>(rkOther);
    // Only another capsule can intersect; any other kind of volume gives false.
    return pkOther && TestCapsuleCapsule(m_kCapsule, pkOther->m_kCapsule);
}

int CapsuleBoundVolume::RegisterCreators ()
{
    ms_apfnCreateEmpty[KIND] = &CreateEmpty;
    ms_apfnCreateFromTriangles[KIND] = &CreateFromTriangles;
    return 0;
}

BoundVolume* CapsuleBoundVolume::CreateEmpty ()
{
    return new CapsuleBoundVolume();
}

BoundVolume* CapsuleBoundVolume::CreateFromTriangles (int iVertexQuantity,
    const Vector3* akVertex, const int* aiTriangle, int iFirst, int iLast,
    const int* aiTriangleList, Vector3& rkCenter, Vector3& rkAxis)
{
    // Flags the vertices used by the triangles chosen through iFirst, iLast and aiTriangleList, so
    // that the fit sees only those points.
    const std::vector<unsigned char> kFlags = FlagTriangleVertices(iVertexQuantity,
        aiTriangle, iFirst, iLast, aiTriangleList);
    CapsuleBoundVolume* pkVolume = new CapsuleBoundVolume();
    FitCapsuleToPoints(iVertexQuantity, akVertex, kFlags.data(), pkVolume->m_kCapsule);
    // The fitted segment's origin and direction are handed back as the centre and the axis.
    rkCenter = pkVolume->m_kCapsule.Segment().Origin();
    rkAxis = pkVolume->m_kCapsule.Segment().Direction();
    return pkVolume;
}

}
