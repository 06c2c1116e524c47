#include "ZylPointSet.h"
#include "ZylMatrix3.h"
#include "ZylSpatial.h"
#include <numeric>

namespace Zyl
{

void AdvanceSystemMotion (Spatial& rkObject, float fLinearSpeed, float fAngularSpeed,
    const Vector3& rkLinearAxis, const Vector3& rkAngularAxis, float fTime)
{
    rkObject.LocalTranslate() += (fTime * fLinearSpeed) * rkLinearAxis;
    rkObject.LocalRotate() = Matrix3(rkAngularAxis, fTime * fAngularSpeed)
        * rkObject.LocalRotate();
}

void AdvancePointMotion (int iQuantity, Vector3* akPoint, Vector3* akNormal,
    const float* afLinearSpeed, const float* afAngularSpeed, const Vector3* akLinearAxis,
    const Vector3* akAngularAxis, float fTime)
{
    for (int i = 0; i < iQuantity; i++)
    {
        akPoint[i] += (fTime * afLinearSpeed[i]) * akLinearAxis[i];
        if (akNormal)
        {
            akNormal[i] = Matrix3(akAngularAxis[i], fTime * afAngularSpeed[i]) * akNormal[i];
            akNormal[i].Normalize();
        }
    }
}

int* NewIndexSequence (int iQuantity)
{
    if (iQuantity < 1)
        return nullptr;
    int* aiIndex = new int[(size_t)iQuantity];
    std::iota(aiIndex, aiIndex + iQuantity, 0);
    return aiIndex;
}

}
