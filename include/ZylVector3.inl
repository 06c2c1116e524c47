#include "ZylMath.h"

namespace Zyl
{

inline float& Vector3::operator[] (int i)
{
    return m_afTuple[i];
}

inline constexpr float Vector3::operator[] (int i) const
{
    return m_afTuple[i];
}

inline float& Vector3::X ()
{
    return m_afTuple[0];
}

inline constexpr float Vector3::X () const
{
    return m_afTuple[0];
}

inline float& Vector3::Y ()
{
    return m_afTuple[1];
}

inline constexpr float Vector3::Y () const
{
    return m_afTuple[1];
}

inline float& Vector3::Z ()
{
    return m_afTuple[2];
}

inline constexpr float Vector3::Z () const
{
    return m_afTuple[2];
}

inline Vector3 Vector3::operator+ (const Vector3& rkV) const
{
    return Vector3(m_afTuple[0] + rkV.m_afTuple[0],
        m_afTuple[1] + rkV.m_afTuple[1], m_afTuple[2] + rkV.m_afTuple[2]);
}

inline Vector3 Vector3::operator- (const Vector3& rkV) const
{
    return Vector3(m_afTuple[0] - rkV.m_afTuple[0],
        m_afTuple[1] - rkV.m_afTuple[1], m_afTuple[2] - rkV.m_afTuple[2]);
}

inline Vector3 Vector3::operator- () const
{
    return Vector3(-m_afTuple[0], -m_afTuple[1], -m_afTuple[2]);
}

inline Vector3 Vector3::operator* (float fScalar) const
{
    return Vector3(fScalar * m_afTuple[0], fScalar * m_afTuple[1],
        fScalar * m_afTuple[2]);
}

inline Vector3 Vector3::operator/ (float fScalar) const
{
    Vector3 kQuotient = *this;
    kQuotient /= fScalar;
    return kQuotient;
}

inline Vector3& Vector3::operator+= (const Vector3& rkV)
{
    m_afTuple[0] += rkV.m_afTuple[0];
    m_afTuple[1] += rkV.m_afTuple[1];
    m_afTuple[2] += rkV.m_afTuple[2];
    return *this;
}

inline Vector3& Vector3::operator-= (const Vector3& rkV)
{
    m_afTuple[0] -= rkV.m_afTuple[0];
    m_afTuple[1] -= rkV.m_afTuple[1];
    m_afTuple[2] -= rkV.m_afTuple[2];
    return *this;
}

inline Vector3& Vector3::operator*= (float fScalar)
{
    m_afTuple[0] *= fScalar;
    m_afTuple[1] *= fScalar;
    m_afTuple[2] *= fScalar;
    return *this;
}

inline Vector3& Vector3::operator/= (float fScalar)
{
    if (fScalar != 0.0f)
        return *this *= 1.0f / fScalar;

    m_afTuple[0] = Math::MAX_REAL;
    m_afTuple[1] = Math::MAX_REAL;
    m_afTuple[2] = Math::MAX_REAL;
    return *this;
}

inline float Vector3::Length () const
{
    return Math::Sqrt(SquaredLength());
}

inline float Vector3::SquaredLength () const
{
    return Dot(*this);
}

inline float Vector3::Dot (const Vector3& rkV) const
{
    return m_afTuple[0] * rkV.m_afTuple[0] + m_afTuple[1] * rkV.m_afTuple[1]
        + m_afTuple[2] * rkV.m_afTuple[2];
}

inline Vector3 Vector3::Cross (const Vector3& rkV) const
{
    return Vector3(
        m_afTuple[1] * rkV.m_afTuple[2] - m_afTuple[2] * rkV.m_afTuple[1],
        m_afTuple[2] * rkV.m_afTuple[0] - m_afTuple[0] * rkV.m_afTuple[2],
        m_afTuple[0] * rkV.m_afTuple[1] - m_afTuple[1] * rkV.m_afTuple[0]);
}

inline Vector3 operator* (float fScalar, const Vector3& rkV)
{
    return rkV * fScalar;
}

}
