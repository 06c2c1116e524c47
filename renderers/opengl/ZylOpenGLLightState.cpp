#include "ZylOpenGLRenderer.h"
#include "ZylDirectionalLight.h"
#include "ZylLightState.h"
#include "ZylMath.h"
#include "ZylOpenGLSetter.h"
#include "ZylSpotLight.h"
#include <algorithm>

namespace Zyl
{

namespace
{

static_assert(LightState::MAX_LIGHTS == 8, "the fixed-function pipeline has eight lights");

const GLfloat gs_afBlack[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
const GLfloat gs_afDownZ[3] = { 0.0f, 0.0f, -1.0f };

// The light's colour scaled by its intensity and clamped to 0..1, or black
// when the pass leaves this term out.
void SetLightColor (GLenum eLight, GLenum eParameter, bool bBlack, float fIntensity,
    const ColorRGB& rkColor)
{
    ColorRGB kColor = bBlack ? ColorRGB::BLACK : fIntensity * rkColor;
    kColor.Clamp();
    const GLfloat afColor[4] = { kColor.R(), kColor.G(), kColor.B(), 1.0f };
    glLightfv(eLight, eParameter, afColor);
}

void SetColors (GLenum eLight, const Light& rkLight, Renderer::LightingPassType ePass)
{
    bool bAmbientOnly = (rkLight.GetLightKind() == Light::AMBIENT);
    bool bSpecularOnly = (ePass == Renderer::LIGHTING_SPECULAR_ONLY);
    float fIntensity = rkLight.Intensity();
    SetLightColor(eLight, GL_AMBIENT, bSpecularOnly, fIntensity, rkLight.Ambient());
    SetLightColor(eLight, GL_DIFFUSE, bAmbientOnly || bSpecularOnly, fIntensity,
        rkLight.Diffuse());
    SetLightColor(eLight, GL_SPECULAR,
        bAmbientOnly || ePass == Renderer::LIGHTING_NO_SPECULAR, fIntensity,
        rkLight.Specular());
}

void SetAttenuation (GLenum eLight, const Light& rkLight)
{
    bool bAttenuate = rkLight.Attenuate();
    glLightf(eLight, GL_CONSTANT_ATTENUATION, bAttenuate ? rkLight.Constant() : 1.0f);
    glLightf(eLight, GL_LINEAR_ATTENUATION, bAttenuate ? rkLight.Linear() : 0.0f);
    glLightf(eLight, GL_QUADRATIC_ATTENUATION, bAttenuate ? rkLight.Quadratic() : 0.0f);
}

void SetPosition (GLenum eLight, const Vector3& rkVector, float fW)
{
    const GLfloat afPosition[4] = { rkVector.X(), rkVector.Y(), rkVector.Z(), fW };
    glLightfv(eLight, GL_POSITION, afPosition);
}

// GL_POSITION goes through the current modelview, here the camera's view,
// so the light is placed in world coordinates. An ambient light has none.
void SetPlacement (GLenum eLight, Light& rkLight)
{
    switch (rkLight.GetLightKind())
    {
    case Light::DIRECTIONAL:
        if (const DirectionalLight* pkLight = DynamicCast<DirectionalLight>(&rkLight))
            SetPosition(eLight, -pkLight->Direction(), 0.0f);
        break;
    case Light::POINT:
    case Light::SPOT:
        if (const PointLight* pkLight = DynamicCast<PointLight>(&rkLight))
            SetPosition(eLight, pkLight->Location(), 1.0f);
        break;
    default:
        break;
    }
}

// GL takes a cutoff of 0 to 90 degrees, or 180 for no cone at all, and
// refuses any other, keeping what the slot held before; a wider cone (the
// default half angle PI among them) lights every direction.
float SpotCutoff (float fAngle)
{
    float fCutoff = fAngle * 180.0f / Math::PI;
    return (fCutoff >= 0.0f && fCutoff <= 90.0f) ? fCutoff : 180.0f;
}

void SetSpot (GLenum eLight, Light& rkLight)
{
    const SpotLight* pkSpot = (rkLight.GetLightKind() == Light::SPOT
        ? DynamicCast<SpotLight>(&rkLight) : nullptr);
    if (pkSpot)
    {
        glLightf(eLight, GL_SPOT_CUTOFF, SpotCutoff(pkSpot->GetAngle()));
        const Vector3& rkDirection = pkSpot->Direction();
        const GLfloat afDirection[3] = { rkDirection.X(), rkDirection.Y(), rkDirection.Z() };
        glLightfv(eLight, GL_SPOT_DIRECTION, afDirection);
        glLightf(eLight, GL_SPOT_EXPONENT,
            std::clamp(pkSpot->Exponent(), 0.0f, OpenGLSetter::MAX_EXPONENT));
    }
    else
    {
        glLightf(eLight, GL_SPOT_CUTOFF, 180.0f);
        glLightfv(eLight, GL_SPOT_DIRECTION, gs_afDownZ);
        glLightf(eLight, GL_SPOT_EXPONENT, 0.0f);
    }
}

bool AnyLightOn (const LightState& rkState)
{
    for (int i = 0; i < LightState::MAX_LIGHTS; i++)
    {
        const Light* pkLight = rkState.GetLight(i);
        if (pkLight && pkLight->On())
            return true;
    }
    return false;
}

}

void OpenGLRenderer::SetLightState (LightState* pkState)
{
    // An empty state, or all its lights off, leaves the GL lights as they
    // were: with lighting off they do nothing.
    if (m_eLightingPass == LIGHTING_OFF || !AnyLightOn(*pkState))
    {
        glDisable(GL_LIGHTING);
        return;
    }

    glEnable(GL_LIGHTING);
    bool bSpecularAfterTexture = false;

    // The lights fill the first slots; every GL light past them, or of a
    // light that is off, is switched off.
    for (int i = 0; i < LightState::MAX_LIGHTS; i++)
    {
        GLenum eLight = GL_LIGHT0 + (GLenum)i;
        Light* pkLight = pkState->GetLight(i);
        if (!pkLight || !pkLight->On())
        {
            glDisable(eLight);
            continue;
        }

        glEnable(eLight);
        bSpecularAfterTexture = bSpecularAfterTexture || pkLight->SpecularAfterTexture();
        SetColors(eLight, *pkLight, m_eLightingPass);
        SetAttenuation(eLight, *pkLight);
        SetPlacement(eLight, *pkLight);
        SetSpot(eLight, *pkLight);
    }

    // Ambient light comes from the lights alone.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, gs_afBlack);

    if (m_bHasSeparateSpecular)
    {
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
            bSpecularAfterTexture ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    }
}

}
