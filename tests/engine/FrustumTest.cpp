/*
 * Checks TestBoxFrustum against an oracle written in double precision. The oracle projects the
 * eight corners of the box and the eight corners of the frustum onto every candidate separating
 * axis, and the largest gap decides. The checks cover a hand-built table of touching, inside,
 * outside and edge-only-separated cases, the use of the cached far/near ratio, and 4000 random
 * frames compared case by case. Oracle::Gap(false) limits the oracle to face normals, which lets
 * the table show that some cases need the edge-cross axes.
 */
#include "ZylIntersectBoxFrustum.h"
#include "ZylMatrix3.h"
#include "ZylRandom.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Zyl;

namespace
{

// An independent check in double precision: the boxes' and the frustum's
// corners projected on candidate axes built from the solids' own edges.
struct Point
{
    double x, y, z;
};

Point ToPoint (const Vector3& rkV)
{
    return { rkV.X(), rkV.Y(), rkV.Z() };
}

Point Cross (const Point& rkA, const Point& rkB)
{
    return { rkA.y * rkB.z - rkA.z * rkB.y, rkA.z * rkB.x - rkA.x * rkB.z,
        rkA.x * rkB.y - rkA.y * rkB.x };
}

double Dot (const Point& rkA, const Point& rkB)
{
    return rkA.x * rkB.x + rkA.y * rkB.y + rkA.z * rkB.z;
}

// Returns rkBase plus the sum of adWeight[i] times akDir[i]; the axes are not normalised here.
Point Combine (const Vector3& rkBase, const Vector3* akDir, const double* adWeight)
{
    Point kP = ToPoint(rkBase);
    for (int i = 0; i < 3; i++)
    {
        kP.x += adWeight[i] * akDir[i].X();
        kP.y += adWeight[i] * akDir[i].Y();
        kP.z += adWeight[i] * akDir[i].Z();
    }
    return kP;
}

class Oracle
{
public:
    // Bit 0, bit 1 and bit 2 of iCorner pick the sign along the first, second and third axis. For
    // the frustum, bit 2 also picks the near or far depth.
    Oracle (const OrientedBox& rkBox, const Frustum& rkFrustum)
    {
        const Vector3 akFrame[3] = { rkFrustum.Left(), rkFrustum.Up(), rkFrustum.Direction() };
        const double dL = rkFrustum.LeftExtent(), dU = rkFrustum.UpExtent();
        const double dN = rkFrustum.Near(), dF = rkFrustum.Far();
        for (int iCorner = 0; iCorner < 8; iCorner++)
        {
            const double dSX = (iCorner & 1) ? 1.0 : -1.0;
            const double dSY = (iCorner & 2) ? 1.0 : -1.0;
            const double dSZ = (iCorner & 4) ? 1.0 : -1.0;
            const double adBox[3] = { dSX * rkBox.GetExtent(0), dSY * rkBox.GetExtent(1),
                dSZ * rkBox.GetExtent(2) };
            m_kBox.push_back(Combine(rkBox.Center(), rkBox.Axes(), adBox));
            const double dDepth = (iCorner & 4) ? dF : dN;
            // The lateral extents grow with depth: at depth d the half-width is LeftExtent * d /
            // Near. With left extent 1 and near 1, a far depth of 2 gives a half-width of 2.
            const double adFrustum[3] = { dSX * dL * dDepth / dN, dSY * dU * dDepth / dN, dDepth };
            m_kFrustum.push_back(Combine(rkFrustum.Origin(), akFrame, adFrustum));
        }
        // Edge directions: the frustum's along L, U and its four lateral
        // edges; the box's along its axes.
        std::vector<Point> kFrustumEdges = { ToPoint(akFrame[0]), ToPoint(akFrame[1]) };
        // Corners 4 to 7 lie on the far plane. The apex-to-corner vectors run along the four
        // lateral edges, stored at indices 2 to 5.
        for (int iCorner = 4; iCorner < 8; iCorner++)
        {
            const Point& rkFar = m_kFrustum[iCorner];
            const Point kApex = ToPoint(rkFrustum.Origin());
            kFrustumEdges.push_back({ rkFar.x - kApex.x, rkFar.y - kApex.y, rkFar.z - kApex.z });
        }
        // Face normals: D (L x U), the four lateral faces' (crosses of the
        // lateral edges that bound them) and the box axes.
        const int aiFace[5][2] = { { 0, 1 }, { 2, 3 }, { 3, 5 }, { 4, 5 }, { 2, 4 } };
        for (const int* aiEdges : aiFace)
            m_kFaceAxes.push_back(Cross(kFrustumEdges[aiEdges[0]], kFrustumEdges[aiEdges[1]]));
        for (int i = 0; i < 3; i++)
        {
            m_kFaceAxes.push_back(ToPoint(rkBox.GetAxis(i)));
            // 6 frustum edge directions times 3 box axes give 18 cross axes; with the 8 face axes,
            // the full test tries 26 axes.
            for (const Point& rkEdge : kFrustumEdges)
                m_kEdgeAxes.push_back(Cross(rkEdge, ToPoint(rkBox.GetAxis(i))));
        }
    }

