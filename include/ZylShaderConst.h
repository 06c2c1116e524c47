#ifndef ZYLSHADERCONST_H
#define ZYLSHADERCONST_H

#include "ZylObject.h"

namespace Zyl
{

// One block of shader program registers (4 floats each) and where their
// values come from. Constants lists built from one shader template share
// their ShaderConst objects, so every geometry using the shader loads from
// the same blocks; the renderer refills the state kinds before each draw.
class ShaderConst : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Kinds 0 .. LAST_RENDERER_STATE are renderer states the renderer
    // writes into the data (using the index); NOT_LOADED constants are
    // skipped; USER_VALUES are uploaded as stored.
    enum
    {
        LAST_RENDERER_STATE = 21,
        NOT_LOADED = 22,
        USER_VALUES = 23
    };

    // No registers.
    ShaderConst ();
    // iRegisterQuantity registers from iRegister. The data (4 floats a
    // register) becomes the constant's; null gives zeros. A negative
    // quantity counts as 0.
    ShaderConst (int iRegister, int iRegisterQuantity, int iStateKind, int iIndex,
        float* afData = nullptr);
    virtual ~ShaderConst ();

    int GetRegister () const { return m_iRegister; }
    float* GetData () { return m_afData; }
    const float* GetData () const { return m_afData; }
    int GetRegisterQuantity () const { return m_iRegisterQuantity; }
    int GetStateKind () const { return m_iStateKind; }
    // The light index or the matrix option of the state kinds that need one.
    int GetIndex () const { return m_iIndex; }

protected:
    int m_iRegister;
    float* m_afData;
    int m_iRegisterQuantity;
    int m_iStateKind;
    int m_iIndex;
};

}

#endif
