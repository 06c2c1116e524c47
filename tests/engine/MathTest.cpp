/*
 * Unit tests that pin down the float math value types: storage layout, arithmetic, normalisation,
 * rotations in matrix, axis-angle, Euler and quaternion form, 4x4 inverse and transpose, planes,
 * bounding spheres, and the agreement between float and double constants. The helpers in the first
 * anonymous namespace do the comparing. Floats copies any value's bytes into an array of floats,
 * Near walks two such arrays slot by slot within a tolerance, and Text prints them for failure
 * messages. Most tests are tables of cases run in a loop, with SCOPED_TRACE naming the input so
 * that a failing row can be found. The tests only read shared constants, so they do not depend on
 * each other.
 */
#include "ZylBoundingSphere.h"
#include "ZylColorRGB.h"
#include "ZylMath.h"
#include "ZylMatrix2.h"
#include "ZylMatrix3.h"
#include "ZylMatrix4.h"
#include "ZylPlane.h"
#include "ZylQuaternion.h"
#include "ZylVector2.h"
#include "ZylVector3.h"
#include "ZylVector4.h"
#include <gtest/gtest.h>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Default absolute tolerance for Near and for several EXPECT_NEAR checks. Because it is absolute,
// it suits values of about unit size, such as normalised vectors and rotation entries.
constexpr float TOL = 1e-6f;
// NaN and infinity inputs check how Clamp, Normalize and colour equality treat values that are not
// ordinary numbers.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// The raw floats of a value, in storage order: the form in which streams
// and OpenGL see it.
template <typename T>
std::array<float, sizeof(T) / sizeof(float)> Floats (const T& rkValue)
{
    // The count is sizeof(T) / sizeof(float), so this relies on T holding only floats with no
    // padding. A Vector3 gives 3 slots, a Matrix4 gives 16 and a BoundingSphere gives 4, the
    // centre followed by the radius.
    std::array<float, sizeof(T) / sizeof(float)> afValue;
    // memcpy reads the bytes without aliasing the value as a float array, and it keeps the storage
    // order that the layout test checks.
    std::memcpy(afValue.data(), &rkValue, sizeof(T));
    return afValue;
}

// Formats the floats as "(a, b, c)" with the stream's default six significant digits, so values
// that differ only beyond that can print alike in a failure message.
template <std::size_t N>
std::string Text (const std::array<float, N>& rafValue)
{
    std::ostringstream kOut;
    kOut << "(";
    for (std::size_t i = 0; i < N; i++)
        kOut << (i ? ", " : "") << rafValue[i];
    kOut << ")";
    return kOut.str();
}

