#ifndef ZYLLIGHT_H
#define ZYLLIGHT_H

#include "ZylColorRGB.h"
#include "ZylMatrix3.h"
#include "ZylObject.h"
#include "ZylVector3.h"

namespace Zyl
{

// What every light has: colours, attenuation, intensity and switches. The
// renderer turns lights into device lights by their kind; each kind also
// offers a software lighting model that adds its contribution to per-vertex
// colours of a mesh given in model space.
class Light : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum LightKind
    {
        AMBIENT = 0,
        DIRECTIONAL = 1,
        POINT = 2,
        SPOT = 3
    };

    Light ();
    virtual ~Light ();

    // Slot 11.
    virtual LightKind GetLightKind () const = 0;

    // Slots 12 and 13: add the light's diffuse or specular term to the colour
    // of every flagged vertex (no clamping). The light is in world space; the
    // world transform is the mesh's.
    virtual void ComputeDiffuse (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        ColorRGB* akColor) const = 0;
    virtual void ComputeSpecular (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
        const Vector3* akNormal, int iQuantity, const bool* abFlag,
        const Vector3& rkModelEye, ColorRGB* akColor) const = 0;

    ColorRGB& Ambient () { return m_kAmbient; }
    const ColorRGB& Ambient () const { return m_kAmbient; }
    ColorRGB& Diffuse () { return m_kDiffuse; }
    const ColorRGB& Diffuse () const { return m_kDiffuse; }
    ColorRGB& Specular () { return m_kSpecular; }
    const ColorRGB& Specular () const { return m_kSpecular; }
    float& Constant () { return m_fConstant; }
    float Constant () const { return m_fConstant; }
    float& Linear () { return m_fLinear; }
    float Linear () const { return m_fLinear; }
    float& Quadratic () { return m_fQuadratic; }
    float Quadratic () const { return m_fQuadratic; }
    float& Intensity () { return m_fIntensity; }
    float Intensity () const { return m_fIntensity; }
    bool& Attenuate () { return m_bAttenuate; }
    bool Attenuate () const { return m_bAttenuate; }
    bool& On () { return m_bOn; }
    bool On () const { return m_bOn; }
    bool& SpecularAfterTexture () { return m_bSpecularAfterTexture; }
    bool SpecularAfterTexture () const { return m_bSpecularAfterTexture; }

protected:
    // A world direction or location brought into the mesh's model space.
    static Vector3 ToModelDirection (const Matrix3& rkWorldRotate, const Vector3& rkDirection);
    static Vector3 ToModelLocation (const Matrix3& rkWorldRotate,
        const Vector3& rkWorldTranslate, float fWorldScale, const Vector3& rkLocation);
    // The direction W mirrored about the unit normal N: 2 (W.N) N - W.
    static Vector3 Reflect (const Vector3& rkW, const Vector3& rkNormal);
    // For each flagged vertex i for which oWeight(i, rfWeight) is true, adds
    // rfWeight times the colour to the vertex's colour.
    template <class WeightFunction>
    static void AddWeighted (const ColorRGB& rkColor, int iQuantity, const bool* abFlag,
        ColorRGB* akColor, WeightFunction oWeight);

    ColorRGB m_kAmbient;
    ColorRGB m_kDiffuse;
    ColorRGB m_kSpecular;
    float m_fConstant;
    float m_fLinear;
    float m_fQuadratic;
    float m_fIntensity;
    bool m_bAttenuate;
    bool m_bOn;
    bool m_bSpecularAfterTexture;
};

template <class WeightFunction>
void Light::AddWeighted (const ColorRGB& rkColor, int iQuantity, const bool* abFlag,
    ColorRGB* akColor, WeightFunction oWeight)
{
    for (int i = 0; i < iQuantity; i++)
    {
        float fWeight = 0.0f;
        if (abFlag[i] && oWeight(i, fWeight))
            akColor[i] += fWeight * rkColor;
    }
}

}

#endif
