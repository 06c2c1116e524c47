#ifndef ZYLDEFAULTSTATES_H
#define ZYLDEFAULTSTATES_H

#include "ZylRenderState.h"

namespace Zyl
{

// The process-wide default state of every kind: what governs a geometry
// under which no ancestor attaches a state of that kind, and what the
// renderer applies as its default device state.
//
// The table is built on first use from a constant table of makers, one per
// StateKind (see ZylDefaultStates.cpp), so no order of static initialisers
// matters; it is also touched during static initialisation, so every entry
// exists before main. The defaults are released at process exit.
class DefaultStates
{
public:
    // The default of the kind; null for a kind outside 0 .. MAX_STATE - 1.
    static RenderState* Get (int iKind);
};

}

#endif
