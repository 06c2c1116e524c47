/*
 * Sets GL's shade model from the state's mode in table order (flat, smooth); an unlisted mode
 * leaves it unchanged.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylShadeState.h"
#include "ZylOpenGLSetter.h"

namespace Zyl
{

namespace
{

const GLenum gs_aeShade[] = { GL_FLAT, GL_SMOOTH };

}

void OpenGLRenderer::SetShadeState (ShadeState* pkState)
{
    GLenum eShade;
    if (OpenGLSetter::LookUp(gs_aeShade, pkState->Shade(), eShade))
        glShadeModel(eShade);
}

}
