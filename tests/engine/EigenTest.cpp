/*
 * Tests a symmetric 3x3 eigen solver and the point-set fitting routines built on the same kind of
 * decomposition. The file-local helpers build a matrix with chosen eigenvalues and axes, copy it
 * into a solver, and check each result for A v = lambda v, orthonormal axes, order and handedness.
 * The fit tests use small hand-built point sets with answers worked out by hand, and flag arrays
 * in which a zero entry drops a point. They also pin which outputs a fit overwrites when no point
 * is flagged. Fixed seeds make the random matrices and clouds repeat from run to run.
 */
#include "ZylContainment.h"
#include "ZylEigenSolver.h"
#include "ZylFits.h"
#include "ZylMath.h"
#include "ShapeTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Zyl;
using namespace ShapeTest;

namespace
{

// Turns the solver's output-parameter getter into a return value so eigenvectors can be used
// inside expressions such as dot and cross products.
Vector3 Eigenvector (const EigenSolver& rkSolver, int i)
{
    Vector3 kVector;
    rkSolver.GetEigenvector(i, kVector);
    return kVector;
}

// The solver's input: the matrix R diag(afValue) R^T.
Matrix3 WithEigenvalues (const Matrix3& rkRotate, float fL0, float fL1, float fL2)
{
    // With an orthonormal rkRotate, R D R^T has eigenvalue fLi along column i of R. For example,
    // WithEigenvalues(kTurn, 1, 4, 9) has column 2 of kTurn as its eigenvector for 9.
    const Matrix3 kDiagonal(fL0, 0, 0, 0, fL1, 0, 0, 0, fL2);
    Matrix3 kTranspose;
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
            kTranspose(r, c) = rkRotate(c, r);
    }
    return rkRotate * kDiagonal * kTranspose;
}

// Copies element by element through the solver's operator(), so the solver must have been built
// with size 3.
void Load (EigenSolver& rkSolver, const Matrix3& rkMatrix)
{
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
            rkSolver(r, c) = rkMatrix(r, c);
    }
}

// A v = lambda v for every pair, orthonormal eigenvectors forming a
// rotation, eigenvalues in the requested order.
void ExpectDecomposition (const Matrix3& rkMatrix, bool bIncreasing, const std::string& rkWhat)
{
    SCOPED_TRACE(rkWhat + (bIncreasing ? ", increasing" : ", decreasing"));
    EigenSolver kSolver(3);
    Load(kSolver, rkMatrix);
    if (bIncreasing)
        kSolver.SolveIncreasing3();
    else
        kSolver.SolveDecreasing3();

    // The residual tolerance grows with the largest absolute entry, but fScale never drops below
    // 1. For the zero matrix fTol stays 2e-5, while the -300 case allows about 300 times more,
    // because float rounding error scales with magnitude.
    float fScale = 1.0f;
    for (int i = 0; i < 9; i++)
        fScale = std::max(fScale, std::fabs(rkMatrix(i / 3, i % 3)));
    const float fTol = 2e-5f * fScale;
    for (int i = 0; i < 3; i++)
    {
        const Vector3 kV = Eigenvector(kSolver, i);
        // This residual check uses the scaled tolerance. The orthonormality check below uses a
        // fixed 1e-5 because it compares unit vectors, whose size does not depend on the matrix.
        EXPECT_TRUE(VectorNear(rkMatrix * kV, kSolver.GetEigenvalue(i) * kV, fTol)) << i;
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(i == j ? 1.0f : 0.0f, kV.Dot(Eigenvector(kSolver, j)), 1e-5f);
    }
    for (int i = 0; i < 2; i++)
    {
        if (bIncreasing)
            EXPECT_LE(kSolver.GetEigenvalue(i), kSolver.GetEigenvalue(i + 1));
        else
            EXPECT_GE(kSolver.GetEigenvalue(i), kSolver.GetEigenvalue(i + 1));
    }
    // The triple product is the determinant of the matrix whose columns are the eigenvectors.
    // Orthonormality alone allows -1, so requiring +1 demands a right-handed frame, as IsRotation
    // also checks.
    const float fDet = Eigenvector(kSolver, 0).Dot(
        Eigenvector(kSolver, 1).Cross(Eigenvector(kSolver, 2)));
    EXPECT_NEAR(1.0f, fDet, 1e-5f);
    EXPECT_TRUE(kSolver.IsRotation());
}

}

