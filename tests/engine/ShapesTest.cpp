/*
 * Checks the engine's distance, containment and intersection routines for segments, rectangles,
 * spheres, capsules, swept rectangles and oriented boxes. Hand-built cases pin exact squared
 * distances and parameters. Seeded random cases check that each returned value equals the squared
 * distance between the points at the returned parameters and does not exceed a double-precision
 * sampled minimum from the helpers below. Box overlap is compared with a separating-axis gap
 * computed from box corners. Each random test seeds the generator first, and the order of draws in
 * its loop fixes every configuration.
 */
#include "ZylContainment.h"
#include "ZylDistance.h"
#include "ZylIntersection.h"
#include "ZylMath.h"
#include "ShapeTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Zyl;
using namespace ShapeTest;

namespace
{

// Independent squared distances in double precision: closed forms for a
// point, dense sampling of one object's parameters otherwise.
typedef std::array<double, 3> Point;

// Widens to double, so the oracles' arithmetic does not share float rounding with the routines
// under test.
Point ToPoint (const Vector3& rkV)
{
    return { rkV.X(), rkV.Y(), rkV.Z() };
}

// Returns base + u·direction; with u in [0, 1] this walks a segment or rectangle edge from its
// origin, which is how every shape here is parameterised.
Point Along (const Point& rkBase, double dU, const Vector3& rkDirection)
{
    return { rkBase[0] + dU * rkDirection.X(), rkBase[1] + dU * rkDirection.Y(),
        rkBase[2] + dU * rkDirection.Z() };
}

double Dot (const Point& rkA, const Point& rkB)
{
    return rkA[0] * rkB[0] + rkA[1] * rkB[1] + rkA[2] * rkB[2];
}

Point Minus (const Point& rkA, const Point& rkB)
{
    return { rkA[0] - rkB[0], rkA[1] - rkB[1], rkA[2] - rkB[2] };
}

// Parameter of the point on origin + u·D, u in [0, 1], closest to origin + diff: the projection
// onto D divided by |D|², then clamped. A zero direction gives 0, so a degenerate segment or edge
// is treated as its origin. Example: diff (5, 1, 0) and D (2, 0, 0) give 10 / 4 = 2.5, which
// clamps to 1.
double ClampedProjection (const Point& rkDiff, const Vector3& rkDirection)
{
    const Point kD = ToPoint(rkDirection);
    const double dLength = Dot(kD, kD);
    return dLength > 0.0 ? std::clamp(Dot(rkDiff, kD) / dLength, 0.0, 1.0) : 0.0;
}

// Closed form: clamp the projection, rebuild the closest point and square the gap. For the point
// (5, 1, 0) and the segment from the origin along (2, 0, 0), r = 1, the closest point is (2, 0, 0)
// and the result is 9 + 1 = 10.
double OraclePointSegment (const Point& rkP, const Segment& rkSegment)
{
    const Point kDiff = Minus(rkP, ToPoint(rkSegment.Origin()));
    const double dR = ClampedProjection(kDiff, rkSegment.Direction());
    const Point kClosest = Along(ToPoint(rkSegment.Origin()), dR, rkSegment.Direction());
    return Dot(Minus(rkP, kClosest), Minus(rkP, kClosest));
}

// Exact for perpendicular edges: the two parameters clamp separately.
double OraclePointRectangle (const Point& rkP, const Rectangle& rkRectangle)
{
    // Example with edges (2, 0, 0) and (0, 3, 0) and the point (3, 4, 0): s = 6 / 4 clamps to 1, t
    // = 12 / 9 clamps to 1, the closest point is (2, 3, 0) and the value is 1 + 1 = 2.
    const Point kDiff = Minus(rkP, ToPoint(rkRectangle.Origin()));
    const double dS = ClampedProjection(kDiff, rkRectangle.Edge0());
    const double dT = ClampedProjection(kDiff, rkRectangle.Edge1());
    const Point kClosest = Along(Along(ToPoint(rkRectangle.Origin()), dS,
        rkRectangle.Edge0()), dT, rkRectangle.Edge1());
    return Dot(Minus(rkP, kClosest), Minus(rkP, kClosest));
}

// The distance from the first object's point to the second is convex in
// the sampled parameters, so a fine grid comes within its curvature times
// the squared step of the minimum.
constexpr int SAMPLES = 4000;

// Takes 4001 points of segment 0, both ends included, and the exact distance from each to segment
// 1. Every sample is a real pair of points, so the result is never below the true minimum; the
// engine's value may therefore be lower but must not be higher. The 1e30 start exceeds any
// distance these shapes produce.
double OracleSegmentSegment (const Segment& rkSegment0, const Segment& rkSegment1)
{
    double dBest = 1e30;
    for (int i = 0; i <= SAMPLES; i++)
    {
        const Point kP = Along(ToPoint(rkSegment0.Origin()), (double)i / SAMPLES,
            rkSegment0.Direction());
        dBest = std::min(dBest, OraclePointSegment(kP, rkSegment1));
    }
    return dBest;
}

// Same sampling along the segment. It relies on the exact point-rectangle form, which needs
// perpendicular edges, as RandomRectangle builds them.
double OracleSegmentRectangle (const Segment& rkSegment, const Rectangle& rkRectangle)
{
    double dBest = 1e30;
    for (int i = 0; i <= SAMPLES; i++)
    {
        const Point kP = Along(ToPoint(rkSegment.Origin()), (double)i / SAMPLES,
            rkSegment.Direction());
        dBest = std::min(dBest, OraclePointRectangle(kP, rkRectangle));
    }
    return dBest;
}

double OracleRectangleRectangle (const Rectangle& rkRectangle0, const Rectangle& rkRectangle1)
{
    // A 301 × 301 grid over rectangle 0, coarser than SAMPLES because the cost is quadratic: 90601
    // point-rectangle evaluations per call.
    constexpr int GRID = 300;
    double dBest = 1e30;
    for (int i = 0; i <= GRID; i++)
    {
        const Point kRow = Along(ToPoint(rkRectangle0.Origin()), (double)i / GRID,
            rkRectangle0.Edge0());
        for (int j = 0; j <= GRID; j++)
        {
            const Point kP = Along(kRow, (double)j / GRID, rkRectangle0.Edge1());
            dBest = std::min(dBest, OraclePointRectangle(kP, rkRectangle1));
        }
    }
    return dBest;
}

// Float evaluation of a returned parameter, used to check that a reported value is really reached
// at the reported parameters.
Vector3 At (const Segment& rkSegment, float fR)
{
    return rkSegment.Origin() + fR * rkSegment.Direction();
}

Vector3 At (const Rectangle& rkRectangle, float fS, float fT)
{
    return rkRectangle.Origin() + fS * rkRectangle.Edge0() + fT * rkRectangle.Edge1();
}

bool InUnitInterval (float fU)
{
    // Closed interval; a NaN fails both comparisons and so counts as outside.
    return 0.0f <= fU && fU <= 1.0f;
}

// A rectangle with perpendicular edges; bZeroEdge collapses its second edge.
Rectangle RandomRectangle (bool bZeroEdge)
{
    // Edge1 is a normalized cross product with Edge0, so the two edges are perpendicular and the
    // rectangle oracle applies exactly.
    const Vector3 kEdge0 = RandomVector(-2.0f, 2.0f);
    Vector3 kEdge1 = kEdge0.NormalizedCross(RandomVector(-1.0f, 1.0f));
    // A zero factor leaves a degenerate rectangle that covers only the segment along Edge0.
    // RandomFloat is drawn only when the edge is kept, so bZeroEdge also changes the later draws.
    kEdge1 *= (bZeroEdge ? 0.0f : RandomFloat(0.2f, 2.0f));
    return Rectangle(RandomVector(-2.0f, 2.0f), kEdge0, kEdge1);
}

// Absolute tolerance on squared distances in the hand-built cases.
constexpr float VALUE_TOL = 1e-5f;

}

