/*
 * Tessellates a ruled patch between two Bezier curves, A and B, each with iDegree + 1 control
 * points in one net. The vertex grid has 2^level + 1 points along the curves and 2^cylinderLevel +
 * 1 rows across. TessellateNet first sets the four corners and their tangents from the net. Then,
 * for each quantity the Target holds, it refines both curves by midpoint subdivision and fills the
 * rows between them by averaging. Positions also carry the tangent fields: along the curve it is
 * refined with the curve's third derivative, across it is the ruling between the curves. The
 * cylinder level is checked against 0 to MAX_LEVEL both on load and on save.
 */
#include "ZylBezierCylinder.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"
#include <type_traits>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierCylinder, BezierPatch)
ZYL_IMPLEMENT_NULL_FACTORY(BezierCylinder)

namespace
{

using BezierMidpoint::Average;
using BezierMidpoint::Refine;

// An end of a piece of one of the curves: its local number and the curve's
// second derivative there.
template <class T>
struct CurveEnd
{
    // Index into the patch's own vertex block, which is the same for values and tangents.
    int m_iLocal;
    T m_kSecond;
};

// The tangent fields and the constant third derivatives of curve A and
// curve B (zero for quadratic curves).
struct CylinderTangents
{
    // These point into the target's tangent arrays and are indexed like the values.
    Vector3* m_akTU;
    Vector3* m_akTV;
    // One value per curve serves every piece. It stays zero when the level is 0 or tangents are
    // not kept.
    Vector3 m_akThird[2];
};

// A block: the pieces of curve A ([0]) and curve B ([1]) over the same
// parameter interval, each given by its two ends.
template <class T>
void SubdivideCurves (int iDepth, float fWeight, const CurveEnd<T> (&raakEnd)[2][2],
    T* akValue, const CylinderTangents* pkTangents)
{
    CurveEnd<T> akMid[2];
    for (int k = 0; k < 2; k++)
    {
        const CurveEnd<T>& rkStart = raakEnd[k][0];
        const CurveEnd<T>& rkEnd = raakEnd[k][1];
        // Halving the local range: the ends 0 and 8 give 4. The curve holds 2^level + 1 points, so
        // every halving lands on a whole index.
        int iMid = (rkStart.m_iLocal + rkEnd.m_iLocal) >> 1;
        akMid[k].m_iLocal = iMid;
        akMid[k].m_kSecond = Average(rkStart.m_kSecond, rkEnd.m_kSecond);
        // fWeight is quartered at each depth (0.25, 0.0625, ...) as the interval halves, and it
        // scales the second-derivative correction to the midpoint.
        akValue[iMid] = Refine(akValue[rkStart.m_iLocal], akValue[rkEnd.m_iLocal], fWeight,
            akMid[k].m_kSecond);
        if (pkTangents)
        {
            Vector3* akTU = pkTangents->m_akTU;
            // The tangent along the curve is refined the same way, with the curve's constant third
            // derivative in place of the second.
            akTU[iMid] = Refine(akTU[rkStart.m_iLocal], akTU[rkEnd.m_iLocal], fWeight,
                pkTangents->m_akThird[k]);
        }
    }
    // Only positions have tangents, so colours and texture coordinates skip the ruling.
    if constexpr (std::is_same_v<T, Vector3>)
    {
        // Across the patch the tangent is the ruling through the two new
        // points.
        if (pkTangents)
        {
            Vector3 kRuling = akValue[akMid[1].m_iLocal] - akValue[akMid[0].m_iLocal];
            pkTangents->m_akTV[akMid[0].m_iLocal] = kRuling;
            pkTangents->m_akTV[akMid[1].m_iLocal] = kRuling;
        }
    }
    // Depth 0 is the last halving; otherwise each half recurses with the new midpoint as its
    // shared end.
    if (iDepth == 0)
        return;

    for (int iHalf = 0; iHalf < 2; iHalf++)
    {
        CurveEnd<T> aakSubEnd[2][2];
        for (int k = 0; k < 2; k++)
        {
            aakSubEnd[k][0] = iHalf == 0 ? raakEnd[k][0] : akMid[k];
            aakSubEnd[k][1] = iHalf == 0 ? akMid[k] : raakEnd[k][1];
        }
        SubdivideCurves(iDepth - 1, 0.25f * fWeight, aakSubEnd, akValue, pkTangents);
    }
}

// The row half-way between the rows starting at s0 and s1, each of n + 1
// points. The surface is linear across, so the plain average is exact, and
// the ruling's direction is the same all along it.
template <class T>
void SubdivideRulings (int iDepth, int iStart0, int iStart1, int n, T* akValue,
    const CylinderTangents* pkTangents)
{
    // Row starts are multiples of n + 1. For example, rows starting at 0 and 10 with n = 4 give 5,
    // the start of the middle row.
    int iMid = (iStart0 + iStart1) >> 1;
    for (int k = 0; k <= n; k++)
    {
        akValue[iMid + k] = Average(akValue[iStart0 + k], akValue[iStart1 + k]);
        if (pkTangents)
        {
            pkTangents->m_akTU[iMid + k] = Average(pkTangents->m_akTU[iStart0 + k],
                pkTangents->m_akTU[iStart1 + k]);
            pkTangents->m_akTV[iMid + k] = pkTangents->m_akTV[iStart0 + k];
        }
    }
    // The two halves are filled only after the middle row exists, since each uses it as an end.
    if (iDepth == 0)
        return;
    SubdivideRulings(iDepth - 1, iStart0, iMid, n, akValue, pkTangents);
    SubdivideRulings(iDepth - 1, iMid, iStart1, n, akValue, pkTangents);
}

}