TEST(EigenSolver, DecomposesDiagonalRepeatedAndRandomSymmetricMatrices)
{
    // Two composed axis-angle turns leave no column on a coordinate axis, so the "full" cases fill
    // every off-diagonal entry.
    const Matrix3 kTurn = Matrix3(Vector3::UNIT_X, 0.7f) * Matrix3(Vector3::UNIT_Z, -1.2f);
    struct Case { const char* acWhat; Matrix3 kMatrix; };
    // The cases cover distinct, repeated and all-equal eigenvalues, the zero matrix, a matrix with
    // one off-diagonal entry zero and one not, and mixed signs spanning five orders of magnitude.
    std::vector<Case> kCases = {
        { "diagonal", Matrix3(3, 0, 0, 0, 1, 0, 0, 0, 2) },
        { "diagonal in order", Matrix3(1, 0, 0, 0, 2, 0, 0, 0, 3) },
        { "diagonal, a repeated value", Matrix3(2, 0, 0, 0, 2, 0, 0, 0, 5) },
        { "a multiple of the identity", Matrix3(4, 0, 0, 0, 4, 0, 0, 0, 4) },
        { "zero", Matrix3::ZERO },
        { "m02 zero, m01 not", Matrix3(2, 1, 0, 1, 2, 0, 0, 0, 3) },
        { "full, distinct", WithEigenvalues(kTurn, 1.0f, 4.0f, 9.0f) },
        { "full, a double eigenvalue", WithEigenvalues(kTurn, -2.0f, 5.0f, 5.0f) },
        { "full, negative and mixed scales", WithEigenvalues(kTurn, -300.0f, 0.01f, 20.0f) },
    };
    // The fixed seed keeps the 40 random matrices the same on every run. Mirroring kOff across the
    // diagonal makes each one symmetric.
    Random::Seed(144);
    for (int i = 0; i < 40; i++)
    {
        const Vector3 kDiagonal = RandomVector(-10.0f, 10.0f);
        const Vector3 kOff = RandomVector(-10.0f, 10.0f);
        kCases.push_back({ "random", Matrix3(kDiagonal.X(), kOff.X(), kOff.Y(),
            kOff.X(), kDiagonal.Y(), kOff.Z(), kOff.Y(), kOff.Z(), kDiagonal.Z()) });
    }
    for (const Case& rkCase : kCases)
    {
        // Every case is solved in both orders, so both sorting paths meet the same matrices.
        ExpectDecomposition(rkCase.kMatrix, true, rkCase.acWhat);
        ExpectDecomposition(rkCase.kMatrix, false, rkCase.acWhat);
    }
}

TEST(EigenSolver, KnownEigenvaluesAndAxes)
{
    EigenSolver kSolver(3);
    Load(kSolver, Matrix3(3, 0, 0, 0, 1, 0, 0, 0, 2));
    kSolver.SolveIncreasing3();
    // For diag(3, 1, 2) sorted increasing, the eigenvalues 1, 2, 3 sit on the Y, Z and X axes.
    const Vector3 akAxis[3] = { Vector3::UNIT_Y, Vector3::UNIT_Z, Vector3::UNIT_X };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_FLOAT_EQ((float)(i + 1), kSolver.GetEigenvalue(i));
        EXPECT_TRUE(ParallelUnit(Eigenvector(kSolver, i), akAxis[i], 1e-6f)) << i;
    }

    const Matrix3 kTurn(Vector3(0.6f, 0.0f, 0.8f), 1.1f);
    EigenSolver kFull(3);
    Load(kFull, WithEigenvalues(kTurn, 1.0f, 4.0f, 9.0f));
    kFull.SolveDecreasing3();
    const float afExpected[3] = { 9.0f, 4.0f, 1.0f };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_NEAR(afExpected[i], kFull.GetEigenvalue(i), 1e-5f);
        // In decreasing order, 9, 4, 1 come from kTurn columns 2, 1, 0, hence column 2 - i.
        EXPECT_TRUE(ParallelUnit(Eigenvector(kFull, i), kTurn.GetColumn(2 - i), 1e-5f)) << i;
    }
}

