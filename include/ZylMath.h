#ifndef ZYLMATH_H
#define ZYLMATH_H

#include <limits>

namespace Zyl
{

// The constants of one precision. PI is 4 arctan(1) rounded to Real and the
// others are derived from it in Real, so that each set agrees with itself
// (TWO_PI is exactly 2 PI, and so on).
template <typename Real>
class MathConstants
{
public:
    static constexpr Real PI =
        static_cast<Real>(3.14159265358979323846264338327950288L);
    static constexpr Real TWO_PI = static_cast<Real>(2) * PI;
    static constexpr Real HALF_PI = static_cast<Real>(0.5) * PI;
    static constexpr Real INV_PI = static_cast<Real>(1) / PI;
    static constexpr Real INV_TWO_PI = static_cast<Real>(1) / TWO_PI;
    static constexpr Real DEG_TO_RAD =
        PI * (static_cast<Real>(1) / static_cast<Real>(180));
    static constexpr Real RAD_TO_DEG = static_cast<Real>(180) / PI;

    // The zero tolerance of every normalisation, of Slerp and of the 4x4
    // inverse.
    static constexpr Real EPSILON = std::numeric_limits<Real>::epsilon();

    // Marks a missing value (a vector divided by zero, an invalid bound).
    static constexpr Real MAX_REAL = std::numeric_limits<Real>::max();
};

// Scalar functions in single precision, the precision of all the engine's
// arithmetic.
class Math : public MathConstants<float>
{
public:
    // atan2(y, x), in [-PI, PI].
    static float ArcTan2 (float fY, float fX);
    static float Sin (float fAngle);
    static float Cos (float fAngle);
    static float Sqrt (float fValue);
    static float Abs (float fValue);
    static float Floor (float fValue);
    static float InverseSqrt (float fValue);

    // arccos that takes inputs pushed just outside [-1, 1] by rounding to
    // the end angles PI and 0 instead of NaN.
    static float ClampedArcCos (float fValue);

    // A value in [-1, 1] from the engine generator (Random); a seed greater
    // than 0 reseeds the generator first, 0 continues the sequence.
    static float SignedRandom (unsigned int uiSeed);
};

namespace Double
{
// The same constants in double precision; nothing in the engine reads them.
using Math = MathConstants<double>;
}

}

#include "ZylMath.inl"

#endif
