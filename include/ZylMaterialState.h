#ifndef ZYLMATERIALSTATE_H
#define ZYLMATERIALSTATE_H

#include "ZylColorRGB.h"
#include "ZylRenderState.h"

namespace Zyl
{

// The colours of lit surfaces, the specular exponent and the alpha that goes
// with the ambient, diffuse and specular colours.
class MaterialState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No emission, ambient 0.2, diffuse 0.8, no specular, shininess 1,
    // alpha 1.
    MaterialState ();
    virtual ~MaterialState ();

    virtual StateKind GetStateKind () const override { return MATERIAL; }

    ColorRGB& Emissive () { return m_kEmissive; }
    const ColorRGB& Emissive () const { return m_kEmissive; }
    ColorRGB& Ambient () { return m_kAmbient; }
    const ColorRGB& Ambient () const { return m_kAmbient; }
    ColorRGB& Diffuse () { return m_kDiffuse; }
    const ColorRGB& Diffuse () const { return m_kDiffuse; }
    ColorRGB& Specular () { return m_kSpecular; }
    const ColorRGB& Specular () const { return m_kSpecular; }
    float& Shininess () { return m_fShininess; }
    float Shininess () const { return m_fShininess; }
    float& Alpha () { return m_fAlpha; }
    float Alpha () const { return m_fAlpha; }

protected:
    ColorRGB m_kEmissive;
    ColorRGB m_kAmbient;
    ColorRGB m_kDiffuse;
    ColorRGB m_kSpecular;
    float m_fShininess;
    float m_fAlpha;
};

}

#endif