    // The largest gap between the two projections over the axes: positive
    // when an axis separates the solids, negative by the overlap otherwise.
    double Gap (bool bWithEdgeAxes) const
    {
        // Starting at -1e30 lets any real gap replace it.
        double dGap = -1e30;
        for (const Point& rkAxis : m_kFaceAxes)
            dGap = std::max(dGap, GapAlong(rkAxis));
        if (bWithEdgeAxes)
        {
            for (const Point& rkAxis : m_kEdgeAxes)
                dGap = std::max(dGap, GapAlong(rkAxis));
        }
        return dGap;
    }

private:
    double GapAlong (const Point& rkAxis) const
    {
        const double dLength = std::sqrt(Dot(rkAxis, rkAxis));
        // Crossing parallel directions gives a near-zero axis. That axis returns -1e30, so it can
        // never win the max.
        if (dLength < 1e-9)
            return -1e30;
        double dMinB = 1e30, dMaxB = -1e30, dMinF = 1e30, dMaxF = -1e30;
        for (const Point& rkP : m_kBox)
        {
            dMinB = std::min(dMinB, Dot(rkP, rkAxis));
            dMaxB = std::max(dMaxB, Dot(rkP, rkAxis));
        }
        for (const Point& rkP : m_kFrustum)
        {
            dMinF = std::min(dMinF, Dot(rkP, rkAxis));
            dMaxF = std::max(dMaxF, Dot(rkP, rkAxis));
        }
        // Dividing by the length turns the projection spread into a distance. The result is
        // positive only when one interval ends before the other starts.
        return std::max(dMinB - dMaxF, dMinF - dMaxB) / dLength;
    }

    std::vector<Point> m_kBox, m_kFrustum, m_kFaceAxes, m_kEdgeAxes;
};

OrientedBox MakeBox (const Vector3& rkCenter, const Vector3& rkA0, const Vector3& rkA1,
    const Vector3& rkA2, float fE0, float fE1, float fE2)
{
    OrientedBox kBox;
    kBox.Center() = rkCenter;
    kBox.GetAxis(0) = rkA0;
    kBox.GetAxis(1) = rkA1;
    kBox.GetAxis(2) = rkA2;
    kBox.GetExtent(0) = fE0;
    kBox.GetExtent(1) = fE1;
    kBox.GetExtent(2) = fE2;
    return kBox;
}

OrientedBox UnitBox (const Vector3& rkCenter)
{
    return MakeBox(rkCenter, Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z, 1, 1, 1);
}

float Unit ()
{
    // A value in [0, 1] from the engine's generator, which the test seeds so every run draws the
    // same cases.
    return (float)Random::Next() / (float)Random::MAX;
}

float Between (float fLow, float fHigh)
{
    return fLow + (fHigh - fLow) * Unit();
}

Matrix3 RandomRotation ()
{
    Vector3 kAxis(Between(-1, 1), Between(-1, 1), Between(-1, 1));
    // Normalize returns the length before scaling, so a zero axis is replaced by Z rather than
    // left degenerate.
    if (kAxis.Normalize() == 0.0f)
        kAxis = Vector3::UNIT_Z;
    return Matrix3(kAxis, Between(-3.14159f, 3.14159f));
}

const float R2 = 0.70710678f;

}

TEST(Frustum, DefaultsAndDerivedValues)
{
    // A default frustum reports far/near of 2 before any Update.
    Frustum kFrustum;
    EXPECT_FLOAT_EQ(2.0f, kFrustum.GetFarOverNear());
    kFrustum.LeftExtent() = 3.0f;
    kFrustum.UpExtent() = 0.5f;
    // The ratio is cached: it stays at 2 after Far changes. The -2*left*far value (-2*3*4 = -24)
    // and the -2*up*far value (-2*0.5*4 = -4) follow the new fields at once.
    kFrustum.Far() = 4.0f;
    EXPECT_FLOAT_EQ(-24.0f, kFrustum.GetMinusTwoLeftFar());
    EXPECT_FLOAT_EQ(-4.0f, kFrustum.GetMinusTwoUpFar());
    EXPECT_FLOAT_EQ(2.0f, kFrustum.GetFarOverNear());
    kFrustum.Near() = 0.5f;
    kFrustum.Update();
    // Update recomputes the ratio: 4 / 0.5 = 8.
    EXPECT_FLOAT_EQ(8.0f, kFrustum.GetFarOverNear());
}

