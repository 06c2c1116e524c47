#ifndef ZYLAMBIENTLIGHT_H
#define ZYLAMBIENTLIGHT_H

#include "ZylLight.h"

namespace Zyl
{

// Light without a place or direction: it lights through its ambient colour
// only, so its software terms add nothing.
class AmbientLight : public Light
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    AmbientLight ();
    virtual ~AmbientLight ();

    virtual LightKind GetLightKind () const override;
    virtual void ComputeDiffuse (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        ColorRGB* akColor) const override;
    virtual void ComputeSpecular (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        const Vector3& rkModelEye, ColorRGB* akColor) const override;
};

}

#endif