// Returns an AssertionResult so that EXPECT_TRUE(Near(...)) prints both values and the first
// differing index on failure. It works for any type Floats accepts.
template <typename T>
::testing::AssertionResult Near (const T& rkActual, const T& rkExpected,
    float fTolerance = TOL)
{
    const auto afActual = Floats(rkActual);
    const auto afExpected = Floats(rkExpected);
    for (std::size_t i = 0; i < afActual.size(); i++)
    {
        // Written as a negated <= so that a NaN in either value fails instead of passing. With a
        // tolerance of 0 this demands an exact match, though 0 and -0 still count as equal.
        if (!(std::fabs(afActual[i] - afExpected[i]) <= fTolerance))
        {
            return ::testing::AssertionFailure() << Text(afActual)
                << " differs from " << Text(afExpected) << " at " << i
                << " by more than " << fTolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// Builds (cos(a/2), sin(a/2)·axis) with w first, matching the storage order. The result is a unit
// quaternion only if the axis is already unit length. Example: UNIT_Z with HALF_PI gives (cos
// PI/4, 0, 0, sin PI/4).
Quaternion FromAxisAngle (const Vector3& rkAxis, float fAngle)
{
    const float fSin = std::sin(0.5f * fAngle);
    return Quaternion(std::cos(0.5f * fAngle), fSin * rkAxis.X(),
        fSin * rkAxis.Y(), fSin * rkAxis.Z());
}

// Takes the vector by value, so the caller's vector is left untouched; it is used for expected
// normals and rotation axes.
Vector3 Unit (Vector3 kV)
{
    kV.Normalize();
    return kV;
}

// The offsets sit in the last column because matrices are stored by rows and act on column vectors
// on the right, as the product tests below check.
Matrix4 Translation (float fX, float fY, float fZ)
{
    return Matrix4(
        1.0f, 0.0f, 0.0f, fX,
        0.0f, 1.0f, 0.0f, fY,
        0.0f, 0.0f, 1.0f, fZ,
        0.0f, 0.0f, 0.0f, 1.0f);
}

}

// Each type's constructor arguments are expected to land in memory in the order given, which is
// what Floats and every comparison in this file depend on.
TEST(MathValueTest, StorageIsTheListedOrderOfFloats)
{
    EXPECT_EQ(Floats(Vector2(1, 2)), (std::array<float, 2>{1, 2}));
    EXPECT_EQ(Floats(Vector3(1, 2, 3)), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(Floats(ColorRGB(1, 2, 3)), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(Floats(Quaternion(1, 2, 3, 4)), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Floats(BoundingSphere(Vector3(1, 2, 3), 4)),
        (std::array<float, 4>{1, 2, 3, 4}));
    // A default Plane holds four zeros, and Set then stores the normal before the constant.
    Plane kPlane;
    EXPECT_EQ(Floats(kPlane), (std::array<float, 4>{0, 0, 0, 0}));
    kPlane.Set(Vector3(1, 2, 3), 4);
    EXPECT_EQ(Floats(kPlane), (std::array<float, 4>{1, 2, 3, 4}));

    // Matrices are stored by rows.
    const Matrix3 kM3(0, 1, 2, 3, 4, 5, 6, 7, 8);
    // Row 1, column 2 of the values 0..8 is 1*3+2 = 5, and the same value sits at flat index 5,
    // which is what row-major storage means.
    EXPECT_EQ(kM3(1, 2), 5.0f);
    EXPECT_EQ(kM3[2][0], 6.0f);
    EXPECT_EQ(Floats(kM3)[5], 5.0f);
    const Matrix4 kM4(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Row 2, column 3 of a 4x4 is 2*4+3 = 11, again matching the flat index.
    EXPECT_EQ(kM4[2][3], 11.0f);
    EXPECT_EQ(Floats(kM4)[11], 11.0f);

    // Accessors by name and by index reach the same storage.
    Quaternion kQ(1, 2, 3, 4);
    // W() writes slot 0 and [3] writes slot 3, so (1,2,3,4) becomes (5,2,3,6).
    kQ.W() = 5;
    kQ[3] = 6;
    EXPECT_EQ(Floats(kQ), (std::array<float, 4>{5, 2, 3, 6}));
    ColorRGB kC(1, 2, 3);
    kC.B() = 7;
    EXPECT_EQ(kC[2], 7.0f);
}

TEST(MathValueTest, ArithmeticIsComponentwise)
{
    // kB mixes signs so that a swapped or dropped component shows up. Its fraction 0.5 is exact in
    // float, which lets these checks use a tolerance of 0.
    const Vector3 kA(1, 2, 3), kB(0.5f, -4, 8);
    EXPECT_TRUE(Near(kA + kB, Vector3(1.5f, -2, 11), 0));
    EXPECT_TRUE(Near(kA - kB, Vector3(0.5f, 6, -5), 0));
    EXPECT_TRUE(Near(-kA, Vector3(-1, -2, -3), 0));
    EXPECT_TRUE(Near(kA * 2.0f, Vector3(2, 4, 6), 0));
    EXPECT_TRUE(Near(2.0f * kA, Vector3(2, 4, 6), 0));
    // Dot is 1*0.5 + 2*(-4) + 3*8 = 16.5, and SquaredLength is 1+4+9 = 14.
    EXPECT_EQ(kA.Dot(kB), 0.5f - 8 + 24);
    EXPECT_EQ(kA.SquaredLength(), 14.0f);

    Vector3 kC = kA;
    // The compound operators must return the object itself, so chained expressions modify the
    // original rather than a copy.
    EXPECT_EQ(&(kC += kB), &kC);
    EXPECT_TRUE(Near(kC, Vector3(1.5f, -2, 11), 0));
    EXPECT_EQ(&(kC -= kB), &kC);
    EXPECT_TRUE(Near(kC, kA, 0));
    EXPECT_EQ(&(kC *= 3.0f), &kC);
    EXPECT_TRUE(Near(kC, Vector3(3, 6, 9), 0));

    EXPECT_TRUE(Near(Vector2(1, 2) + Vector2(3, -5), Vector2(4, -3), 0));
    EXPECT_TRUE(Near(Vector2(1, 2) - Vector2(3, -5), Vector2(-2, 7), 0));
    EXPECT_TRUE(Near(0.5f * Vector2(1, 2), Vector2(0.5f, 1), 0));

    // ColorRGB is compared with its own ==, so these checks also depend on the equality tested
    // next. Subtraction is expected to leave negative components, since nothing here clamps.
    const ColorRGB kRed(1, 0, 0), kGrey(0.25f, 0.5f, 0.75f);
    EXPECT_EQ(kRed + kGrey, ColorRGB(1.25f, 0.5f, 0.75f));
    EXPECT_EQ(kRed - kGrey, ColorRGB(0.75f, -0.5f, -0.75f));
    EXPECT_EQ(2.0f * kGrey, ColorRGB(0.5f, 1, 1.5f));
    ColorRGB kSum = kGrey;
    EXPECT_EQ(&(kSum += kRed), &kSum);
    EXPECT_EQ(kSum, ColorRGB(1.25f, 0.5f, 0.75f));
    EXPECT_EQ(&(kSum -= kRed), &kSum);
    EXPECT_EQ(kSum, kGrey);
}

TEST(MathValueTest, ColorEqualityComparesEveryComponent)
{
    const ColorRGB kC(0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(kC == ColorRGB(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(kC != ColorRGB(0.1f, 0.2f, 0.3f));
    // Changing one component at a time shows that each of the three takes part in ==, and that !=
    // gives the opposite answer.
    for (int i = 0; i < 3; i++)
    {
        ColorRGB kOther = kC;
        kOther[i] = 0.5f;
        EXPECT_FALSE(kC == kOther) << i;
        EXPECT_TRUE(kC != kOther) << i;
    }
    // A NaN component makes a colour unequal to itself, which rules out a byte-wise comparison.
    const ColorRGB kNaN(NOT_A_NUMBER, 0, 0);
    EXPECT_FALSE(kNaN == kNaN);
    EXPECT_TRUE(kNaN != kNaN);
}

TEST(MathValueTest, ColorClampBringsComponentsIntoUnitRange)
{
    struct Case { ColorRGB kIn, kOut; };
    // NaN of either sign maps to 0, -INF to 0 and INF to 1. Values just outside [0, 1] snap to the
    // nearest bound, while 0.9999999 inside the range is kept.
    const Case akCase[] = {
        {ColorRGB(-0.5f, 0.5f, 2), ColorRGB(0, 0.5f, 1)},
        {ColorRGB(NOT_A_NUMBER, -INF, INF), ColorRGB(0, 0, 1)},
        {ColorRGB(0.5f, NOT_A_NUMBER, -NOT_A_NUMBER), ColorRGB(0.5f, 0, 0)},
        {ColorRGB(0, 1, 0.25f), ColorRGB(0, 1, 0.25f)},
        {ColorRGB(-1e-30f, 1.0000001f, 0.9999999f), ColorRGB(0, 1, 0.9999999f)},
    };
    for (const Case& rkCase : akCase)
    {
        ColorRGB kColor = rkCase.kIn;
        kColor.Clamp();
        // EXPECT_EQ on the float arrays is exact, so a clamp that returned a value merely near 0
        // or 1 would fail. The message names the input.
        EXPECT_EQ(Floats(kColor), Floats(rkCase.kOut)) << Text(Floats(rkCase.kIn));
    }
}

TEST(MathValueTest, NormalizeScalesToUnitOrZero)
{
    struct Case { Vector3 kIn, kOut; float fLength; };
    // The zero vector, vectors shorter than the cut-off and a NaN vector all become zero with
    // length 0. 2e-7 is the shortest vector here that normalises, so the cut-off lies between 1e-7
    // and 2e-7. The 1e18 case has a squared length of 2e36, still below FLT_MAX.
    const Case akCase[] = {
        {Vector3(0, 0, 0), Vector3(0, 0, 0), 0},
        {Vector3(1e-8f, 0, 0), Vector3(0, 0, 0), 0},
        {Vector3(0, -1e-7f, 0), Vector3(0, 0, 0), 0},
        {Vector3(NOT_A_NUMBER, 1, 0), Vector3(0, 0, 0), 0},
        // just above the tolerance
        {Vector3(0, 0, 2e-7f), Vector3(0, 0, 1), 2e-7f},
        {Vector3(3, 0, 4), Vector3(0.6f, 0, 0.8f), 5},
        {Vector3(0, -2, 0), Vector3(0, -1, 0), 2},
        {Vector3(1e18f, 1e18f, 0), Vector3(0.70710677f, 0.70710677f, 0), 1.4142135e18f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kIn)));
        Vector3 kV = rkCase.kIn;
        // Normalize returns the length before scaling: 5 for (3,0,4), which becomes (0.6, 0, 0.8).
        const float fLength = kV.Normalize();
        // The tolerance scales with the expected length. Zero-length cases must therefore return
        // exactly 0, while the 1e18 case may be off by about 1.4e12.
        EXPECT_NEAR(fLength, rkCase.fLength, 1e-6f * rkCase.fLength);
        EXPECT_TRUE(Near(kV, rkCase.kOut));
    }
}

TEST(MathValueTest, VectorDivisionByZeroGivesMaxReal)
{
    // Division by zero is expected to give FLT_MAX in every component. This holds even for a zero
    // vector divided by -0, which plain float division would turn into NaN.
    const Vector3 kMax(FLT_MAX, FLT_MAX, FLT_MAX);
    EXPECT_EQ(Floats(Vector3(1, 2, 3) / 0.0f), Floats(kMax));
    EXPECT_EQ(Floats(Vector3(0, 0, 0) / -0.0f), Floats(kMax));

    Vector3 kV(1, 2, 3);
    EXPECT_EQ(&(kV /= 0.0f), &kV);
    EXPECT_EQ(Floats(kV), Floats(kMax));

    kV = Vector3(2, 4, -6);
    EXPECT_EQ(&(kV /= 2.0f), &kV);
    EXPECT_TRUE(Near(kV, Vector3(1, 2, -3), 0));
    EXPECT_TRUE(Near(Vector3(1, 2, 3) / 4.0f, Vector3(0.25f, 0.5f, 0.75f), 0));
}

TEST(MathValueTest, CrossIsRightHanded)
{
    // UNIT_X × UNIT_Y = UNIT_Z and its cyclic shifts are the right-handed rule. (1,2,3)×(4,5,6) =
    // (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3).
    EXPECT_TRUE(Near(Vector3::UNIT_X.Cross(Vector3::UNIT_Y), Vector3::UNIT_Z, 0));
    EXPECT_TRUE(Near(Vector3::UNIT_Y.Cross(Vector3::UNIT_Z), Vector3::UNIT_X, 0));
    EXPECT_TRUE(Near(Vector3::UNIT_Z.Cross(Vector3::UNIT_X), Vector3::UNIT_Y, 0));
    EXPECT_TRUE(Near(Vector3(1, 2, 3).Cross(Vector3(4, 5, 6)), Vector3(-3, 6, -3), 0));

    // x × z points along -y. Parallel inputs give a zero cross product. The two 1e-4 vectors give
    // (0,0,1e-8), whose length falls under the normalising cut-off, so both of these cases come
    // back as exact zero.
    EXPECT_TRUE(Near(Vector3(2, 0, 0).NormalizedCross(Vector3(0, 0, 3)),
        Vector3(0, -1, 0)));
    EXPECT_TRUE(Near(Vector3(1, 2, 3).NormalizedCross(Vector3(2, 4, 6)),
        Vector3(0, 0, 0), 0));
    EXPECT_TRUE(Near(Vector3(1e-4f, 0, 0).NormalizedCross(Vector3(0, 1e-4f, 0)),
        Vector3(0, 0, 0), 0));
}

TEST(MathValueTest, OrthonormalBasisCompletesW)
{
    // bUnit tells MakeOrthonormalBasis whether W is already unit length. bKnown marks rows whose U
    // and V are pinned to exact vectors; the other rows only check orthonormality.
    struct Case { Vector3 kW; bool bUnit; bool bKnown; Vector3 kU, kV; };
    const Case akCase[] = {
        {Vector3(0, 0, 1), true, true, Vector3(-1, 0, 0), Vector3(0, -1, 0)},
        {Vector3(0, 1, 0), true, true, Vector3(0, 0, -1), Vector3(-1, 0, 0)},
        {Vector3(0, 0, 5), false, true, Vector3(-1, 0, 0), Vector3(0, -1, 0)},
        {Vector3(1, 0, 0), true, true, Vector3(0, 0, 1), Vector3(0, -1, 0)},
        {Vector3(1, 2, 3), false, false, Vector3(), Vector3()},
        {Vector3(-3, 1, 0.5f), false, false, Vector3(), Vector3()},
        {Vector3(0.2f, -0.9f, 0.1f), false, false, Vector3(), Vector3()},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kW)));
        Vector3 kU, kV, kW = rkCase.kW;
        Vector3::MakeOrthonormalBasis(kU, kV, kW, rkCase.bUnit);
        if (rkCase.bKnown)
        {
            EXPECT_TRUE(Near(kU, rkCase.kU));
            EXPECT_TRUE(Near(kV, rkCase.kV));
        }
        // W must come back normalised, which matters for the rows that pass bUnit as false with a
        // longer W such as (0,0,5).
        EXPECT_TRUE(Near(kW, Unit(rkCase.kW)));
        EXPECT_NEAR(kU.Length(), 1.0f, TOL);
        EXPECT_NEAR(kV.Length(), 1.0f, TOL);
        EXPECT_NEAR(kU.Dot(kV), 0.0f, TOL);
        EXPECT_NEAR(kU.Dot(kW), 0.0f, TOL);
        EXPECT_NEAR(kV.Dot(kW), 0.0f, TOL);
        // U × V must equal W, so the basis is right-handed. For W = +z, (-1,0,0) × (0,-1,0) =
        // (0,0,1).
        EXPECT_TRUE(Near(kU.Cross(kV), kW));
    }
}

TEST(MathValueTest, OrthonormalBasisOfZeroIsZero)
{
    // A zero W, or one too short to normalise, sets all three outputs to zero and overwrites the
    // (1,1,1) start values.
    for (const Vector3& rkW : {Vector3(0, 0, 0), Vector3(1e-9f, 0, 0)})
    {
        Vector3 kU(1, 1, 1), kV(1, 1, 1), kW = rkW;
        Vector3::MakeOrthonormalBasis(kU, kV, kW, false);
        EXPECT_EQ(Floats(kU), Floats(Vector3::ZERO));
        EXPECT_EQ(Floats(kV), Floats(Vector3::ZERO));
        EXPECT_EQ(Floats(kW), Floats(Vector3::ZERO));
    }
}

TEST(MathValueTest, AxisAngleTurnsCounterClockwise)
{
    struct Case { Vector3 kAxis; float fAngle; Vector3 kIn, kOut; };
    // A positive angle takes x to y about z, y to z about x, and z to x about y. About the
    // diagonal, 2PI/3 cycles x to y. A vector on the axis itself stays put for any angle.
    const Case akCase[] = {
        {Vector3::UNIT_Z, Math::HALF_PI, Vector3::UNIT_X, Vector3::UNIT_Y},
        {Vector3::UNIT_X, Math::HALF_PI, Vector3::UNIT_Y, Vector3::UNIT_Z},
        {Vector3::UNIT_Y, Math::HALF_PI, Vector3::UNIT_Z, Vector3::UNIT_X},
        {Vector3::UNIT_Z, -Math::HALF_PI, Vector3::UNIT_X, -Vector3::UNIT_Y},
        {Vector3::UNIT_Z, Math::PI, Vector3(1, 2, 3), Vector3(-1, -2, 3)},
        {Unit(Vector3(1, 1, 1)), Math::TWO_PI / 3, Vector3::UNIT_X, Vector3::UNIT_Y},
        {Unit(Vector3(1, 1, 1)), 1.3f, Vector3(2, 2, 2), Vector3(2, 2, 2)},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.fAngle);
        SCOPED_TRACE(Text(Floats(rkCase.kAxis)));
        const Matrix3 kRot(rkCase.kAxis, rkCase.fAngle);
        // The 1e-5 tolerance leaves room for rounding in the float sines and cosines of the matrix
        // entries.
        EXPECT_TRUE(Near(kRot * rkCase.kIn, rkCase.kOut, 1e-5f));

        // The row-vector product applies the transpose: the inverse turn.
        EXPECT_TRUE(Near(rkCase.kOut * kRot, rkCase.kIn, 1e-5f));

        // kSet starts from ZERO, so the exact match shows that FromAxisAngle writes every entry
        // and builds the same matrix as the constructor, bit for bit.
        Matrix3 kSet = Matrix3::ZERO;
        kSet.FromAxisAngle(rkCase.kAxis, rkCase.fAngle);
        EXPECT_TRUE(Near(kSet, kRot, 0));
    }
}

TEST(MathValueTest, Matrix3ProductsFollowRowStorage)
{
    // Worked entry: row 0 of kM times column 0 of kN is 1*9 + 2*6 + 3*3 = 30.
    const Matrix3 kM(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix3 kN(9, 8, 7, 6, 5, 4, 3, 2, 1);
    EXPECT_TRUE(Near(kM * kN, Matrix3(30, 24, 18, 84, 69, 54, 138, 114, 90), 0));
    // A column vector on the right dots the rows: (1,2,3)·(1,2,3) = 14. A row vector on the left
    // dots the columns: (1,2,3)·(1,4,7) = 30.
    EXPECT_TRUE(Near(kM * Vector3(1, 2, 3), Vector3(14, 32, 50), 0));
    EXPECT_TRUE(Near(Vector3(1, 2, 3) * kM, Vector3(30, 36, 42), 0));
    EXPECT_TRUE(Near(kM.GetColumn(1), Vector3(2, 5, 8), 0));
    EXPECT_TRUE(Near(2.0f * kM, Matrix3(2, 4, 6, 8, 10, 12, 14, 16, 18), 0));
    EXPECT_TRUE(Near(Matrix3::IDENTITY * kM, kM, 0));

    Matrix3 kW = kM;
    // Both [row][col] and (row, col) write to the same row-major slot: [1][2] replaces the 6 and
    // (2,0) replaces the 7.
    kW[1][2] = -1;
    kW(2, 0) = -2;
    EXPECT_TRUE(Near(kW, Matrix3(1, 2, 3, 4, 5, -1, -2, 8, 9), 0));
}

TEST(MathValueTest, EulerZYXRoundTrips)
{
    struct Case { float fZ, fY, fX; };
    // Every row keeps y strictly between -HALF_PI and HALF_PI and z, x inside (-PI, PI), where the
    // angles can be recovered uniquely.
    const Case akCase[] = {
        {0, 0, 0},
        {0.3f, -0.4f, 1.2f},
        {-2.5f, 1.0f, -0.7f},
        {3.0f, 0.0f, 0.1f},
        {1.0f, 1.5f, -3.0f},
        {-0.1f, -1.5f, 2.9f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(::testing::Message() << rkCase.fZ << " " << rkCase.fY
            << " " << rkCase.fX);
        Matrix3 kRot;
        kRot.SetEulerZYX(rkCase.fZ, rkCase.fY, rkCase.fX);

        // Rz Ry Rx: x is applied first.
        const Matrix3 kExpected = Matrix3(Vector3::UNIT_Z, rkCase.fZ)
            * Matrix3(Vector3::UNIT_Y, rkCase.fY)
            * Matrix3(Vector3::UNIT_X, rkCase.fX);
        EXPECT_TRUE(Near(kRot, kExpected, 1e-6f));

        // The outputs start at 9, a value no row produces, so a getter that left any of them
        // unwritten would fail.
        float fZ = 9, fY = 9, fX = 9;
        // GetEulerZYX returns true away from the poles, and the round trip must recover the angles
        // within 2e-5.
        EXPECT_TRUE(kRot.GetEulerZYX(fZ, fY, fX));
        EXPECT_NEAR(fZ, rkCase.fZ, 2e-5f);
        EXPECT_NEAR(fY, rkCase.fY, 2e-5f);
        EXPECT_NEAR(fX, rkCase.fX, 2e-5f);
    }
}

TEST(MathValueTest, EulerZYXAtThePolesIsNotUnique)
{
    struct Case { float fZ, fY, fX, fZOut; };
    // At y = ±HALF_PI the z and x turns act about the same axis. The getter must report false, set
    // x to 0 and put the combined angle in z: 0.5 - 0.2 = 0.3 at +HALF_PI, and 0.5 + 0.2 = 0.7 at
    // -HALF_PI.
    const Case akCase[] = {
        {0.3f, Math::HALF_PI, 0, 0.3f},
        {0.3f, -Math::HALF_PI, 0, 0.3f},
        // only z - x (y = HALF_PI) or z + x (y = -HALF_PI) is determined
        {0.5f, Math::HALF_PI, 0.2f, 0.3f},
        {0.5f, -Math::HALF_PI, 0.2f, 0.7f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(::testing::Message() << rkCase.fZ << " " << rkCase.fY
            << " " << rkCase.fX);
        Matrix3 kRot;
        kRot.SetEulerZYX(rkCase.fZ, rkCase.fY, rkCase.fX);
        float fZ = 9, fY = 9, fX = 9;
        EXPECT_FALSE(kRot.GetEulerZYX(fZ, fY, fX));
        // y must come back bit for bit equal to the pole angle given.
        EXPECT_EQ(fY, rkCase.fY);
        EXPECT_EQ(fX, 0.0f);
        EXPECT_NEAR(fZ, rkCase.fZOut, 1e-6f);

        // Rebuilding from the reported angles must give the same matrix, so the answer is one of
        // the equivalent triples.
        Matrix3 kRebuilt;
        kRebuilt.SetEulerZYX(fZ, fY, fX);
        EXPECT_TRUE(Near(kRebuilt, kRot, 1e-6f));
    }
}

TEST(MathValueTest, Matrix4InverseUndoesTheMatrix)
{
    // The matrix scales by (2,4,8) and then moves by (1,2,3). Its inverse scales by the
    // reciprocals and moves by -t/s: -1/2, -2/4 and -3/8 give -0.5, -0.5 and -0.375.
    const Matrix4 kScaleMove(
        2, 0, 0, 1,
        0, 4, 0, 2,
        0, 0, 8, 3,
        0, 0, 0, 1);
    EXPECT_TRUE(Near(kScaleMove.Inverse(), Matrix4(
        0.5f, 0, 0, -0.5f,
        0, 0.25f, 0, -0.5f,
        0, 0, 0.125f, -0.375f,
        0, 0, 0, 1), 0));
    EXPECT_TRUE(Near(Matrix4::IDENTITY.Inverse(), Matrix4::IDENTITY, 0));

    // A matrix with no special structure. The inverse is checked from both sides and by inverting
    // twice, with looser tolerances for the accumulated rounding.
    const Matrix4 kGeneral(
        1, 2, 0, -1,
        3, 0, 1, 2,
        0, -2, 4, 1,
        1, 1, 1, 5);
    const Matrix4 kInverse = kGeneral.Inverse();
    EXPECT_TRUE(Near(kInverse * kGeneral, Matrix4::IDENTITY, 1e-5f));
    EXPECT_TRUE(Near(kGeneral * kInverse, Matrix4::IDENTITY, 1e-5f));
    EXPECT_TRUE(Near(kInverse.Inverse(), kGeneral, 1e-4f));
}

TEST(MathValueTest, Matrix4InverseOfASingularMatrixIsZero)
{
    // Each of these must invert to ZERO. In the second matrix, row 1 is twice row 0; the rows of
    // 0..15 differ by a constant step; both have determinant 0.
    const Matrix4 akSingular[] = {
        Matrix4::ZERO,
        Matrix4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 5, 0),
        Matrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
        // determinant 1e-8, below the tolerance
        Matrix4(0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 0.01f),
    };
    // A tolerance of 0 also rejects NaN or infinite entries, since Near treats any NaN difference
    // as a mismatch.
    for (const Matrix4& rkM : akSingular)
        EXPECT_TRUE(Near(rkM.Inverse(), Matrix4::ZERO, 0)) << Text(Floats(rkM));
}

TEST(MathValueTest, Matrix4ProductAndTranspose)
{
    // Translations compose by adding offsets: (1,2,3) + (4,5,6) = (5,7,9).
    EXPECT_TRUE(Near(Translation(1, 2, 3) * Translation(4, 5, 6),
        Translation(5, 7, 9), 0));

    // Column vectors on the right: the right-hand factor acts first.
    const Matrix4 kScale(
        2, 0, 0, 0,
        0, 2, 0, 0,
        0, 0, 2, 0,
        0, 0, 0, 1);
    // Scaling after the translation doubles the offset to 2, while translating after the scale
    // leaves it at 1.
    EXPECT_EQ((kScale * Translation(1, 0, 0))[0][3], 2.0f);
    EXPECT_EQ((Translation(1, 0, 0) * kScale)[0][3], 1.0f);

    // kB has mixed signs and no symmetry, so a product that swapped its factors would be caught.
    const Matrix4 kA(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const Matrix4 kB(2, -1, 0, 3, 1, 1, 4, 0, -2, 5, 1, 1, 0, 3, -1, 2);
    const Matrix4 kT = kA.Transpose();
    for (int iRow = 0; iRow < 4; iRow++)
    {
        for (int iCol = 0; iCol < 4; iCol++)
            EXPECT_EQ(kT[iCol][iRow], kA[iRow][iCol]);
    }
    // (AB)^T = B^T A^T can be checked exactly here because every entry and product is a small
    // integer.
    EXPECT_TRUE(Near((kA * kB).Transpose(), kB.Transpose() * kA.Transpose(), 0));
}

TEST(MathValueTest, QuaternionRotationMatrix)
{
    struct Case { Vector3 kAxis; float fAngle; };
    // The axes must be unit length because the local FromAxisAngle helper gives a unit quaternion
    // only for a unit axis. Unit(1,2,2) is (1,2,2)/3.
    const Case akCase[] = {
        {Vector3::UNIT_Z, Math::HALF_PI},
        {Vector3::UNIT_X, 0.5f},
        {Vector3::UNIT_Y, -2.0f},
        {Unit(Vector3(1, 2, 2)), 1.1f},
        {Unit(Vector3(-3, 0, 4)), 3.0f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.fAngle);
        Matrix3 kRot = Matrix3::ZERO;
        // The quaternion's matrix must match Matrix3(axis, angle), which ties the two rotation
        // conventions together.
        FromAxisAngle(rkCase.kAxis, rkCase.fAngle).ToRotationMatrix(kRot);
        EXPECT_TRUE(Near(kRot, Matrix3(rkCase.kAxis, rkCase.fAngle), 1e-6f));
    }

    // The quaternion is used as given, not normalised first.
    Matrix3 kRot;
    // With w = 0 and x = 2, the diagonal is 1 - 2(y²+z²) = 1, then 1 - 2(x²+z²) = -7 and 1 -
    // 2(x²+y²) = -7, so the result is not a rotation.
    Quaternion(0, 2, 0, 0).ToRotationMatrix(kRot);
    EXPECT_TRUE(Near(kRot, Matrix3(1, 0, 0, 0, -7, 0, 0, 0, -7), 0));
    Quaternion::IDENTITY.ToRotationMatrix(kRot);
    EXPECT_TRUE(Near(kRot, Matrix3::IDENTITY, 0));
}

TEST(MathValueTest, QuaternionSlerp)
{
    // kQuarter, kEighth and kSixteenth hold half-angles of PI/4, PI/8 and PI/16 about z, so they
    // turn by 90, 45 and 22.5 degrees. Halfway from kQuarter to IDENTITY is kEighth, and a quarter
    // of the way from IDENTITY to kQuarter is kSixteenth.
    const float fC45 = std::cos(Math::PI / 4), fS45 = std::sin(Math::PI / 4);
    const Quaternion kQuarter(fC45, 0, 0, fS45);
    const Quaternion kEighth(std::cos(Math::PI / 8), 0, 0, std::sin(Math::PI / 8));
    const Quaternion kSixteenth(std::cos(Math::PI / 16), 0, 0,
        std::sin(Math::PI / 16));
    const Quaternion kOther = FromAxisAngle(Unit(Vector3(1, -2, 0.5f)), 2.0f);

    // Each case has its own tolerance. An endpoint at t = 0 and the identical-identity case must
    // be exact, while intermediate points allow float rounding.
    struct Case { float fT; Quaternion kP, kQ, kResult; float fTolerance; };
    const Case akCase[] = {
        {0.0f, kQuarter, Quaternion::IDENTITY, kQuarter, 0},
        {1.0f, kQuarter, Quaternion::IDENTITY, Quaternion::IDENTITY, 1e-7f},
        {0.5f, kQuarter, Quaternion::IDENTITY, kEighth, 1e-6f},
        {0.25f, Quaternion::IDENTITY, kQuarter, kSixteenth, 1e-6f},
        {0.3f, kOther, kOther, kOther, 1e-6f},
        {0.7f, Quaternion::IDENTITY, Quaternion::IDENTITY, Quaternion::IDENTITY, 0},
        // q = -p: the angle is PI and q is not flipped towards p, so t = 1
        // reaches -p and the halfway point degenerates to zero.
        {0.0f, Quaternion::IDENTITY, Quaternion(-1, 0, 0, 0), Quaternion::IDENTITY, 0},
        {1.0f, Quaternion::IDENTITY, Quaternion(-1, 0, 0, 0), Quaternion(-1, 0, 0, 0), 0},
        {0.5f, Quaternion::IDENTITY, Quaternion(-1, 0, 0, 0), Quaternion::ZERO, 1e-6f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(::testing::Message() << "t " << rkCase.fT << " p "
            << Text(Floats(rkCase.kP)) << " q " << Text(Floats(rkCase.kQ)));
        EXPECT_TRUE(Near(Quaternion::Slerp(rkCase.fT, rkCase.kP, rkCase.kQ),
            rkCase.kResult, rkCase.fTolerance));
    }
}

TEST(MathValueTest, ClampedArcCos)
{
    struct Case { float fIn, fOut; };
    // Inputs just outside [-1, 1], such as 1.0000001, must clamp to 0 or PI instead of giving NaN.
    // 0.5 and -0.5 give PI/3 and 2PI/3.
    const Case akCase[] = {
        {1.0000001f, 0},
        {1.0f, 0},
        {-1.5f, Math::PI},
        {-1.0f, Math::PI},
        {0.0f, Math::HALF_PI},
        {0.5f, 1.0471976f},
        {-0.5f, 2.0943951f},
    };
    for (const Case& rkCase : akCase)
        EXPECT_NEAR(Math::ClampedArcCos(rkCase.fIn), rkCase.fOut, TOL) << rkCase.fIn;
}

TEST(MathValueTest, ScalarFunctions)
{
    // ArcTan2 takes y first: (1, -1) lies in the second quadrant at 3PI/4, and (-1, 0) points
    // straight down at -HALF_PI. Floor rounds -1.5 down to -2, and InverseSqrt(0.25) must be
    // exactly 2.
    EXPECT_NEAR(Math::ArcTan2(1, -1), 0.75f * Math::PI, TOL);
    EXPECT_NEAR(Math::ArcTan2(-1, 0), -Math::HALF_PI, TOL);
    EXPECT_EQ(Math::Floor(-1.5f), -2.0f);
    EXPECT_EQ(Math::Abs(-3.0f), 3.0f);
    EXPECT_EQ(Math::InverseSqrt(0.25f), 2.0f);
}

TEST(MathValueTest, AngleConstants)
{
    struct Case { float fValue, fExpected; };
    // Each float constant is compared exactly with its nearest float literal, and PI is also
    // checked against 4·atan(1). EPSILON and MAX_REAL must equal the cfloat limits.
    const Case akFloat[] = {
        {Math::PI, 3.1415927f},
        {Math::PI, 4.0f * std::atan(1.0f)},
        {Math::TWO_PI, 6.2831855f},
        {Math::HALF_PI, 1.5707964f},
        {Math::INV_PI, 0.31830987f},
        {Math::INV_TWO_PI, 0.15915494f},
        {Math::DEG_TO_RAD, 0.017453294f},
        {Math::RAD_TO_DEG, 57.295776f},
        {Math::EPSILON, FLT_EPSILON},
        {Math::MAX_REAL, FLT_MAX},
    };
    for (const Case& rkCase : akFloat)
        EXPECT_EQ(rkCase.fValue, rkCase.fExpected);

    // The double constants are compared exactly with the same expressions evaluated in double.
    // Each must therefore be computed the same way, for example DEG_TO_RAD as PI times 1/180,
    // since PI/180 can differ in the last bit.
    const double dPi = 4.0 * std::atan(1.0);
    EXPECT_EQ(Double::Math::PI, dPi);
    EXPECT_EQ(Double::Math::TWO_PI, 2.0 * dPi);
    EXPECT_EQ(Double::Math::HALF_PI, 0.5 * dPi);
    EXPECT_EQ(Double::Math::INV_PI, 1.0 / dPi);
    EXPECT_EQ(Double::Math::INV_TWO_PI, 1.0 / (2.0 * dPi));
    EXPECT_EQ(Double::Math::DEG_TO_RAD, dPi * (1.0 / 180.0));
    EXPECT_EQ(Double::Math::RAD_TO_DEG, 180.0 / dPi);
}

namespace
{

// ASSERT_EQ on the sizes stops this helper before the loop could index past either array. Each
// float is widened to double and compared exactly, so the twins must hold values a float
// represents exactly, such as 0 and 1.
template <typename T, std::size_t N>
void ExpectTwins (const char* acName, const T& rkFloat,
    const std::array<double, N>& rkDouble)
{
    const auto afValue = Floats(rkFloat);
    ASSERT_EQ(afValue.size(), N) << acName;
    for (std::size_t i = 0; i < N; i++)
        EXPECT_EQ(static_cast<double>(afValue[i]), rkDouble[i]) << acName << " " << i;
}

}

TEST(MathValueTest, DoubleConstantsEqualTheFloatOnes)
{
    // Each float constant is paired with the Double namespace constant of the same name.
    ExpectTwins("Vector2::ZERO", Vector2::ZERO, Double::Vector2::ZERO);
    ExpectTwins("Vector2::UNIT_X", Vector2::UNIT_X, Double::Vector2::UNIT_X);
    ExpectTwins("Vector2::UNIT_Y", Vector2::UNIT_Y, Double::Vector2::UNIT_Y);
    ExpectTwins("Vector3::ZERO", Vector3::ZERO, Double::Vector3::ZERO);
    ExpectTwins("Vector3::UNIT_X", Vector3::UNIT_X, Double::Vector3::UNIT_X);
    ExpectTwins("Vector3::UNIT_Y", Vector3::UNIT_Y, Double::Vector3::UNIT_Y);
    ExpectTwins("Vector3::UNIT_Z", Vector3::UNIT_Z, Double::Vector3::UNIT_Z);
    ExpectTwins("Vector4::ZERO", Vector4::ZERO, Double::Vector4::ZERO);
    ExpectTwins("Vector4::UNIT_X", Vector4::UNIT_X, Double::Vector4::UNIT_X);
    ExpectTwins("Vector4::UNIT_Y", Vector4::UNIT_Y, Double::Vector4::UNIT_Y);
    ExpectTwins("Vector4::UNIT_Z", Vector4::UNIT_Z, Double::Vector4::UNIT_Z);
    ExpectTwins("Vector4::UNIT_W", Vector4::UNIT_W, Double::Vector4::UNIT_W);
    ExpectTwins("Matrix2::ZERO", Matrix2::ZERO, Double::Matrix2::ZERO);
    ExpectTwins("Matrix2::IDENTITY", Matrix2::IDENTITY, Double::Matrix2::IDENTITY);
    ExpectTwins("Matrix3::ZERO", Matrix3::ZERO, Double::Matrix3::ZERO);
    ExpectTwins("Matrix3::IDENTITY", Matrix3::IDENTITY, Double::Matrix3::IDENTITY);
    ExpectTwins("Matrix4::ZERO", Matrix4::ZERO, Double::Matrix4::ZERO);
    ExpectTwins("Matrix4::IDENTITY", Matrix4::IDENTITY, Double::Matrix4::IDENTITY);
    ExpectTwins("Quaternion::IDENTITY", Quaternion::IDENTITY,
        Double::Quaternion::IDENTITY);
    ExpectTwins("Quaternion::ZERO", Quaternion::ZERO, Double::Quaternion::ZERO);
    ExpectTwins("ColorRGB::BLACK", ColorRGB::BLACK, Double::ColorRGB::BLACK);
    ExpectTwins("ColorRGB::WHITE", ColorRGB::WHITE, Double::ColorRGB::WHITE);

    // Besides agreeing with their twins, these constants are pinned to literal layouts: w comes
    // first in the quaternion and last in Vector4.
    EXPECT_EQ(Floats(Matrix3::IDENTITY),
        (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(Floats(Quaternion::IDENTITY), (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(Floats(Vector4::UNIT_W), (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(Floats(ColorRGB::WHITE), (std::array<float, 3>{1, 1, 1}));
}

TEST(PlaneTest, ThroughThreePoints)
{
    struct Case { Vector3 kP0, kP1, kP2, kNormal; float fConstant; };
    // The expected normal is (P1 - P0) × (P2 - P0) made unit, and the constant is normal·P0. For
    // the three axis points, the normal is (1,1,1)/√3 and the constant is 1/√3, about 0.57735.
    // Collinear points give a zero normal and constant 0.
    const Case akCase[] = {
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), 0},
        // clockwise seen from +z: the normal points down
        {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1), 0},
        {Vector3(0, 0, 2), Vector3(5, 0, 2), Vector3(0, 5, 2), Vector3(0, 0, 1), 2},
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1),
            Unit(Vector3(1, 1, 1)), 0.57735026f},
        // collinear points: no normal
        {Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(0, 0, 0), 0},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kNormal)));
        const Plane kPlane(rkCase.kP0, rkCase.kP1, rkCase.kP2);
        EXPECT_TRUE(Near(kPlane.GetNormal(), rkCase.kNormal));
        EXPECT_NEAR(kPlane.GetConstant(), rkCase.fConstant, TOL);
    }
}

TEST(PlaneTest, SideAndDistanceHaveNoTolerance)
{
    Plane kPlane;
    // SetNormal and SetConstant store the values as given, which describes the plane z = 2.
    kPlane.SetNormal(Vector3(0, 0, 1));
    kPlane.SetConstant(2);
    EXPECT_TRUE(Near(kPlane.GetNormal(), Vector3(0, 0, 1), 0));
    EXPECT_EQ(kPlane.GetConstant(), 2.0f);

    struct Case { Vector3 kPoint; PlaneSide eSide; float fDistance; };
    // DistanceTo is normal·P - constant, with no tolerance band. Only points exactly on z = 2
    // straddle, and one float step above or below 2 already counts as positive or negative.
    // 2.0000002 - 2 gives 2.3841858e-07, the float spacing just above 2.
    const Case akCase[] = {
        {Vector3(0, 0, 2), STRADDLING, 0},
        {Vector3(7, -3, 2), STRADDLING, 0},
        {Vector3(3, 4, 2.5f), POSITIVE, 0.5f},
        {Vector3(0, 0, -1), NEGATIVE, -3},
        {Vector3(0, 0, 2.0000002f), POSITIVE, 2.3841858e-07f},
        {Vector3(0, 0, 1.9999999f), NEGATIVE, -1.1920929e-07f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kPoint)));
        EXPECT_EQ(kPlane.WhichSide(rkCase.kPoint), rkCase.eSide);
        EXPECT_EQ(kPlane.DistanceTo(rkCase.kPoint), rkCase.fDistance);
    }

    // For a plane through the origin, the side is the sign of the point's dot product with the
    // normal (0,0,1).
    const Plane kThrough(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(kThrough.WhichSide(Vector3(0, 0, 0)), STRADDLING);
    EXPECT_EQ(kThrough.WhichSide(Vector3(0, 0, -1)), NEGATIVE);
    EXPECT_EQ(kThrough.WhichSide(Vector3(0, 0, 1)), POSITIVE);
}

TEST(BoundingSphereTest, DefaultIsEmptyAtOrigin)
{
    // The default sphere has a zero centre and radius. Center() and Radius() return writable
    // references into that storage.
    BoundingSphere kSphere;
    EXPECT_EQ(Floats(kSphere), (std::array<float, 4>{0, 0, 0, 0}));
    kSphere.Center().Y() = 2;
    kSphere.Radius() = 3;
    EXPECT_EQ(kSphere.Center().Y(), 2.0f);
    EXPECT_EQ(kSphere.Radius(), 3.0f);
}

TEST(BoundingSphereTest, MergeGivesTheSmallestSphereOfBoth)
{
    const float fClose = 5e-7f;
    struct Case { BoundingSphere kA, kB, kMerged; float fTolerance; };
    // The first apart pair spans x from -1 to 4, so the merged centre is 1.5 and the radius 2.5.
    // The second pair spans z from -4 to 5, giving centre z 0.5 and radius 4.5. In the last case
    // the radius is 0.5·(5e-7 + 0.002) = 0.00100025, and A's centre is kept.
    const Case akCase[] = {
        // identical
        {BoundingSphere(Vector3(1, 2, 3), 2), BoundingSphere(Vector3(1, 2, 3), 2),
            BoundingSphere(Vector3(1, 2, 3), 2), 0},
        // apart
        {BoundingSphere(Vector3(0, 0, 0), 1), BoundingSphere(Vector3(3, 0, 0), 1),
            BoundingSphere(Vector3(1.5f, 0, 0), 2.5f), 1e-6f},
        {BoundingSphere(Vector3(1, 2, 3), 2), BoundingSphere(Vector3(1, 2, -3), 1),
            BoundingSphere(Vector3(1, 2, 0.5f), 4.5f), 1e-6f},
        // one inside the other, either way round
        {BoundingSphere(Vector3(0, 0, 0), 5), BoundingSphere(Vector3(1, 0, 0), 1),
            BoundingSphere(Vector3(0, 0, 0), 5), 0},
        {BoundingSphere(Vector3(1, 0, 0), 1), BoundingSphere(Vector3(0, 0, 0), 5),
            BoundingSphere(Vector3(0, 0, 0), 5), 0},
        // inner sphere touching from inside
        {BoundingSphere(Vector3(0, 0, 0), 4), BoundingSphere(Vector3(0, 3, 0), 1),
            BoundingSphere(Vector3(0, 0, 0), 4), 0},
        // centres closer than 1e-6 (small radii so that such distances
        // show): different radii merge by containment ...
        {BoundingSphere(Vector3(0, 0, 0), 0.001f),
            BoundingSphere(Vector3(fClose, 0, 0), 0.002f),
            BoundingSphere(Vector3(fClose, 0, 0), 0.002f), 0},
        // ... equal radii keep the centre and grow by half the distance
        {BoundingSphere(Vector3(0, 0, 0), 0.001f),
            BoundingSphere(Vector3(fClose, 0, 0), 0.001f),
            BoundingSphere(Vector3(0, 0, 0), 0.5f * (fClose + 0.002f)), 1e-9f},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kA)) + " + " + Text(Floats(rkCase.kB)));
        BoundingSphere kSphere = rkCase.kA;
        // Merge changes kSphere in place, with A as the receiver and B as the argument. That order
        // matters in the equal-radius close case, where A's centre is kept.
        kSphere.Merge(rkCase.kB);
        EXPECT_TRUE(Near(kSphere, rkCase.kMerged, rkCase.fTolerance));
    }
}