// The two eigenvalues equal to 2 share a whole plane of eigenvectors. With zero tolerance the test
// pins the exact axes: Z for 5, then Y, then X.
TEST(EigenSolver, EqualEigenvaluesKeepTheirOrder)
{
    EigenSolver kSolver(3);
    Load(kSolver, Matrix3(2, 0, 0, 0, 2, 0, 0, 0, 5));
    kSolver.SolveDecreasing3();
    EXPECT_FLOAT_EQ(5.0f, kSolver.GetEigenvalue(0));
    EXPECT_TRUE(ParallelUnit(Eigenvector(kSolver, 0), Vector3::UNIT_Z, 0.0f));
    EXPECT_TRUE(ParallelUnit(Eigenvector(kSolver, 1), Vector3::UNIT_Y, 0.0f));
    EXPECT_TRUE(ParallelUnit(Eigenvector(kSolver, 2), Vector3::UNIT_X, 0.0f));
}

TEST(EigenSolver, OtherSizesHaveNoThreeByThreeSolution)
{
    // A size-2 solver gets no 3x3 solution. SolveIncreasing3 leaves the entries as loaded, and
    // eigenvector 0 reads back as zero.
    EigenSolver kSolver(2);
    kSolver(0, 0) = 3.0f;
    kSolver(1, 0) = 1.0f;
    kSolver.SolveIncreasing3();
    EXPECT_EQ(3.0f, kSolver(0, 0));
    EXPECT_EQ(1.0f, kSolver(1, 0));
    EXPECT_TRUE(VectorNear(Eigenvector(kSolver, 0), Vector3::ZERO, 0.0f));

    // A negative size yields an empty solver whose QLIterate still reports true.
    EigenSolver kEmpty(-4);
    EXPECT_EQ(0, kEmpty.GetSize());
    EXPECT_TRUE(kEmpty.QLIterate());
}