BezierCylinder::BezierCylinder ()
    : m_iCylinderLevel(0)
{
}

// The net holds curve A's iDegree + 1 points, then curve B's.
BezierCylinder::BezierCylinder (int iDegree, int iCylinderLevel, int* aiIndex)
    : BezierPatch(iDegree, 2 * (iDegree + 1), aiIndex), m_iCylinderLevel(iCylinderLevel)
{
}

BezierCylinder::~BezierCylinder ()
{
}

int BezierCylinder::GetPatchKind () const
{
    return 2;
}

int BezierCylinder::GetVertexQuantity (int iLevel) const
{
    // For example, cylinder level 2 and level 3 give 5 rows of 9 points, 45 vertices.
    return ((1 << m_iCylinderLevel) + 1) * ((1 << iLevel) + 1);
}

int BezierCylinder::GetTriangleQuantity (int iLevel) const
{
    // Two triangles per grid cell: levels 2 and 3 give 2 * 4 * 8 = 64.
    return 2 << (m_iCylinderLevel + iLevel);
}

void BezierCylinder::GenerateCylinderConnectivity (int iLevel, int iCylinderLevel,
    TriMesh* pkMesh, int& riTriangleStart)
{
    // The grid has 2^level cells along the curves and 2^cylinderLevel cells across.
    GenerateGridConnectivity(1 << iLevel, 1 << iCylinderLevel, pkMesh, riTriangleStart);
}

