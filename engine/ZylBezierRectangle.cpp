#include "ZylBezierRectangle.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierRectangle, BezierPatch)
ZYL_IMPLEMENT_NULL_FACTORY(BezierRectangle)

namespace
{

using BezierMidpoint::Average;
using BezierMidpoint::Refine;

// A block of the square subdivision: the local numbers of its 3 x 3 points,
// [u][v], with the corners at 0 and 2, the edge midpoints and the centre at 1.
typedef int Square[3][3];

// The terms a value carries at a point: the second derivatives along u and
// along v, and the mixed fourth derivative Xuuvv.
template <class T>
struct SquareTerms
{
    T m_akSecond[2];
    T m_kMixed;
};

// The terms of the tangents at a point: [0] Xuuv and [1] Xuvv, the third
// derivatives twice along u or v and once across.
struct TangentTerms
{
    Vector3 m_akMixed[2];
};

// The terms that are constant along one line of a block: the third
// derivative along the line (Xuuu on a line along u, Xvvv on one along v)
// and its second derivative across the line (Xuuuvv, Xuuvvv).
struct LineTerms
{
    Vector3 m_kThird;
    Vector3 m_kThirdAcross;
};

// The entry of a 3 x 3 array [u][v] at place s along direction e (0 u,
// 1 v) on the line at level k across it.
template <class A>
auto& At (A& raaArray, int e, int k, int s)
{
    return e == 0 ? raaArray[s][k] : raaArray[k][s];
}

void SplitSquare (const int (&raaiCorner)[2][2], Square& raaiPoint)
{
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
            raaiPoint[2 * u][2 * v] = raaiCorner[u][v];
    }
    for (int k = 0; k <= 2; k += 2)
    {
        raaiPoint[1][k] = (raaiPoint[0][k] + raaiPoint[2][k]) >> 1;
        raaiPoint[k][1] = (raaiPoint[k][0] + raaiPoint[k][2]) >> 1;
    }
    raaiPoint[1][1] = (raaiPoint[0][1] + raaiPoint[2][1]) >> 1;
}

// The corners of the sub-block (su, sv) of a split block.
void SubCorners (const Square& raaiPoint, int su, int sv, int (&raaiCorner)[2][2])
{
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
            raaiCorner[u][v] = raaiPoint[su + u][sv + v];
    }
}

template <class T>
void SubdivideSquare (int iDepth, float fWeight, const int (&raaiCorner)[2][2],
    const SquareTerms<T> (&raakCorner)[2][2], T* akValue)
{
    Square aaiPoint;
    SplitSquare(raaiCorner, aaiPoint);
    SquareTerms<T> aakTerms[3][3];
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
            aakTerms[2 * u][2 * v] = raakCorner[u][v];
    }

    // The edge midpoints: along its own edge a second derivative is linear,
    // across it cubic, with the mixed term as its second derivative.
    for (int e = 0; e < 2; e++)
    {
        int f = 1 - e;
        for (int k = 0; k <= 2; k += 2)
        {
            const SquareTerms<T>& rkA = At(aakTerms, e, k, 0);
            const SquareTerms<T>& rkB = At(aakTerms, e, k, 2);
            SquareTerms<T>& rkM = At(aakTerms, e, k, 1);
            rkM.m_akSecond[e] = Average(rkA.m_akSecond[e], rkB.m_akSecond[e]);
            rkM.m_kMixed = Average(rkA.m_kMixed, rkB.m_kMixed);
            rkM.m_akSecond[f] = Refine(rkA.m_akSecond[f], rkB.m_akSecond[f], fWeight,
                rkM.m_kMixed);
            akValue[At(aaiPoint, e, k, 1)] = Refine(akValue[At(aaiPoint, e, k, 0)],
                akValue[At(aaiPoint, e, k, 2)], fWeight, rkM.m_akSecond[e]);
        }
    }

    // The centre, between the left and right midpoints.
    SquareTerms<T>& rkM = aakTerms[1][1];
    rkM.m_akSecond[0] = Average(aakTerms[0][1].m_akSecond[0], aakTerms[2][1].m_akSecond[0]);
    rkM.m_akSecond[1] = Average(aakTerms[1][0].m_akSecond[1], aakTerms[1][2].m_akSecond[1]);
    rkM.m_kMixed = Average(aakTerms[0][1].m_kMixed, aakTerms[2][1].m_kMixed);
    akValue[aaiPoint[1][1]] = Refine(akValue[aaiPoint[0][1]], akValue[aaiPoint[2][1]], fWeight,
        rkM.m_akSecond[0]);

    if (iDepth == 0)
        return;
    for (int su = 0; su < 2; su++)
    {
        for (int sv = 0; sv < 2; sv++)
        {
            int aaiSubCorner[2][2];
            SubCorners(aaiPoint, su, sv, aaiSubCorner);
            SquareTerms<T> aakSubTerms[2][2];
            for (int u = 0; u < 2; u++)
            {
                for (int v = 0; v < 2; v++)
                    aakSubTerms[u][v] = aakTerms[su + u][sv + v];
            }
            SubdivideSquare(iDepth - 1, 0.25f * fWeight, aaiSubCorner, aakSubTerms, akValue);
        }
    }
}

