#include "ChildSlot.h"

namespace Zyl
{

void ChildSlot::Add (Node& rkParent, Spatial* pkChild)
{
    int iSlot = rkParent.AddChild(pkChild);
    if (!(HoldsAt(rkParent, pkChild) && m_iSlot < iSlot))
    {
        m_pkParent = &rkParent;
        m_iSlot = iSlot;
    }
}

void ChildSlot::Remove (Node& rkParent, Spatial* pkChild)
{
    if (pkChild && HoldsAt(rkParent, pkChild))
        rkParent.RemoveChildAt(m_iSlot);
    else
        rkParent.RemoveChild(pkChild);
    m_pkParent = nullptr;
    m_iSlot = -1;
}

bool ChildSlot::HoldsAt (const Node& rkParent, const Spatial* pkChild) const
{
    return m_pkParent == &rkParent && m_iSlot >= 0 && rkParent.GetChildAt(m_iSlot) == pkChild;
}

}
