#ifndef ZYLBOXBOUNDVOLUME_H
#define ZYLBOXBOUNDVOLUME_H

#include "ZylBoundVolume.h"
#include "ZylOrientedBox.h"

namespace Zyl
{

// A bounding volume holding an oriented box; the centre's x marks
// validity.
class BoxBoundVolume : public BoundVolume
{
public:
    static constexpr int KIND = BOX;

    BoxBoundVolume () = default;

    int GetKind () const override { return KIND; }
    void CopyTo (BoundVolume& rkTarget) const override;

    // The axes are rotated but not scaled; the extents are scaled.
    void TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale) const override;
    bool IsValid () const override;
    void Invalidate () override;
    bool Contains (const Vector3& rkPoint, float fEpsilon) const override;
    bool TestIntersection (const BoundVolume& rkOther) const override;

    OrientedBox& Box () { return m_kBox; }
    const OrientedBox& Box () const { return m_kBox; }

    // Enters the two creators below at BOX in the creator tables.
    static int RegisterCreators ();

    // The box of a new volume is all zeros.
    static BoundVolume* CreateEmpty ();

    // The box fitted on the vertices' principal axes; the outputs are its
    // centre and its axis of most spread.
    static BoundVolume* CreateFromTriangles (int iVertexQuantity, const Vector3* akVertex,
        const int* aiTriangle, int iFirst, int iLast, const int* aiTriangleList,
        Vector3& rkCenter, Vector3& rkAxis);

private:
    OrientedBox m_kBox;
};

}

#endif
