#ifndef ZYLMATRIX3_H
#define ZYLMATRIX3_H

#include "ZylVector3.h"
#include <array>
#include <type_traits>

namespace Zyl
{

// A 3x3 matrix of floats stored by rows: entry (r, c) at index 3r + c. It
// multiplies column vectors on its right; rotations are right-handed.
class Matrix3
{
public:
    // Leaves the entries unset.
    Matrix3 () = default;
    constexpr Matrix3 (float fM00, float fM01, float fM02,
        float fM10, float fM11, float fM12,
        float fM20, float fM21, float fM22)
        : m_afEntry{fM00, fM01, fM02, fM10, fM11, fM12, fM20, fM21, fM22} {}

    // The rotation by fAngle radians about the unit axis, counter-clockwise
    // seen from the axis' tip.
    Matrix3 (const Vector3& rkAxis, float fAngle);
    void FromAxisAngle (const Vector3& rkAxis, float fAngle);

    // No index is validated.
    float* operator[] (int iRow);
    const float* operator[] (int iRow) const;
    float& operator() (int iRow, int iCol);
    constexpr float operator() (int iRow, int iCol) const;
    Vector3 GetColumn (int iCol) const;

    // M v, v a column vector.
    Vector3 operator* (const Vector3& rkV) const;
    Matrix3 operator* (const Matrix3& rkM) const;

    // Decomposes a rotation into this = Rz(z) Ry(y) Rx(x). At the poles
    // (y = +-HALF_PI) the angles are not unique: x is set to 0 and false is
    // returned.
    bool GetEulerZYX (float& rfZAngle, float& rfYAngle, float& rfXAngle) const;
    void SetEulerZYX (float fZAngle, float fYAngle, float fXAngle);

    static const Matrix3 ZERO;
    static const Matrix3 IDENTITY;

private:
    float m_afEntry[9];
};

Matrix3 operator* (float fScalar, const Matrix3& rkM);

// v^T M, v a row vector: the transpose of M applied to v, so for a rotation
// the inverse rotation.
Vector3 operator* (const Vector3& rkV, const Matrix3& rkM);

inline constexpr Matrix3 Matrix3::ZERO(
    0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f);
inline constexpr Matrix3 Matrix3::IDENTITY(
    1.0f, 0.0f, 0.0f,
    0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 1.0f);

static_assert(sizeof(Matrix3) == 36, "Matrix3 is nine packed floats");
static_assert(std::is_standard_layout_v<Matrix3>
    && std::is_trivially_copyable_v<Matrix3>, "Matrix3 is copied as raw floats");

namespace Double
{
// The same constants in double precision, by rows; nothing in the engine
// reads them.
class Matrix3
{
public:
    static constexpr std::array<double, 9> ZERO{
        0.0, 0.0, 0.0,
        0.0, 0.0, 0.0,
        0.0, 0.0, 0.0};
    static constexpr std::array<double, 9> IDENTITY{
        1.0, 0.0, 0.0,
        0.0, 1.0, 0.0,
        0.0, 0.0, 1.0};
};
}

}

#include "ZylMatrix3.inl"

#endif