TEST(DistancePoint, LineSegmentAndRectangleCases)
{
    // The direction is the full extent: the segment runs from the origin to (2, 0, 0) as r goes
    // from 0 to 1.
    const Segment kSegment(Vector3::ZERO, Vector3(2.0f, 0.0f, 0.0f));
    float fT = -1.0f;
    // The line parameter is not clamped: (5, 1, 0) projects to 10 / 4 = 2.5, past the segment's
    // end, and lies 1 off the axis.
    EXPECT_FLOAT_EQ(1.0f, DistancePointLine(Vector3(5.0f, 1.0f, 0.0f), kSegment, &fT));
    EXPECT_FLOAT_EQ(2.5f, fT);

    struct SegmentCase { Vector3 kPoint; float fValue; float fR; };
    // Third case: (0.5, 0, 3) projects to 0.5 / 2 = 0.25, and its squared offset is 9. Second:
    // (-1, 0, 0) clamps to r = 0 and is 1 away.
    const SegmentCase akSegment[] = {
        { Vector3(5.0f, 1.0f, 0.0f), 10.0f, 1.0f },
        { Vector3(-1.0f, 0.0f, 0.0f), 1.0f, 0.0f },
        { Vector3(0.5f, 0.0f, 3.0f), 9.0f, 0.25f },
    };
    for (const SegmentCase& rkCase : akSegment)
    {
        // Starting at -1, an output the routine did not write fails the parameter check.
        float fR = -1.0f;
        EXPECT_FLOAT_EQ(rkCase.fValue, DistancePointSegment(rkCase.kPoint, kSegment, &fR));
        EXPECT_FLOAT_EQ(rkCase.fR, fR);
    }

    // A zero edge is a segment; its parameter stays 0.
    const Rectangle kRectangle(Vector3::ZERO, Vector3(2.0f, 0.0f, 0.0f),
        Vector3(0.0f, 3.0f, 0.0f));
    const Rectangle kZeroEdge(Vector3::ZERO, Vector3::ZERO, Vector3(0.0f, 2.0f, 0.0f));
    struct RectangleCase { const char* acWhat; Rectangle kRectangle; Vector3 kPoint;
        float fValue; float fS; float fT; };
    // Above the interior: (1, 1, 4) gives s = 2 / 4, t = 3 / 9 and value 16. Beyond an edge: (-1,
    // 1.5, 1) clamps s to 0, t = 4.5 / 9 = 0.5, value 1 + 1 = 2. Zero edge: (1, 1, 0) gives t = 2
    // / 4 = 0.5 with s kept at 0, value 1.
    const RectangleCase akRectangle[] = {
        { "above the interior", kRectangle, Vector3(1.0f, 1.0f, 4.0f), 16.0f, 0.5f, 1.0f / 3.0f },
        { "beyond a corner", kRectangle, Vector3(3.0f, 4.0f, 0.0f), 2.0f, 1.0f, 1.0f },
        { "beyond an edge", kRectangle, Vector3(-1.0f, 1.5f, 1.0f), 2.0f, 0.0f, 0.5f },
        { "on the rectangle", kRectangle, Vector3(2.0f, 0.0f, 0.0f), 0.0f, 1.0f, 0.0f },
        { "a zero edge", kZeroEdge, Vector3(1.0f, 1.0f, 0.0f), 1.0f, 0.0f, 0.5f },
    };
    for (const RectangleCase& rkCase : akRectangle)
    {
        // fT2, because fT above is still in scope.
        float fS = -1.0f, fT2 = -1.0f;
        EXPECT_FLOAT_EQ(rkCase.fValue,
            DistancePointRectangle(rkCase.kPoint, rkCase.kRectangle, &fS, &fT2)) << rkCase.acWhat;
        EXPECT_FLOAT_EQ(rkCase.fS, fS) << rkCase.acWhat;
        EXPECT_FLOAT_EQ(rkCase.fT, fT2) << rkCase.acWhat;
    }
}

