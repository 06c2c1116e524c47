#ifndef ZYLBEZIERTRIANGLE_H
#define ZYLBEZIERTRIANGLE_H

#include "ZylBezierPatch.h"

namespace Zyl
{

// A Bezier triangle of degree d over u >= 0, v >= 0, u + v <= 1. Its
// control values come row by row, row j holding d + 1 - j of them: the
// value in column i of row j is control value j (2d + 3 - j) / 2 + i. Row 0
// runs from corner 0 (u = v = 0) to corner 1 (u = 1); the last row is the
// apex (v = 1). The grid numbers its points the same way with 2^L in place
// of d, and is filled by four-way subdivision of upright and inverted
// triangular blocks.
class BezierTriangle : public BezierPatch
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    virtual ~BezierTriangle ();

    virtual int GetPatchKind () const override;
    virtual int GetVertexQuantity (int iLevel) const override;
    virtual int GetTriangleQuantity (int iLevel) const override;

protected:
    BezierTriangle ();
    // Takes ownership of the (d + 1)(d + 2) / 2 indices.
    BezierTriangle (int iDegree, int* aiIndex);

    // The grid's 4^L triangles, in patch-local numbers.
    static void GenerateTriangleConnectivity (int iLevel, TriMesh* pkMesh,
        int& riTriangleStart);

    // The tessellation of a net of the class's degree.
    void TessellateNet (int iDegree, int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const;

private:
    // The derivative of orders (iOrderU, iOrderV, iOrderS) along u, v and
    // s (from corner 1 to the apex) at corner 0, 1 or 2, made from the
    // control values next to that corner; zero above the degree.
    template <class T>
    T TriangleDerivative (const T* akControl, int iDegree, int iOrderU, int iOrderV,
        int iOrderS, int iCorner) const;
    // The forward difference of those orders from the value in column i,
    // row j.
    template <class T>
    T TriangleDifference (const T* akControl, int iDegree, int iOrderU, int iOrderV,
        int iOrderS, int i, int j) const;
};

}

#endif
