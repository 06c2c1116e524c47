/*
 * Declares a pixel shader: a Shader whose kind is always PIXEL_SHADER, built from two programs,
 * each with its own level, and one set of shader constants.
 */
#ifndef ZYLPIXELSHADER_H
#define ZYLPIXELSHADER_H

#include "ZylShader.h"

namespace Zyl
{

// A shader that replaces fixed-function texturing.
class PixelShader : public Shader
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    PixelShader ();
    PixelShader (const char* acProgram0, int iLevel0, const char* acProgram1, int iLevel1,
        ShaderConstants* pkConstants);
    virtual ~PixelShader ();

    virtual ShaderKind GetShaderKind () const override { return PIXEL_SHADER; }
};

}

#endif
