#ifndef SHAPETESTSUPPORT_H
#define SHAPETESTSUPPORT_H

#include "ZylMatrix3.h"
#include "ZylRandom.h"
#include "ZylVector3.h"
#include <gtest/gtest.h>
#include <cmath>

// Helpers shared by the geometry tests: reproducible random values from the
// engine generator and a vector comparison with a readable failure.
namespace ShapeTest
{

inline float RandomFloat (float fMin, float fMax)
{
    return fMin + (fMax - fMin) * (float)Zyl::Random::Next() / (float)Zyl::Random::MAX;
}

inline Zyl::Vector3 RandomVector (float fMin, float fMax)
{
    const float fX = RandomFloat(fMin, fMax);
    const float fY = RandomFloat(fMin, fMax);
    return Zyl::Vector3(fX, fY, RandomFloat(fMin, fMax));
}

// A rotation about a random axis by a random angle.
inline Zyl::Matrix3 RandomRotation ()
{
    Zyl::Vector3 kAxis = RandomVector(-1.0f, 1.0f);
    if (kAxis.Normalize() == 0.0f)
        kAxis = Zyl::Vector3::UNIT_Z;
    return Zyl::Matrix3(kAxis, RandomFloat(-3.0f, 3.0f));
}

inline ::testing::AssertionResult VectorNear (const Zyl::Vector3& rkActual,
    const Zyl::Vector3& rkExpected, float fTolerance)
{
    for (int i = 0; i < 3; i++)
    {
        if (!(std::fabs(rkActual[i] - rkExpected[i]) <= fTolerance))
        {
            return ::testing::AssertionFailure() << "(" << rkActual.X() << ", "
                << rkActual.Y() << ", " << rkActual.Z() << ") differs from ("
                << rkExpected.X() << ", " << rkExpected.Y() << ", " << rkExpected.Z()
                << ") by more than " << fTolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// Equal up to sign: eigenvectors and fitted axes have no fixed sign.
inline ::testing::AssertionResult ParallelUnit (const Zyl::Vector3& rkActual,
    const Zyl::Vector3& rkExpected, float fTolerance)
{
    if (VectorNear(rkActual, rkExpected, fTolerance))
        return ::testing::AssertionSuccess();
    return VectorNear(-rkActual, rkExpected, fTolerance);
}

}

#endif
