#ifndef ZYLZBUFFERSTATE_H
#define ZYLZBUFFERSTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// The depth test, depth writes and the depth comparison. The renderer maps
// the comparison through a table in this order (the order of the alpha
// test's functions).
class ZBufferState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum class CompareFunction : int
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

    // The depth test and depth writes off, compare ALWAYS: a scene that
    // wants depth buffering attaches its own state.
    ZBufferState ();
    virtual ~ZBufferState ();

    virtual StateKind GetStateKind () const override { return ZBUFFER; }

    bool& Enabled () { return m_bEnabled; }
    bool Enabled () const { return m_bEnabled; }
    bool& Writable () { return m_bWritable; }
    bool Writable () const { return m_bWritable; }
    CompareFunction& Compare () { return m_eCompare; }
    CompareFunction Compare () const { return m_eCompare; }

protected:
    bool m_bEnabled;
    bool m_bWritable;
    CompareFunction m_eCompare;
};

}

#endif