TEST(DistanceSegmentSegment, CasesGiveTheClosestPair)
{
    struct Case { const char* acWhat; Segment kSegment0, kSegment1; float fValue, fR0, fR1; };
    // Where parallel segments overlap, many pairs are equally close, and the expected parameters
    // fix which pair must come back. Opposite and overlapping: the overlap is x in [1, 2], and the
    // expected pair is x = 2 on both, r0 = 1 and r1 = (3 - 2) / 2 = 0.5. Behind: segment 1 spans x
    // from -3 to -1, so r0 = 0, r1 = 1, value 1 + 1 = 2. The last case has a squared cross length
    // of the directions of only 1e-8, yet is expected to give the midpoint pair.
    const Case akCases[] = {
        { "crossing", Segment(Vector3(-1, 0, 0), Vector3(2, 0, 0)),
            Segment(Vector3(0, -1, 0), Vector3(0, 2, 0)), 0.0f, 0.5f, 0.5f },
        { "skew, interior pair", Segment(Vector3(0, 0, 0), Vector3(2, 0, 0)),
            Segment(Vector3(1, -1, 1), Vector3(0, 2, 0)), 1.0f, 0.5f, 0.5f },
        { "end point against the interior", Segment(Vector3(0, 0, 0), Vector3(1, 0, 0)),
            Segment(Vector3(2, -1, 0), Vector3(0, 2, 0)), 1.0f, 1.0f, 0.5f },
        { "parallel, same way, side by side", Segment(Vector3(0, 0, 0), Vector3(1, 0, 0)),
            Segment(Vector3(0, 1, 0), Vector3(1, 0, 0)), 1.0f, 0.0f, 0.0f },
        { "parallel, same way, segment 1 behind", Segment(Vector3(0, 0, 0), Vector3(1, 0, 0)),
            Segment(Vector3(-3, 1, 0), Vector3(2, 0, 0)), 2.0f, 0.0f, 1.0f },
        { "parallel, same way, overlapping from behind",
            Segment(Vector3(0, 0, 0), Vector3(2, 0, 0)),
            Segment(Vector3(-1, 1, 0), Vector3(2, 0, 0)), 1.0f, 0.0f, 0.5f },
        { "parallel, opposite, apart", Segment(Vector3(0, 0, 0), Vector3(1, 0, 0)),
            Segment(Vector3(3, 1, 0), Vector3(-1, 0, 0)), 2.0f, 1.0f, 1.0f },
        { "parallel, opposite, overlapping", Segment(Vector3(0, 0, 0), Vector3(2, 0, 0)),
            Segment(Vector3(3, 1, 0), Vector3(-2, 0, 0)), 1.0f, 1.0f, 0.5f },
        { "a point against a segment", Segment(Vector3(0, 1, 0), Vector3::ZERO),
            Segment(Vector3(-1, 0, 0), Vector3(2, 0, 0)), 1.0f, 0.0f, 0.5f },
        { "a segment against a point", Segment(Vector3(-1, 0, 0), Vector3(2, 0, 0)),
            Segment(Vector3(0, 1, 0), Vector3::ZERO), 1.0f, 0.5f, 0.0f },
        { "two points", Segment(Vector3(0, 0, 0), Vector3::ZERO),
            Segment(Vector3(0, 3, 4), Vector3::ZERO), 25.0f, 0.0f, 0.0f },
        { "short segments at right angles are not parallel",
            Segment(Vector3(0, 0, 0), Vector3(0.01f, 0, 0)),
            Segment(Vector3(0.005f, -0.005f, 1), Vector3(0, 0.01f, 0)), 1.0f, 0.5f, 0.5f },
    };
    for (const Case& rkCase : akCases)
    {
        float fR0 = -1.0f, fR1 = -1.0f;
        EXPECT_NEAR(rkCase.fValue,
            DistanceSegmentSegment(rkCase.kSegment0, rkCase.kSegment1, &fR0, &fR1), VALUE_TOL)
            << rkCase.acWhat;
        // Parameters get their own tolerance, since near-ties can move them without changing the
        // value.
        EXPECT_NEAR(rkCase.fR0, fR0, 1e-5f) << rkCase.acWhat;
        EXPECT_NEAR(rkCase.fR1, fR1, 1e-5f) << rkCase.acWhat;
    }
}

