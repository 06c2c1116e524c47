#ifndef ZYLBEZIERPATCH_H
#define ZYLBEZIERPATCH_H

#include "ZylColorRGB.h"
#include "ZylObject.h"
#include "ZylVector2.h"
#include "ZylVector3.h"
#include <memory>

namespace Zyl
{

class TriMesh;

// The rules by which the patches fill in their grids.
namespace BezierMidpoint
{

// The value at the midpoint of a segment from its ends: S is the second
// derivative along the segment at the midpoint and the weight a quarter of
// the squared parameter length; exact for a quantity at most cubic along
// the segment.
template <class T>
T Refine (const T& rkA, const T& rkB, float fWeight, const T& rkSecond)
{
    return 0.5f * ((rkA + rkB) - fWeight * rkSecond);
}

// The same for a quantity at most linear along the segment.
template <class T>
T Average (const T& rkA, const T& rkB)
{
    return 0.5f * (rkA + rkB);
}

}

// One curved surface patch. It does not own its control points: it holds
// indices into control arrays that belong to whoever builds the surface, so
// neighbouring patches share the control points of their common edge. A
// patch tessellates itself into a part of a triangle mesh that several
// patches fill one after another.
//
// Values at the grid points come from recursive midpoint subdivision
// (BezierMidpoint) fed by derivative terms computed once from the control
// net, which is exact for the degrees used here (2 and 3).
class BezierPatch : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // The largest level (tessellation or cylinder level) whose vertex and
    // triangle counts still fit an int.
    static constexpr int MAX_LEVEL = 14;

    virtual ~BezierPatch ();

    // Slot 11: 0 triangle, 1 rectangle, 2 cylinder.
    virtual int GetPatchKind () const = 0;

    // Slot 12: writes the patch at level L (2^L segments along each edge)
    // into the mesh, from the vertex start and the triangle start, and
    // advances both. Control value k is element m_aiIndex[k] of each control
    // array. Triangles are numbered from the patch's first vertex. Positions
    // are always written, normals when the mesh has normals, colours and
    // unit-0 texture coordinates when the mesh has them and their control
    // array is given. The mesh arrays must have room for the patch.
    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const = 0;

    // Slots 13 and 14: what Tessellate writes at the level.
    virtual int GetVertexQuantity (int iLevel) const = 0;
    virtual int GetTriangleQuantity (int iLevel) const = 0;

    int& Degree () { return m_iDegree; }
    int Degree () const { return m_iDegree; }
    // The index array is fixed by the class's control net.
    int IndexQuantity () const { return m_iIndexQuantity; }
    const int* Indices () const { return m_aiIndex; }

protected:
    // For the factories: no indices.
    BezierPatch ();
    // Takes ownership of the index array.
    BezierPatch (int iDegree, int iIndexQuantity, int* aiIndex);

    // For the loaders and savers of the concrete classes: the record must
    // carry the class's degree and index count, and no negative index.
    void CheckControlNet (Stream& rkStream, int iDegree, int iIndexQuantity) const;

    // Where one tessellation writes: the mesh's arrays from the patch's first
    // vertex, the control arrays that feed them and, when the mesh has
    // normals, the two tangent fields from which the normals are made.
    class Target
    {
    public:
        Target (TriMesh* pkMesh, int iVertexStart, int iVertexQuantity,
            const Vector3* akControlPoint, const ColorRGB* akControlColor,
            const Vector2* akControlTexture);

        bool HasTangents () const { return m_akTU != nullptr; }
        Vector3* TU () const { return m_akTU.get(); }
        Vector3* TV () const { return m_akTV.get(); }

        // Calls f (control array, mesh array) for the positions and for the
        // colours and texture coordinates when they are written.
        template <class F>
        void ForEachQuantity (F oFunction) const;

        // Every written quantity of local vertex iLocal from control
        // value k of the patch.
        void SetCorner (const BezierPatch& rkPatch, int iLocal, int k) const;

        // The normals from the tangent fields, when the mesh has normals.
        void WriteNormals () const;

    private:
        int m_iVertexQuantity;
        Vector3* m_akVertex;
        Vector3* m_akNormal;
        ColorRGB* m_akColor;
        Vector2* m_akTexture;
        const Vector3* m_akControlPoint;
        const ColorRGB* m_akControlColor;
        const Vector2* m_akControlTexture;
        std::unique_ptr<Vector3[]> m_akTU;
        std::unique_ptr<Vector3[]> m_akTV;
    };

    // d (d - 1) ... (d - k + 1): the factor of a k-th derivative of a
    // Bernstein polynomial of degree d; 0 when k > d.
    static float FallingFactorial (int iDegree, int iOrder);

    template <class T>
    const T& ControlValue (const T* akControl, int k) const
    {
        return akControl[m_aiIndex[k]];
    }

    // On a net stored row after row (iDegreeU + 1 values a row, rows along
    // v): the derivative of orders (iOrderU, iOrderV) at the corner
    // (iU, iV), each 0 or 1, made from the control values next to it; zero
    // when an order is above its degree.
    template <class T>
    T NetDerivative (const T* akControl, int iDegreeU, int iDegreeV, int iOrderU,
        int iOrderV, int iU, int iV) const;

    // Writes the triangles of a grid of iColumns x iRows cells, numbered
    // row after row, two per cell, and advances the triangle start.
    static void GenerateGridConnectivity (int iColumns, int iRows, TriMesh* pkMesh,
        int& riTriangleStart);

    int m_iDegree;
    int m_iIndexQuantity;
    int* m_aiIndex;

private:
    // The forward difference of orders (iOrderU, iOrderV) from the value in
    // row iRow, column iColumn.
    template <class T>
    T NetDifference (const T* akControl, int iDegreeU, int iOrderU, int iOrderV, int iRow,
        int iColumn) const;
};

template <class F>
void BezierPatch::Target::ForEachQuantity (F oFunction) const
{
    oFunction(m_akControlPoint, m_akVertex);
    if (m_akColor)
        oFunction(m_akControlColor, m_akColor);
    if (m_akTexture)
        oFunction(m_akControlTexture, m_akTexture);
}

template <class T>
T BezierPatch::NetDerivative (const T* akControl, int iDegreeU, int iDegreeV, int iOrderU,
    int iOrderV, int iU, int iV) const
{
    if (iOrderU > iDegreeU || iOrderV > iDegreeV)
        return T();
    float fFactor = FallingFactorial(iDegreeU, iOrderU) * FallingFactorial(iDegreeV, iOrderV);
    int iRow = iV ? iDegreeV - iOrderV : 0;
    int iColumn = iU ? iDegreeU - iOrderU : 0;
    return fFactor * NetDifference(akControl, iDegreeU, iOrderU, iOrderV, iRow, iColumn);
}

template <class T>
T BezierPatch::NetDifference (const T* akControl, int iDegreeU, int iOrderU, int iOrderV,
    int iRow, int iColumn) const
{
    if (iOrderU > 0)
    {
        return NetDifference(akControl, iDegreeU, iOrderU - 1, iOrderV, iRow, iColumn + 1)
            - NetDifference(akControl, iDegreeU, iOrderU - 1, iOrderV, iRow, iColumn);
    }
    if (iOrderV > 0)
    {
        return NetDifference(akControl, iDegreeU, 0, iOrderV - 1, iRow + 1, iColumn)
            - NetDifference(akControl, iDegreeU, 0, iOrderV - 1, iRow, iColumn);
    }
    return ControlValue(akControl, iRow * (iDegreeU + 1) + iColumn);
}

}

#endif