void BezierCylinder::TessellateNet (int iDegree, int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    GenerateCylinderConnectivity(iLevel, m_iCylinderLevel, pkMesh, riTriangleStart);
    int iVertexQuantity = GetVertexQuantity(iLevel);
    int n = 1 << iLevel;
    // Start of the last row. With cylinder level 2 and n = 8 this is 4 * 9 = 36, so curve B's
    // corners are 36 and 44.
    int iLastRow = (1 << m_iCylinderLevel) * (n + 1);
    // [curve][end]: curve A is row 0, curve B the last row.
    const int aaiCorner[2][2] = { { 0, n }, { iLastRow, iLastRow + n } };

    Target kTarget(pkMesh, riVertexStart, iVertexQuantity, akControlPoint, akControlColor,
        akControlTexture);
    for (int k = 0; k < 2; k++)
    {
        for (int e = 0; e < 2; e++)
        {
            int iLocal = aaiCorner[k][e];
            // Control index of curve k's first or last point: for degree 3, A uses 0 and 3, B uses
            // 4 and 7.
            kTarget.SetCorner(*this, iLocal, k * (iDegree + 1) + (e ? iDegree : 0));
            // The corner tangents come straight from the net; the refinement below only fills
            // interior points.
            if (kTarget.HasTangents())
            {
                kTarget.TU()[iLocal] = NetDerivative(akControlPoint, iDegree, 1, 1, 0, e, k);
                kTarget.TV()[iLocal] = (float)iDegree
                    * NetDerivative(akControlPoint, iDegree, 1, 0, 1, e, 0);
            }
        }
    }

    CylinderTangents kTangents = { kTarget.TU(), kTarget.TV(), {} };
    // Third derivatives are needed only when the curves are subdivided and tangents are kept.
    if (iLevel > 0 && kTarget.HasTangents())
    {
        for (int k = 0; k < 2; k++)
            kTangents.m_akThird[k] = NetDerivative(akControlPoint, iDegree, 1, 3, 0, 0, k);
    }

    kTarget.ForEachQuantity([&] (const auto* akControl, auto* akValue) {
        typedef std::remove_pointer_t<decltype(akValue)> Value;
        // The positions carry the tangents.
        const CylinderTangents* pkTangents =
            std::is_same_v<Value, Vector3> && kTarget.HasTangents() ? &kTangents : nullptr;
        if (iLevel > 0)
        {
            CurveEnd<Value> aakEnd[2][2];
            for (int k = 0; k < 2; k++)
            {
                for (int e = 0; e < 2; e++)
                {
                    aakEnd[k][e].m_iLocal = aaiCorner[k][e];
                    aakEnd[k][e].m_kSecond = NetDerivative(akControl, iDegree, 1, 2, 0, e, k);
                }
            }
            // Depth is iLevel - 1 because this call already makes the first midpoint. Level 3
            // halves three times, at depths 2, 1 and 0, for 9 points.
            SubdivideCurves(iLevel - 1, 0.25f, aakEnd, akValue, pkTangents);
        }
        // Both curves are complete before the rows between them are filled.
        if (m_iCylinderLevel > 0)
            SubdivideRulings(m_iCylinderLevel - 1, 0, iLastRow, n, akValue, pkTangents);
    });

    // Runs after every quantity is filled, so all positions and tangents are in place.
    kTarget.WriteNormals();
    // The next patch writes its vertices after these.
    riVertexStart += iVertexQuantity;
}

void BezierCylinder::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierPatch::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_iCylinderLevel);
    // A rejected level is reset to 0, so the shifts in the vertex and triangle counts stay within
    // 0 to MAX_LEVEL.
    if (!CheckCylinderLevel(rkStream))
        m_iCylinderLevel = 0;
}

bool BezierCylinder::CheckCylinderLevel (Stream& rkStream) const
{
    if (m_iCylinderLevel >= 0 && m_iCylinderLevel <= MAX_LEVEL)
        return true;
    rkStream.SetRecordError("Bezier cylinder level outside 0 to 14");
    return false;
}

void BezierCylinder::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierPatch::StreamLink(rkStream, pkLink);
}

bool BezierCylinder::StreamRegister (Stream& rkStream) const
{
    return BezierPatch::StreamRegister(rkStream);
}

void BezierCylinder::StreamSave (Stream& rkStream) const
{
    BezierPatch::StreamSave(rkStream);
    // The check records an error in the stream, but the value is still written.
    CheckCylinderLevel(rkStream);
    rkStream.Write(m_iCylinderLevel);
}

int BezierCylinder::GetMemorySize () const
{
    return BezierPatch::GetMemorySize() + (int)(sizeof(BezierCylinder) - sizeof(BezierPatch));
}

int BezierCylinder::GetDiskSize () const
{
    // The only added field is the cylinder level, one int.
    return BezierPatch::GetDiskSize() + (int)sizeof(int);
}

TextTree* BezierCylinder::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("cyln level =", m_iCylinderLevel));
    pkTree->SetChild(0, BezierPatch::PrintTree());
    return pkTree;
}

}
