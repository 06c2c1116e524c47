#ifndef ZYLSHADESTATE_H
#define ZYLSHADESTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// Flat or smooth shading. The renderer maps the value through a table in
// this order.
class ShadeState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum class ShadeMode : int
    {
        FLAT = 0,
        SMOOTH = 1,
        QUANTITY = 2
    };

    // Smooth shading.
    ShadeState ();
    virtual ~ShadeState ();

    virtual StateKind GetStateKind () const override { return SHADE; }

    ShadeMode& Shade () { return m_eShade; }
    ShadeMode Shade () const { return m_eShade; }

protected:
    ShadeMode m_eShade;
};

}

#endif
