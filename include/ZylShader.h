#ifndef ZYLSHADER_H
#define ZYLSHADER_H

#include "ZylObject.h"

namespace Zyl
{

class ShaderConstants;

// A shader program for renderers with programmable pipelines: two program
// texts with the capability level each needs (entry 0 is the one the
// renderer uploads and compares with its level), the template constants the
// geometries that use it copy, and 8 bytes the renderer keeps its program
// name in.
class Shader : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // What GetShaderKind reports: the renderer uses the fragment-program
    // target for a pixel shader and the vertex-program target otherwise.
    enum ShaderKind
    {
        VERTEX_SHADER = 1,
        PIXEL_SHADER = 2
    };

    static constexpr int PROGRAM_QUANTITY = 2;
    static constexpr int USER_DATA_SIZE = 8;

    virtual ~Shader ();

    // Slot 11.
    virtual ShaderKind GetShaderKind () const = 0;

    // Null / 0 for an entry outside 0 .. PROGRAM_QUANTITY - 1.
    const char* GetProgram (int i) const;
    int GetLevel (int i) const;

    // Copy iSize bytes into or out of the renderer's data; a size outside
    // 1 .. USER_DATA_SIZE copies nothing and gives false.
    bool SetUserData (int iSize, const void* pvData);
    bool GetUserData (int iSize, void* pvData) const;

    // A new constants list sharing the template's constants (empty when the
    // shader has none); the caller owns it.
    ShaderConstants* BuildConstants () const;

protected:
    // No programs, levels 0, no constants.
    Shader ();
    // The texts are copied (null allowed); the template constants become
    // the shader's.
    Shader (const char* acProgram0, int iLevel0, const char* acProgram1, int iLevel1,
        ShaderConstants* pkConstants);

    char* m_aacProgram[PROGRAM_QUANTITY];
    int m_aiLevel[PROGRAM_QUANTITY];
    unsigned char m_aucUserData[USER_DATA_SIZE];
    ShaderConstants* m_pkConstants;
};

}

#endif
