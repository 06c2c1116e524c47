#ifndef ZYLALPHASTATE_H
#define ZYLALPHASTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// Blending and the alpha test. The factors and functions are those of
// fixed-function blending; the renderer maps each value one to one onto
// the device's factor or function of the same name, so the numbering is
// fixed.
class AlphaState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum class SrcBlend : int
    {
        ZERO = 0,
        ONE = 1,
        DST_COLOR = 2,
        ONE_MINUS_DST_COLOR = 3,
        SRC_ALPHA = 4,
        ONE_MINUS_SRC_ALPHA = 5,
        DST_ALPHA = 6,
        ONE_MINUS_DST_ALPHA = 7,
        SRC_ALPHA_SATURATE = 8,
        QUANTITY = 9
    };

    enum class DstBlend : int
    {
        ZERO = 0,
        ONE = 1,
        SRC_COLOR = 2,
        ONE_MINUS_SRC_COLOR = 3,
        SRC_ALPHA = 4,
        ONE_MINUS_SRC_ALPHA = 5,
        DST_ALPHA = 6,
        ONE_MINUS_DST_ALPHA = 7,
        QUANTITY = 8
    };

    // Compares a fragment's alpha with the reference value.
    enum class TestFunction : int
    {
        NEVER = 0,
        LESS = 1,
        EQUAL = 2,
        LEQUAL = 3,
        GREATER = 4,
        NOTEQUAL = 5,
        GEQUAL = 6,
        ALWAYS = 7,
        QUANTITY = 8
    };

    // Blending and the test off, SRC_ALPHA / ONE_MINUS_SRC_ALPHA, ALWAYS, 0.
    AlphaState ();
    virtual ~AlphaState ();

    virtual StateKind GetStateKind () const override { return ALPHA; }

    bool& Blend () { return m_bBlend; }
    bool Blend () const { return m_bBlend; }
    SrcBlend& SrcBlendFactor () { return m_eSrcBlend; }
    SrcBlend SrcBlendFactor () const { return m_eSrcBlend; }
    DstBlend& DstBlendFactor () { return m_eDstBlend; }
    DstBlend DstBlendFactor () const { return m_eDstBlend; }
    bool& Test () { return m_bTest; }
    bool Test () const { return m_bTest; }
    TestFunction& TestFunc () { return m_eTestFunc; }
    TestFunction TestFunc () const { return m_eTestFunc; }
    float& TestRef () { return m_fTestRef; }
    float TestRef () const { return m_fTestRef; }

protected:
    bool m_bBlend;
    SrcBlend m_eSrcBlend;
    DstBlend m_eDstBlend;
    bool m_bTest;
    TestFunction m_eTestFunc;
    float m_fTestRef;
};

}

#endif
