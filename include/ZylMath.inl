#include <cmath>

namespace Zyl
{

inline float Math::ArcTan2 (float fY, float fX)
{
    return std::atan2(fY, fX);
}

inline float Math::Sin (float fAngle)
{
    return std::sin(fAngle);
}

inline float Math::Cos (float fAngle)
{
    return std::cos(fAngle);
}

inline float Math::Sqrt (float fValue)
{
    return std::sqrt(fValue);
}

inline float Math::Abs (float fValue)
{
    return std::fabs(fValue);
}

inline float Math::Floor (float fValue)
{
    return std::floor(fValue);
}

inline float Math::InverseSqrt (float fValue)
{
    return 1.0f / std::sqrt(fValue);
}

inline float Math::ClampedArcCos (float fValue)
{
    if (fValue <= -1.0f)
        return PI;
    if (fValue >= 1.0f)
        return 0.0f;
    return std::acos(fValue);
}

}
