#include "ZylTerrainBlock.h"
#include "ZylCamera.h"
#include "ZylIntersectBoxFrustum.h"
#include "ZylMath.h"
#include "ZylTerrainPage.h"
#include "ZylTerrainVertex.h"
#include <algorithm>
#include <cmath>

namespace Zyl
{

namespace
{

// Grid indices of the inner vertices in error order, and of the two points
// each one is interpolated between when it is not in the mesh. The centre's
// end points depend on the orientation and are chosen in GetEndPoints.
constexpr int gs_aiInnerVertex[TerrainBlock::INNER_VERTICES] = { 1, 5, 7, 3, 4 };
constexpr int gs_aaiEdgeEnds[4][2] = { { 0, 2 }, { 2, 8 }, { 6, 8 }, { 0, 6 } };

// The block's diagonal: V2-V6 for an even block, V0-V8 otherwise.
void GetDiagonal (bool bEven, int& riFirst, int& riSecond)
{
    riFirst = bEven ? 6 : 0;
    riSecond = bEven ? 2 : 8;
}

// r / (r + h)^2: how large a squared error at squared horizontal distance r
// and squared vertical distance h shows on screen, per unit of error.
float ScreenFactor (float fR, float fH)
{
    float fSum = fR + fH;
    return fSum > 0.0f ? fR / (fSum * fSum) : Math::MAX_REAL;
}

}

int TerrainBlock::GetVertexIndex (unsigned short usSize, int k) const
{
    int iBase = (int)m_ucX + (int)usSize * (int)m_ucY;
    return iBase + (int)m_ucStride * ((k % 3) + (k / 3) * (int)usSize);
}

int TerrainBlock::GetInnerVertex (int k)
{
    return gs_aiInnerVertex[k];
}

void TerrainBlock::GatherVertices (unsigned short usSize, TerrainVertex* akVertex,
    TerrainVertex* apkOut[9]) const
{
    for (int k = 0; k < 9; k++)
        apkOut[k] = &akVertex[GetVertexIndex(usSize, k)];
}

void TerrainBlock::Initialize (TerrainPage& rkPage, TerrainBlock* akBlock, int iIndex,
    unsigned char ucX, unsigned char ucY, unsigned char ucStride, bool bEven)
{
    m_ucX = ucX;
    m_ucY = ucY;
    m_ucStride = ucStride;
    m_ucFlags = bEven ? EVEN : 0;
    m_fIntervalMin = 0.0f;
    m_fIntervalMax = Math::MAX_REAL;

    // An edge midpoint depends on the centres of the two blocks that share
    // the edge (this block sets one slot, its neighbour the other), the
    // centre on the ends of the diagonal.
    TerrainVertex* apkVertex[9];
    GatherVertices(rkPage.Size(), rkPage.TerrainVertices(), apkVertex);
    apkVertex[1]->Dependent(0) = apkVertex[4];
    apkVertex[3]->Dependent(1) = apkVertex[4];
    apkVertex[5]->Dependent(0) = apkVertex[4];
    apkVertex[7]->Dependent(1) = apkVertex[4];
    int iFirst, iSecond;
    GetDiagonal(bEven, iFirst, iSecond);
    apkVertex[4]->Dependent(0) = apkVertex[iFirst];
    apkVertex[4]->Dependent(1) = apkVertex[iSecond];

    if (ucStride >= 2)
    {
        unsigned char ucHalf = (unsigned char)(ucStride / 2);
        int iChild = 4 * iIndex + 1;
        akBlock[iChild].Initialize(rkPage, akBlock, iChild, ucX, ucY, ucHalf, true);
        akBlock[iChild + 1].Initialize(rkPage, akBlock, iChild + 1,
            (unsigned char)(ucX + ucStride), ucY, ucHalf, false);
        akBlock[iChild + 2].Initialize(rkPage, akBlock, iChild + 2,
            ucX, (unsigned char)(ucY + ucStride), ucHalf, false);
        akBlock[iChild + 3].Initialize(rkPage, akBlock, iChild + 3,
            (unsigned char)(ucX + ucStride), (unsigned char)(ucY + ucStride), ucHalf, true);
    }
}

void TerrainBlock::ComputeBounds (const TerrainPage& rkPage, TerrainBlock* akBlock,
    int iIndex, unsigned char ucStride)
{
    Vector3 akPoint[9];
    for (int k = 0; k < 9; k++)
        akPoint[k] = rkPage.GetSamplePosition(GetVertexIndex(rkPage.Size(), k));

    int aaiEnds[INNER_VERTICES][2];
    std::copy(&gs_aaiEdgeEnds[0][0], &gs_aaiEdgeEnds[0][0] + 8, &aaiEnds[0][0]);
    GetDiagonal(HasFlag(EVEN), aaiEnds[4][0], aaiEnds[4][1]);
    m_fMaxSqrDelta = 0.0f;
    for (int k = 0; k < INNER_VERTICES; k++)
    {
        float fMean = 0.5f * (akPoint[aaiEnds[k][0]].Z() + akPoint[aaiEnds[k][1]].Z());
        float fDelta = fMean - akPoint[gs_aiInnerVertex[k]].Z();
        m_afSqrDelta[k] = fDelta * fDelta;
        m_fMaxSqrDelta = std::max(m_fMaxSqrDelta, m_afSqrDelta[k]);
    }

    m_kBoxMin = akPoint[0];
    m_kBoxMax = akPoint[8];
    if (ucStride < 2)
    {
        m_kBoxMin.Z() = akPoint[0].Z();
        m_kBoxMax.Z() = akPoint[0].Z();
        for (const Vector3& rkPoint : akPoint)
        {
            m_kBoxMin.Z() = std::min(m_kBoxMin.Z(), rkPoint.Z());
            m_kBoxMax.Z() = std::max(m_kBoxMax.Z(), rkPoint.Z());
        }
        return;
    }

    unsigned char ucHalf = (unsigned char)(ucStride / 2);
    for (int iChild = 4 * iIndex + 1; iChild <= 4 * iIndex + 4; iChild++)
    {
        TerrainBlock& rkChild = akBlock[iChild];
        rkChild.ComputeBounds(rkPage, akBlock, iChild, ucHalf);
        m_fMaxSqrDelta = std::max(m_fMaxSqrDelta, rkChild.m_fMaxSqrDelta);
        bool bFirst = iChild == 4 * iIndex + 1;
        m_kBoxMin.Z() = bFirst ? rkChild.m_kBoxMin.Z() : std::min(m_kBoxMin.Z(), rkChild.m_kBoxMin.Z());
        m_kBoxMax.Z() = bFirst ? rkChild.m_kBoxMax.Z() : std::max(m_kBoxMax.Z(), rkChild.m_kBoxMax.Z());
    }
}

void TerrainBlock::ComputeDistanceInterval (const Vector3& rkEye, float fTolerance)
{
    if (fTolerance <= 0.0f)
    {
        m_fIntervalMin = 0.0f;
        m_fIntervalMax = Math::MAX_REAL;
        return;
    }

    // Squared vertical distances from the eye to the nearest and farthest
    // heights of the box.
    float fLow = rkEye.Z() - m_kBoxMin.Z(), fHigh = rkEye.Z() - m_kBoxMax.Z();
    float fHMin;
    if (m_kBoxMin.Z() <= rkEye.Z() && rkEye.Z() <= m_kBoxMax.Z())
        fHMin = 0.0f;
    else
        fHMin = rkEye.Z() < m_kBoxMin.Z() ? fLow * fLow : fHigh * fHigh;
    float fHMax = std::max(fLow * fLow, fHigh * fHigh);

    // Squared horizontal distances to the nearest and farthest points.
    float fRMin = 0.0f, fRMax = 0.0f;
    for (int i = 0; i < 2; i++)
    {
        float fToMin = rkEye[i] - m_kBoxMin[i], fToMax = rkEye[i] - m_kBoxMax[i];
        float fLo = fToMin * fToMin, fHi = fToMax * fToMax;
        if (rkEye[i] < m_kBoxMin[i])
        {
            fRMin += fLo;
            fRMax += fHi;
        }
        else if (rkEye[i] <= m_kBoxMax[i])
        {
            fRMax += std::max(fHi, fLo);
        }
        else
        {
            fRMin += fHi;
            fRMax += fLo;
        }
    }

    float fMin = std::min(ScreenFactor(fRMin, fHMax), ScreenFactor(fRMax, fHMax));
    float fMax;
    if (fRMin >= fHMin)
        fMax = ScreenFactor(fRMin, fHMin);
    else if (fRMax <= fHMin)
        fMax = ScreenFactor(fRMax, fHMin);
    else
        fMax = fHMin > 0.0f ? 0.25f / fHMin : Math::MAX_REAL;

    m_fIntervalMin = fTolerance / fMax;
    m_fIntervalMax = fMin > 0.0f ? fTolerance / fMin : Math::MAX_REAL;
}

void TerrainBlock::ComputeViewInterval (const Vector3& rkEye, const Vector3& rkDirection,
    float fTolerance, const Vector2& rkCentre, float fSpacing)
{
    if (fTolerance <= 0.0f)
    {
        m_fIntervalMin = 0.0f;
        m_fIntervalMax = Math::MAX_REAL;
        return;
    }

    // The vertex test compares the squared error with t d^2, d the distance
    // along the horizontal view direction, so the interval spans t d^2 over
    // the block. d is linear across it: its extremes lie at the corners, and
    // it passes through 0 inside when the corners lie on both sides.
    float fHalfWidth = (float)m_ucStride * fSpacing;
    float afX[2] = { rkCentre.X() - fHalfWidth - rkEye.X(), rkCentre.X() + fHalfWidth - rkEye.X() };
    float afY[2] = { rkCentre.Y() - fHalfWidth - rkEye.Y(), rkCentre.Y() + fHalfWidth - rkEye.Y() };
    float fMin = Math::MAX_REAL, fMax = -Math::MAX_REAL;
    for (float fX : afX)
    {
        for (float fY : afY)
        {
            float fAlong = rkDirection.X() * fX + rkDirection.Y() * fY;
            fMin = std::min(fMin, fAlong);
            fMax = std::max(fMax, fAlong);
        }
    }
    float fNearest = fMin > 0.0f ? fMin : (fMax < 0.0f ? -fMax : 0.0f);
    float fFarthest = std::max(-fMin, fMax);
    m_fIntervalMin = fTolerance * fNearest * fNearest;
    m_fIntervalMax = fTolerance * fFarthest * fFarthest;
}

void TerrainBlock::TestVisibility (const TerrainPage& rkPage, const Camera& rkCamera)
{
    SetFlag(TESTED);

    Vector3 kCentre = (m_kBoxMin + m_kBoxMax) * 0.5f;
    Vector3 kExtent = (m_kBoxMax - m_kBoxMin) * 0.5f;
    const Matrix3& rkRotate = rkPage.WorldRotate();
    float fScale = rkPage.WorldScale();
    Vector3 kWorldCentre = (rkRotate * kCentre) * fScale + rkPage.WorldTranslate();

    // The world box in the camera's frame (left, up, direction), where the
    // frustum has its default apex and axes.
    const Vector3& rkLeft = rkCamera.GetLeft();
    const Vector3& rkUp = rkCamera.GetUp();
    const Vector3& rkDirection = rkCamera.GetDirection();
    Vector3 kDiff = kWorldCentre - rkCamera.GetLocation();
    OrientedBox kBox;
    kBox.Center() = Vector3(kDiff.Dot(rkLeft), kDiff.Dot(rkUp), kDiff.Dot(rkDirection));
    for (int i = 0; i < 3; i++)
    {
        Vector3 kAxis = rkRotate.GetColumn(i);
        kBox.GetAxis(i) = Vector3(kAxis.Dot(rkLeft), kAxis.Dot(rkUp), kAxis.Dot(rkDirection));
        kBox.GetExtent(i) = fScale * kExtent[i];
    }

    Frustum kFrustum;
    kFrustum.LeftExtent() = rkCamera.FrustumRight();
    kFrustum.UpExtent() = rkCamera.FrustumTop();
    kFrustum.Near() = rkCamera.FrustumNear();
    kFrustum.Far() = rkCamera.FrustumFar();
    kFrustum.Update();

    if (TestBoxFrustum(kBox, kFrustum))
        SetFlag(VISIBLE);
    else
        ClearFlag(VISIBLE);
}

void TerrainBlock::EnableVertices (TerrainPage& rkPage, const Vector3& rkEye,
    const Vector3& rkDirection, float fTolerance, bool bUseViewDirection)
{
    unsigned short usSize = rkPage.Size();
    TerrainVertex* akVertex = rkPage.TerrainVertices();
    for (int k = 0; k < INNER_VERTICES; k++)
    {
        float fDelta = m_afSqrDelta[k];
        if (m_fIntervalMin > fDelta)
            continue;
        int iSample = GetVertexIndex(usSize, gs_aiInnerVertex[k]);
        TerrainVertex& rkVertex = akVertex[iSample];
        if (rkVertex.Enabled())
            continue;
        if (fDelta > m_fIntervalMax)
        {
            rkVertex.Enable();
            continue;
        }

        // Between the bounds the error has to be measured at the vertex.
        Vector3 kDiff = rkEye - rkPage.GetSamplePosition(iSample);
        bool bShows;
        if (bUseViewDirection)
        {
            float fAlong = rkDirection.X() * kDiff.X() + rkDirection.Y() * kDiff.Y();
            bShows = fDelta > fTolerance * fAlong * fAlong;
        }
        else
        {
            float fR = kDiff.X() * kDiff.X() + kDiff.Y() * kDiff.Y();
            float fS = fR + kDiff.Z() * kDiff.Z();
            bShows = fTolerance * fS * fS < fDelta * fR;
        }
        if (bShows)
            rkVertex.Enable();
    }

    int iFirst, iSecond;
    GetDiagonal(HasFlag(EVEN), iFirst, iSecond);
    for (int iCorner : { iFirst, iSecond })
    {
        TerrainVertex& rkCorner = akVertex[GetVertexIndex(usSize, iCorner)];
        if (!rkCorner.Enabled())
            rkCorner.Enable();
    }
}

void TerrainBlock::DisableVertices (TerrainPage& rkPage)
{
    TerrainVertex* apkVertex[9];
    GatherVertices(rkPage.Size(), rkPage.TerrainVertices(), apkVertex);
    for (TerrainVertex* pkVertex : apkVertex)
    {
        if (pkVertex->Enabled())
            pkVertex->Disable();
    }
}

}
