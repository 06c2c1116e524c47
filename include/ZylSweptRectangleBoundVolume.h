#ifndef ZYLSWEPTRECTANGLEBOUNDVOLUME_H
#define ZYLSWEPTRECTANGLEBOUNDVOLUME_H

#include "ZylBoundVolume.h"
#include "ZylSweptRectangle.h"

namespace Zyl
{

// A bounding volume holding a swept rectangle; the rectangle origin's x
// marks validity. Intersection is tested without tolerance.
class SweptRectangleBoundVolume : public BoundVolume
{
public:
    static constexpr int KIND = SWEPT_RECTANGLE;

    SweptRectangleBoundVolume () = default;

    int GetKind () const override { return KIND; }
    void CopyTo (BoundVolume& rkTarget) const override;
    void TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale) const override;
    bool IsValid () const override;
    void Invalidate () override;
    bool Contains (const Vector3& rkPoint, float fEpsilon) const override;
    bool TestIntersection (const BoundVolume& rkOther) const override;

    Zyl::SweptRectangle& SweptRectangle () { return m_kSweptRectangle; }
    const Zyl::SweptRectangle& SweptRectangle () const { return m_kSweptRectangle; }

    // Enters the two creators below at SWEPT_RECTANGLE in the creator
    // tables.
    static int RegisterCreators ();
    static BoundVolume* CreateEmpty ();

    // The fitted swept rectangle of the vertices; the outputs are the
    // rectangle's origin and first edge.
    static BoundVolume* CreateFromTriangles (int iVertexQuantity, const Vector3* akVertex,
        const int* aiTriangle, int iFirst, int iLast, const int* aiTriangleList,
        Vector3& rkCenter, Vector3& rkAxis);

private:
    Zyl::SweptRectangle m_kSweptRectangle;
};

}

#endif
