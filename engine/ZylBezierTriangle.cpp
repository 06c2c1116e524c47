#include "ZylBezierTriangle.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"
#include <type_traits>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierTriangle, BezierPatch)
ZYL_IMPLEMENT_NULL_FACTORY(BezierTriangle)

namespace
{

using BezierMidpoint::Average;
using BezierMidpoint::Refine;

// The directions of a triangle's edges: u, v and s (v grows as fast as u
// shrinks).
enum Direction
{
    DIRECTION_U = 0,
    DIRECTION_V = 1,
    DIRECTION_S = 2
};

// A corner of a block: its local number and the second derivatives of the
// value along u, v and s there.
template <class T>
struct Corner
{
    int m_iLocal;
    T m_akSecond[3];
};

// The tangent fields and the constant third derivatives that refine them:
// along direction e, [e][0] refines TU and [e][1] refines TV.
struct TriangleTangents
{
    Vector3* m_akTU;
    Vector3* m_akTV;
    Vector3 m_aakThird[3][2];
};

// The midpoint of the edge from A to B in direction e, written into the
// values (and the tangent fields when given); its corner for the blocks
// below. Every second derivative of a cubic is linear, so the averages are
// exact.
template <class T>
Corner<T> RefineEdge (const Corner<T>& rkA, const Corner<T>& rkB, int iMid, int e,
    float fWeight, T* akValue, const TriangleTangents* pkTangents)
{
    Corner<T> kMid;
    kMid.m_iLocal = iMid;
    for (int d = 0; d < 3; d++)
        kMid.m_akSecond[d] = Average(rkA.m_akSecond[d], rkB.m_akSecond[d]);
    akValue[iMid] = Refine(akValue[rkA.m_iLocal], akValue[rkB.m_iLocal], fWeight,
        kMid.m_akSecond[e]);
    if (pkTangents)
    {
        Vector3* akTU = pkTangents->m_akTU;
        Vector3* akTV = pkTangents->m_akTV;
        akTU[iMid] = Refine(akTU[rkA.m_iLocal], akTU[rkB.m_iLocal], fWeight,
            pkTangents->m_aakThird[e][0]);
        akTV[iMid] = Refine(akTV[rkA.m_iLocal], akTV[rkB.m_iLocal], fWeight,
            pkTangents->m_aakThird[e][1]);
    }
    return kMid;
}

template <class T>
void SubdivideInverted (int iDepth, float fWeight, const Corner<T>& rkA, const Corner<T>& rkB,
    const Corner<T>& rkC, T* akValue, const TriangleTangents* pkTangents);

// An upright block: A its lower-left corner, B the corner along u on the
// same grid row, C its top.
template <class T>
void SubdivideUpright (int iDepth, float fWeight, const Corner<T>& rkA, const Corner<T>& rkB,
    const Corner<T>& rkC, T* akValue, const TriangleTangents* pkTangents)
{
    int a = rkA.m_iLocal, b = rkB.m_iLocal, c = rkC.m_iLocal;
    int iSide = b - a;
    int iMidU = (a + b) >> 1;
    int iMidV = (iSide * iSide + 4 * (a + c)) >> 3;
    int iMidS = (iSide >> 1) + iMidV;
    Corner<T> kMidU = RefineEdge(rkA, rkB, iMidU, DIRECTION_U, fWeight, akValue, pkTangents);
    Corner<T> kMidV = RefineEdge(rkA, rkC, iMidV, DIRECTION_V, fWeight, akValue, pkTangents);
    Corner<T> kMidS = RefineEdge(rkB, rkC, iMidS, DIRECTION_S, fWeight, akValue, pkTangents);
    if (iDepth == 0)
        return;

    float fSubWeight = 0.25f * fWeight;
    SubdivideUpright(iDepth - 1, fSubWeight, rkA, kMidU, kMidV, akValue, pkTangents);
    SubdivideUpright(iDepth - 1, fSubWeight, kMidU, rkB, kMidS, akValue, pkTangents);
    SubdivideUpright(iDepth - 1, fSubWeight, kMidV, kMidS, rkC, akValue, pkTangents);
    SubdivideInverted(iDepth - 1, fSubWeight, kMidU, kMidS, kMidV, akValue, pkTangents);
}

// An inverted block: A its single bottom corner, B (right) and C (left) on
// the grid row above.
template <class T>
void SubdivideInverted (int iDepth, float fWeight, const Corner<T>& rkA, const Corner<T>& rkB,
    const Corner<T>& rkC, T* akValue, const TriangleTangents* pkTangents)
{
    int a = rkA.m_iLocal, b = rkB.m_iLocal, c = rkC.m_iLocal;
    int iSide = b - c;
    int iMidT = (b + c) >> 1;
    int iMidR = (iSide * iSide + 4 * (a + b)) >> 3;
    int iMidL = iMidR - (iSide >> 1);
    Corner<T> kMidT = RefineEdge(rkB, rkC, iMidT, DIRECTION_U, fWeight, akValue, pkTangents);
    Corner<T> kMidR = RefineEdge(rkA, rkB, iMidR, DIRECTION_V, fWeight, akValue, pkTangents);
    Corner<T> kMidL = RefineEdge(rkA, rkC, iMidL, DIRECTION_S, fWeight, akValue, pkTangents);
    if (iDepth == 0)
        return;

    float fSubWeight = 0.25f * fWeight;
    SubdivideInverted(iDepth - 1, fSubWeight, kMidL, kMidT, rkC, akValue, pkTangents);
    SubdivideInverted(iDepth - 1, fSubWeight, kMidR, rkB, kMidT, akValue, pkTangents);
    SubdivideInverted(iDepth - 1, fSubWeight, rkA, kMidR, kMidL, akValue, pkTangents);
    SubdivideUpright(iDepth - 1, fSubWeight, kMidL, kMidR, kMidT, akValue, pkTangents);
}

// The local number of the grid point in column i of row j, n + 1 points
// in row 0.
int GridNumber (int n, int i, int j)
{
    return j * (2 * n + 3 - j) / 2 + i;
}

}

