#include "ZylQuaternion.h"
#include "ZylMath.h"
#include "ZylMatrix3.h"

namespace Zyl
{

void Quaternion::ToRotationMatrix (Matrix3& rkRot) const
{
    const float fW = W(), fX = X(), fY = Y(), fZ = Z();

    rkRot = Matrix3(
        1.0f - 2.0f * (fY * fY + fZ * fZ),
        2.0f * (fX * fY - fW * fZ),
        2.0f * (fX * fZ + fW * fY),
        2.0f * (fX * fY + fW * fZ),
        1.0f - 2.0f * (fX * fX + fZ * fZ),
        2.0f * (fY * fZ - fW * fX),
        2.0f * (fX * fZ - fW * fY),
        2.0f * (fY * fZ + fW * fX),
        1.0f - 2.0f * (fX * fX + fY * fY));
}

Quaternion Quaternion::Slerp (float fT, const Quaternion& rkP,
    const Quaternion& rkQ)
{
    float fDot = 0.0f;
    for (int i = 0; i < 4; i++)
        fDot += rkP[i] * rkQ[i];

    // The clamp keeps a dot product just above 1 (equal keys after
    // rounding) from giving a NaN angle.
    const float fAngle = Math::ClampedArcCos(fDot);
    if (Math::Abs(fAngle) < Math::EPSILON)
        return rkP;

    // Dividing (rather than multiplying by 1/sin) makes the ends exact:
    // t = 0 gives p and t = 1 gives q.
    const float fSin = Math::Sin(fAngle);
    const float fCoeffP = Math::Sin((1.0f - fT) * fAngle) / fSin;
    const float fCoeffQ = Math::Sin(fT * fAngle) / fSin;

    Quaternion kResult;
    for (int i = 0; i < 4; i++)
        kResult[i] = fCoeffP * rkP[i] + fCoeffQ * rkQ[i];
    return kResult;
}

}