TEST(Frustum, BoxTestTable)
{
    struct Case
    {
        const char* acWhat;
        OrientedBox kBox;
        bool bMeets;
        bool bOnlyEdgeAxesSeparate;
    };
    // Rods just outside an edge of the default frustum, thin across and
    // turned so that no face normal of either solid separates them.
    const Vector3 kTilt0(0.70710678f, -0.2236068f, 0.67082039f);
    const Vector3 kTilt1(-0.70710678f, -0.2236068f, 0.67082039f);
    // In the default frustum these cases put the near plane at z = 1, the far plane at z = 2, and
    // extent 1 at the near plane. For example, a unit box centred at z = 3.5 starts at 2.5, beyond
    // the far plane.
    const Case akCases[] = {
        { "inside", UnitBox(Vector3(0, 0, 1.5f)), true, false },
        { "beyond the far plane", UnitBox(Vector3(0, 0, 3.5f)), false, false },
        { "before the near plane", UnitBox(Vector3(0, 0, -0.5f)), false, false },
        { "left of the frustum", UnitBox(Vector3(5, 0, 1.5f)), false, false },
        { "above the frustum", UnitBox(Vector3(0, 4, 1.5f)), false, false },
        { "below the frustum", UnitBox(Vector3(0, -4, 1.5f)), false, false },
        { "right of the frustum", UnitBox(Vector3(-5, 0, 1.5f)), false, false },
        { "past the far top edge: box axis 1", UnitBox(Vector3(0, 3.5f, 1.5f)), false, false },
        { "face in the near plane", UnitBox(Vector3(0, 0, 0)), true, false },
        { "face in the far plane", UnitBox(Vector3(0, 0, 3)), true, false },
        { "a point inside", MakeBox(Vector3(0.2f, -0.3f, 1.2f), Vector3::UNIT_X,
            Vector3::UNIT_Y, Vector3::UNIT_Z, 0, 0, 0), true, false },
        { "a point outside", MakeBox(Vector3(1.5f, 0, 1.2f), Vector3::UNIT_X,
            Vector3::UNIT_Y, Vector3::UNIT_Z, 0, 0, 0), false, false },
        { "box holding the whole frustum", MakeBox(Vector3(0, 0, 1.5f), Vector3::UNIT_X,
            Vector3::UNIT_Y, Vector3::UNIT_Z, 5, 5, 5), true, false },
        { "far top edge, along L", MakeBox(Vector3(0, 2.0316228f, 2.0948683f),
            Vector3(0, 0.9486833f, -0.31622777f), Vector3(R2, 0.2236068f, 0.67082039f),
            Vector3(-R2, 0.2236068f, 0.67082039f), 1, 0.01f, 0.01f), false, true },
        { "far right edge, along U", MakeBox(Vector3(2.0316228f, 0, 2.0948683f),
            Vector3(0.9486833f, 0, -0.31622777f), Vector3(0.2236068f, R2, 0.67082039f),
            Vector3(0.2236068f, -R2, 0.67082039f), 1, 0.01f, 0.01f), false, true },
        { "near top edge", MakeBox(Vector3(0, 1.0316228f, 0.90513167f),
            Vector3(0, 0.9486833f, 0.31622777f), kTilt0, kTilt1, 1, 0.01f, 0.01f), false, true },
        { "lateral edge (+l, +u)", MakeBox(Vector3(1.6f, 1.6f, 1.5f), Vector3(R2, -R2, 0),
            Vector3(R2, R2, 0), Vector3::UNIT_Z, 1, 0.01f, 0.01f), false, true },
        { "lateral edge (+l, -u)", MakeBox(Vector3(1.6f, -1.6f, 1.5f), Vector3(R2, R2, 0),
            Vector3(R2, -R2, 0), Vector3::UNIT_Z, 1, 0.01f, 0.01f), false, true },
        { "lateral edge (-l, +u)", MakeBox(Vector3(-1.6f, 1.6f, 1.5f), Vector3(-R2, -R2, 0),
            Vector3(-R2, R2, 0), Vector3::UNIT_Z, 1, 0.01f, 0.01f), false, true },
        { "lateral edge (-l, -u)", MakeBox(Vector3(-1.6f, -1.6f, 1.5f), Vector3(-R2, R2, 0),
            Vector3(-R2, -R2, 0), Vector3::UNIT_Z, 1, 0.01f, 0.01f), false, true },
        { "rod across the lateral edge", MakeBox(Vector3(1.45f, 1.45f, 1.5f),
            Vector3(R2, -R2, 0), Vector3(R2, R2, 0), Vector3::UNIT_Z, 1, 0.01f, 0.01f),
            true, false },
    };
    Frustum kFrustum;
    for (const Case& rkCase : akCases)
    {
        EXPECT_EQ(rkCase.bMeets, TestBoxFrustum(rkCase.kBox, kFrustum)) << rkCase.acWhat;
        Oracle kOracle(rkCase.kBox, kFrustum);
        // A gap of exactly zero counts as meeting, which is what the "face in the near plane" and
        // "face in the far plane" cases need.
        EXPECT_EQ(rkCase.bMeets, kOracle.Gap(true) <= 0.0) << rkCase.acWhat;
        if (rkCase.bOnlyEdgeAxesSeparate)
        {
            // For the edge-only cases, every face axis must still overlap. Only the 18 cross axes
            // may separate the solids.
            EXPECT_LT(kOracle.Gap(false), 0.0) << rkCase.acWhat << ": a face axis separates";
        }
    }
}

