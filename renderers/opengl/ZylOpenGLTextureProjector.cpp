#include "ZylOpenGLRenderer.h"
#include "ZylCamera.h"
#include "ZylTextureProjector.h"
#include "ZylTextureState.h"
#include <GL/glu.h>

namespace Zyl
{

namespace
{

const GLenum gs_aeCoordinate[4] = { GL_S, GL_T, GL_R, GL_Q };
const GLenum gs_aeGeneration[4] = {
    GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q
};

// Eye-linear planes taken through the camera's view make the generated
// coordinates the world coordinates of each point.
void GenerateWorldCoordinates ()
{
    static const GLfloat s_aafIdentity[4][4] = {
        { 1.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f, 0.0f },
        { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 1.0f }
    };
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 4; i++)
    {
        glTexGenfv(gs_aeCoordinate[i], GL_EYE_PLANE, s_aafIdentity[i]);
        glTexGeni(gs_aeCoordinate[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glEnable(gs_aeGeneration[i]);
    }
}

// World coordinates to the projector's window, 0..1 across its frustum.
void LoadProjection (const Camera& rkProjector)
{
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.0f);
    glScalef(0.5f, 0.5f, 1.0f);
    glFrustum(rkProjector.FrustumLeft(), rkProjector.FrustumRight(),
        rkProjector.FrustumBottom(), rkProjector.FrustumTop(), rkProjector.FrustumNear(),
        rkProjector.FrustumFar());
    const Vector3& rkEye = rkProjector.GetLocation();
    Vector3 kAt = rkEye + rkProjector.GetDirection();
    const Vector3& rkUp = rkProjector.GetUp();
    gluLookAt(rkEye.X(), rkEye.Y(), rkEye.Z(), kAt.X(), kAt.Y(), kAt.Z(), rkUp.X(), rkUp.Y(),
        rkUp.Z());
    glMatrixMode(GL_MODELVIEW);
}

}

void OpenGLRenderer::DrawTextureProjector (TextureProjector* pkProjector)
{
    if (!pkProjector)
        return;
    Spatial* pkObject = pkProjector->GetObject();
    Camera* pkCamera = pkProjector->GetCamera();
    Texture* pkTexture = pkProjector->GetTexture();
    TextureState* pkCarrier = pkProjector->GetTextureState();
    // Nothing to project: the object is drawn as it is.
    if (!pkCamera || !pkTexture || !pkCarrier)
    {
        DrawScene(pkObject);
        return;
    }

    // The projection takes a unit of its own, the highest free one; with a
    // single unit it shares unit 0 with the object's textures.
    bool bMultitexture = m_iMaxTextureUnits > 1;
    int iUnit = 0;
    if (bMultitexture)
    {
        iUnit = AllocateTextureUnit(-1);
        if (iUnit < 0)
            return;
        SelectTextureUnit(iUnit);
    }
    GenerateWorldCoordinates();
    LoadProjection(*pkCamera);

    pkCarrier->SetTexture(iUnit, pkTexture);
    SetTextureState(pkCarrier);
    pkCarrier->RemoveTexture(iUnit);

    DrawScene(pkObject);

    SelectTextureUnit(iUnit);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 3; i >= 0; i--)
        glDisable(gs_aeGeneration[i]);
    if (bMultitexture)
    {
        SelectTextureUnit(0);
        ReleaseTextureUnit(iUnit);
    }
}

}
