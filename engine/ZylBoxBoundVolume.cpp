/*
 * The oriented-box kind of bound volume. A static initialiser registers its two creators in
 * BoundVolume's per-kind tables. Operations on another volume act only when AsKind finds a box:
 * otherwise CopyTo and TransformInto do nothing and TestIntersection returns false. A centre X
 * equal to Math::MAX_REAL marks the box as invalid.
 */
#include "ZylBoxBoundVolume.h"
#include "ZylContainment.h"
#include "ZylFits.h"
#include "ZylIntersection.h"
#include "ZylMath.h"

namespace Zyl
{

// Exists only so that RegisterCreators runs during static initialisation.
[[maybe_unused]] static const int gs_iBoxCreatorsRegistered =
    BoxBoundVolume::RegisterCreators();

void BoxBoundVolume::CopyTo (BoundVolume& rkTarget) const
{
    if (BoxBoundVolume* pkTarget = AsKind<BoxBoundVolume>(rkTarget))
        pkTarget->m_kBox = m_kBox;
}

void BoxBoundVolume::TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
    const Vector3& rkTranslate, float fScale) const
{
    if (BoxBoundVolume* pkTarget = AsKind<BoxBoundVolume>(rkTarget))
    {
        OrientedBox& rkTo = pkTarget->m_kBox;
        rkTo.Center() = TransformPoint(m_kBox.Center(), rkRotate, rkTranslate, fScale);
        for (int i = 0; i < 3; i++)
        {
            // Axes are rotated but not scaled, so they keep their length while the extents take
            // the scale.
            rkTo.GetAxis(i) = rkRotate * m_kBox.GetAxis(i);
            rkTo.GetExtent(i) = fScale * m_kBox.GetExtent(i);
        }
    }
}

bool BoxBoundVolume::IsValid () const
{
    // Only the centre's X serves as the flag, so Invalidate leaves the rest of the box as it was.
    return m_kBox.Center().X() != Math::MAX_REAL;
}

void BoxBoundVolume::Invalidate ()
{
    m_kBox.Center().X() = Math::MAX_REAL;
}

bool BoxBoundVolume::Contains (const Vector3& rkPoint, float fEpsilon) const
{
    return BoxContains(rkPoint, m_kBox, fEpsilon);
}

bool BoxBoundVolume::TestIntersection (const BoundVolume& rkOther) const
{
    const BoxBoundVolume* pkOther = AsKind<BoxBoundVolume>(rkOther);
    return pkOther && TestBoxBox(m_kBox, pkOther->m_kBox);
}

int BoxBoundVolume::RegisterCreators ()
{
    ms_apfnCreateEmpty[KIND] = &CreateEmpty;
    ms_apfnCreateFromTriangles[KIND] = &CreateFromTriangles;
    return 0;
}

// Value-initialised, so the box is zeros rather than indeterminate.
BoundVolume* BoxBoundVolume::CreateEmpty ()
{
    return new BoxBoundVolume();
}

BoundVolume* BoxBoundVolume::CreateFromTriangles (int iVertexQuantity,
    const Vector3* akVertex, const int* aiTriangle, int iFirst, int iLast,
    const int* aiTriangleList, Vector3& rkCenter, Vector3& rkAxis)
{
    const std::vector<unsigned char> kFlags = FlagTriangleVertices(iVertexQuantity,
        aiTriangle, iFirst, iLast, aiTriangleList);
    BoxBoundVolume* pkVolume = new BoxBoundVolume();
    // Only vertices flagged by the chosen triangles take part in the fit.
    FitBoxToPoints(iVertexQuantity, akVertex, kFlags.data(), pkVolume->m_kBox);
    rkCenter = pkVolume->m_kBox.Center();
    // The box's third axis is handed back along with its centre.
    rkAxis = pkVolume->m_kBox.GetAxis(2);
    return pkVolume;
}

}