// The tangent fields, [0] TU and [1] TV, over a block whose lines are
// given [e][0] on its low side and [e][1] on its high side.
void SubdivideSquareTangents (int iDepth, float fWeight, const int (&raaiCorner)[2][2],
    const TangentTerms (&raakCorner)[2][2], const LineTerms (&raakLine)[2][2],
    Vector3* const (&raakField)[2])
{
    Square aaiPoint;
    SplitSquare(raaiCorner, aaiPoint);
    TangentTerms aakTerms[3][3];
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
            aakTerms[2 * u][2 * v] = raakCorner[u][v];
    }

    // The lines [e][k] at level k = 0, 1 (the midline), 2.
    LineTerms aakLines[2][3];
    for (int e = 0; e < 2; e++)
    {
        aakLines[e][0] = raakLine[e][0];
        aakLines[e][2] = raakLine[e][1];
        LineTerms& rkMid = aakLines[e][1];
        rkMid.m_kThirdAcross = Average(aakLines[e][0].m_kThirdAcross,
            aakLines[e][2].m_kThirdAcross);
        rkMid.m_kThird = Refine(aakLines[e][0].m_kThird,
            aakLines[e][2].m_kThird, fWeight, rkMid.m_kThirdAcross);
    }

    // Along an edge the tangent in its direction is refined by the line's
    // third derivative, the one across by the mixed term Xuuv or Xuvv.
    for (int e = 0; e < 2; e++)
    {
        int f = 1 - e;
        for (int k = 0; k <= 2; k += 2)
        {
            const TangentTerms& rkA = At(aakTerms, e, k, 0);
            const TangentTerms& rkB = At(aakTerms, e, k, 2);
            TangentTerms& rkM = At(aakTerms, e, k, 1);
            const LineTerms& rkLine = aakLines[e][k];
            rkM.m_akMixed[e] = Average(rkA.m_akMixed[e], rkB.m_akMixed[e]);
            rkM.m_akMixed[f] = Refine(rkA.m_akMixed[f], rkB.m_akMixed[f],
                fWeight, rkLine.m_kThirdAcross);
            int iA = At(aaiPoint, e, k, 0), iB = At(aaiPoint, e, k, 2);
            int iM = At(aaiPoint, e, k, 1);
            raakField[e][iM] = Refine(raakField[e][iA], raakField[e][iB],
                fWeight, rkLine.m_kThird);
            raakField[f][iM] = Refine(raakField[f][iA], raakField[f][iB],
                fWeight, rkM.m_akMixed[e]);
        }
    }

    // The centre: each tangent along the midline of its own direction.
    int iCentre = aaiPoint[1][1];
    for (int e = 0; e < 2; e++)
    {
        const TangentTerms& rkA = At(aakTerms, e, 1, 0);
        const TangentTerms& rkB = At(aakTerms, e, 1, 2);
        aakTerms[1][1].m_akMixed[e] = Average(rkA.m_akMixed[e],
            rkB.m_akMixed[e]);
        raakField[e][iCentre] = Refine(raakField[e][At(aaiPoint, e, 1, 0)],
            raakField[e][At(aaiPoint, e, 1, 2)], fWeight, aakLines[e][1].m_kThird);
    }

    if (iDepth == 0)
        return;
    for (int su = 0; su < 2; su++)
    {
        for (int sv = 0; sv < 2; sv++)
        {
            int aaiSubCorner[2][2];
            SubCorners(aaiPoint, su, sv, aaiSubCorner);
            TangentTerms aakSubTerms[2][2];
            for (int u = 0; u < 2; u++)
            {
                for (int v = 0; v < 2; v++)
                    aakSubTerms[u][v] = aakTerms[su + u][sv + v];
            }
            const LineTerms aakSubLines[2][2] = {
                { aakLines[0][sv], aakLines[0][sv + 1] },
                { aakLines[1][su], aakLines[1][su + 1] } };
            SubdivideSquareTangents(iDepth - 1, 0.25f * fWeight, aaiSubCorner, aakSubTerms,
                aakSubLines, raakField);
        }
    }
}

}

BezierRectangle::BezierRectangle ()
{
}

BezierRectangle::BezierRectangle (int iDegree, int* aiIndex)
    : BezierPatch(iDegree, (iDegree + 1) * (iDegree + 1), aiIndex)
{
}

BezierRectangle::~BezierRectangle ()
{
}

int BezierRectangle::GetPatchKind () const
{
    return 1;
}

int BezierRectangle::GetVertexQuantity (int iLevel) const
{
    int iSide = (1 << iLevel) + 1;
    return iSide * iSide;
}

int BezierRectangle::GetTriangleQuantity (int iLevel) const
{
    return 2 << (2 * iLevel);
}

