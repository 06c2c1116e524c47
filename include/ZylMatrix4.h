#ifndef ZYLMATRIX4_H
#define ZYLMATRIX4_H

#include <array>
#include <type_traits>

namespace Zyl
{

// A 4x4 matrix of floats stored by rows: entry (r, c) at index 4r + c, with
// the same column-vector convention as Matrix3.
class Matrix4
{
public:
    // Leaves the entries unset.
    Matrix4 () = default;
    constexpr Matrix4 (float fM00, float fM01, float fM02, float fM03,
        float fM10, float fM11, float fM12, float fM13,
        float fM20, float fM21, float fM22, float fM23,
        float fM30, float fM31, float fM32, float fM33)
        : m_afEntry{fM00, fM01, fM02, fM03, fM10, fM11, fM12, fM13,
            fM20, fM21, fM22, fM23, fM30, fM31, fM32, fM33} {}

    // Pointer to row iRow (4 floats); no index is validated.
    float* operator[] (int iRow);
    const float* operator[] (int iRow) const;

    Matrix4 operator* (const Matrix4& rkM) const;

    Matrix4 Transpose () const;

    // ZERO when the determinant is at most EPSILON in magnitude.
    Matrix4 Inverse () const;

    static const Matrix4 ZERO;
    static const Matrix4 IDENTITY;

private:
    float m_afEntry[16];
};

inline constexpr Matrix4 Matrix4::ZERO(
    0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Matrix4 Matrix4::IDENTITY(
    1.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f);

static_assert(sizeof(Matrix4) == 64, "Matrix4 is sixteen packed floats");
static_assert(std::is_standard_layout_v<Matrix4>
    && std::is_trivially_copyable_v<Matrix4>, "Matrix4 is copied as raw floats");

namespace Double
{
// The same constants in double precision, by rows; nothing in the engine
// reads them.
class Matrix4
{
public:
    static constexpr std::array<double, 16> ZERO{
        0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0};
    static constexpr std::array<double, 16> IDENTITY{
        1.0, 0.0, 0.0, 0.0,
        0.0, 1.0, 0.0, 0.0,
        0.0, 0.0, 1.0, 0.0,
        0.0, 0.0, 0.0, 1.0};
};
}

}

#include "ZylMatrix4.inl"

#endif
