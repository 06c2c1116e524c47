#include "ZylOpenGLRenderer.h"
#include "ZylAlphaState.h"
#include "ZylGlossMap.h"

namespace Zyl
{

void OpenGLRenderer::DrawGlossMap (GlossMap* pkGlossMap)
{
    if (!pkGlossMap)
        return;
    Node* pkObjects = pkGlossMap->GetObjects();
    AlphaState* pkAlpha = pkGlossMap->GetAlphaState();
    // With nothing to blend the passes by, or inside as many effects'
    // passes as may nest, the objects are drawn as they are.
    if (!pkAlpha || !CanNestPasses())
    {
        DrawScene(pkObjects);
        return;
    }
    EffectPasses kPasses(m_iEffectNesting);

    // The specular light alone.
    LightingPassType eSavedPass = m_eLightingPass;
    m_eLightingPass = LIGHTING_SPECULAR_ONLY;
    DrawScene(pkObjects);

    // Ambient and diffuse light with the gloss texture, blended over it.
    // The reserved unit keeps the gloss texture through the objects' own
    // texture states; a unit someone else holds is not theirs to release.
    pkAlpha->Blend() = true;
    SetAlphaState(pkAlpha);
    int iUnit = AllocateTextureUnit(pkGlossMap->TextureUnit());
    SetTextureState(pkGlossMap->GetTextureState());
    m_eLightingPass = LIGHTING_NO_SPECULAR;
    m_bOverrideAlphaState = true;
    DrawScene(pkObjects);

    m_bOverrideAlphaState = false;
    m_eLightingPass = eSavedPass;
    if (iUnit >= 0)
        ReleaseTextureUnit(iUnit);
    pkAlpha->Blend() = false;
    SetAlphaState(pkAlpha);
}

}
