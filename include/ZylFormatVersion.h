/*
 * Holds a stream layout's major and minor numbers as a constexpr value, so versions can be
 * compared at compile time; each comparison goes through the single key.
 */
#ifndef ZYLFORMATVERSION_H
#define ZYLFORMATVERSION_H

namespace Zyl
{

// A stream layout version; versions compare by 100 x major + minor.
class FormatVersion
{
public:
    constexpr FormatVersion (int iMajor = 0, int iMinor = 0)
        : m_iMajor(iMajor), m_iMinor(iMinor)
    {
    }

    constexpr int GetMajor () const { return m_iMajor; }
    constexpr int GetMinor () const { return m_iMinor; }
    // Example: version 2.3 gives 203, so it ranks above 2.1 (201) and below 3.0 (300).
    constexpr int GetKey () const { return 100 * m_iMajor + m_iMinor; }

    constexpr bool operator== (const FormatVersion& rkV) const { return GetKey() == rkV.GetKey(); }
    constexpr bool operator< (const FormatVersion& rkV) const { return GetKey() < rkV.GetKey(); }
    constexpr bool operator<= (const FormatVersion& rkV) const { return GetKey() <= rkV.GetKey(); }
    constexpr bool operator>= (const FormatVersion& rkV) const { return GetKey() >= rkV.GetKey(); }

private:
    int m_iMajor;
    int m_iMinor;
};

}

#endif
