#ifndef ZYLBEZIERCYLINDER_H
#define ZYLBEZIERCYLINDER_H

#include "ZylBezierPatch.h"

namespace Zyl
{

// A ruled surface between two Bezier curves A and B of the same degree d:
// the point (u, v) is (1 - v) A(u) + v B(u). Control values 0 to d are
// curve A, d + 1 to 2d + 1 curve B. The tessellation level refines u
// (2^L segments along the curves); the patch's own cylinder level c refines
// v (2^c segments between them). The grid has 2^c + 1 rows of 2^L + 1
// points: row 0 is curve A, the last row curve B.
class BezierCylinder : public BezierPatch
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    virtual ~BezierCylinder ();

    virtual int GetPatchKind () const override;
    virtual int GetVertexQuantity (int iLevel) const override;
    virtual int GetTriangleQuantity (int iLevel) const override;

    // Fixed with the patch: it decides the patch's counts.
    int CylinderLevel () const { return m_iCylinderLevel; }

protected:
    BezierCylinder ();
    // Takes ownership of the 2 (d + 1) indices.
    BezierCylinder (int iDegree, int iCylinderLevel, int* aiIndex);

    // The triangles of the grid of 2^L x 2^c cells, in patch-local numbers.
    static void GenerateCylinderConnectivity (int iLevel, int iCylinderLevel, TriMesh* pkMesh,
        int& riTriangleStart);

    // Whether the cylinder level is one a stream may hold; a record error
    // if not.
    bool CheckCylinderLevel (Stream& rkStream) const;

    // The tessellation of a net of the class's degree.
    void TessellateNet (int iDegree, int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const;

    int m_iCylinderLevel;
};

}

#endif