BezierTriangle::BezierTriangle ()
{
}

BezierTriangle::BezierTriangle (int iDegree, int* aiIndex)
    : BezierPatch(iDegree, (iDegree + 1) * (iDegree + 2) / 2, aiIndex)
{
}

BezierTriangle::~BezierTriangle ()
{
}

int BezierTriangle::GetPatchKind () const
{
    return 0;
}

int BezierTriangle::GetVertexQuantity (int iLevel) const
{
    int n = 1 << iLevel;
    return (n + 1) * (n + 2) / 2;
}

int BezierTriangle::GetTriangleQuantity (int iLevel) const
{
    return 1 << (2 * iLevel);
}

void BezierTriangle::GenerateTriangleConnectivity (int iLevel, TriMesh* pkMesh,
    int& riTriangleStart)
{
    int n = 1 << iLevel;
    int* aiTriangle = pkMesh->TriangleIndices() + 3 * riTriangleStart;
    for (int j = 0; j < n; j++)
    {
        // Upright and inverted triangles alternate along the row, starting
        // and ending with an upright one.
        int a = GridNumber(n, 0, j);
        int b = GridNumber(n, 0, j + 1);
        for (int k = 0; k < n - j; k++)
        {
            int aiUpright[3] = { a + k, a + k + 1, b + k };
            for (int iIndex : aiUpright)
                *aiTriangle++ = iIndex;
            if (k < n - 1 - j)
            {
                int aiInverted[3] = { a + k + 1, b + k + 1, b + k };
                for (int iIndex : aiInverted)
                    *aiTriangle++ = iIndex;
            }
        }
    }
    riTriangleStart += n * n;
}

