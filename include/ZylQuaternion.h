#ifndef ZYLQUATERNION_H
#define ZYLQUATERNION_H

#include <array>
#include <type_traits>

namespace Zyl
{

class Matrix3;

// A rotation as a quaternion, stored (w, x, y, z) with w first.
class Quaternion
{
public:
    // Leaves the components unset.
    Quaternion () = default;
    constexpr Quaternion (float fW, float fX, float fY, float fZ)
        : m_afTuple{fW, fX, fY, fZ} {}

    // No index is validated: 0 is w, 1 is x, 2 is y, 3 is z.
    float& operator[] (int i);
    constexpr float operator[] (int i) const;
    float& W ();
    constexpr float W () const;
    float& X ();
    constexpr float X () const;
    float& Y ();
    constexpr float Y () const;
    float& Z ();
    constexpr float Z () const;

    // The rotation matrix of this quaternion, which is taken as it is (a
    // quaternion that is not of unit length is not normalised first).
    void ToRotationMatrix (Matrix3& rkRot) const;

    // Spherical interpolation from p (t = 0) to q (t = 1). q is not negated
    // towards the shorter arc: keys whose dot product is negative turn the
    // long way round, so neighbouring keys must be stored with non-negative
    // dot products.
    static Quaternion Slerp (float fT, const Quaternion& rkP,
        const Quaternion& rkQ);

    static const Quaternion IDENTITY;
    static const Quaternion ZERO;

private:
    float m_afTuple[4];
};

inline constexpr Quaternion Quaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Quaternion Quaternion::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

static_assert(sizeof(Quaternion) == 16, "Quaternion is four packed floats");
static_assert(std::is_standard_layout_v<Quaternion>
    && std::is_trivially_copyable_v<Quaternion>,
    "Quaternion is copied as raw floats");

namespace Double
{
// The same constants in double precision, (w, x, y, z); nothing in the
// engine reads them.
class Quaternion
{
public:
    static constexpr std::array<double, 4> IDENTITY{1.0, 0.0, 0.0, 0.0};
    static constexpr std::array<double, 4> ZERO{0.0, 0.0, 0.0, 0.0};
};
}

}

#include "ZylQuaternion.inl"

#endif
