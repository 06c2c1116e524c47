#ifndef CHILDSLOT_H
#define CHILDSLOT_H

#include "ZylNode.h"

namespace Zyl
{

// Where one node of the game was hung into its parent. The fires leave and
// rejoin the root every frame, and the root holds a slot for every tree:
// taking a node out at the slot it was given spares the search through all
// of them. When the node no longer sits there, the parent searches for it
// as usual, so the result is always that of Node::RemoveChild.
class ChildSlot
{
public:
    // Node::AddChild, remembering the slot (the lower one if the node was
    // already hung into this parent and still sits there).
    void Add (Node& rkParent, Spatial* pkChild);
    // Node::RemoveChild, at the remembered slot when the node sits there.
    void Remove (Node& rkParent, Spatial* pkChild);

private:
    bool HoldsAt (const Node& rkParent, const Spatial* pkChild) const;

    const Node* m_pkParent = nullptr;
    int m_iSlot = -1;
};

}

#endif