void BezierTriangle::TessellateNet (int iDegree, int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    GenerateTriangleConnectivity(iLevel, pkMesh, riTriangleStart);
    int iVertexQuantity = GetVertexQuantity(iLevel);
    int n = 1 << iLevel;
    const int aiCorner[3] = { 0, n, n * (n + 3) / 2 };
    const int aiControl[3] = { 0, iDegree, iDegree * (iDegree + 3) / 2 };

    Target kTarget(pkMesh, riVertexStart, iVertexQuantity, akControlPoint, akControlColor,
        akControlTexture);
    for (int k = 0; k < 3; k++)
    {
        kTarget.SetCorner(*this, aiCorner[k], aiControl[k]);
        if (kTarget.HasTangents())
        {
            kTarget.TU()[aiCorner[k]] = TriangleDerivative(akControlPoint, iDegree, 1, 0, 0, k);
            kTarget.TV()[aiCorner[k]] = TriangleDerivative(akControlPoint, iDegree, 0, 1, 0, k);
        }
    }

    if (iLevel > 0)
    {
        // The third derivatives are constant over the patch (zero for a
        // quadratic one).
        TriangleTangents kTangents = { kTarget.TU(), kTarget.TV(), {} };
        if (kTarget.HasTangents())
        {
            // Along u: Xuuu, Xuuv; along v: Xuvv, Xvvv; along s: Xuss, Xvss.
            const int aaaiOrder[3][2][3] = {
                { { 3, 0, 0 }, { 2, 1, 0 } },
                { { 1, 2, 0 }, { 0, 3, 0 } },
                { { 1, 0, 2 }, { 0, 1, 2 } } };
            for (int e = 0; e < 3; e++)
            {
                for (int t = 0; t < 2; t++)
                {
                    const int* aiOrder = aaaiOrder[e][t];
                    kTangents.m_aakThird[e][t] = TriangleDerivative(akControlPoint, iDegree,
                        aiOrder[0], aiOrder[1], aiOrder[2], 0);
                }
            }
        }

        kTarget.ForEachQuantity([&] (const auto* akControl, auto* akValue) {
            typedef std::remove_pointer_t<decltype(akValue)> Value;
            Corner<Value> akCorner[3];
            for (int k = 0; k < 3; k++)
            {
                akCorner[k].m_iLocal = aiCorner[k];
                akCorner[k].m_akSecond[0] = TriangleDerivative(akControl, iDegree, 2, 0, 0, k);
                akCorner[k].m_akSecond[1] = TriangleDerivative(akControl, iDegree, 0, 2, 0, k);
                akCorner[k].m_akSecond[2] = TriangleDerivative(akControl, iDegree, 0, 0, 2, k);
            }
            // The positions carry the tangents.
            const TriangleTangents* pkTangents =
                std::is_same_v<Value, Vector3> && kTarget.HasTangents() ? &kTangents : nullptr;
            SubdivideUpright(iLevel - 1, 0.25f, akCorner[0], akCorner[1], akCorner[2], akValue,
                pkTangents);
        });
    }

    kTarget.WriteNormals();
    riVertexStart += iVertexQuantity;
}

template <class T>
T BezierTriangle::TriangleDerivative (const T* akControl, int iDegree, int iOrderU,
    int iOrderV, int iOrderS, int iCorner) const
{
    int iOrder = iOrderU + iOrderV + iOrderS;
    if (iOrder > iDegree)
        return T();
    int iBase = iDegree - iOrder;
    int i = iCorner == 1 ? iBase : 0;
    int j = iCorner == 2 ? iBase : 0;
    return FallingFactorial(iDegree, iOrder)
        * TriangleDifference(akControl, iDegree, iOrderU, iOrderV, iOrderS, i, j);
}

template <class T>
T BezierTriangle::TriangleDifference (const T* akControl, int iDegree, int iOrderU,
    int iOrderV, int iOrderS, int i, int j) const
{
    if (iOrderU > 0)
    {
        return TriangleDifference(akControl, iDegree, iOrderU - 1, iOrderV, iOrderS, i + 1, j)
            - TriangleDifference(akControl, iDegree, iOrderU - 1, iOrderV, iOrderS, i, j);
    }
    if (iOrderV > 0)
    {
        return TriangleDifference(akControl, iDegree, 0, iOrderV - 1, iOrderS, i, j + 1)
            - TriangleDifference(akControl, iDegree, 0, iOrderV - 1, iOrderS, i, j);
    }
    if (iOrderS > 0)
    {
        return TriangleDifference(akControl, iDegree, 0, 0, iOrderS - 1, i, j + 1)
            - TriangleDifference(akControl, iDegree, 0, 0, iOrderS - 1, i + 1, j);
    }
    return ControlValue(akControl, GridNumber(iDegree, i, j));
}

void BezierTriangle::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierPatch::StreamLoad(rkStream, pkLink);
}

void BezierTriangle::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierPatch::StreamLink(rkStream, pkLink);
}

bool BezierTriangle::StreamRegister (Stream& rkStream) const
{
    return BezierPatch::StreamRegister(rkStream);
}

void BezierTriangle::StreamSave (Stream& rkStream) const
{
    BezierPatch::StreamSave(rkStream);
}

int BezierTriangle::GetMemorySize () const
{
    return BezierPatch::GetMemorySize();
}

int BezierTriangle::GetDiskSize () const
{
    return BezierPatch::GetDiskSize();
}

TextTree* BezierTriangle::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierPatch::PrintTree());
    return pkTree;
}

}
