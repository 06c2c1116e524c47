#include "ZylOpenGLRenderer.h"
#include "ZylAlphaState.h"
#include "ZylBumpMap.h"

namespace Zyl
{

void OpenGLRenderer::DrawBumpMap (BumpMap* pkBumpMap)
{
    if (!pkBumpMap)
        return;
    Node* pkObjects = pkBumpMap->GetObjects();
    AlphaState* pkAlpha = pkBumpMap->GetAlphaState();
    // Without dot3 combining on two units, inside another bump map's pass
    // or inside as many effects' passes as may nest, or with nothing to
    // blend the passes by, the objects are drawn as they are.
    if (!m_bCanBumpMap || m_pkCurBumpMap || !pkAlpha || !CanNestPasses())
    {
        DrawScene(pkObjects);
        return;
    }
    EffectPasses kPasses(m_iEffectNesting);

    // The dot3 pass: light vectors in the vertex colours combined with the
    // bump texture, unlit.
    LightingPassType eSavedPass = m_eLightingPass;
    m_eLightingPass = LIGHTING_OFF;
    m_pkCurBumpMap = pkBumpMap;
    m_bOverrideTextureState = true;
    DrawScene(pkObjects);
    m_bOverrideTextureState = false;
    m_pkCurBumpMap = nullptr;

    // The objects' own textures blended over it.
    m_bOverrideAlphaState = true;
    pkAlpha->Blend() = true;
    SetAlphaState(pkAlpha);
    DrawScene(pkObjects);
    m_bOverrideAlphaState = false;
    pkAlpha->Blend() = false;
    SetAlphaState(pkAlpha);
    m_eLightingPass = eSavedPass;
}

}
