#ifndef ZYLRENDERSTATE_H
#define ZYLRENDERSTATE_H

#include "ZylObject.h"

namespace Zyl
{

// The base of the twelve render-state kinds. States are attached to scene
// elements and govern everything drawn below them; the render-state pass
// resolves one effective state of each kind for every geometry.
class RenderState : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Indexes the default states, every geometry's effective states, and the
    // order in which the renderer applies them. Fixed to int, so that a
    // value outside the table is still a value (the stack ignores it).
    enum StateKind : int
    {
        ALPHA = 0,
        DITHER = 1,
        CULL = 2,
        FOG = 3,
        LIGHT = 4,
        MATERIAL = 5,
        POLYGONOFFSET = 6,
        SHADE = 7,
        TEXTURE = 8,
        VERTEXCOLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_STATE = 12
    };

    virtual ~RenderState ();

    // Slot 11.
    virtual StateKind GetStateKind () const = 0;

    // Slot 12: the state that governs a geometry, given its kind's row of
    // the state stack: apkEntry[0] is the kind's default, apkEntry[1] the
    // state nearest the root and apkEntry[iDepth] (iDepth >= 1) the one
    // nearest the geometry. The nearest state wins here; kinds that combine
    // the row return a new state, which the caller's handle then owns.
    virtual RenderState* SelectFromStack (int iDepth, RenderState* const* apkEntry) const;

    // Whether this state, a geometry's effective state from an earlier
    // pass, is one that SelectFromStack made and holds exactly what it
    // would make of the row now; the pass then keeps it instead of making
    // the same state again. False here: the kinds that select an entry of
    // the row make nothing.
    virtual bool IsSelectionOf (int iDepth, RenderState* const* apkEntry) const;

protected:
    RenderState ();

    // Whether the state is one of the row's entries 0 .. iDepth.
    bool IsEntryOf (int iDepth, RenderState* const* apkEntry) const;

    // An enumeration's print line: the label (which carries its own
    // separator, e.g. "src blend = ") followed by the value's name; an empty
    // line for a value outside the table of iCount names.
    static char* FormatEnum (const char* acLabel, const char* const* aacNames, int iCount,
        int iValue);
};

}

#endif
