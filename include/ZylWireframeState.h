/*
 * Declares the render state that switches polygon drawing between filled and outlined, exposing
 * its flag through a writable reference and a const copy.
 */
#ifndef ZYLWIREFRAMESTATE_H
#define ZYLWIREFRAMESTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// Polygons drawn as their outlines.
class WireframeState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Filled polygons.
    WireframeState ();
    virtual ~WireframeState ();

    virtual StateKind GetStateKind () const override { return WIREFRAME; }

    bool& Enabled () { return m_bEnabled; }
    bool Enabled () const { return m_bEnabled; }

protected:
    // False draws polygons filled; true draws their outlines.
    bool m_bEnabled;
};

}

#endif
