#include "ZylOpenGLRenderer.h"
#include "ZylOpenGLSetter.h"
#include "ZylZBufferState.h"

namespace Zyl
{

void OpenGLRenderer::SetZBufferState (ZBufferState* pkState)
{
    if (pkState->Enabled())
    {
        glEnable(GL_DEPTH_TEST);
        GLenum eCompare;
        if (OpenGLSetter::LookUp(OpenGLSetter::COMPARE, pkState->Compare(), eCompare))
            glDepthFunc(eCompare);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
    }

    // Depth writes follow their own flag, also with the test off.
    glDepthMask(pkState->Writable() ? GL_TRUE : GL_FALSE);
}

}
