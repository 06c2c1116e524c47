#ifndef ZYLBOUNDVOLUME_H
#define ZYLBOUNDVOLUME_H

#include "ZylMatrix3.h"
#include "ZylVector3.h"
#include <vector>

namespace Zyl
{

// A bounding volume of one of four kinds behind one set of operations. A
// client creates an empty volume of a chosen kind, or one fitted to a subset
// of a triangle mesh's vertices, through the creator tables, which each
// kind's source file fills during static initialisation. The caller owns
// what a creator returns.
//
// Operations taking another volume expect one of the same kind; a volume of
// another kind is ignored (no copy, no intersection).
class BoundVolume
{
public:
    // Also the index into the creator tables.
    enum BoundVolumeKind
    {
        SPHERE,
        CAPSULE,
        SWEPT_RECTANGLE,
        BOX,
        KIND_QUANTITY
    };

    typedef BoundVolume* (*CreateEmptyFunction) ();

    // The volume fitted to the vertices of the triangles aiTriangleList[iFirst]
    // to aiTriangleList[iLast] (none when iLast < iFirst); aiTriangle holds
    // three vertex indices per triangle. The two outputs give a centre and
    // an axis of the fit, as each kind chooses.
    typedef BoundVolume* (*CreateFromTrianglesFunction) (int iVertexQuantity,
        const Vector3* akVertex, const int* aiTriangle, int iFirst, int iLast,
        const int* aiTriangleList, Vector3& rkCenter, Vector3& rkAxis);

    virtual ~BoundVolume () = default;

    virtual int GetKind () const = 0;
    virtual void CopyTo (BoundVolume& rkTarget) const = 0;

    // The target becomes this volume under x -> fScale (rkRotate x) +
    // rkTranslate, for a rotation and fScale > 0.
    virtual void TransformInto (BoundVolume& rkTarget, const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale) const = 0;

    // The shape's first coordinate marks an invalid volume with MAX_REAL;
    // the rest of the shape is kept, and only IsValid looks at the marker.
    virtual bool IsValid () const = 0;
    virtual void Invalidate () = 0;

    virtual bool Contains (const Vector3& rkPoint, float fEpsilon) const = 0;
    virtual bool TestIntersection (const BoundVolume& rkOther) const = 0;

    static CreateEmptyFunction ms_apfnCreateEmpty[KIND_QUANTITY];
    static CreateFromTrianglesFunction ms_apfnCreateFromTriangles[KIND_QUANTITY];

protected:
    BoundVolume () = default;
    BoundVolume (const BoundVolume&) = default;
    BoundVolume& operator= (const BoundVolume&) = default;

    // The volume as its own kind T, or null when it is of another kind.
    template <class T>
    static T* AsKind (BoundVolume& rkVolume)
    {
        return rkVolume.GetKind() == T::KIND ? static_cast<T*>(&rkVolume) : nullptr;
    }

    template <class T>
    static const T* AsKind (const BoundVolume& rkVolume)
    {
        return rkVolume.GetKind() == T::KIND ? static_cast<const T*>(&rkVolume) : nullptr;
    }

    // One flag byte per vertex, set for the vertices of the listed
    // triangles; vertex indices outside [0, iVertexQuantity) are skipped.
    static std::vector<unsigned char> FlagTriangleVertices (int iVertexQuantity,
        const int* aiTriangle, int iFirst, int iLast, const int* aiTriangleList);

    static Vector3 TransformPoint (const Vector3& rkPoint, const Matrix3& rkRotate,
        const Vector3& rkTranslate, float fScale)
    {
        return fScale * (rkRotate * rkPoint) + rkTranslate;
    }
};

}

#endif