TEST(Frustum, BoxTestUsesTheCachedRatio)
{
    // Rejected by the box axis U while the ratio stays 2; meets the deeper
    // frustum once the ratio is brought up to date.
    const OrientedBox kBox = UnitBox(Vector3(0, 3.5f, 3));
    Frustum kFrustum;
    kFrustum.Far() = 4.0f;
    EXPECT_FALSE(TestBoxFrustum(kBox, kFrustum));
    kFrustum.Update();
    EXPECT_TRUE(TestBoxFrustum(kBox, kFrustum));
}

TEST(Frustum, BoxTestAgreesWithCornerProjections)
{
    Random::Seed(2024);
    int aiOutcomes[2] = { 0, 0 };
    for (int iCase = 0; iCase < 4000; iCase++)
    {
        Frustum kFrustum;
        const Matrix3 kFrame = RandomRotation();
        // Left, Up and Direction are the columns of a rotation, so the frame stays orthonormal.
        kFrustum.Origin() = Vector3(Between(-2, 2), Between(-2, 2), Between(-2, 2));
        kFrustum.Left() = kFrame.GetColumn(0);
        kFrustum.Up() = kFrame.GetColumn(1);
        kFrustum.Direction() = kFrame.GetColumn(2);
        kFrustum.LeftExtent() = Between(0.2f, 2);
        kFrustum.UpExtent() = Between(0.2f, 2);
        kFrustum.Near() = Between(0.3f, 2);
        kFrustum.Far() = kFrustum.Near() * Between(1.2f, 5);
        kFrustum.Update();

        const Matrix3 kAxes = RandomRotation();
        // Local z runs from -3 to 12, so the boxes land behind the apex, between the planes and
        // beyond the far plane.
        const Vector3 kLocal(Between(-6, 6), Between(-6, 6), Between(-3, 12));
        const Vector3 kCenter = kFrustum.Origin() + kLocal.X() * kFrustum.Left()
            + kLocal.Y() * kFrustum.Up() + kLocal.Z() * kFrustum.Direction();
        const OrientedBox kBox = MakeBox(kCenter, kAxes.GetColumn(0), kAxes.GetColumn(1),
            kAxes.GetColumn(2), Between(0, 2), Between(0, 2), Between(0, 0.3f));

        const double dGap = Oracle(kBox, kFrustum).Gap(true);
        if (std::fabs(dGap) < 1e-3)
            continue;  // touching to within rounding: either answer is right
        const bool bMeets = dGap < 0.0;
        EXPECT_EQ(bMeets, TestBoxFrustum(kBox, kFrustum)) << "case " << iCase;
        aiOutcomes[bMeets ? 1 : 0]++;
    }
    // Both outcomes must occur more than 400 times, so the comparison covers meets and misses
    // alike.
    EXPECT_GT(aiOutcomes[0], 400);
    EXPECT_GT(aiOutcomes[1], 400);
}
