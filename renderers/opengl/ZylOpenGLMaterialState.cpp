#include "ZylOpenGLRenderer.h"
#include "ZylMaterialState.h"
#include "ZylOpenGLSetter.h"
#include <algorithm>

namespace Zyl
{

namespace
{

void SetMaterialColor (GLenum eParameter, const ColorRGB& rkColor, float fAlpha)
{
    const GLfloat afColor[4] = { rkColor.R(), rkColor.G(), rkColor.B(), fAlpha };
    glMaterialfv(GL_FRONT, eParameter, afColor);
}

}

void OpenGLRenderer::SetMaterialState (MaterialState* pkState)
{
    // Emission is opaque; the material's alpha goes with the lit colours.
    SetMaterialColor(GL_EMISSION, pkState->Emissive(), 1.0f);
    SetMaterialColor(GL_AMBIENT, pkState->Ambient(), pkState->Alpha());
    SetMaterialColor(GL_DIFFUSE, pkState->Diffuse(), pkState->Alpha());
    SetMaterialColor(GL_SPECULAR, pkState->Specular(), pkState->Alpha());
    // GL would refuse a shininess outside its range and keep the previous
    // material's.
    glMaterialf(GL_FRONT, GL_SHININESS,
        std::clamp(pkState->Shininess(), 0.0f, OpenGLSetter::MAX_EXPONENT));
}

}
