#ifndef ZYLVECTOR3_H
#define ZYLVECTOR3_H

#include <array>
#include <type_traits>

namespace Zyl
{

// Positions, directions and normals: three packed floats (x, y, z). An
// array of them is a float array of three times its length and goes to
// OpenGL as such.
class Vector3
{
public:
    // Leaves the components unset.
    Vector3 () = default;
    constexpr Vector3 (float fX, float fY, float fZ) : m_afTuple{fX, fY, fZ} {}

    // No index is validated: 0 is x, 1 is y, 2 is z.
    float& operator[] (int i);
    constexpr float operator[] (int i) const;
    float& X ();
    constexpr float X () const;
    float& Y ();
    constexpr float Y () const;
    float& Z ();
    constexpr float Z () const;

    Vector3 operator+ (const Vector3& rkV) const;
    Vector3 operator- (const Vector3& rkV) const;
    Vector3 operator- () const;
    Vector3 operator* (float fScalar) const;

    // Division by zero gives MAX_REAL in every component, a value callers
    // can recognise, instead of infinities and NaNs.
    Vector3 operator/ (float fScalar) const;

    Vector3& operator+= (const Vector3& rkV);
    Vector3& operator-= (const Vector3& rkV);
    Vector3& operator*= (float fScalar);
    Vector3& operator/= (float fScalar);

    float Length () const;
    float SquaredLength () const;
    float Dot (const Vector3& rkV) const;

    // Scales to unit length and returns the length it had. A vector of
    // length at most EPSILON (or with a NaN component) becomes zero and 0
    // is returned.
    float Normalize ();

    // this x v
    Vector3 Cross (const Vector3& rkV) const;

    // this x v at unit length, by the rule of Normalize.
    Vector3 NormalizedCross (const Vector3& rkV) const;

    // Completes W to a right-handed orthonormal basis (U, V, W). W is
    // normalised first unless bUnitLengthW says it already is. A zero W
    // (or one too short to normalise) has no basis: U and V become zero.
    static void MakeOrthonormalBasis (Vector3& rkU, Vector3& rkV,
        Vector3& rkW, bool bUnitLengthW);

    static const Vector3 ZERO;
    static const Vector3 UNIT_X;
    static const Vector3 UNIT_Y;
    static const Vector3 UNIT_Z;

private:
    float m_afTuple[3];
};

Vector3 operator* (float fScalar, const Vector3& rkV);

inline constexpr Vector3 Vector3::ZERO(0.0f, 0.0f, 0.0f);
inline constexpr Vector3 Vector3::UNIT_X(1.0f, 0.0f, 0.0f);
inline constexpr Vector3 Vector3::UNIT_Y(0.0f, 1.0f, 0.0f);
inline constexpr Vector3 Vector3::UNIT_Z(0.0f, 0.0f, 1.0f);

static_assert(sizeof(Vector3) == 12, "Vector3 is three packed floats");
static_assert(std::is_standard_layout_v<Vector3>
    && std::is_trivially_copyable_v<Vector3>, "Vector3 is copied as raw floats");

namespace Double
{
// The same constants in double precision; nothing in the engine reads them.
class Vector3
{
public:
    static constexpr std::array<double, 3> ZERO{0.0, 0.0, 0.0};
    static constexpr std::array<double, 3> UNIT_X{1.0, 0.0, 0.0};
    static constexpr std::array<double, 3> UNIT_Y{0.0, 1.0, 0.0};
    static constexpr std::array<double, 3> UNIT_Z{0.0, 0.0, 1.0};
};
}

}

#include "ZylVector3.inl"

#endif
