#ifndef ZYLCAPSULEBOUNDVOLUME_H
#define ZYLCAPSULEBOUNDVOLUME_H

#include "ZylBoundVolume.h"
#include "ZylCapsule.h"

namespace Zyl
{

// A bounding volume holding a capsule; the segment origin's x marks
// validity.
class CapsuleBoundVolume : public BoundVolume
{
public:
    static constexpr int KIND = CAPSULE;

    CapsuleBoundVolume () = default;

    int GetKind () const override { return KIND; }
    void CopyTo (BoundVolume& rkTarget) const override;
    void TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale) const override;
    bool IsValid () const override;
    void Invalidate () override;
    bool Contains (const Vector3& rkPoint, float fEpsilon) const override;
    bool TestIntersection (const BoundVolume& rkOther) const override;

    Zyl::Capsule& Capsule () { return m_kCapsule; }
    const Zyl::Capsule& Capsule () const { return m_kCapsule; }

    // Enters the two creators below at CAPSULE in the creator tables.
    static int RegisterCreators ();
    static BoundVolume* CreateEmpty ();

    // The fitted capsule of the vertices; the outputs are its segment's
    // origin and direction.
    static BoundVolume* CreateFromTriangles (int iVertexQuantity, const Vector3* akVertex,
        const int* aiTriangle, int iFirst, int iLast, const int* aiTriangleList,
        Vector3& rkCenter, Vector3& rkAxis);

private:
    Zyl::Capsule m_kCapsule;
};

}

#endif
