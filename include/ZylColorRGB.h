#ifndef ZYLCOLORRGB_H
#define ZYLCOLORRGB_H

#include <array>
#include <type_traits>

namespace Zyl
{

// A colour of three packed floats (r, g, b), nominally in 0..1, handed to
// OpenGL as a float array.
class ColorRGB
{
public:
    // Leaves the components unset.
    ColorRGB () = default;
    constexpr ColorRGB (float fR, float fG, float fB) : m_afTuple{fR, fG, fB} {}

    // No index is validated: 0 is r, 1 is g, 2 is b.
    float& operator[] (int i);
    constexpr float operator[] (int i) const;
    float& R ();
    constexpr float R () const;
    float& G ();
    constexpr float G () const;
    float& B ();
    constexpr float B () const;

    bool operator== (const ColorRGB& rkC) const;
    bool operator!= (const ColorRGB& rkC) const;

    ColorRGB operator+ (const ColorRGB& rkC) const;
    ColorRGB operator- (const ColorRGB& rkC) const;
    ColorRGB& operator+= (const ColorRGB& rkC);
    ColorRGB& operator-= (const ColorRGB& rkC);

    // Brings every component into [0, 1]; a NaN component becomes 0.
    void Clamp ();

    static const ColorRGB BLACK;
    static const ColorRGB WHITE;

private:
    float m_afTuple[3];
};

ColorRGB operator* (float fScalar, const ColorRGB& rkC);

inline constexpr ColorRGB ColorRGB::BLACK(0.0f, 0.0f, 0.0f);
inline constexpr ColorRGB ColorRGB::WHITE(1.0f, 1.0f, 1.0f);

static_assert(sizeof(ColorRGB) == 12, "ColorRGB is three packed floats");
static_assert(std::is_standard_layout_v<ColorRGB>
    && std::is_trivially_copyable_v<ColorRGB>, "ColorRGB is copied as raw floats");

namespace Double
{
// The same constants in double precision; nothing in the engine reads them.
class ColorRGB
{
public:
    static constexpr std::array<double, 3> BLACK{0.0, 0.0, 0.0};
    static constexpr std::array<double, 3> WHITE{1.0, 1.0, 1.0};
};
}

}

#include "ZylColorRGB.inl"

#endif
