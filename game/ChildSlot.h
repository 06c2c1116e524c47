#ifndef CHILDSLOT_H
#define CHILDSLOT_H

#include "ZylNode.h"
#include <vector>

namespace Zyl
{

// Where one node of the game was hung into its parent. The fires leave and
// rejoin the root every frame, and the root holds a slot for every tree:
// taking a node out at the slot it was given spares the search through all
// of them. A node may sit in more than one slot (a fire attached twice
// hangs its smoke twice); the remembered slots are used only while they are
// all the slots holding the node, else the parent searches for it as usual,
// so the result is always that of Node::RemoveChild.
class ChildSlot
{
public:
    // Node::AddChild, remembering the slot.
    void Add (Node& rkParent, Spatial* pkChild);
    // Node::RemoveChild: the lowest slot holding the node is emptied.
    void Remove (Node& rkParent, Spatial* pkChild);

private:
    // Whether the remembered slots of the parent are every slot, in any
    // node, that holds the child.
    bool KnowsEverySlot (const Node& rkParent, const Spatial* pkChild) const;

    std::vector<int> m_kSlots;
};

}

#endif