TEST(DistanceSegmentRectangle, CasesGiveTheClosestPoints)
{
    // A 2 × 3 rectangle in the z = 0 plane; every case is measured against it.
    const Rectangle kRectangle(Vector3::ZERO, Vector3(2.0f, 0.0f, 0.0f),
        Vector3(0.0f, 3.0f, 0.0f));
    struct Case { const char* acWhat; Segment kSegment; float fValue, fR, fS, fT; };
    // Parallel above: every point of the segment is 2 above the interior, so only the expected
    // parameters choose the segment's origin, with s = 0.5 / 2 and t = 0.5 / 3. Leading away: the
    // segment starts at (1, -1, 1) and moves away, so r = 0 against (1, 0, 0) gives s = 0.5, t = 0
    // and value 1 + 1 = 2.
    const Case akCases[] = {
        { "piercing", Segment(Vector3(1, 1, -1), Vector3(0, 0, 2)), 0.0f, 0.5f, 0.5f, 1.0f / 3.0f },
        { "parallel above: the origin wins", Segment(Vector3(0.5f, 0.5f, 2), Vector3(1, 0, 0)),
            4.0f, 0.0f, 0.25f, 1.0f / 6.0f },
        { "parallel beside: an edge", Segment(Vector3(3, -1, 0), Vector3(0, 1, 0)),
            1.0f, 1.0f, 1.0f, 0.0f },
        { "beside, pointing away", Segment(Vector3(3, 1, 1), Vector3(0, 0, 2)),
            2.0f, 0.0f, 1.0f, 1.0f / 3.0f },
        { "parallel to the plane, leading away from an edge", Segment(Vector3(1, -1, 1), Vector3(2, -2, 0)),
            2.0f, 0.0f, 0.5f, 0.0f },
        { "a point above", Segment(Vector3(1, 1, 5), Vector3::ZERO), 25.0f, 0.0f, 0.5f, 1.0f / 3.0f },
    };
    for (const Case& rkCase : akCases)
    {
        float fR = -1.0f, fS = -1.0f, fT = -1.0f;
        EXPECT_NEAR(rkCase.fValue,
            DistanceSegmentRectangle(rkCase.kSegment, kRectangle, &fR, &fS, &fT), VALUE_TOL)
            << rkCase.acWhat;
        EXPECT_NEAR(rkCase.fR, fR, 1e-5f) << rkCase.acWhat;
        EXPECT_NEAR(rkCase.fS, fS, 1e-5f) << rkCase.acWhat;
        EXPECT_NEAR(rkCase.fT, fT, 1e-5f) << rkCase.acWhat;
    }
}

TEST(DistanceRectangleRectangle, CasesGiveTheClosestPoints)
{
    const Rectangle kRectangle(Vector3::ZERO, Vector3(2.0f, 0.0f, 0.0f),
        Vector3(0.0f, 3.0f, 0.0f));
    // Only values are fixed here; stacked rectangles have a whole patch of equally close pairs.
    // Tilted: the other rectangle's points are (3 + a - b, 4, 1 + a + b), lowest at a = b = 0; (3,
    // 4, 1) against the corner (2, 3, 0) gives 1 + 1 + 1 = 3.
    struct Case { const char* acWhat; Rectangle kOther; float fValue; };
    const Case akCases[] = {
        { "stacked", Rectangle(Vector3(0.5f, 0.5f, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)), 1.0f },
        { "piercing", Rectangle(Vector3(1, -1, -1), Vector3(0, 5, 0), Vector3(0, 0, 2)), 0.0f },
        { "edge to edge", Rectangle(Vector3(3, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)), 1.0f },
        { "tilted above a corner", Rectangle(Vector3(3, 4, 1), Vector3(1, 0, 1),
            Vector3(-1, 0, 1)), 3.0f },
    };
    for (const Case& rkCase : akCases)
    {
        float fS0, fT0, fS1, fT1;
        const float fValue = DistanceRectangleRectangle(kRectangle, rkCase.kOther,
            &fS0, &fT0, &fS1, &fT1);
        EXPECT_NEAR(rkCase.fValue, fValue, VALUE_TOL) << rkCase.acWhat;
        // Rather than fixed parameters, whatever pair is returned must reach the value within
        // tolerance.
        EXPECT_NEAR(fValue, (At(kRectangle, fS0, fT0) - At(rkCase.kOther, fS1, fT1))
            .SquaredLength(), VALUE_TOL) << rkCase.acWhat;
    }
}

