#include "ZylFits.h"
#include "ZylDistance.h"
#include "ZylEigenSolver.h"
#include "ZylMath.h"
#include <algorithm>

namespace Zyl
{

namespace
{

// The mean of the flagged points; false (and no change) when none is.
bool FlaggedMean (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Vector3& rkMean)
{
    Vector3 kSum = Vector3::ZERO;
    int iFlagged = 0;
    for (int i = 0; i < iQuantity; i++)
    {
        if (aucFlag[i])
        {
            kSum += akPoint[i];
            iFlagged++;
        }
    }
    if (iFlagged == 0)
        return false;
    rkMean = kSum / (float)iFlagged;
    return true;
}

// The covariance of the flagged points about their mean, the mean set to
// zero first so that a failure leaves it there.
struct Covariance
{
    float m_fXX, m_fXY, m_fXZ, m_fYY, m_fYZ, m_fZZ;
};

bool FlaggedCovariance (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Vector3& rkMean, Covariance& rkCovariance)
{
    rkMean = Vector3::ZERO;
    if (!FlaggedMean(iQuantity, akPoint, aucFlag, rkMean))
        return false;

    Covariance kSum = {};
    int iFlagged = 0;
    for (int i = 0; i < iQuantity; i++)
    {
        if (!aucFlag[i])
            continue;
        const Vector3 kD = akPoint[i] - rkMean;
        kSum.m_fXX += kD.X() * kD.X();
        kSum.m_fXY += kD.X() * kD.Y();
        kSum.m_fXZ += kD.X() * kD.Z();
        kSum.m_fYY += kD.Y() * kD.Y();
        kSum.m_fYZ += kD.Y() * kD.Z();
        kSum.m_fZZ += kD.Z() * kD.Z();
        iFlagged++;
    }
    const float fInverse = 1.0f / (float)iFlagged;
    rkCovariance = { kSum.m_fXX * fInverse, kSum.m_fXY * fInverse, kSum.m_fXZ * fInverse,
        kSum.m_fYY * fInverse, kSum.m_fYZ * fInverse, kSum.m_fZZ * fInverse };
    return true;
}

// The rectangle's extent [min, max] along one of its axes. It starts empty
// and each point stretches it to come within the point's reach: how far the
// round edge extends at the point's height above the rectangle.
struct Range
{
    float m_fMin = Math::MAX_REAL;
    float m_fMax = -Math::MAX_REAL;

    void Reach (float fValue, float fReach)
    {
        m_fMin = std::min(m_fMin, fValue + fReach);
        m_fMax = std::max(m_fMax, fValue - fReach);
    }

    // A range left empty (the points fit within the reach of one value)
    // becomes that middle value.
    void Settle ()
    {
        if (m_fMin >= m_fMax)
            m_fMin = m_fMax = 0.5f * (m_fMin + m_fMax);
    }