TEST(Fits, SmallPointSetsFromTheirDefinitions)
{
    const Vector3 akPoint[4] = { Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0),
        Vector3(100, 100, 100) };
    // The zero flag drops the far point (100,100,100). If it were used, the mean would move far
    // from (2,0,0).
    const unsigned char aucFlag[4] = { 1, 1, 1, 0 };

    Vector3 kCenter, akAxis[3];
    float afVariance[3];
    ASSERT_TRUE(FitGaussian(4, akPoint, aucFlag, kCenter, akAxis, afVariance));
    EXPECT_TRUE(VectorNear(kCenter, Vector3(2, 0, 0), 1e-6f));
    EXPECT_TRUE(ParallelUnit(akAxis[2], Vector3::UNIT_X, 1e-6f));
    // The variances about the mean x = 2 divide by the count, not count - 1: (4 + 0 + 4) / 3 =
    // 8/3. The largest sits in slot 2, and the other two are exactly zero because every used point
    // lies on the x axis.
    EXPECT_FLOAT_EQ(8.0f / 3.0f, afVariance[2]);
    EXPECT_EQ(0.0f, afVariance[0]);
    EXPECT_EQ(0.0f, afVariance[1]);

    Vector3 kOrigin, kDirection;
    ASSERT_TRUE(FitLine(4, akPoint, aucFlag, kOrigin, kDirection));
    EXPECT_TRUE(VectorNear(kOrigin, Vector3(2, 0, 0), 1e-6f));
    EXPECT_TRUE(ParallelUnit(kDirection, Vector3::UNIT_X, 1e-6f));

    // Collinear points: a flat rectangle of zero width; one point: a point.
    SweptRectangle kSwept;
    ASSERT_TRUE(FitSweptRectangle(4, akPoint, aucFlag, kSwept));
    EXPECT_EQ(0.0f, kSwept.Radius());
    // The flagged points span x = 0 to 4, so Edge0 has length 4, and dividing by 4 gives a unit
    // vector. Origin plus half of Edge0 is the midpoint (2,0,0).
    EXPECT_TRUE(ParallelUnit(kSwept.Rectangle().Edge0() / 4.0f, Vector3::UNIT_X, 1e-6f));
    EXPECT_TRUE(VectorNear(kSwept.Rectangle().Edge1(), Vector3::ZERO, 0.0f));
    EXPECT_TRUE(VectorNear(kSwept.Rectangle().Origin() + 0.5f * kSwept.Rectangle().Edge0(),
        Vector3(2, 0, 0), 1e-6f));
    // With only the middle point flagged, the rectangle collapses exactly onto (2,0,0) with zero
    // edges.
    const unsigned char aucMiddle[4] = { 0, 1, 0, 0 };
    ASSERT_TRUE(FitSweptRectangle(4, akPoint, aucMiddle, kSwept));
    EXPECT_TRUE(VectorNear(kSwept.Rectangle().Origin(), Vector3(2, 0, 0), 0.0f));
    EXPECT_TRUE(VectorNear(kSwept.Rectangle().Edge0(), Vector3::ZERO, 0.0f));
    EXPECT_TRUE(VectorNear(kSwept.Rectangle().Edge1(), Vector3::ZERO, 0.0f));

    const Vector3 akPair[3] = { Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(50, 0, 0) };
    // The flag value 2 counts as flagged just like 1. The centre is the mean of (1,0,0) and
    // (-1,0,0), the origin, and the radius 1 reaches both points.
    const unsigned char aucPair[3] = { 1, 2, 0 };
    Sphere kSphere;
    ASSERT_TRUE(FitSphereAverage(3, akPair, aucPair, kSphere));
    EXPECT_TRUE(VectorNear(kSphere.Center(), Vector3::ZERO, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, kSphere.Radius());

    const Vector3 akEnds[2] = { Vector3(0, 0, 0), Vector3(0, 0, 10) };
    const unsigned char aucBoth[2] = { 1, 1 }, aucFirst[2] = { 1, 0 };
    Capsule kCapsule;
    // Two points on the z axis give a zero-radius capsule of length 10. Its ends may come out in
    // either order, so the check at the next assertion accepts both.
    ASSERT_TRUE(FitCapsuleToPoints(2, akEnds, aucBoth, kCapsule));
    EXPECT_NEAR(0.0f, kCapsule.Radius(), 1e-6f);
    EXPECT_NEAR(10.0f, kCapsule.Segment().Direction().Length(), 1e-5f);
    const Vector3 kEnd = kCapsule.Segment().Origin() + kCapsule.Segment().Direction();
    EXPECT_TRUE(VectorNear(kCapsule.Segment().Origin(), Vector3::ZERO, 1e-5f)
        ? VectorNear(kEnd, Vector3(0, 0, 10), 1e-5f)
        : VectorNear(kCapsule.Segment().Origin(), Vector3(0, 0, 10), 1e-5f));
    // With a single flagged point, the capsule degenerates to that point with a zero direction and
    // zero radius.
    ASSERT_TRUE(FitCapsuleToPoints(2, akEnds, aucFirst, kCapsule));
    EXPECT_TRUE(VectorNear(kCapsule.Segment().Origin(), Vector3::ZERO, 1e-6f));
    EXPECT_TRUE(VectorNear(kCapsule.Segment().Direction(), Vector3::ZERO, 0.0f));
    EXPECT_EQ(0.0f, kCapsule.Radius());
}