// Random configurations, with parallel pairs, zero lengths and segments in
// a rectangle's plane among them: the value is reached at the parameters
// returned and is no more than the sampled minimum.
TEST(Distances, AgreeWithSampledMinimaAndTheirOwnParameters)
{
    // A fixed seed makes the 60 configurations reproducible; adding or reordering a draw in the
    // loop changes every later case.
    Random::Seed(1142);
    for (int iCase = 0; iCase < 60; iCase++)
    {
        SCOPED_TRACE(iCase);
        // Cases 5, 16, 27 and so on use a point for segment 0.
        const Segment kSegment0(RandomVector(-2.0f, 2.0f),
            iCase % 11 == 5 ? Vector3::ZERO : RandomVector(-2.0f, 2.0f));
        Vector3 kDirection1 = RandomVector(-2.0f, 2.0f);
        // Cases 1, 5, 9 and so on make segment 1 parallel to segment 0, possibly reversed when the
        // factor is negative. Case 5 meets both rules, so both directions are zero and two points
        // are compared.
        if (iCase % 4 == 1)
            kDirection1 = RandomFloat(-1.5f, 1.5f) * kSegment0.Direction();
        const Segment kSegment1(RandomVector(-2.0f, 2.0f), kDirection1);
        // Cases 4, 13, 22 and so on give rectangle 0 a zero second edge.
        const Rectangle kRectangle0 = RandomRectangle(iCase % 9 == 4);
        const Rectangle kRectangle1 = RandomRectangle(false);
        const Vector3 kNormal = kRectangle0.Edge0().NormalizedCross(kRectangle0.Edge1());
        // The origin lies at s and t in [-0.5, 1.5], possibly outside the rectangle, lifted by up
        // to 1 along the normal. The direction is a mix of the two edges, so the segment is
        // parallel to the rectangle's plane.
        const Segment kInPlane(At(kRectangle0, RandomFloat(-0.5f, 1.5f), RandomFloat(-0.5f, 1.5f))
            + RandomFloat(-1.0f, 1.0f) * kNormal, RandomFloat(-1.0f, 1.0f) * kRectangle0.Edge0()
            + RandomFloat(-1.0f, 1.0f) * kRectangle0.Edge1());
        // Cases 2, 7, 12 and so on use the in-plane segment against rectangle 0.
        const Segment& rkSegment = (iCase % 5 == 2 ? kInPlane : kSegment0);

        float fR0, fR1;
        const float fSegSeg = DistanceSegmentSegment(kSegment0, kSegment1, &fR0, &fR1);
        EXPECT_TRUE(InUnitInterval(fR0) && InUnitInterval(fR1));
        // Self-consistency: the reported value must be reached at the reported parameters.
        EXPECT_NEAR(fSegSeg, (At(kSegment0, fR0) - At(kSegment1, fR1)).SquaredLength(), 1e-4f);
        const double dSegSeg = OracleSegmentSegment(kSegment0, kSegment1);
        // Only an upper bound, since the sampled minimum is never below the true one. The slack
        // grows with the distance: for 4, it is 1e-4 · 5 = 5e-4.
        EXPECT_LE(fSegSeg, dSegSeg + 1e-4 * (1.0 + dSegSeg));

        float fR, fS, fT;
        const float fSegRect = DistanceSegmentRectangle(rkSegment, kRectangle0, &fR, &fS, &fT);
        EXPECT_TRUE(InUnitInterval(fR) && InUnitInterval(fS) && InUnitInterval(fT));
        EXPECT_NEAR(fSegRect, (At(rkSegment, fR) - At(kRectangle0, fS, fT)).SquaredLength(),
            1e-4f);
        const double dSegRect = OracleSegmentRectangle(rkSegment, kRectangle0);
        EXPECT_LE(fSegRect, dSegRect + 1e-4 * (1.0 + dSegRect));

        float fS0, fT0, fS1, fT1;
        const float fRectRect = DistanceRectangleRectangle(kRectangle0, kRectangle1,
            &fS0, &fT0, &fS1, &fT1);
        EXPECT_TRUE(InUnitInterval(fS0) && InUnitInterval(fT0) && InUnitInterval(fS1)
            && InUnitInterval(fT1));
        EXPECT_NEAR(fRectRect, (At(kRectangle0, fS0, fT0) - At(kRectangle1, fS1, fT1))
            .SquaredLength(), 1e-4f);
        const double dRectRect = OracleRectangleRectangle(kRectangle0, kRectangle1);
        EXPECT_LE(fRectRect, dRectRect + 1e-4 * (1.0 + dRectRect));
    }
}