    // The end a value lies beyond, or null when it lies within.
    float* EndBeyond (float fValue)
    {
        if (fValue > m_fMax)
            return &m_fMax;
        if (fValue < m_fMin)
            return &m_fMin;
        return nullptr;
    }
};

void SetSymmetric (EigenSolver& rkSolver, float fM00, float fM01, float fM02,
    float fM11, float fM12, float fM22)
{
    rkSolver(0, 0) = fM00;
    rkSolver(0, 1) = fM01;
    rkSolver(0, 2) = fM02;
    rkSolver(1, 0) = fM01;
    rkSolver(1, 1) = fM11;
    rkSolver(1, 2) = fM12;
    rkSolver(2, 0) = fM02;
    rkSolver(2, 1) = fM12;
    rkSolver(2, 2) = fM22;
}

}

bool FitGaussian (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Vector3& rkCenter, Vector3 akAxis[3], float afVariance[3])
{
    Covariance kC;
    if (!FlaggedCovariance(iQuantity, akPoint, aucFlag, rkCenter, kC))
        return false;

    EigenSolver kSolver(3);
    SetSymmetric(kSolver, kC.m_fXX, kC.m_fXY, kC.m_fXZ, kC.m_fYY, kC.m_fYZ, kC.m_fZZ);
    kSolver.SolveIncreasing3();
    for (int i = 0; i < 3; i++)
    {
        afVariance[i] = kSolver.GetEigenvalue(i);
        kSolver.GetEigenvector(i, akAxis[i]);
    }
    return true;
}

bool FitLine (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Vector3& rkOrigin, Vector3& rkDirection)
{
    Covariance kC;
    if (!FlaggedCovariance(iQuantity, akPoint, aucFlag, rkOrigin, kC))
        return false;

    // The sum of squared distances from a line through the mean along a unit
    // W is W^T M W; its smallest eigenvalue's vector is the best direction.
    EigenSolver kSolver(3);
    SetSymmetric(kSolver, kC.m_fYY + kC.m_fZZ, -kC.m_fXY, -kC.m_fXZ,
        kC.m_fXX + kC.m_fZZ, -kC.m_fYZ, kC.m_fXX + kC.m_fYY);
    kSolver.SolveDecreasing3();
    kSolver.GetEigenvector(2, rkDirection);
    return true;
}

bool FitSphereAverage (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Sphere& rkSphere)
{
    Vector3 kCenter;
    if (!FlaggedMean(iQuantity, akPoint, aucFlag, kCenter))
        return false;

    float fMaxSquared = 0.0f;
    for (int i = 0; i < iQuantity; i++)
    {
        if (aucFlag[i])
            fMaxSquared = std::max(fMaxSquared, (akPoint[i] - kCenter).SquaredLength());
    }
    rkSphere.Center() = kCenter;
    rkSphere.Radius() = Math::Sqrt(fMaxSquared);
    return true;
}

bool FitBoxToPoints (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    OrientedBox& rkBox)
{
    if (!FitGaussian(iQuantity, akPoint, aucFlag, rkBox.Center(), rkBox.Axes(),
        rkBox.Extents()))
    {
        return false;
    }

    float afMin[3] = { Math::MAX_REAL, Math::MAX_REAL, Math::MAX_REAL };
    float afMax[3] = { -Math::MAX_REAL, -Math::MAX_REAL, -Math::MAX_REAL };
    for (int i = 0; i < iQuantity; i++)
    {
        if (!aucFlag[i])
            continue;
        const Vector3 kDiff = akPoint[i] - rkBox.Center();
        for (int j = 0; j < 3; j++)
        {
            const float fDot = kDiff.Dot(rkBox.GetAxis(j));
            afMin[j] = std::min(afMin[j], fDot);
            afMax[j] = std::max(afMax[j], fDot);
        }
    }

    for (int j = 0; j < 3; j++)
    {
        rkBox.Center() += (0.5f * (afMin[j] + afMax[j])) * rkBox.GetAxis(j);
        rkBox.GetExtent(j) = 0.5f * (afMax[j] - afMin[j]);
    }
    return true;
}

bool FitCapsuleToPoints (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Capsule& rkCapsule)
{
    Segment kLine;
    if (!FitLine(iQuantity, akPoint, aucFlag, kLine.Origin(), kLine.Direction()))
        return false;

    float fRadiusSquared = 0.0f;
    for (int i = 0; i < iQuantity; i++)
    {
        if (aucFlag[i])
            fRadiusSquared = std::max(fRadiusSquared, DistancePointLine(akPoint[i], kLine));
    }

    Vector3 kU, kV, kW = kLine.Direction();
    Vector3::MakeOrthonormalBasis(kU, kV, kW, true);

    // Each point bounds the segment's ends from where its cap of the
    // cylinder still reaches it.
    float fLow = Math::MAX_REAL, fHigh = -Math::MAX_REAL;
    for (int i = 0; i < iQuantity; i++)
    {
        if (!aucFlag[i])
            continue;
        const Vector3 kDiff = akPoint[i] - kLine.Origin();
        const float fU = kU.Dot(kDiff), fV = kV.Dot(kDiff), fW = kW.Dot(kDiff);
        const float fK = Math::Sqrt(Math::Abs(fRadiusSquared - (fU * fU + fV * fV)));
        fLow = std::min(fLow, fW + fK);
        fHigh = std::max(fHigh, fW - fK);
    }

    Segment& rkSegment = rkCapsule.Segment();
    if (fLow >= fHigh)
    {
        rkSegment.Origin() = kLine.Origin() + (0.5f * (fLow + fHigh)) * kW;
        rkSegment.Direction() = Vector3::ZERO;
    }
    else
    {
        rkSegment.Origin() = kLine.Origin() + fLow * kW;
        rkSegment.Direction() = (fHigh - fLow) * kW;
    }
    rkCapsule.Radius() = Math::Sqrt(fRadiusSquared);
    return true;
}

bool FitSweptRectangle (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    SweptRectangle& rkSweptRectangle)
{
    Vector3 kCenter, akAxis[3];
    float afVariance[3];
    if (!FitGaussian(iQuantity, akPoint, aucFlag, kCenter, akAxis, afVariance))
        return false;

    // The thickness across the rectangle's plane sets the radius.
    float fWMin = Math::MAX_REAL, fWMax = -Math::MAX_REAL;
    for (int i = 0; i < iQuantity; i++)
    {
        if (!aucFlag[i])
            continue;
        const float fW = akAxis[0].Dot(akPoint[i] - kCenter);
        fWMin = std::min(fWMin, fW);
        fWMax = std::max(fWMax, fW);
    }
    const float fRadius = 0.5f * (fWMax - fWMin);
    const float fRadiusSquared = fRadius * fRadius;
    kCenter += (0.5f * (fWMin + fWMax)) * akAxis[0];

    // The rectangle's ends along A2 (a) and A1 (b), each point pulling them
    // in as far as its round edge still covers it.
    Range kA, kB;
    for (int i = 0; i < iQuantity; i++)
    {
        if (!aucFlag[i])
            continue;
        const Vector3 kDiff = akPoint[i] - kCenter;
        const float fW = akAxis[0].Dot(kDiff);
        const float fK = Math::Sqrt(Math::Abs(fRadiusSquared - fW * fW));
        kA.Reach(akAxis[2].Dot(kDiff), fK);
        kB.Reach(akAxis[1].Dot(kDiff), fK);
    }
    kA.Settle();
    kB.Settle();

    // A point beyond a corner in both directions moves that corner until the
    // round corner reaches it.
    for (int i = 0; i < iQuantity; i++)
    {
        if (!aucFlag[i])
            continue;
        const Vector3 kDiff = akPoint[i] - kCenter;
        const float fA = akAxis[2].Dot(kDiff);
        const float fB = akAxis[1].Dot(kDiff);
        const float fW = akAxis[0].Dot(kDiff);
        float* pfAEnd = kA.EndBeyond(fA);
        float* pfBEnd = kB.EndBeyond(fB);
        if (!pfAEnd || !pfBEnd)
            continue;
        const float fDA = fA - *pfAEnd;
        const float fDB = fB - *pfBEnd;
        const float fPlanar = fDA * fDA + fDB * fDB;
        if (fPlanar + fW * fW > fRadiusSquared)
        {
            const float fK = Math::Sqrt(Math::Abs((fRadiusSquared - fW * fW) / fPlanar));
            *pfAEnd = fA - fK * fDA;
            *pfBEnd = fB - fK * fDB;
        }
    }

    // A range of one value gives a zero edge through that value.
    Rectangle& rkRectangle = rkSweptRectangle.Rectangle();
    rkRectangle.Origin() = kCenter + kA.m_fMin * akAxis[2] + kB.m_fMin * akAxis[1];
    rkRectangle.Edge0() = (kA.m_fMax - kA.m_fMin) * akAxis[2];
    rkRectangle.Edge1() = (kB.m_fMax - kB.m_fMin) * akAxis[1];
    rkSweptRectangle.Radius() = fRadius;
    return true;
}

}
