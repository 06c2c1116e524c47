#include "ZylVector3.h"

namespace Zyl
{

float Vector3::Normalize ()
{
    float fLength = Length();

    // The negated test also sends a NaN length to the zero vector.
    if (!(fLength > Math::EPSILON))
    {
        *this = ZERO;
        return 0.0f;
    }

    *this *= 1.0f / fLength;
    return fLength;
}

Vector3 Vector3::NormalizedCross (const Vector3& rkV) const
{
    Vector3 kCross = Cross(rkV);
    kCross.Normalize();
    return kCross;
}

void Vector3::MakeOrthonormalBasis (Vector3& rkU, Vector3& rkV, Vector3& rkW,
    bool bUnitLengthW)
{
    if (!bUnitLengthW)
        rkW.Normalize();

    // U is perpendicular to W in the plane of W's larger component of x
    // and y and of z, which keeps the square root away from zero for every
    // W of unit length.
    const bool bUseX = Math::Abs(rkW.X()) >= Math::Abs(rkW.Y());
    const float fLarger = (bUseX ? rkW.X() : rkW.Y());
    const float fSquaredLength = fLarger * fLarger + rkW.Z() * rkW.Z();
    if (fSquaredLength == 0.0f)
    {
        rkU = ZERO;
        rkV = ZERO;
        return;
    }

    const float fInvLength = Math::InverseSqrt(fSquaredLength);
    if (bUseX)
        rkU = Vector3(-rkW.Z() * fInvLength, 0.0f, rkW.X() * fInvLength);
    else
        rkU = Vector3(0.0f, rkW.Z() * fInvLength, -rkW.Y() * fInvLength);
    rkV = rkW.Cross(rkU);
}

}
