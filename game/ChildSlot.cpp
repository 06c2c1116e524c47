/*
 * Add records the slot Node::AddChild returns, and Remove empties recorded slots only while
 * KnowsEverySlot confirms them. Otherwise Remove falls back to Node::RemoveChild.
 */
#include "ChildSlot.h"
#include <algorithm>

namespace Zyl
{

void ChildSlot::Add (Node& rkParent, Spatial* pkChild)
{
    // Slots that no longer tell where the node sits are forgotten.
    if (!KnowsEverySlot(rkParent, pkChild))
        m_kSlots.clear();
    int iSlot = rkParent.AddChild(pkChild);
    // A negative result from AddChild is not recorded.
    if (iSlot >= 0)
        m_kSlots.push_back(iSlot);
}

void ChildSlot::Remove (Node& rkParent, Spatial* pkChild)
{
    if (m_kSlots.empty() || !KnowsEverySlot(rkParent, pkChild))
    {
        rkParent.RemoveChild(pkChild);
        return;
    }
    std::vector<int>::iterator itLowest = std::min_element(m_kSlots.begin(), m_kSlots.end());
    rkParent.RemoveChildAt(*itLowest);
    m_kSlots.erase(itLowest);
}

bool ChildSlot::KnowsEverySlot (const Node& rkParent, const Spatial* pkChild) const
{
    // A different count means the child was hung somewhere else, or taken out another way, since
    // the slots were recorded.
    if (!pkChild || pkChild->ParentSlots() != (int)m_kSlots.size())
        return false;
    for (int iSlot : m_kSlots)
    {
        if (rkParent.GetChildAt(iSlot) != pkChild)
            return false;
    }
    return true;
}

}