TEST(BoundingSphereTest, TransformScalesRotatesThenMoves)
{
    // The centre (1,0,0) scaled by 3 is (3,0,0), a quarter turn about z takes it to (0,3,0), and
    // the move gives (10,3,0). The radius scales from 2 to 6 and is unaffected by the turn or the
    // move.
    const BoundingSphere kSphere(Vector3(1, 0, 0), 2);
    const BoundingSphere kMoved = kSphere.TransformBy(
        Matrix3(Vector3::UNIT_Z, Math::HALF_PI), Vector3(10, 0, 0), 3);
    EXPECT_TRUE(Near(kMoved, BoundingSphere(Vector3(10, 3, 0), 6), 1e-6f));

    EXPECT_TRUE(Near(kSphere.TransformBy(Matrix3::IDENTITY, Vector3::ZERO, 1),
        kSphere, 0));
}

TEST(BoundingSphereTest, ComputeFromPointsCentresOnTheBox)
{
    struct Case { std::vector<Vector3> kPoints; BoundingSphere kSphere; };
    // The centre is the middle of the points' axis-aligned box and the radius is the distance to
    // the farthest point. For the triangle the box is [0,2]×[0,4], the centre is (1,2,0), and
    // (0,0,0) is √5 away. In the mixed case the centre is (1, 1.5, -1), and (-1,5,2) is farthest
    // at √(4+12.25+9) = √25.25.
    const Case akCase[] = {
        {{}, BoundingSphere(Vector3(0, 0, 0), 0)},
        {{Vector3(4, -5, 6)}, BoundingSphere(Vector3(4, -5, 6), 0)},
        {{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 4, 0)},
            BoundingSphere(Vector3(1, 2, 0), std::sqrt(5.0f))},
        // the box centre, not the mean of the points
        {{Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(9, 0, 0), Vector3(9.5f, 0, 0)},
            BoundingSphere(Vector3(5, 0, 0), 5)},
        // extremes of different axes in different points, all negative
        {{Vector3(-1, 5, 2), Vector3(3, -2, 0), Vector3(0, 1, -4)},
            BoundingSphere(Vector3(1, 1.5f, -1), std::sqrt(25.25f))},
        {{Vector3(-3, -4, -5), Vector3(-1, -2, -3)},
            BoundingSphere(Vector3(-2, -3, -4), std::sqrt(3.0f))},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.kPoints.size());
        // The sphere starts at 7s so that the empty case shows ComputeFromPoints overwrites it
        // with the default.
        BoundingSphere kSphere(Vector3(7, 7, 7), 7);
        kSphere.ComputeFromPoints(static_cast<int>(rkCase.kPoints.size()),
            rkCase.kPoints.data());
        EXPECT_TRUE(Near(kSphere, rkCase.kSphere, 1e-6f));
    }

    BoundingSphere kSphere(Vector3(7, 7, 7), 7);
    // A negative count with a null array must also yield the default sphere, just as an empty list
    // does.
    kSphere.ComputeFromPoints(-1, nullptr);
    EXPECT_TRUE(Near(kSphere, BoundingSphere(), 0));
}