void BezierRectangle::GenerateRectangleConnectivity (int iLevel, TriMesh* pkMesh,
    int& riTriangleStart)
{
    GenerateGridConnectivity(1 << iLevel, 1 << iLevel, pkMesh, riTriangleStart);
}

void BezierRectangle::TessellateNet (int iDegree, int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    GenerateRectangleConnectivity(iLevel, pkMesh, riTriangleStart);
    int iVertexQuantity = GetVertexQuantity(iLevel);
    int n = 1 << iLevel;
    const Corners aaiCorner = { { 0, n * (n + 1) }, { n, n * (n + 2) } };

    Target kTarget(pkMesh, riVertexStart, iVertexQuantity, akControlPoint, akControlColor,
        akControlTexture);
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
        {
            int iLocal = aaiCorner[u][v];
            kTarget.SetCorner(*this, iLocal, (v ? iDegree : 0) * (iDegree + 1) + (u ? iDegree : 0));
            if (kTarget.HasTangents())
            {
                kTarget.TU()[iLocal] = NetDerivative(akControlPoint, iDegree, iDegree, 1, 0, u, v);
                kTarget.TV()[iLocal] = NetDerivative(akControlPoint, iDegree, iDegree, 0, 1, u, v);
            }
        }
    }

    if (iLevel > 0)
    {
        kTarget.ForEachQuantity([&] (const auto* akControl, auto* akValue) {
            SubdivideQuantity(iDegree, iLevel, aaiCorner, akControl, akValue);
        });
        if (kTarget.HasTangents())
        {
            SubdivideTangents(iDegree, iLevel, aaiCorner, akControlPoint, kTarget.TU(),
                kTarget.TV());
        }
    }

    kTarget.WriteNormals();
    riVertexStart += iVertexQuantity;
}

template <class T>
void BezierRectangle::SubdivideQuantity (int iDegree, int iLevel, const Corners& raaiCorner,
    const T* akControl, T* akValue) const
{
    SquareTerms<T> aakTerms[2][2];
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
        {
            SquareTerms<T>& rkTerms = aakTerms[u][v];
            rkTerms.m_akSecond[0] = NetDerivative(akControl, iDegree, iDegree, 2, 0, u, v);
            rkTerms.m_akSecond[1] = NetDerivative(akControl, iDegree, iDegree, 0, 2, u, v);
            rkTerms.m_kMixed = NetDerivative(akControl, iDegree, iDegree, 2, 2, u, v);
        }
    }
    SubdivideSquare(iLevel - 1, 0.25f, raaiCorner, aakTerms, akValue);
}

void BezierRectangle::SubdivideTangents (int iDegree, int iLevel, const Corners& raaiCorner,
    const Vector3* akControlPoint, Vector3* akTU, Vector3* akTV) const
{
    TangentTerms aakTerms[2][2];
    for (int u = 0; u < 2; u++)
    {
        for (int v = 0; v < 2; v++)
        {
            TangentTerms& rkTerms = aakTerms[u][v];
            rkTerms.m_akMixed[0] = NetDerivative(akControlPoint, iDegree, iDegree, 2, 1, u, v);
            rkTerms.m_akMixed[1] = NetDerivative(akControlPoint, iDegree, iDegree, 1, 2, u, v);
        }
    }

    // The block's lines: along u at v = 0 and 1, along v at u = 0 and 1.
    LineTerms aakLines[2][2];
    for (int k = 0; k < 2; k++)
    {
        aakLines[0][k].m_kThird = NetDerivative(akControlPoint, iDegree, iDegree, 3, 0, 0, k);
        aakLines[0][k].m_kThirdAcross = NetDerivative(akControlPoint, iDegree, iDegree, 3, 2,
            0, k);
        aakLines[1][k].m_kThird = NetDerivative(akControlPoint, iDegree, iDegree, 0, 3, k, 0);
        aakLines[1][k].m_kThirdAcross = NetDerivative(akControlPoint, iDegree, iDegree, 2, 3,
            k, 0);
    }

    Vector3* const aakField[2] = { akTU, akTV };
    SubdivideSquareTangents(iLevel - 1, 0.25f, raaiCorner, aakTerms, aakLines, aakField);
}

void BezierRectangle::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierPatch::StreamLoad(rkStream, pkLink);
}

void BezierRectangle::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierPatch::StreamLink(rkStream, pkLink);
}

bool BezierRectangle::StreamRegister (Stream& rkStream) const
{
    return BezierPatch::StreamRegister(rkStream);
}

void BezierRectangle::StreamSave (Stream& rkStream) const
{
    BezierPatch::StreamSave(rkStream);
}

int BezierRectangle::GetMemorySize () const
{
    return BezierPatch::GetMemorySize();
}

int BezierRectangle::GetDiskSize () const
{
    return BezierPatch::GetDiskSize();
}

TextTree* BezierRectangle::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierPatch::PrintTree());
    return pkTree;
}

}
