namespace Zyl
{

inline float& Vector2::operator[] (int i)
{
    return m_afTuple[i];
}

inline constexpr float Vector2::operator[] (int i) const
{
    return m_afTuple[i];
}

inline float& Vector2::X ()
{
    return m_afTuple[0];
}

inline constexpr float Vector2::X () const
{
    return m_afTuple[0];
}

inline float& Vector2::Y ()
{
    return m_afTuple[1];
}

inline constexpr float Vector2::Y () const
{
    return m_afTuple[1];
}

inline Vector2 Vector2::operator+ (const Vector2& rkV) const
{
    return Vector2(m_afTuple[0] + rkV.m_afTuple[0],
        m_afTuple[1] + rkV.m_afTuple[1]);
}

inline Vector2 Vector2::operator- (const Vector2& rkV) const
{
    return Vector2(m_afTuple[0] - rkV.m_afTuple[0],
        m_afTuple[1] - rkV.m_afTuple[1]);
}

inline Vector2 operator* (float fScalar, const Vector2& rkV)
{
    return Vector2(fScalar * rkV.X(), fScalar * rkV.Y());
}

}