TEST(BoundingSphereTest, WhichSideCountsTouchingAsOneSide)
{
    Plane kPlane;
    kPlane.Set(Vector3(0, 0, 1), 1);

    struct Case { Vector3 kCenter; float fRadius; PlaneSide eSide; };
    // The plane is z = 1, so a sphere's signed distance d is its centre z minus 1. |d| < r
    // straddles, d ≤ -r is negative and d ≥ r is positive. (0,0,2.9) has d = 1.9 < 2 and
    // straddles. For the zero-radius point, both d ≤ -r and d ≥ r hold, and NEGATIVE is expected.
    const Case akCase[] = {
        {Vector3(0, 0, -1), 2, NEGATIVE},   // distance exactly -r
        {Vector3(0, 0, 3), 2, POSITIVE},    // distance exactly +r
        {Vector3(5, 5, 1), 2, STRADDLING},
        {Vector3(0, 0, 2.9f), 2, STRADDLING},
        {Vector3(0, 0, -0.9f), 2, STRADDLING},
        {Vector3(0, 0, -5), 2, NEGATIVE},
        {Vector3(0, 0, 10), 2, POSITIVE},
        // a point on the plane touches it from both sides; negative wins
        {Vector3(0, 0, 1), 0, NEGATIVE},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kCenter)));
        EXPECT_EQ(BoundingSphere(rkCase.kCenter, rkCase.fRadius).WhichSide(kPlane),
            rkCase.eSide);
    }
}

