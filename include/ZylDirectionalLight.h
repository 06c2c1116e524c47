/*
 * Declares a light with no position, only the direction its rays travel. The renderer's per-vertex
 * lighting asks it for its kind, and for diffuse and specular colours over a run of iQuantity
 * vertices and normals placed by the given world rotation, translation and scale.
 */
#ifndef ZYLDIRECTIONALLIGHT_H
#define ZYLDIRECTIONALLIGHT_H

#include "ZylLight.h"

namespace Zyl
{

// Light from infinitely far away, travelling along one direction.
class DirectionalLight : public Light
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    DirectionalLight ();
    virtual ~DirectionalLight ();

    virtual LightKind GetLightKind () const override;
    virtual void ComputeDiffuse (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        ColorRGB* akColor) const override;
    virtual void ComputeSpecular (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        const Vector3& rkModelEye, ColorRGB* akColor) const override;

    // The direction in which the light travels.
    Vector3& Direction () { return m_kDirection; }
    const Vector3& Direction () const { return m_kDirection; }

protected:
    // Set and read only through Direction(); the accessors neither check nor normalise it.
    Vector3 m_kDirection;
};

}

#endif
