/*
 * Applies a CullState: culling on or off, the front winding, and the face to cull. The winding and
 * face are mapped by index through the tables here, and a value the lookup rejects leaves that GL
 * setting as it was.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylCullState.h"
#include "ZylOpenGLSetter.h"

namespace Zyl
{

namespace
{

const GLenum gs_aeFrontFace[] = { GL_CCW, GL_CW };
const GLenum gs_aeCullFace[] = { GL_FRONT, GL_BACK };

}

void OpenGLRenderer::SetCullState (CullState* pkState)
{
    OpenGLSetter::Enable(GL_CULL_FACE, pkState->Enabled());

    GLenum eFrontFace;
    if (OpenGLSetter::LookUp(gs_aeFrontFace, pkState->FrontFaceMode(), eFrontFace))
        glFrontFace(eFrontFace);

    GLenum eCullFace;
    if (OpenGLSetter::LookUp(gs_aeCullFace, pkState->CullFaceMode(), eCullFace))
    {
        // A mirrored view (a reflection pass) turns every winding round.
        if (m_bReverseCulling)
            eCullFace = (eCullFace == GL_FRONT ? GL_BACK : GL_FRONT);
        glCullFace(eCullFace);
    }
}

}
