/*
 * Draws polygons as outlines or filled, following the wireframe flag.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylWireframeState.h"

namespace Zyl
{

void OpenGLRenderer::SetWireframeState (WireframeState* pkState)
{
    glPolygonMode(GL_FRONT_AND_BACK, pkState->Enabled() ? GL_LINE : GL_FILL);
}

}
