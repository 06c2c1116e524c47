#ifndef ZYLVERTEXSHADER_H
#define ZYLVERTEXSHADER_H

#include "ZylShader.h"

namespace Zyl
{

// A shader that replaces fixed-function vertex processing, with the input
// registers its program reads each vertex attribute from (-1 for an
// attribute it does not read).
class VertexShader : public Shader
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int TEXCOORD_UNITS = 4;

    // Reads no attribute beyond the position.
    VertexShader ();
    VertexShader (const char* acProgram0, int iLevel0, const char* acProgram1, int iLevel1,
        ShaderConstants* pkConstants);
    virtual ~VertexShader ();

    virtual ShaderKind GetShaderKind () const override { return VERTEX_SHADER; }

    int& NormalRegister () { return m_iNormalRegister; }
    int NormalRegister () const { return m_iNormalRegister; }
    int& ColorRegister () { return m_iColorRegister; }
    int ColorRegister () const { return m_iColorRegister; }
    // -1 for a unit outside 0 .. TEXCOORD_UNITS - 1; setting one is ignored.
    int GetTexCoordRegister (int iUnit) const;
    void SetTexCoordRegister (int iUnit, int iRegister);

    bool NeedsNormals () const { return m_iNormalRegister != -1; }
    bool NeedsColor () const { return m_iColorRegister != -1; }
    bool NeedsTexCoords (int iUnit) const { return GetTexCoordRegister(iUnit) != -1; }

protected:
    int m_iNormalRegister;
    int m_iColorRegister;
    int m_aiTexCoordRegister[TEXCOORD_UNITS];
};

}

#endif