TEST(Containment, EachShapeWithAndWithoutEpsilon)
{
    // The hand cases below include points on each boundary with zero epsilon, such as (1, 0, 0) on
    // the unit sphere, and they are expected to count as contained.
    const Sphere kSphere(Vector3::ZERO, 1.0f);
    const Capsule kCapsule(Segment(Vector3::ZERO, Vector3(4.0f, 0.0f, 0.0f)), 1.0f);
    const SweptRectangle kSwept(Rectangle(Vector3::ZERO, Vector3(2.0f, 0.0f, 0.0f),
        Vector3(0.0f, 3.0f, 0.0f)), 0.5f);
    OrientedBox kBox;
    kBox.Center() = Vector3(1.0f, 1.0f, 0.0f);
    const Matrix3 kRotate(Vector3::UNIT_Z, 0.25f * Math::PI);
    for (int i = 0; i < 3; i++)
        kBox.GetAxis(i) = kRotate.GetColumn(i);
    kBox.GetExtent(0) = 2.0f;
    kBox.GetExtent(1) = 1.0f;
    kBox.GetExtent(2) = 0.5f;
    const float fRoot = std::sqrt(0.5f);

    struct Case { const char* acWhat; bool bContained; };
    // Sphere: 1.1² = 1.21 is within 1 + 0.211 = 1.211 but not within 1.2. Capsule cap: (4.5, 0.5,
    // 0.5) is 0.75 from the end point in squared terms. Swept corner: 0.09 + 0.09 + 0.04 = 0.22 ≤
    // 0.25. Box: 1.9 along axis 0 is within extent 2.
    const Case akCases[] = {
        { "sphere: on the surface", SphereContains(Vector3(1, 0, 0), kSphere, 0.0f) },
        { "sphere: the epsilon goes on the squared radius",
            SphereContains(Vector3(1.1f, 0, 0), kSphere, 0.211f) },
        { "capsule: beside the segment", CapsuleContains(Vector3(2, 1, 0), kCapsule, 0.0f) },
        { "capsule: in the end cap", CapsuleContains(Vector3(4.5f, 0.5f, 0.5f), kCapsule, 0.0f) },
        { "swept rectangle: above the interior",
            SweptRectangleContains(Vector3(1, 2, 0.5f), kSwept, 0.0f) },
        { "swept rectangle: round corner",
            SweptRectangleContains(Vector3(2.3f, 3.3f, 0.2f), kSwept, 0.0f) },
        { "box: along its long rotated axis",
            BoxContains(Vector3(1, 1, 0) + 1.9f * Vector3(fRoot, fRoot, 0), kBox, 0.0f) },
        { "box: the epsilon goes on the extent",
            BoxContains(Vector3(1, 1, 0.6f), kBox, 0.11f) },
    };
    for (const Case& rkCase : akCases)
        EXPECT_TRUE(rkCase.bContained) << rkCase.acWhat;

    // Swept corner: 0.16 + 0.16 = 0.32 > 0.25. Box corner: the offset (1.9, 1.9, 0) is 1.9·√2 ≈
    // 2.69 along axis 0, past extent 2. Thin extent: 0.5 + 0.09 = 0.59 misses 0.6, while 0.5 +
    // 0.11 = 0.61 above covers it.
    const Case akOutside[] = {
        { "sphere: just outside", SphereContains(Vector3(1.1f, 0, 0), kSphere, 0.2f) },
        { "capsule: beyond the end cap", CapsuleContains(Vector3(5.1f, 0, 0), kCapsule, 0.0f) },
        { "swept rectangle: above the radius",
            SweptRectangleContains(Vector3(1, 1, 0.6f), kSwept, 0.0f) },
        { "swept rectangle: beyond the round corner",
            SweptRectangleContains(Vector3(2.4f, 3.4f, 0.0f), kSwept, 0.0f) },
        { "box: an axis-aligned corner it does not reach",
            BoxContains(Vector3(2.9f, 2.9f, 0), kBox, 0.0f) },
        { "box: past the thin extent", BoxContains(Vector3(1, 1, 0.6f), kBox, 0.09f) },
    };
    for (const Case& rkCase : akOutside)
        EXPECT_FALSE(rkCase.bContained) << rkCase.acWhat;
}

