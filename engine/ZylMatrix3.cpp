/*
 * Builds 3x3 rotation matrices from an axis and angle or from Z, Y, X Euler angles, and recovers
 * those angles from a matrix.
 */
#include "ZylMatrix3.h"
#include <cmath>

namespace Zyl
{

void Matrix3::FromAxisAngle (const Vector3& rkAxis, float fAngle)
{
    const float fCos = Math::Cos(fAngle);
    const float fSin = Math::Sin(fAngle);
    // Rodrigues' form; the axis is taken as unit length.
    const float fOneMinusCos = 1.0f - fCos;
    const float fX = rkAxis.X();
    const float fY = rkAxis.Y();
    const float fZ = rkAxis.Z();

    *this = Matrix3(
        fCos + fOneMinusCos * fX * fX,
        fOneMinusCos * fX * fY - fSin * fZ,
        fOneMinusCos * fX * fZ + fSin * fY,
        fOneMinusCos * fX * fY + fSin * fZ,
        fCos + fOneMinusCos * fY * fY,
        fOneMinusCos * fY * fZ - fSin * fX,
        fOneMinusCos * fX * fZ - fSin * fY,
        fOneMinusCos * fY * fZ + fSin * fX,
        fCos + fOneMinusCos * fZ * fZ);
}

bool Matrix3::GetEulerZYX (float& rfZAngle, float& rfYAngle,
    float& rfXAngle) const
{
    const Matrix3& rkM = *this;
    // Entry (2,0) is -sin y; strictly inside (-1,1) the angles are unique and true is returned.
    // The identity gives all three angles as 0.
    if (rkM(2, 0) < 1.0f && rkM(2, 0) > -1.0f)
    {
        rfZAngle = Math::ArcTan2(rkM(1, 0), rkM(0, 0));
        rfYAngle = std::asin(-rkM(2, 0));
        rfXAngle = Math::ArcTan2(rkM(2, 1), rkM(2, 2));
        return true;
    }

    // At a pole only z - x (y = HALF_PI) or z + x (y = -HALF_PI) is
    // determined; x is taken as 0.
    if (rkM(2, 0) <= -1.0f)
    {
        rfZAngle = -Math::ArcTan2(rkM(0, 1), rkM(0, 2));
        rfYAngle = Math::HALF_PI;
    }
    else
    {
        rfZAngle = Math::ArcTan2(-rkM(0, 1), -rkM(0, 2));
        rfYAngle = -Math::HALF_PI;
    }
    rfXAngle = 0.0f;
    // False marks a pole, where the angles returned are one choice among many.
    return false;
}

void Matrix3::SetEulerZYX (float fZAngle, float fYAngle, float fXAngle)
{
    const float fCz = Math::Cos(fZAngle), fSz = Math::Sin(fZAngle);
    const float fCy = Math::Cos(fYAngle), fSy = Math::Sin(fYAngle);
    const float fCx = Math::Cos(fXAngle), fSx = Math::Sin(fXAngle);

    // Composed below as Rz * Ry * Rx, so a column vector turns about X first, then Y, then Z, the
    // order that GetEulerZYX undoes.
    const Matrix3 kRz(
        fCz, -fSz, 0.0f,
        fSz, fCz, 0.0f,
        0.0f, 0.0f, 1.0f);
    const Matrix3 kRy(
        fCy, 0.0f, fSy,
        0.0f, 1.0f, 0.0f,
        -fSy, 0.0f, fCy);
    const Matrix3 kRx(
        1.0f, 0.0f, 0.0f,
        0.0f, fCx, -fSx,
        0.0f, fSx, fCx);

    *this = kRz * (kRy * kRx);
}

}