TEST(Fits, NothingFlaggedFailsAndLeavesTheDocumentedOutputs)
{
    const Vector3 akPoint[2] = { Vector3(1, 2, 3), Vector3(4, 5, 6) };
    const unsigned char aucNone[2] = { 0, 0 };
    const Vector3 kMark(7, 7, 7);
    // Quantities 2, 0 and -3 all leave no flagged point, which covers a zero count and a negative
    // count along with all-zero flags.
    for (int iQuantity : { 2, 0, -3 })
    {
        SCOPED_TRACE(iQuantity);
        // Each output starts at the mark 7. After a failed fit, the Gaussian, line and box centres
        // are reset to zero, their axes, variances, directions and extents keep the mark, and the
        // sphere, capsule and swept-rectangle outputs keep it too.
        Vector3 kCenter = kMark, akAxis[3] = { kMark, kMark, kMark };
        float afVariance[3] = { 7, 7, 7 };
        EXPECT_FALSE(FitGaussian(iQuantity, akPoint, aucNone, kCenter, akAxis, afVariance));
        EXPECT_TRUE(VectorNear(kCenter, Vector3::ZERO, 0.0f));
        EXPECT_TRUE(VectorNear(akAxis[1], kMark, 0.0f));
        EXPECT_EQ(7.0f, afVariance[1]);

        Vector3 kOrigin = kMark, kDirection = kMark;
        EXPECT_FALSE(FitLine(iQuantity, akPoint, aucNone, kOrigin, kDirection));
        EXPECT_TRUE(VectorNear(kOrigin, Vector3::ZERO, 0.0f));
        EXPECT_TRUE(VectorNear(kDirection, kMark, 0.0f));

        OrientedBox kBox;
        kBox.Center() = kMark;
        kBox.GetAxis(0) = kMark;
        kBox.GetExtent(0) = 7.0f;
        EXPECT_FALSE(FitBoxToPoints(iQuantity, akPoint, aucNone, kBox));
        EXPECT_TRUE(VectorNear(kBox.Center(), Vector3::ZERO, 0.0f));
        EXPECT_TRUE(VectorNear(kBox.GetAxis(0), kMark, 0.0f));
        EXPECT_EQ(7.0f, kBox.GetExtent(0));

        Sphere kSphere(kMark, 7.0f);
        EXPECT_FALSE(FitSphereAverage(iQuantity, akPoint, aucNone, kSphere));
        EXPECT_TRUE(VectorNear(kSphere.Center(), kMark, 0.0f));
        Capsule kCapsule(Segment(kMark, kMark), 7.0f);
        EXPECT_FALSE(FitCapsuleToPoints(iQuantity, akPoint, aucNone, kCapsule));
        EXPECT_TRUE(VectorNear(kCapsule.Segment().Origin(), kMark, 0.0f));
        SweptRectangle kSwept(Rectangle(kMark, kMark, kMark), 7.0f);
        EXPECT_FALSE(FitSweptRectangle(iQuantity, akPoint, aucNone, kSwept));
        EXPECT_TRUE(VectorNear(kSwept.Rectangle().Origin(), kMark, 0.0f));
        EXPECT_EQ(7.0f, kSwept.Radius());
    }
}

namespace
{

// The corners of a box with half-sizes (fA, fB, fC) along the columns of
// rkRotate about rkCenter.
std::vector<Vector3> BoxCorners (const Vector3& rkCenter, const Matrix3& rkRotate,
    float fA, float fB, float fC)
{
    std::vector<Vector3> kPoints;
    for (int iCorner = 0; iCorner < 8; iCorner++)
    {
        // Bits 0, 1 and 2 of iCorner pick the sign along columns 0, 1 and 2. For example, corner 5
        // (binary 101) is the centre + fA col0 - fB col1 + fC col2.
        kPoints.push_back(rkCenter
            + ((iCorner & 1) ? fA : -fA) * rkRotate.GetColumn(0)
            + ((iCorner & 2) ? fB : -fB) * rkRotate.GetColumn(1)
            + ((iCorner & 4) ? fC : -fC) * rkRotate.GetColumn(2));
    }
    return kPoints;
}

}

