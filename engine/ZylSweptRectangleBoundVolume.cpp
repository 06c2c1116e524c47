/*
 * Implements a bounding volume made of a rectangle plus a radius, supporting copying,
 * transforming, point containment, overlap tests and fitting to a subset of triangles. Its two
 * creators are placed into shared per-kind factory tables at static initialization, so generic
 * code can reach them through KIND. Validity is not a separate flag but a MAX_REAL sentinel in the
 * rectangle origin's X coordinate.
 */
#include "ZylSweptRectangleBoundVolume.h"
#include "ZylContainment.h"
#include "ZylFits.h"
#include "ZylIntersection.h"
#include "ZylMath.h"

namespace Zyl
{

// Runs the registration during static initialization; the stored zero is never read.
[[maybe_unused]] static const int gs_iSweptRectangleCreatorsRegistered =
    SweptRectangleBoundVolume::RegisterCreators();

void SweptRectangleBoundVolume::CopyTo (BoundVolume& rkTarget) const
{
    // Copies only when the target is the same kind; any other target is left unchanged.
    if (SweptRectangleBoundVolume* pkTarget = AsKind<SweptRectangleBoundVolume>(rkTarget))
        pkTarget->m_kSweptRectangle = m_kSweptRectangle;
}

void SweptRectangleBoundVolume::TransformInto (BoundVolume& rkTarget,
    const Matrix3& rkRotate, const Vector3& rkTranslate, float fScale) const
{
    if (SweptRectangleBoundVolume* pkTarget = AsKind<SweptRectangleBoundVolume>(rkTarget))
    {
        const Rectangle& rkFrom = m_kSweptRectangle.Rectangle();
        Rectangle& rkTo = pkTarget->m_kSweptRectangle.Rectangle();
        rkTo.Origin() = TransformPoint(rkFrom.Origin(), rkRotate, rkTranslate, fScale);
        // Edges are directions, so they are rotated and scaled but not translated, unlike the
        // origin.
        rkTo.Edge0() = fScale * (rkRotate * rkFrom.Edge0());
        rkTo.Edge1() = fScale * (rkRotate * rkFrom.Edge1());
        pkTarget->m_kSweptRectangle.Radius() = fScale * m_kSweptRectangle.Radius();
    }
}

bool SweptRectangleBoundVolume::IsValid () const
{
    // Invalidate writes MAX_REAL into origin X, so only that exact value reads as invalid.
    return m_kSweptRectangle.Rectangle().Origin().X() != Math::MAX_REAL;
}

void SweptRectangleBoundVolume::Invalidate ()
{
    m_kSweptRectangle.Rectangle().Origin().X() = Math::MAX_REAL;
}

bool SweptRectangleBoundVolume::Contains (const Vector3& rkPoint, float fEpsilon) const
{
    return SweptRectangleContains(rkPoint, m_kSweptRectangle, fEpsilon);
}

bool SweptRectangleBoundVolume::TestIntersection (const BoundVolume& rkOther) const
{
    const SweptRectangleBoundVolume* pkOther = AsKind<SweptRectangleBoundVolume>(rkOther);
    // Any other kind of volume counts as not intersecting; the zero argument adds no tolerance.
    return pkOther
        && TestSweptRectangles(m_kSweptRectangle, pkOther->m_kSweptRectangle, 0.0f);
}

int SweptRectangleBoundVolume::RegisterCreators ()
{
    ms_apfnCreateEmpty[KIND] = &CreateEmpty;
    ms_apfnCreateFromTriangles[KIND] = &CreateFromTriangles;
    return 0;
}

BoundVolume* SweptRectangleBoundVolume::CreateEmpty ()
{
    return new SweptRectangleBoundVolume();
}

BoundVolume* SweptRectangleBoundVolume::CreateFromTriangles (int iVertexQuantity,
    const Vector3* akVertex, const int* aiTriangle, int iFirst, int iLast,
    const int* aiTriangleList, Vector3& rkCenter, Vector3& rkAxis)
{
    // The flags mark the vertices used by the triangles from iFirst to iLast, so the fit considers
    // only those vertices.
    const std::vector<unsigned char> kFlags = FlagTriangleVertices(iVertexQuantity,
        aiTriangle, iFirst, iLast, aiTriangleList);
    SweptRectangleBoundVolume* pkVolume = new SweptRectangleBoundVolume();
    FitSweptRectangle(iVertexQuantity, akVertex, kFlags.data(),
        pkVolume->m_kSweptRectangle);
    // The caller receives the rectangle origin as the center and its first edge as the axis.
    rkCenter = pkVolume->m_kSweptRectangle.Rectangle().Origin();
    rkAxis = pkVolume->m_kSweptRectangle.Rectangle().Edge0();
    return pkVolume;
}

}
