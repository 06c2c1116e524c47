#ifndef ZYLVECTOR4_H
#define ZYLVECTOR4_H

#include <array>
#include <type_traits>

namespace Zyl
{

// Four floats (x, y, z, w). Only its named constants are used.
class Vector4
{
public:
    // Leaves the components unset.
    Vector4 () = default;
    constexpr Vector4 (float fX, float fY, float fZ, float fW)
        : m_afTuple{fX, fY, fZ, fW} {}

    // No index is validated: 0 is x ... 3 is w.
    float& operator[] (int i) { return m_afTuple[i]; }
    constexpr float operator[] (int i) const { return m_afTuple[i]; }

    static const Vector4 ZERO;
    static const Vector4 UNIT_X;
    static const Vector4 UNIT_Y;
    static const Vector4 UNIT_Z;
    static const Vector4 UNIT_W;

private:
    float m_afTuple[4];
};

inline constexpr Vector4 Vector4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Vector4 Vector4::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Vector4 Vector4::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
inline constexpr Vector4 Vector4::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
inline constexpr Vector4 Vector4::UNIT_W(0.0f, 0.0f, 0.0f, 1.0f);

static_assert(sizeof(Vector4) == 16, "Vector4 is four packed floats");
static_assert(std::is_standard_layout_v<Vector4>
    && std::is_trivially_copyable_v<Vector4>, "Vector4 is copied as raw floats");

namespace Double
{
// The same constants in double precision; nothing in the engine reads them.
class Vector4
{
public:
    static constexpr std::array<double, 4> ZERO{0.0, 0.0, 0.0, 0.0};
    static constexpr std::array<double, 4> UNIT_X{1.0, 0.0, 0.0, 0.0};
    static constexpr std::array<double, 4> UNIT_Y{0.0, 1.0, 0.0, 0.0};
    static constexpr std::array<double, 4> UNIT_Z{0.0, 0.0, 1.0, 0.0};
    static constexpr std::array<double, 4> UNIT_W{0.0, 0.0, 0.0, 1.0};
};
}

}

#endif