TEST(Fits, RecoverTheShapesThePointsLieOn)
{
    const Matrix3 kTurn = Matrix3(Vector3::UNIT_Y, 0.4f) * Matrix3(Vector3::UNIT_Z, 0.9f);
    const Vector3 kCenter(3.0f, -1.0f, 2.0f);

    // The corners of a box with half-sizes 1, 2, 3: its axes are the
    // principal ones, least spread first.
    const std::vector<Vector3> kCorners = BoxCorners(kCenter, kTurn, 3.0f, 1.0f, 2.0f);
    // All eight flags are set, and this array is reused for the slab because the slab also has
    // eight corners.
    const std::vector<unsigned char> kAll(kCorners.size(), 1);
    OrientedBox kBox;
    ASSERT_TRUE(FitBoxToPoints((int)kCorners.size(), kCorners.data(), kAll.data(), kBox));
    EXPECT_TRUE(VectorNear(kBox.Center(), kCenter, 1e-5f));
    // The half-sizes 3, 1, 2 lie along columns 0, 1, 2. Sorted ascending as 1, 2, 3, they come
    // from columns 1, 2, 0.
    const int aiColumn[3] = { 1, 2, 0 };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_NEAR((float)(i + 1), kBox.GetExtent(i), 1e-5f) << i;
        EXPECT_TRUE(ParallelUnit(kBox.GetAxis(i), kTurn.GetColumn(aiColumn[i]), 1e-5f)) << i;
    }

    // A slab of half-sizes 3 by 2 and half-thickness 0.5: its mid rectangle
    // with radius 0.5.
    const std::vector<Vector3> kSlab = BoxCorners(kCenter, kTurn, 3.0f, 2.0f, 0.5f);
    SweptRectangle kSwept;
    // The slab's thin 0.5 half-size along column 2 becomes the radius. The full edge lengths are 6
    // and 4, twice the half-sizes 3 and 2, and Edge0 follows column 0, the widest spread.
    ASSERT_TRUE(FitSweptRectangle((int)kSlab.size(), kSlab.data(), kAll.data(), kSwept));
    const Rectangle& rkRectangle = kSwept.Rectangle();
    // The rectangle's ends come from square roots of differences that
    // vanish for the corners, so rounding moves them by about 1e-4.
    EXPECT_NEAR(0.5f, kSwept.Radius(), 1e-5f);
    EXPECT_NEAR(6.0f, rkRectangle.Edge0().Length(), 1e-3f);
    EXPECT_NEAR(4.0f, rkRectangle.Edge1().Length(), 1e-3f);
    Vector3 kEdge0 = rkRectangle.Edge0();
    kEdge0.Normalize();
    EXPECT_TRUE(ParallelUnit(kEdge0, kTurn.GetColumn(0), 1e-5f));
    EXPECT_TRUE(VectorNear(rkRectangle.Origin() + 0.5f * rkRectangle.Edge0()
        + 0.5f * rkRectangle.Edge1(), kCenter, 1e-5f));

    // Rings of radius 1.5 about the segment from A to A + 6 W, with the two
    // cap poles.
    const Vector3 kW = kTurn.GetColumn(2), kU = kTurn.GetColumn(0), kV = kTurn.GetColumn(1);
    // The poles extend the segment ends 0 and 6W outward by the radius 1.5, to -1.5W and 7.5W.
    std::vector<Vector3> kCapsulePoints = { kCenter - 1.5f * kW, kCenter + 7.5f * kW };
    for (float fHeight : { 0.0f, 2.0f, 4.0f, 6.0f })
    {
        for (int iAngle = 0; iAngle < 8; iAngle++)
        {
            // Eight points per ring, 45 degrees apart, at heights 0, 2, 4 and 6 along W.
            const float fAngle = 0.25f * Math::PI * (float)iAngle;
            kCapsulePoints.push_back(kCenter + fHeight * kW
                + 1.5f * (std::cos(fAngle) * kU + std::sin(fAngle) * kV));
        }
    }
    const std::vector<unsigned char> kAllCapsule(kCapsulePoints.size(), 1);
    Capsule kCapsule;
    ASSERT_TRUE(FitCapsuleToPoints((int)kCapsulePoints.size(), kCapsulePoints.data(),
        kAllCapsule.data(), kCapsule));
    EXPECT_NEAR(1.5f, kCapsule.Radius(), 1e-4f);
    EXPECT_NEAR(6.0f, kCapsule.Segment().Direction().Length(), 1e-3f);
    // The segment's midpoint should be the centre of the axis from A to A + 6W, which is A + 3W.
    const Vector3 kMiddle = kCapsule.Segment().Origin() + 0.5f * kCapsule.Segment().Direction();
    EXPECT_TRUE(VectorNear(kMiddle, kCenter + 3.0f * kW, 1e-4f));
}

