#ifndef ZYLVECTOR2_H
#define ZYLVECTOR2_H

#include <array>
#include <type_traits>

namespace Zyl
{

// Texture coordinates and map positions: two packed floats (x, y), handed
// to OpenGL as a float array.
class Vector2
{
public:
    // Leaves the components unset.
    Vector2 () = default;
    constexpr Vector2 (float fX, float fY) : m_afTuple{fX, fY} {}

    // No index is validated: 0 is x, 1 is y.
    float& operator[] (int i);
    constexpr float operator[] (int i) const;
    float& X ();
    constexpr float X () const;
    float& Y ();
    constexpr float Y () const;

    Vector2 operator+ (const Vector2& rkV) const;
    Vector2 operator- (const Vector2& rkV) const;

    static const Vector2 ZERO;
    static const Vector2 UNIT_X;
    static const Vector2 UNIT_Y;

private:
    float m_afTuple[2];
};

Vector2 operator* (float fScalar, const Vector2& rkV);

inline constexpr Vector2 Vector2::ZERO(0.0f, 0.0f);
inline constexpr Vector2 Vector2::UNIT_X(1.0f, 0.0f);
inline constexpr Vector2 Vector2::UNIT_Y(0.0f, 1.0f);

static_assert(sizeof(Vector2) == 8, "Vector2 is two packed floats");
static_assert(std::is_standard_layout_v<Vector2>
    && std::is_trivially_copyable_v<Vector2>, "Vector2 is copied as raw floats");

namespace Double
{
// The same constants in double precision; nothing in the engine reads them.
class Vector2
{
public:
    static constexpr std::array<double, 2> ZERO{0.0, 0.0};
    static constexpr std::array<double, 2> UNIT_X{1.0, 0.0};
    static constexpr std::array<double, 2> UNIT_Y{0.0, 1.0};
};
}

}

#include "ZylVector2.inl"

#endif
