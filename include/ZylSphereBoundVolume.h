#ifndef ZYLSPHEREBOUNDVOLUME_H
#define ZYLSPHEREBOUNDVOLUME_H

#include "ZylBoundVolume.h"
#include "ZylSphere.h"

namespace Zyl
{

// A bounding volume holding a sphere; the centre's x marks validity.
class SphereBoundVolume : public BoundVolume
{
public:
    static constexpr int KIND = SPHERE;

    SphereBoundVolume () = default;

    int GetKind () const override { return KIND; }
    void CopyTo (BoundVolume& rkTarget) const override;
    void TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale) const override;
    bool IsValid () const override;
    void Invalidate () override;
    bool Contains (const Vector3& rkPoint, float fEpsilon) const override;
    bool TestIntersection (const BoundVolume& rkOther) const override;

    Zyl::Sphere& Sphere () { return m_kSphere; }
    const Zyl::Sphere& Sphere () const { return m_kSphere; }

    // Enters the two creators below at SPHERE in the creator tables.
    static int RegisterCreators ();
    static BoundVolume* CreateEmpty ();

    // The average sphere of the vertices; the outputs are the origin and
    // the direction of their fitted line.
    static BoundVolume* CreateFromTriangles (int iVertexQuantity, const Vector3* akVertex,
        const int* aiTriangle, int iFirst, int iLast, const int* aiTriangleList,
        Vector3& rkCenter, Vector3& rkAxis);

private:
    Zyl::Sphere m_kSphere;
};

}

#endif
