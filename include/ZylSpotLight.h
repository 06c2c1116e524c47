#ifndef ZYLSPOTLIGHT_H
#define ZYLSPOTLIGHT_H

#include "ZylPointLight.h"

namespace Zyl
{

// A point light limited to a cone around its axis.
class SpotLight : public PointLight
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    SpotLight ();
    virtual ~SpotLight ();

    virtual LightKind GetLightKind () const override;
    virtual void ComputeDiffuse (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        ColorRGB* akColor) const override;
    virtual void ComputeSpecular (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        const Vector3& rkModelEye, ColorRGB* akColor) const override;

    // The cone's axis.
    Vector3& Direction () { return m_kDirection; }
    const Vector3& Direction () const { return m_kDirection; }
    float& Exponent () { return m_fExponent; }
    float Exponent () const { return m_fExponent; }

    // The cone's half angle in radians; setting it refreshes the squared
    // cosine and sine.
    void SetAngle (float fAngle);
    float GetAngle () const { return m_fAngle; }
    float CosSqr () const { return m_fCosSqr; }
    float SinSqr () const { return m_fSinSqr; }

protected:
    // The cone's share of the light at the offset W from a vertex to the
    // light, k / (a^2 sqrt(b) sin^2) with a = W.D, b = W.W and
    // k = a^2 - b cos^2; false when the vertex is behind the light or
    // outside the cone.
    bool ConeWeight (const Vector3& rkToLight, const Vector3& rkModelDirection,
        float& rfWeight) const;

    Vector3 m_kDirection;
    float m_fAngle;
    float m_fCosSqr;
    float m_fSinSqr;
    float m_fExponent;
};

}

#endif
