#include "ZylDistance.h"
#include "ZylMath.h"
#include <array>
#include <cmath>

namespace Zyl
{

namespace
{

// Dot product in double precision, for coefficients whose determinant
// cancels.
double Dot (const Vector3& rkU, const Vector3& rkV)
{
    return (double)rkU.X() * rkV.X() + (double)rkU.Y() * rkV.Y() + (double)rkU.Z() * rkV.Z();
}

bool InUnitInterval (float fU)
{
    return 0.0f <= fU && fU <= 1.0f;
}

// The u in [0, 1] that minimises a u^2 + 2 b u (a >= 0), with its minimum
// added to rfValue. A zero a (a zero edge, so b = 0 too) gives u = 0.
float ClampedParameter (float fA, float fB, float& rfValue)
{
    if (-fB <= 0.0f)
        return 0.0f;
    if (-fB <= fA)
    {
        const float fU = -fB / fA;
        rfValue += fB * fU;
        return fU;
    }
    rfValue += fA + 2.0f * fB;
    return 1.0f;
}

// The smallest squared distance offered so far with its parameters; a later
// offer replaces it only when strictly smaller.
template <int N>
class Closest
{
public:
    typedef std::array<float, N> Parameters;

    void Offer (float fValue, const Parameters& rkParameters)
    {
        if (fValue < m_fValue)
        {
            m_fValue = fValue;
            m_kParameters = rkParameters;
        }
    }

    float Value () const { return m_fValue; }
    float Parameter (int i) const { return m_kParameters[i]; }

private:
    float m_fValue = Math::MAX_REAL;
    Parameters m_kParameters{};
};

}

float DistancePointLine (const Vector3& rkPoint, const Segment& rkLine, float* pfT)
{
    const Vector3& rkDirection = rkLine.Direction();
    const Vector3 kDiff = rkPoint - rkLine.Origin();
    const float fT = kDiff.Dot(rkDirection) / rkDirection.SquaredLength();
    if (pfT)
        *pfT = fT;
    return (kDiff - fT * rkDirection).SquaredLength();
}

float DistancePointSegment (const Vector3& rkPoint, const Segment& rkSegment, float* pfR)
{
    const Vector3& rkDirection = rkSegment.Direction();
    const Vector3 kDiff = rkPoint - rkSegment.Origin();
    const float fT0 = kDiff.Dot(rkDirection);
    const float fLengthSquared = rkDirection.SquaredLength();
    float fR;
    if (fT0 <= 0.0f)
        fR = 0.0f;
    else if (fT0 >= fLengthSquared)
        fR = 1.0f;
    else
        fR = fT0 / fLengthSquared;
    if (pfR)
        *pfR = fR;
    return (kDiff - fR * rkDirection).SquaredLength();
}

// The two parameters are found separately, which is exact for
// perpendicular edges.
float DistancePointRectangle (const Vector3& rkPoint, const Rectangle& rkRectangle,
    float* pfS, float* pfT)
{
    const Vector3 kDiff = rkRectangle.Origin() - rkPoint;
    float fValue = kDiff.SquaredLength();
    const float fS = ClampedParameter(rkRectangle.Edge0().SquaredLength(),
        kDiff.Dot(rkRectangle.Edge0()), fValue);
    const float fT = ClampedParameter(rkRectangle.Edge1().SquaredLength(),
        kDiff.Dot(rkRectangle.Edge1()), fValue);
    if (pfS)
        *pfS = fS;
    if (pfT)
        *pfT = fT;
    return Math::Abs(fValue);
}

namespace
{

// The quadratic Q(r0, r1) = |P0 + r0 D0 - P1 - r1 D1|^2 written as
// a00 r0^2 + 2 a01 r0 r1 + a11 r1^2 + 2 b0 r0 + 2 b1 r1 + c. The
// coefficients are formed in double precision: the determinant below
// cancels, and float rounding alone would leave it far above the parallel
// threshold for parallel segments.
class SegmentPair
{
public:
    SegmentPair (const Segment& rkSegment0, const Segment& rkSegment1)
        : m_rkSegment0(rkSegment0), m_rkSegment1(rkSegment1)
    {
        const Vector3& rkD0 = rkSegment0.Direction();
        const Vector3& rkD1 = rkSegment1.Direction();
        const Vector3 kDiff = rkSegment0.Origin() - rkSegment1.Origin();
        m_dA00 = Dot(rkD0, rkD0);
        m_dA01 = -Dot(rkD0, rkD1);
        m_dA11 = Dot(rkD1, rkD1);
        m_dB0 = Dot(kDiff, rkD0);
        m_dB1 = -Dot(kDiff, rkD1);
    }

