#ifndef ZYLBEZIERRECTANGLE_H
#define ZYLBEZIERRECTANGLE_H

#include "ZylBezierPatch.h"

namespace Zyl
{

// A tensor-product patch over the unit square, of the same degree d in u
// and in v. Control value k = j (d + 1) + i is the net's value in column i
// (along u) and row j (along v). The patch is tessellated on a square grid
// of (2^L + 1)^2 points numbered row after row, by four-way subdivision of
// square blocks.
class BezierRectangle : public BezierPatch
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    virtual ~BezierRectangle ();

    virtual int GetPatchKind () const override;
    virtual int GetVertexQuantity (int iLevel) const override;
    virtual int GetTriangleQuantity (int iLevel) const override;

protected:
    BezierRectangle ();
    // Takes ownership of the (d + 1)^2 indices.
    BezierRectangle (int iDegree, int* aiIndex);

    // The grid's 2 x 4^L triangles, in patch-local numbers.
    static void GenerateRectangleConnectivity (int iLevel, TriMesh* pkMesh,
        int& riTriangleStart);

    // The tessellation of a net of the class's degree.
    void TessellateNet (int iDegree, int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const;

private:
    // The corners of the grid, [u][v].
    typedef int Corners[2][2];

    template <class T>
    void SubdivideQuantity (int iDegree, int iLevel, const Corners& raiCorner,
        const T* akControl, T* akValue) const;
    void SubdivideTangents (int iDegree, int iLevel, const Corners& raiCorner,
        const Vector3* akControlPoint, Vector3* akTU, Vector3* akTV) const;
};

}

#endif
