#ifndef ZYLBSPTREE_H
#define ZYLBSPTREE_H

#include "ZylBspNode.h"

namespace Zyl
{

// Names the root of a tree of BspNodes; it behaves as any other node of
// the tree. Trees are assembled by their owner or read from a stream.
class BspTree : public BspNode
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    BspTree ();
    virtual ~BspTree ();
};

}

#endif
