/*
 * Applies a FogState to GL's fog: range, colour, density, falloff mode and quality hint, with the
 * mode and hint mapped by index through the tables here.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylFogState.h"
#include "ZylOpenGLSetter.h"

namespace Zyl
{

namespace
{

const GLenum gs_aeFogMode[] = { GL_LINEAR, GL_EXP, GL_EXP2 };
// Per-vertex fog is GL's fast quality, per-pixel its nicest.
const GLenum gs_aeFogHint[] = { GL_FASTEST, GL_NICEST };

}

void OpenGLRenderer::SetFogState (FogState* pkState)
{
    // Off leaves the fog parameters as they were.
    if (!pkState->Enabled())
    {
        glDisable(GL_FOG);
        return;
    }

    glEnable(GL_FOG);
    glFogf(GL_FOG_START, pkState->Start());
    glFogf(GL_FOG_END, pkState->End());
    const ColorRGB& rkColor = pkState->Color();
    // The fog colour is made opaque because GL takes four components.
    const GLfloat afColor[4] = { rkColor.R(), rkColor.G(), rkColor.B(), 1.0f };
    glFogfv(GL_FOG_COLOR, afColor);
    glFogf(GL_FOG_DENSITY, pkState->Density());

    GLenum eMode;
    // An unknown mode or hint is skipped, and GL keeps its previous one.
    if (OpenGLSetter::LookUp(gs_aeFogMode, pkState->DensityFunc(), eMode))
        glFogi(GL_FOG_MODE, (GLint)eMode);
    GLenum eHint;
    if (OpenGLSetter::LookUp(gs_aeFogHint, pkState->ApplyFunc(), eHint))
        glHint(GL_FOG_HINT, eHint);
}

}
