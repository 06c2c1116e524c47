#include "ZylOpenGLRenderer.h"
#include "ZylPlanarReflection.h"
#include "ZylTriMesh.h"

namespace Zyl
{

void OpenGLRenderer::BuildReflectionMatrix (const double adPlane[4], float afMatrix[16])
{
    // X' = (I - 2 n n^T) X - 2 d n, column by column.
    const double* adNormal = adPlane;
    double dD = adPlane[3];
    for (int iCol = 0; iCol < 3; iCol++)
    {
        for (int iRow = 0; iRow < 3; iRow++)
        {
            double dIdentity = (iRow == iCol ? 1.0 : 0.0);
            afMatrix[4 * iCol + iRow] = (float)(dIdentity - 2.0 * adNormal[iRow] * adNormal[iCol]);
        }
        afMatrix[4 * iCol + 3] = 0.0f;
    }
    for (int iRow = 0; iRow < 3; iRow++)
        afMatrix[12 + iRow] = (float)(-2.0 * dD * adNormal[iRow]);
    afMatrix[15] = 1.0f;
}

void OpenGLRenderer::DrawPlanarReflection (PlanarReflection* pkReflection)
{
    if (!pkReflection)
        return;
    Spatial* pkObject = pkReflection->GetObject();
    TriMesh* pkPlane = pkReflection->GetPlane();
    // No mirror inside a mirror's reflection.
    if (m_bHasStencilBlendColor && pkPlane && m_bDrawingReflection)
    {
        DrawScene(pkObject);
        SetMeshStates(pkPlane);
        DrawTriMesh(pkPlane);
        return;
    }
    // Without stencil and a blend colour there is no mirror, nor inside as
    // many effects' passes as may nest: the plane and the object are drawn
    // as they are.
    if (!m_bHasStencilBlendColor || !pkPlane || !CanNestPasses())
    {
        DrawScene(pkPlane);
        DrawScene(pkObject);
        return;
    }
    EffectPasses kPasses(m_iEffectNesting);

    GLint iStencil = pkReflection->StencilValue();

    // The mirror's pixels get the stencil value, with no colour or depth
    // written.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, iStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(~0u);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    DrawTriMesh(pkPlane);

    // The mirror drawn at the far plane, so that the reflection behind it
    // passes the depth test.
    SetMeshStates(pkPlane);
    glDepthRange(1.0, 1.0);
    glDepthFunc(GL_ALWAYS);
    glStencilFunc(GL_EQUAL, iStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(~0u);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    DrawTriMesh(pkPlane);
    glDepthFunc(GL_LESS);
    glDepthRange(0.0, 1.0);

    // The object mirrored through the plane, cut off by it, inside the
    // mirror's pixels; mirroring turns every winding round.
    double adPlane[4];
    ComputeWorldPlane(pkPlane, pkReflection->Normal(), pkReflection->PointOnPlane(), adPlane);
    float afReflection[16];
    BuildReflectionMatrix(adPlane, afReflection);
    glPushMatrix();
    glMultMatrixf(afReflection);
    glClipPlane(GL_CLIP_PLANE0, adPlane);
    glEnable(GL_CLIP_PLANE0);
    m_bReverseCulling = true;
    m_bDrawingReflection = true;
    glStencilFunc(GL_EQUAL, iStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DrawScene(pkObject);
    m_bDrawingReflection = false;
    m_bReverseCulling = false;
    glDisable(GL_CLIP_PLANE0);
    glPopMatrix();

    // The mirror blended over the reflection by the reflectance; each pixel
    // once, as its stencil value is inverted.
    SetMeshStates(pkPlane);
    glEnable(GL_BLEND);
    m_pfnBlendColorEXT(0.0f, 0.0f, 0.0f, pkReflection->Reflectance());
    glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA_EXT, GL_CONSTANT_ALPHA_EXT);
    glStencilFunc(GL_EQUAL, iStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DrawTriMesh(pkPlane);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);

    // The object itself.
    DrawScene(pkObject);
}

}
