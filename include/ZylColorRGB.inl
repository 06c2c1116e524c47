namespace Zyl
{

inline float& ColorRGB::operator[] (int i)
{
    return m_afTuple[i];
}

inline constexpr float ColorRGB::operator[] (int i) const
{
    return m_afTuple[i];
}

inline float& ColorRGB::R ()
{
    return m_afTuple[0];
}

inline constexpr float ColorRGB::R () const
{
    return m_afTuple[0];
}

inline float& ColorRGB::G ()
{
    return m_afTuple[1];
}

inline constexpr float ColorRGB::G () const
{
    return m_afTuple[1];
}

inline float& ColorRGB::B ()
{
    return m_afTuple[2];
}

inline constexpr float ColorRGB::B () const
{
    return m_afTuple[2];
}

inline bool ColorRGB::operator== (const ColorRGB& rkC) const
{
    return m_afTuple[0] == rkC.m_afTuple[0] && m_afTuple[1] == rkC.m_afTuple[1]
        && m_afTuple[2] == rkC.m_afTuple[2];
}

inline bool ColorRGB::operator!= (const ColorRGB& rkC) const
{
    return !(*this == rkC);
}

inline ColorRGB ColorRGB::operator+ (const ColorRGB& rkC) const
{
    ColorRGB kSum = *this;
    return kSum += rkC;
}

inline ColorRGB ColorRGB::operator- (const ColorRGB& rkC) const
{
    ColorRGB kDifference = *this;
    return kDifference -= rkC;
}

inline ColorRGB& ColorRGB::operator+= (const ColorRGB& rkC)
{
    m_afTuple[0] += rkC.m_afTuple[0];
    m_afTuple[1] += rkC.m_afTuple[1];
    m_afTuple[2] += rkC.m_afTuple[2];
    return *this;
}

inline ColorRGB& ColorRGB::operator-= (const ColorRGB& rkC)
{
    m_afTuple[0] -= rkC.m_afTuple[0];
    m_afTuple[1] -= rkC.m_afTuple[1];
    m_afTuple[2] -= rkC.m_afTuple[2];
    return *this;
}

inline ColorRGB operator* (float fScalar, const ColorRGB& rkC)
{
    return ColorRGB(fScalar * rkC.R(), fScalar * rkC.G(), fScalar * rkC.B());
}

}
