namespace Zyl
{

inline float& Quaternion::operator[] (int i)
{
    return m_afTuple[i];
}

inline constexpr float Quaternion::operator[] (int i) const
{
    return m_afTuple[i];
}

inline float& Quaternion::W ()
{
    return m_afTuple[0];
}

inline constexpr float Quaternion::W () const
{
    return m_afTuple[0];
}

inline float& Quaternion::X ()
{
    return m_afTuple[1];
}

inline constexpr float Quaternion::X () const
{
    return m_afTuple[1];
}

inline float& Quaternion::Y ()
{
    return m_afTuple[2];
}

inline constexpr float Quaternion::Y () const
{
    return m_afTuple[2];
}

inline float& Quaternion::Z ()
{
    return m_afTuple[3];
}

inline constexpr float Quaternion::Z () const
{
    return m_afTuple[3];
}

}