TEST(BoundingSphereTest, TestRay)
{
    // A unit sphere at (1,1,1); kC names the same point so that origins can be built relative to
    // the centre.
    const BoundingSphere kSphere(Vector3(1, 1, 1), 1);
    const Vector3 kC(1, 1, 1);

    struct Case { Vector3 kOrigin, kDirection; bool bHit; };
    // From (6,1,1) the ray hits only if the centre lies within 1 of the line and ahead of the
    // origin. Along unit(-1, 0.1) the centre is 5·0.1/√1.01, about 0.4975, from the line. Along
    // unit(-1, 0.5) it is 5·0.5/√1.25, about 2.24. Each scaled direction gets the same answer as
    // its unit direction, so its length does not matter.
    const Case akCase[] = {
        // from inside or on the sphere, every direction
        {kC, Vector3(1, 0, 0), true},
        {kC + Vector3(0.5f, 0, 0), Vector3(1, 0, 0), true},
        {kC + Vector3(0, 0.5f, 0), Vector3(0, 0, 0), true},
        {kC + Vector3(1, 0, 0), Vector3(1, 0, 0), true},
        // from outside
        {kC + Vector3(5, 0, 0), Vector3(-1, 0, 0), true},
        {kC + Vector3(0, 0, -5), Vector3(0, 0, 1), true},
        {kC + Vector3(5, 0, 0), Unit(Vector3(-1, 0.1f, 0)), true},
        {kC + Vector3(5, 0, 0), Unit(Vector3(-1, 0.5f, 0)), false},
        {kC + Vector3(5, 1, 0), Vector3(-1, 0, 0), true},  // tangent
        {kC + Vector3(5, 1.01f, 0), Vector3(-1, 0, 0), false},
        // pointing away: false even though the line crosses the sphere
        {kC + Vector3(5, 0, 0), Vector3(1, 0, 0), false},
        {kC + Vector3(5, 0, 0), Vector3(0, 1, 0), false},
        // directions not of unit length
        {kC + Vector3(5, 0, 0), Vector3(-0.1f, 0, 0), true},
        {kC + Vector3(5, 0, 0), Vector3(-0.1f, 0.01f, 0), true},
        {kC + Vector3(5, 0, 0), Vector3(-10, 5, 0), false},
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(Text(Floats(rkCase.kOrigin)) + " along "
            + Text(Floats(rkCase.kDirection)));
        // An origin inside or on the sphere must count as a hit, even with a zero direction.
        EXPECT_EQ(kSphere.TestRay(rkCase.kOrigin, rkCase.kDirection), rkCase.bHit);
    }
}
