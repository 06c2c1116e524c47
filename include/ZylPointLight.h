/*
 * Declares a point light: a Light at a settable location that works out diffuse and specular
 * colors for arrays of vertices and normals.
 */
#ifndef ZYLPOINTLIGHT_H
#define ZYLPOINTLIGHT_H

#include "ZylLight.h"

namespace Zyl
{

// Light shining in every direction from one location.
class PointLight : public Light
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    PointLight ();
    virtual ~PointLight ();

    virtual LightKind GetLightKind () const override;
    // Takes the world rotation, translation and scale with iQuantity vertices, normals and flags,
    // and writes the colors into akColor.
    virtual void ComputeDiffuse (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        ColorRGB* akColor) const override;
    // Works as ComputeDiffuse does, with the eye given in model space as well.
    virtual void ComputeSpecular (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        const Vector3& rkModelEye, ColorRGB* akColor) const override;

    Vector3& Location () { return m_kLocation; }
    const Vector3& Location () const { return m_kLocation; }

protected:
    Vector3 m_kLocation;
};

}

#endif