TEST(Intersection, RoundShapesTouchingSeparatedAndContained)
{
    const Sphere kUnit(Vector3::ZERO, 1.0f);
    const Capsule kCapsule(Segment(Vector3(-2, 0, 0), Vector3(4, 0, 0)), 0.5f);
    const SweptRectangle kSwept(Rectangle(Vector3::ZERO, Vector3(2, 0, 0), Vector3(0, 2, 0)),
        0.5f);
    struct Case { const char* acWhat; bool bResult; bool bExpected; };
    // Spheres at distance 3 with radii 1 and 2 touch exactly and must count. Capsule segments 0.9
    // apart overlap with radii summing to 1, while 1.1 apart they do not. End to end, the gap from
    // x = 2 to x = 3 equals the radius sum. Swept rectangles 1.1 apart: 1.21 exceeds 1, but with
    // 0.22 added the bound is 1.22.
    const Case akCases[] = {
        { "spheres touching", TestSphereSphere(kUnit, Sphere(Vector3(0, 3, 0), 2.0f)), true },
        { "spheres apart", TestSphereSphere(kUnit, Sphere(Vector3(0, 3.01f, 0), 2.0f)), false },
        { "sphere inside another", TestSphereSphere(kUnit, Sphere(Vector3(0.2f, 0, 0), 0.1f)),
            true },
        { "capsules crossing above each other", TestCapsuleCapsule(kCapsule,
            Capsule(Segment(Vector3(0, -2, 0.9f), Vector3(0, 4, 0)), 0.5f)), true },
        { "capsules just apart across", TestCapsuleCapsule(kCapsule,
            Capsule(Segment(Vector3(0, -2, 1.1f), Vector3(0, 4, 0)), 0.5f)), false },
        { "parallel capsules end to end", TestCapsuleCapsule(kCapsule,
            Capsule(Segment(Vector3(3, 0, 0), Vector3(2, 0, 0)), 0.5f)), true },
        { "parallel capsules apart", TestCapsuleCapsule(kCapsule,
            Capsule(Segment(Vector3(3.1f, 0, 0), Vector3(2, 0, 0)), 0.5f)), false },
        { "swept rectangles stacked", TestSweptRectangles(kSwept, SweptRectangle(
            Rectangle(Vector3(0.5f, 0.5f, 0.9f), Vector3(1, 0, 0), Vector3(0, 1, 0)), 0.5f), 0.0f),
            true },
        { "swept rectangles stacked apart", TestSweptRectangles(kSwept, SweptRectangle(
            Rectangle(Vector3(0.5f, 0.5f, 1.1f), Vector3(1, 0, 0), Vector3(0, 1, 0)), 0.5f), 0.0f),
            false },
        { "the epsilon goes on the squared radii", TestSweptRectangles(kSwept, SweptRectangle(
            Rectangle(Vector3(0.5f, 0.5f, 1.1f), Vector3(1, 0, 0), Vector3(0, 1, 0)), 0.5f), 0.22f),
            true },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(rkCase.bExpected, rkCase.bResult) << rkCase.acWhat;
}

namespace
{

// The rotation's columns become the box axes, so a rotation matrix gives an orthonormal frame.
OrientedBox MakeBox (const Vector3& rkCenter, const Matrix3& rkRotate, float fE0, float fE1,
    float fE2)
{
    OrientedBox kBox;
    kBox.Center() = rkCenter;
    for (int i = 0; i < 3; i++)
        kBox.GetAxis(i) = rkRotate.GetColumn(i);
    kBox.GetExtent(0) = fE0;
    kBox.GetExtent(1) = fE1;
    kBox.GetExtent(2) = fE2;
    return kBox;
}

// The largest gap between the boxes' projections over their six face axes
// and, when asked, the nine cross products, by their corners in double
// precision: positive when an axis separates them.
double SeparatingGap (const OrientedBox& rkBox0, const OrientedBox& rkBox1,
    bool bWithEdgeAxes = true)
{
    // Bit i of the corner index picks the sign along axis i: corner 5 (binary 101) is +e0, -e1,
    // +e2.
    auto Corners = [] (const OrientedBox& rkBox) {
        std::vector<Point> kCorners;
        for (int iCorner = 0; iCorner < 8; iCorner++)
        {
            Point kP = ToPoint(rkBox.Center());
            for (int i = 0; i < 3; i++)
                kP = Along(kP, ((iCorner >> i) & 1 ? 1.0 : -1.0) * rkBox.GetExtent(i),
                    rkBox.GetAxis(i));
            kCorners.push_back(kP);
        }
        return kCorners;
    };
    const std::vector<Point> kCorners0 = Corners(rkBox0), kCorners1 = Corners(rkBox1);
    std::vector<Point> kAxes;
    // Six face axes, three per box, and, when asked, the nine products axis0_i × axis1_j, giving
    // 15 in all.
    for (int i = 0; i < 3; i++)
    {
        const Point kA = ToPoint(rkBox0.GetAxis(i)), kB = ToPoint(rkBox1.GetAxis(i));
        kAxes.push_back(kA);
        kAxes.push_back(kB);
        for (int j = 0; j < 3 && bWithEdgeAxes; j++)
        {
            const Point kC = ToPoint(rkBox1.GetAxis(j));
            kAxes.push_back({ kA[1] * kC[2] - kA[2] * kC[1], kA[2] * kC[0] - kA[0] * kC[2],
                kA[0] * kC[1] - kA[1] * kC[0] });
        }
    }
    double dGap = -1e30;
    for (const Point& rkAxis : kAxes)
    {
        const double dLength = std::sqrt(Dot(rkAxis, rkAxis));
        // Nearly parallel edge pairs give a near-zero product whose direction carries no
        // information, so it is skipped. Dividing by the length keeps every gap in distance units.
        if (dLength < 1e-6)
            continue;
        double adMin[2] = { 1e30, 1e30 }, adMax[2] = { -1e30, -1e30 };
        for (int iBox = 0; iBox < 2; iBox++)
        {
            for (const Point& rkP : (iBox ? kCorners1 : kCorners0))
            {
                adMin[iBox] = std::min(adMin[iBox], Dot(rkP, rkAxis) / dLength);
                adMax[iBox] = std::max(adMax[iBox], Dot(rkP, rkAxis) / dLength);
            }
        }
        // On one axis, the gap is whichever interval lies beyond the other, and it is negative
        // when they overlap. The maximum over all axes is positive only if some axis separates the
        // boxes.
        dGap = std::max(dGap, std::max(adMin[1] - adMax[0], adMin[0] - adMax[1]));
    }
    return dGap;
}

}

TEST(TestBoxBox, FaceAndEdgeAxesDecide)
{
    const Matrix3 kTurnZ(Vector3::UNIT_Z, 0.25f * Math::PI);
    const Matrix3 kSkew = Matrix3(Vector3::UNIT_X, 0.25f * Math::PI)
        * Matrix3(Vector3::UNIT_Y, 0.25f * Math::PI);
    const Vector3 kSkewDirection = Vector3(0.0f, 1.0f, -1.0f) * std::sqrt(0.5f);
    const OrientedBox kUnit = MakeBox(Vector3::ZERO, Matrix3::IDENTITY, 1, 1, 1);

    struct Case { const char* acWhat; OrientedBox kOther; bool bExpected; };
    const Case akCases[] = {
        { "faces touching", MakeBox(Vector3(2, 0, 0), Matrix3::IDENTITY, 1, 1, 1), true },
        { "faces apart", MakeBox(Vector3(2.001f, 0, 0), Matrix3::IDENTITY, 1, 1, 1), false },
        { "turned about a shared axis, corner inside",
            MakeBox(Vector3(2.3f, 0, 0), kTurnZ, 1, 1, 1), true },
        { "turned about a shared axis, corner outside",
            MakeBox(Vector3(2.5f, 0, 0), kTurnZ, 1, 1, 1), false },
        { "skew, overlapping", MakeBox(2.5f * kSkewDirection, kSkew, 1, 1, 1), true },
        { "skew, only an edge axis separates", MakeBox(3.0f * kSkewDirection, kSkew, 1, 1, 1),
            false },
        { "small box inside", MakeBox(Vector3(0.2f, 0, 0), kSkew, 0.1f, 0.2f, 0.3f), true },
        { "a point box on a face", MakeBox(Vector3(1, 0.5f, 0), kSkew, 0, 0, 0), true },
    };
    for (const Case& rkCase : akCases)
    {
        // Both argument orders must agree, so the result has to be symmetric.
        EXPECT_EQ(rkCase.bExpected, TestBoxBox(kUnit, rkCase.kOther)) << rkCase.acWhat;
        EXPECT_EQ(rkCase.bExpected, TestBoxBox(rkCase.kOther, kUnit)) << rkCase.acWhat;
    }
    // The skew pair overlaps on every face axis.
    EXPECT_LT(SeparatingGap(kUnit, akCases[5].kOther, false), 0.0);
    // With the nine cross-product axes added the gap turns positive, so akCases[5] can be rejected
    // only through an edge-edge axis.
    EXPECT_GT(SeparatingGap(kUnit, akCases[5].kOther), 0.0);
}

TEST(TestBoxBox, AgreesWithTheCornerProjections)
{
    // 400 seeded pairs of random rotated boxes with extents from 0.1 to 1.5; the second centre has
    // a wider range, so some pairs separate.
    Random::Seed(143);
    int iSeparated = 0;
    for (int iCase = 0; iCase < 400; iCase++)
    {
        const OrientedBox kBox0 = MakeBox(RandomVector(-1.0f, 1.0f), RandomRotation(),
            RandomFloat(0.1f, 1.5f), RandomFloat(0.1f, 1.5f), RandomFloat(0.1f, 1.5f));
        const OrientedBox kBox1 = MakeBox(RandomVector(-3.0f, 3.0f), RandomRotation(),
            RandomFloat(0.1f, 1.5f), RandomFloat(0.1f, 1.5f), RandomFloat(0.1f, 1.5f));
        const double dGap = SeparatingGap(kBox0, kBox1);
        // Near-touching pairs are skipped; there, float rounding in the routine and the double
        // corner gap can fall on different sides.
        if (std::fabs(dGap) < 1e-3)
            continue;
        // Boxes must be reported as overlapping exactly when no axis gives a positive gap.
        EXPECT_EQ(dGap < 0.0, TestBoxBox(kBox0, kBox1)) << iCase << " gap " << dGap;
        iSeparated += (dGap > 0.0);
    }
    // Guards against every pair overlapping, which would leave the rejecting path untested.
    EXPECT_GT(iSeparated, 0);
}
