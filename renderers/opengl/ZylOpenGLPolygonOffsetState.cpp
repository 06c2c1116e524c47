/*
 * Sets the three polygon-offset enables from the state, and loads its scale and bias only while at
 * least one of them is on.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylOpenGLSetter.h"
#include "ZylPolygonOffsetState.h"

namespace Zyl
{

void OpenGLRenderer::SetPolygonOffsetState (PolygonOffsetState* pkState)
{
    OpenGLSetter::Enable(GL_POLYGON_OFFSET_FILL, pkState->FillEnabled());
    OpenGLSetter::Enable(GL_POLYGON_OFFSET_LINE, pkState->LineEnabled());
    OpenGLSetter::Enable(GL_POLYGON_OFFSET_POINT, pkState->PointEnabled());

    // With every offset off the values stay as they were.
    if (pkState->FillEnabled() || pkState->LineEnabled() || pkState->PointEnabled())
        glPolygonOffset(pkState->Scale(), pkState->Bias());
}

}
