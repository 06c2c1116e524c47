#include "ZylOpenGLRenderer.h"
#include "ZylVertexColorState.h"

namespace Zyl
{

// Vertex colours reach GL through the colour array alone (the renderer
// never turns on colour material), so this kind sets nothing.
void OpenGLRenderer::SetVertexColorState (VertexColorState*)
{
}

}
