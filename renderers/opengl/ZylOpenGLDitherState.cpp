/*
 * Switches GL dithering on or off to match the state.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylDitherState.h"
#include "ZylOpenGLSetter.h"

namespace Zyl
{

void OpenGLRenderer::SetDitherState (DitherState* pkState)
{
    OpenGLSetter::Enable(GL_DITHER, pkState->Enabled());
}

}
