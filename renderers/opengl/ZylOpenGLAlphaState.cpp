/*
 * Applies an AlphaState to GL's blending and alpha test, switching each on or off by the state's
 * flags. The factors are mapped to GL enums by index into the tables here, and the test function
 * by index into OpenGLSetter's table. When a lookup fails, the previous blend or alpha function
 * stays in GL.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylAlphaState.h"
#include "ZylOpenGLSetter.h"

namespace Zyl
{

namespace
{

const GLenum gs_aeSrcBlend[] = {
    GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE
};

// GL 1.1 allows only the colour factors of the source for the destination.
const GLenum gs_aeDstBlend[] = {
    GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA
};

}

void OpenGLRenderer::SetAlphaState (AlphaState* pkState)
{
    if (pkState->Blend())
    {
        glEnable(GL_BLEND);
        GLenum eSrc, eDst;
        if (OpenGLSetter::LookUp(gs_aeSrcBlend, pkState->SrcBlendFactor(), eSrc)
            && OpenGLSetter::LookUp(gs_aeDstBlend, pkState->DstBlendFactor(), eDst))
        {
            // Both lookups must succeed, so one bad factor keeps the whole previous pair.
            glBlendFunc(eSrc, eDst);
        }
    }
    else
    {
        glDisable(GL_BLEND);
    }

    if (pkState->Test())
    {
        glEnable(GL_ALPHA_TEST);
        GLenum eFunction;
        if (OpenGLSetter::LookUp(OpenGLSetter::COMPARE, pkState->TestFunc(), eFunction))
            glAlphaFunc(eFunction, pkState->TestRef());
    }
    else
    {
        glDisable(GL_ALPHA_TEST);
    }
}

}