// Random clouds, some points unflagged and far away: every fitted shape
// holds every flagged point.
TEST(Fits, EveryShapeHoldsItsFlaggedPoints)
{
    // The fixed seed makes the 50 clouds repeat. Each has 1 to 40 points.
    Random::Seed(1441);
    for (int iCase = 0; iCase < 50; iCase++)
    {
        SCOPED_TRACE(iCase);
        const int iQuantity = 1 + Random::Next() % 40;
        const Matrix3 kTurn = RandomRotation();
        // The half-sizes shrink from axis to axis and may be zero, so many clouds are thin or
        // flat, which exercises the degenerate fits.
        const Vector3 kSize(RandomFloat(0.0f, 5.0f), RandomFloat(0.0f, 2.0f),
            RandomFloat(0.0f, 0.5f));
        const Vector3 kCenter = RandomVector(-10.0f, 10.0f);
        std::vector<Vector3> kPoints;
        std::vector<unsigned char> kFlags;
        for (int i = 0; i < iQuantity; i++)
        {
            // Point 0 is always flagged, so every case has at least one flagged point and each fit
            // is expected to succeed. Unflagged points are placed far outside the cloud, so using
            // them would break the containment checks.
            const bool bFlagged = (i == 0 || Random::Next() % 5 != 0);
            const Vector3 kLocal(kSize.X() * RandomFloat(-1, 1), kSize.Y() * RandomFloat(-1, 1),
                kSize.Z() * RandomFloat(-1, 1));
            kPoints.push_back(bFlagged ? kCenter + kTurn * kLocal : RandomVector(100, 200));
            kFlags.push_back(bFlagged ? 1 : 0);
        }

        Sphere kSphere;
        OrientedBox kBox;
        Capsule kCapsule;
        SweptRectangle kSwept;
        ASSERT_TRUE(FitSphereAverage(iQuantity, kPoints.data(), kFlags.data(), kSphere));
        ASSERT_TRUE(FitBoxToPoints(iQuantity, kPoints.data(), kFlags.data(), kBox));
        ASSERT_TRUE(FitCapsuleToPoints(iQuantity, kPoints.data(), kFlags.data(), kCapsule));
        ASSERT_TRUE(FitSweptRectangle(iQuantity, kPoints.data(), kFlags.data(), kSwept));
        for (int i = 0; i < iQuantity; i++)
        {
            if (!kFlags[i])
                continue;
            // Containment allows a small tolerance, since points on the hull land on the surface
            // only up to rounding.
            EXPECT_TRUE(SphereContains(kPoints[i], kSphere, 1e-3f)) << i;
            EXPECT_TRUE(BoxContains(kPoints[i], kBox, 1e-4f)) << i;
            EXPECT_TRUE(CapsuleContains(kPoints[i], kCapsule, 1e-3f)) << i;
            EXPECT_TRUE(SweptRectangleContains(kPoints[i], kSwept, 1e-3f)) << i;
        }
        // The far unflagged points play no part: the mean is within the
        // cloud, so the radius is at most its diameter.
        EXPECT_LE(kSphere.Radius(), 2.0f * kSize.Length() + 1e-4f);
    }
}
