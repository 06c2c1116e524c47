#ifndef ZYLDITHERSTATE_H
#define ZYLDITHERSTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// Dithering of the colours written to the frame buffer.
class DitherState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Dithering off.
    DitherState ();
    virtual ~DitherState ();

    virtual StateKind GetStateKind () const override { return DITHER; }

    bool& Enabled () { return m_bEnabled; }
    bool Enabled () const { return m_bEnabled; }

protected:
    bool m_bEnabled;
};

}

#endif
