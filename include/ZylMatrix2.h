#ifndef ZYLMATRIX2_H
#define ZYLMATRIX2_H

#include <array>
#include <type_traits>

namespace Zyl
{

// A 2x2 matrix of floats stored by rows. Only its named constants are used.
class Matrix2
{
public:
    // Leaves the entries unset.
    Matrix2 () = default;
    constexpr Matrix2 (float fM00, float fM01, float fM10, float fM11)
        : m_afEntry{fM00, fM01, fM10, fM11} {}

    // No index is validated.
    float& operator() (int iRow, int iCol) { return m_afEntry[2 * iRow + iCol]; }
    constexpr float operator() (int iRow, int iCol) const
    {
        return m_afEntry[2 * iRow + iCol];
    }

    static const Matrix2 ZERO;
    static const Matrix2 IDENTITY;

private:
    float m_afEntry[4];
};

inline constexpr Matrix2 Matrix2::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Matrix2 Matrix2::IDENTITY(1.0f, 0.0f, 0.0f, 1.0f);

static_assert(sizeof(Matrix2) == 16, "Matrix2 is four packed floats");
static_assert(std::is_standard_layout_v<Matrix2>
    && std::is_trivially_copyable_v<Matrix2>, "Matrix2 is copied as raw floats");

namespace Double
{
// The same constants in double precision, by rows; nothing in the engine
// reads them.
class Matrix2
{
public:
    static constexpr std::array<double, 4> ZERO{0.0, 0.0, 0.0, 0.0};
    static constexpr std::array<double, 4> IDENTITY{1.0, 0.0, 0.0, 1.0};
};
}

}

#endif
