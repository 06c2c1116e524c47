#include "ZylOpenGLRenderer.h"
#include "ZylDirectionalLight.h"
#include "ZylPlanarShadow.h"
#include "ZylPointLight.h"
#include "ZylTriMesh.h"

namespace Zyl
{

namespace
{

// The light as a homogeneous point: a location, a point at infinity against
// the light's direction, or (ambient) the origin.
void GetLightVector (Light& rkLight, double adLight[4])
{
    Vector3 kValue = Vector3::ZERO;
    double dW = 1.0;
    if (DirectionalLight* pkDirectional = DynamicCast<DirectionalLight>(&rkLight))
    {
        kValue = -pkDirectional->Direction();
        dW = 0.0;
    }
    else if (PointLight* pkPoint = DynamicCast<PointLight>(&rkLight))
    {
        kValue = pkPoint->Location();
    }
    adLight[0] = kValue.X();
    adLight[1] = kValue.Y();
    adLight[2] = kValue.Z();
    adLight[3] = dW;
}

}

void OpenGLRenderer::BuildShadowMatrix (const double adPlane[4], Light& rkLight,
    float afMatrix[16])
{
    // (P.L) I - L P^T, column by column.
    double adLight[4];
    GetLightVector(rkLight, adLight);
    double dDot = 0.0;
    for (int i = 0; i < 4; i++)
        dDot += adPlane[i] * adLight[i];
    for (int iCol = 0; iCol < 4; iCol++)
    {
        for (int iRow = 0; iRow < 4; iRow++)
        {
            double dDiagonal = (iRow == iCol ? dDot : 0.0);
            afMatrix[4 * iCol + iRow] = (float)(dDiagonal - adLight[iRow] * adPlane[iCol]);
        }
    }
}

void OpenGLRenderer::DrawPlanarShadow (PlanarShadow* pkShadow)
{
    if (!pkShadow)
        return;
    Spatial* pkCaster = pkShadow->GetCaster();
    TriMesh* pkPlane = pkShadow->GetPlane();
    Light* pkLight = pkShadow->GetLight();
    // Without stencil (or without a receiver or a light), or inside as many
    // effects' passes as may nest, there is no shadow: the receiver and the
    // caster are drawn as they are.
    if (!m_bHasStencil || !pkPlane || !pkLight || !pkCaster || !CanNestPasses())
    {
        DrawScene(pkPlane);
        DrawScene(pkCaster);
        return;
    }
    EffectPasses kPasses(m_iEffectNesting);
    GLint iStencil = pkShadow->StencilValue();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawScene(pkCaster);

    // The receiver's visible pixels get the stencil value.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, iStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(~0u);
    SetMeshStates(pkPlane);
    DrawTriMesh(pkPlane);
    glDisable(GL_STENCIL_TEST);

    // A caster behind the plane casts nothing onto it.
    double adPlane[4];
    ComputeWorldPlane(pkPlane, pkShadow->Normal(), pkShadow->PointOnPlane(), adPlane);
    Vector3 kCenter = pkCaster->WorldBound().Center();
    if (adPlane[0] * kCenter.X() + adPlane[1] * kCenter.Y() + adPlane[2] * kCenter.Z()
        + adPlane[3] < 0.0)
    {
        return;
    }

    // The caster flattened onto the plane from the light, in translucent
    // black, with no state changes of its own.
    float afShadow[16];
    BuildShadowMatrix(adPlane, *pkLight, afShadow);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(afShadow);
    SetDefaultStates();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    GLfloat afColor[4];
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);

    // Each receiver pixel is darkened once, then leaves the marked area, so
    // overlapping shadow triangles do not darken it twice.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, iStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    m_bFreezeStates = true;
    DrawScene(pkCaster);
    m_bFreezeStates = false;

    glColor4f(afColor[0], afColor[1], afColor[2], afColor[3]);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glPopMatrix();
}

}