    // The determinant a00 a11 - a01^2 is a00 a11 sin^2 of the angle between
    // the segments; below EPSILON relative to the lengths the segments count
    // as parallel (or one is a point) and Q has no unique minimiser. A
    // relative test keeps short segments at an angle from being taken for
    // parallel ones.
    void Solve (float& rfR0, float& rfR1) const
    {
        const double dDet = std::fabs(m_dA00 * m_dA11 - m_dA01 * m_dA01);
        if (dDet > Math::EPSILON * m_dA00 * m_dA11)
            SolveConvex(dDet, rfR0, rfR1);
        else if (m_dA00 > 0.0)
            SolveParallel(rfR0, rfR1);
        else
        {
            rfR0 = 0.0f;
            DistancePointSegment(m_rkSegment0.Origin(), m_rkSegment1, &rfR1);
        }
    }

    float Value (float fR0, float fR1) const
    {
        return (m_rkSegment0.Origin() + fR0 * m_rkSegment0.Direction()
            - m_rkSegment1.Origin() - fR1 * m_rkSegment1.Direction()).SquaredLength();
    }

private:
    // Q is strictly convex: its unconstrained minimiser when that lies in the
    // unit square, else the best of the square's four edges, each a point
    // against the other segment.
    void SolveConvex (double dDet, float& rfR0, float& rfR1) const
    {
        rfR0 = (float)((m_dA01 * m_dB1 - m_dA11 * m_dB0) / dDet);
        rfR1 = (float)((m_dA01 * m_dB0 - m_dA00 * m_dB1) / dDet);
        if (InUnitInterval(rfR0) && InUnitInterval(rfR1))
            return;

        Closest<2> kClosest;
        for (float fEdge : { 0.0f, 1.0f })
        {
            float fR;
            const float fValue0 = DistancePointSegment(
                m_rkSegment0.Origin() + fEdge * m_rkSegment0.Direction(), m_rkSegment1, &fR);
            kClosest.Offer(fValue0, { fEdge, fR });
            const float fValue1 = DistancePointSegment(
                m_rkSegment1.Origin() + fEdge * m_rkSegment1.Direction(), m_rkSegment0, &fR);
            kClosest.Offer(fValue1, { fR, fEdge });
        }
        rfR0 = kClosest.Parameter(0);
        rfR1 = kClosest.Parameter(1);
    }

    // Parallel segments with a00 > 0: the closest pair by where segment 1's
    // origin falls along segment 0 and which way segment 1 points.
    void SolveParallel (float& rfR0, float& rfR1) const
    {
        double dR0 = 0.0, dR1 = 0.0;
        if (m_dA01 > 0.0)
        {
            // Opposite directions; with b0 >= 0 the two origins are closest.
            if (-m_dB0 > m_dA00)
            {
                dR0 = 1.0;
                const double dBeyondEnd = -(m_dA00 + m_dB0);
                dR1 = (dBeyondEnd >= m_dA01 ? 1.0 : dBeyondEnd / m_dA01);
            }
            else if (m_dB0 < 0.0)
                dR0 = -m_dB0 / m_dA00;
        }
        else if (-m_dB0 >= m_dA00)
            dR0 = 1.0;
        else if (m_dB0 <= 0.0)
            dR0 = -m_dB0 / m_dA00;
        else
            dR1 = (m_dB0 < -m_dA01 ? -m_dB0 / m_dA01 : 1.0);
        rfR0 = (float)dR0;
        rfR1 = (float)dR1;
    }

