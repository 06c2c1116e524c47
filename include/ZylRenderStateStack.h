#ifndef ZYLRENDERSTATESTACK_H
#define ZYLRENDERSTATESTACK_H

#include "ZylRenderState.h"

namespace Zyl
{

// The states pushed along the current path of one render-state pass, one
// fixed row per kind; entry 0 of each row is the kind's default. The entries do not count references: the elements of
// the tree hold the states during the pass.
class RenderStateStack
{
public:
    // Pushed states a row holds beyond its default.
    static constexpr int MAX_DEPTH = 127;

    // A stack that a caller builds for a pass from within a tree: what its
    // copies give counts as a change of what the pass from outside reads.
    RenderStateStack ();
    // A copy would carry the mark of a pass from outside the tree beyond it.
    RenderStateStack (const RenderStateStack&) = delete;
    RenderStateStack& operator= (const RenderStateStack&) = delete;

    // A push onto a full row is ignored, and so is the pop that matches it,
    // so pushes and pops stay balanced beyond the limit. Null states and
    // states of a kind outside the table are ignored.
    void Push (RenderState* pkState);
    // Removes the top state of the state's kind (without comparing it with
    // the given one); a pop on an empty row does nothing.
    void Pop (RenderState* pkState);

    // The effective state of every kind: the default where nothing is
    // pushed, else what the kind's SelectFromStack makes of its row. Counted
    // as a change unless the stack is that of a pass from outside the tree.
    void CopyTo (SmartPointer<RenderState> aspkState[RenderState::MAX_STATE]) const;

    // Counts every change of what the render-state pass reads: the slots
    // and parents of the trees, the states attached to their elements, what
    // the light and texture states hold, and what a geometry was given by
    // any stack but that of a pass from outside. A pass that finds the count
    // as the same element's last pass left it would give every geometry
    // the states it already holds.
    static void CountInputChange () { ms_ulInputChanges++; }
    static unsigned long long InputChanges () { return ms_ulInputChanges; }

private:
    friend class Spatial;

    // The stack of Spatial's pass from outside the tree, which records
    // itself what it gave.
    struct PassFromOutside {};
    explicit RenderStateStack (PassFromOutside);

    // The state's kind, or -1 for a null state or a kind outside the table.
    static int KindOf (const RenderState* pkState);

    RenderState* m_aapkEntry[RenderState::MAX_STATE][MAX_DEPTH + 1];
    int m_aiDepth[RenderState::MAX_STATE];
    int m_aiIgnored[RenderState::MAX_STATE];
    bool m_bFromOutside;

    // Constant-initialised.
    static unsigned long long ms_ulInputChanges;
};

}

#endif