    const Segment& m_rkSegment0;
    const Segment& m_rkSegment1;
    double m_dA00, m_dA01, m_dA11, m_dB0, m_dB1;
};

}

float DistanceSegmentSegment (const Segment& rkSegment0, const Segment& rkSegment1,
    float* pfR0, float* pfR1)
{
    const SegmentPair kPair(rkSegment0, rkSegment1);
    float fR0, fR1;
    kPair.Solve(fR0, fR1);
    if (pfR0)
        *pfR0 = fR0;
    if (pfR1)
        *pfR1 = fR1;
    return kPair.Value(fR0, fR1);
}

namespace
{

// The four edges of a rectangle, in the order (O, E0), (O, E1),
// (O + E0, E1), (O + E1, E0).
constexpr int EDGE_QUANTITY = 4;

Segment RectangleEdge (const Rectangle& rkRectangle, int iEdge)
{
    const Vector3& rkO = rkRectangle.Origin();
    const Vector3& rkE0 = rkRectangle.Edge0();
    const Vector3& rkE1 = rkRectangle.Edge1();
    switch (iEdge)
    {
    case 0: return Segment(rkO, rkE0);
    case 1: return Segment(rkO, rkE1);
    case 2: return Segment(rkO + rkE0, rkE1);
    default: return Segment(rkO + rkE1, rkE0);
    }
}

// The rectangle's (s, t) of the point at u along one of its edges: the edge
// fixes one of them at 0 or 1.
void EdgeParameters (int iEdge, float fU, float& rfS, float& rfT)
{
    switch (iEdge)
    {
    case 0: rfS = fU; rfT = 0.0f; break;
    case 1: rfS = 0.0f; rfT = fU; break;
    case 2: rfS = 1.0f; rfT = fU; break;
    default: rfS = fU; rfT = 1.0f; break;
    }
}

// Candidates (r, s, t) of the segment against the rectangle.
typedef Closest<3> SegmentRectangleClosest;

void OfferEdges (const Segment& rkSegment, const Rectangle& rkRectangle,
    SegmentRectangleClosest& rkClosest)
{
    for (int iEdge = 0; iEdge < EDGE_QUANTITY; iEdge++)
    {
        float fR, fU, fS, fT;
        const float fValue = DistanceSegmentSegment(rkSegment,
            RectangleEdge(rkRectangle, iEdge), &fR, &fU);
        EdgeParameters(iEdge, fU, fS, fT);
        rkClosest.Offer(fValue, { fR, fS, fT });
    }
}

void OfferSegmentPoint (const Segment& rkSegment, float fR, const Rectangle& rkRectangle,
    SegmentRectangleClosest& rkClosest)
{
    float fS, fT;
    const float fValue = DistancePointRectangle(
        rkSegment.Origin() + fR * rkSegment.Direction(), rkRectangle, &fS, &fT);
    rkClosest.Offer(fValue, { fR, fS, fT });
}

// Minimises |P + r D - O - s E0 - t E1|^2 over the unit cube.
void SolveSegmentRectangle (const Segment& rkSegment, const Rectangle& rkRectangle,
    SegmentRectangleClosest& rkClosest)
{
    const Vector3& rkD = rkSegment.Direction();
    const Vector3& rkE0 = rkRectangle.Edge0();
    const Vector3& rkE1 = rkRectangle.Edge1();
    const Vector3 kDiff = rkSegment.Origin() - rkRectangle.Origin();
    const double dA = Dot(rkD, rkD);
    const double dA00 = Dot(rkE0, rkE0);
    const double dA11 = Dot(rkE1, rkE1);
    const double dC0 = Dot(rkD, rkE0);
    const double dC1 = Dot(rkD, rkE1);
    const double dB0 = Dot(rkE0, kDiff);
    const double dB1 = Dot(rkE1, kDiff);

    // The determinant of the normal equations (E0.E1 = 0) is
    // a a00 a11 (unit D . unit normal)^2. It is formed in double precision,
    // where its cancellation for a segment parallel to the plane stays far
    // below the threshold, and compared relative to the lengths, so a point,
    // a zero edge or a parallel segment takes the parallel path at any
    // scale.
    const double dDet = dA * dA00 * dA11 - dC0 * dC0 * dA11 - dC1 * dC1 * dA00;
    if (std::fabs(dDet) <= Math::EPSILON * dA * dA00 * dA11)
    {
        // A minimiser lies on an edge or at the segment's origin.
        OfferEdges(rkSegment, rkRectangle, rkClosest);
        OfferSegmentPoint(rkSegment, 0.0f, rkRectangle, rkClosest);
        return;
    }

    const double dR = (-dA00 * dA11 * Dot(rkD, kDiff) + dC0 * dA11 * dB0
        + dC1 * dA00 * dB1) / dDet;
    const float fR = (float)dR;
    const float fS = (float)((dB0 + dC0 * dR) / dA00);
    const float fT = (float)((dB1 + dC1 * dR) / dA11);
    if (InUnitInterval(fR) && InUnitInterval(fS) && InUnitInterval(fT))
    {
        const float fValue = (kDiff + fR * rkD - fS * rkE0 - fT * rkE1).SquaredLength();
        rkClosest.Offer(fValue, { fR, fS, fT });
        return;
    }

    // Strictly convex with its minimiser outside the cube: the minimum over
    // the cube is on one of its six faces.
    OfferSegmentPoint(rkSegment, 0.0f, rkRectangle, rkClosest);
    OfferSegmentPoint(rkSegment, 1.0f, rkRectangle, rkClosest);
    OfferEdges(rkSegment, rkRectangle, rkClosest);
}

}

float DistanceSegmentRectangle (const Segment& rkSegment, const Rectangle& rkRectangle,
    float* pfR, float* pfS, float* pfT)
{
    SegmentRectangleClosest kClosest;
    SolveSegmentRectangle(rkSegment, rkRectangle, kClosest);
    if (pfR)
        *pfR = kClosest.Parameter(0);
    if (pfS)
        *pfS = kClosest.Parameter(1);
    if (pfT)
        *pfT = kClosest.Parameter(2);
    return kClosest.Value();
}

float DistanceRectangleRectangle (const Rectangle& rkRectangle0,
    const Rectangle& rkRectangle1, float* pfS0, float* pfT0, float* pfS1, float* pfT1)
{
    // Either the rectangles meet, and an edge of one meets the other, or a
    // closest pair has a point on an edge.
    Closest<4> kClosest;
    for (int iEdge = 0; iEdge < EDGE_QUANTITY; iEdge++)
    {
        float fU, fS0, fT0, fS1, fT1;
        const float fValue = DistanceSegmentRectangle(RectangleEdge(rkRectangle0, iEdge),
            rkRectangle1, &fU, &fS1, &fT1);
        EdgeParameters(iEdge, fU, fS0, fT0);
        kClosest.Offer(fValue, { fS0, fT0, fS1, fT1 });
    }
    for (int iEdge = 0; iEdge < EDGE_QUANTITY; iEdge++)
    {
        float fU, fS0, fT0, fS1, fT1;
        const float fValue = DistanceSegmentRectangle(RectangleEdge(rkRectangle1, iEdge),
            rkRectangle0, &fU, &fS0, &fT0);
        EdgeParameters(iEdge, fU, fS1, fT1);
        kClosest.Offer(fValue, { fS0, fT0, fS1, fT1 });
    }
    if (pfS0)
        *pfS0 = kClosest.Parameter(0);
    if (pfT0)
        *pfT0 = kClosest.Parameter(1);
    if (pfS1)
        *pfS1 = kClosest.Parameter(2);
    if (pfT1)
        *pfT1 = kClosest.Parameter(3);
    return kClosest.Value();
}

}
