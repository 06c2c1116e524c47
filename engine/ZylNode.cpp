/*
 * Keeps a node's children in a vector of slots that may hold nulls. m_iUsed counts the filled
 * slots, and m_iFirstFree is a lower bound on the first empty slot, so AddChild scans forward from
 * it. Every path that fills a slot goes through Adopt, and every path that empties one goes
 * through ReleaseSlot, so the parent link and the child's slot count stay paired. The update,
 * bound, state, draw, pick and name-search passes walk all slots in order and skip nulls. Loading
 * reads only the slot count and links, and StreamLink then fills the slots through SetChildAt.
 */
#include "ZylNode.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylPrintMarks.h"
#include "ZylRenderStateStack.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Node, Spatial)
ZYL_IMPLEMENT_FACTORY(Node, 1, 1)

Node::Node (int iQuantity, int iGrowBy)
    : m_kChildren((size_t)std::max(iQuantity, 0)), m_iGrowBy(iGrowBy), m_iUsed(0),
      m_iFirstFree(0)
{
}

// Each slot is released so that children still naming this node as parent are detached before it
// goes.
Node::~Node ()
{
    for (size_t i = 0; i < m_kChildren.size(); i++)
        ReleaseSlot((int)i);
}

// Empties slot i and returns its former child in a smart pointer, so the caller decides whether
// the child survives. An empty slot returns null and changes no count. The index is not
// range-checked here.
SmartPointer<Spatial> Node::ReleaseSlot (int i)
{
    SmartPointer<Spatial> spkChild = m_kChildren[(size_t)i];
    if (spkChild)
    {
        // A child moved to another node without being taken out of this one
        // keeps its new parent.
        if (spkChild->m_pkParent == this)
            spkChild->m_pkParent = nullptr;
        m_kChildren[(size_t)i] = nullptr;
        spkChild->m_iParentSlots--;
        m_iUsed--;
        // A freed slot may lie before the search start: with a first free of 5, releasing slot 2
        // makes the next AddChild start at 2.
        m_iFirstFree = std::min(m_iFirstFree, i);
        RenderStateStack::CountInputChange();
    }
    return spkChild;
}

void Node::Adopt (Spatial* pkChild)
{
    pkChild->m_pkParent = this;
    // A child may fill several slots; m_iParentSlots counts them, while m_pkParent names only the
    // latest adopter.
    pkChild->m_iParentSlots++;
}

// Grows the vector to i plus the grow step, with new slots null; e.g. i = 10 with a step of 3
// gives 13 slots.
void Node::GrowToHold (int i)
{
    // A step of 0 or less still makes room for slot i.
    size_t uiQuantity = (size_t)i + (size_t)std::max(m_iGrowBy, 1);
    // The sum is formed in size_t so it cannot wrap before the comparison, keeping every slot
    // index an int.
    if (uiQuantity > (size_t)std::numeric_limits<int>::max())
        throw std::length_error("node slots beyond what an int counts");
    m_kChildren.resize(uiQuantity);
}

int Node::AddChild (Spatial* pkChild)
{
    if (!pkChild)
        return -1;
    // Slots below m_iFirstFree are full, so the scan starts there; if every slot is full it ends
    // one past the end, which is then grown.
    int iSlot = m_iFirstFree;
    while (iSlot < GetQuantity() && m_kChildren[(size_t)iSlot])
        iSlot++;
    // The child is linked only once it is stored: a growth that throws
    // leaves the node and the child as they were.
    if (iSlot == GetQuantity())
        GrowToHold(iSlot);
    m_kChildren[(size_t)iSlot] = pkChild;
    Adopt(pkChild);
    m_iUsed++;
    RenderStateStack::CountInputChange();
    // Every slot up to iSlot is now full, so the next free slot lies beyond it.
    m_iFirstFree = iSlot + 1;
    return iSlot;
}

// Only the first slot holding the child is released; a child added twice stays in its other slots.
int Node::RemoveChild (Spatial* pkChild)
{
    if (!pkChild)
        return -1;
    for (int i = 0; i < GetQuantity(); i++)
    {
        if (m_kChildren[(size_t)i] == pkChild)
        {
            ReleaseSlot(i);
            return i;
        }
    }
    return -1;
}

SmartPointer<Spatial> Node::RemoveChildAt (int i)
{
    if (i < 0 || i >= GetQuantity())
        return nullptr;
    return ReleaseSlot(i);
}

// Puts pkChild at slot i and returns the child it replaced. A negative index does nothing, and an
// index past the end grows the vector without touching m_iFirstFree, which stays a lower bound
// because the slots in between are null.
SmartPointer<Spatial> Node::SetChildAt (int i, Spatial* pkChild)
{
    if (i < 0)
        return nullptr;
    RenderStateStack::CountInputChange();
    if (i >= GetQuantity())
    {
        // Past the end there is nothing to replace; a null child there
        // leaves the slots as they are.
        if (pkChild)
        {
            GrowToHold(i);
            m_kChildren[(size_t)i] = pkChild;
            Adopt(pkChild);
            m_iUsed++;
        }
        return nullptr;
    }

    // Hold the new child before the old one is let go: the old one may be
    // the new one's only holder.
    SmartPointer<Spatial> spkNew = pkChild;
    SmartPointer<Spatial> spkOld = ReleaseSlot(i);
    if (spkNew)
    {
        Adopt(spkNew);
        m_kChildren[(size_t)i] = spkNew;
        // ReleaseSlot lowered m_iUsed only if the slot held a child, so the count still equals the
        // filled slots.
        m_iUsed++;
    }
    return spkOld;
}

SmartPointer<Spatial> Node::GetChildAt (int i) const
{
    if (i < 0 || i >= GetQuantity())
        return nullptr;
    return m_kChildren[(size_t)i];
}

// This node's world transform is updated before the children are visited in slot order.
void Node::UpdateWorldTransform (float fTime)
{
    Spatial::UpdateWorldTransform(fTime);
    UpdateChildren(fTime);
}

void Node::UpdateChildren (float fTime)
{
    for (size_t i = 0; i < m_kChildren.size(); i++)
    {
        if (m_kChildren[i])
            m_kChildren[i]->UpdateSpatial(fTime, false);
    }
}

// The first filled slot's bound is copied and the rest are merged in; with no children the
// previous bound is left unchanged.
void Node::ComputeWorldBound ()
{
    bool bFirst = true;
    for (const SmartPointer<Spatial>& rspkChild : m_kChildren)
    {
        if (!rspkChild)
            continue;
        if (bFirst)
        {
            m_kWorldBound = rspkChild->WorldBound();
            bFirst = false;
        }
        else
        {
            m_kWorldBound.Merge(rspkChild->WorldBound());
        }
    }
}

void Node::ApplyStateStack (RenderStateStack* pkStack)
{
    for (size_t i = 0; i < m_kChildren.size(); i++)
    {
        if (m_kChildren[i])
            m_kChildren[i]->PassStates(pkStack);
    }
}

void Node::Draw (Renderer& rkRenderer)
{
    for (size_t i = 0; i < m_kChildren.size(); i++)
    {
        if (m_kChildren[i])
            m_kChildren[i]->DrawIfVisible(rkRenderer);
    }
}

void Node::PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
    std::vector<PickRecord*>& rkResults)
{
    // A ray that misses this node's bound skips the whole subtree, so the bound must be current
    // when picking.
    if (!m_kWorldBound.TestRay(rkOrigin, rkDirection))
        return;
    for (size_t i = 0; i < m_kChildren.size(); i++)
    {
        if (m_kChildren[i])
            m_kChildren[i]->PickRay(rkOrigin, rkDirection, rkResults);
    }
}

// Stops at the first match, trying this node first and then each child in slot order through
// NameSearch.
Object* Node::FindByName (const char* acName)
{
    Object* pkFound = Spatial::FindByName(acName);
    for (size_t i = 0; i < m_kChildren.size() && !pkFound; i++)
        pkFound = NameSearch::Find(m_kChildren[i], acName);
    return pkFound;
}

void Node::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Spatial::CollectByName(acName, rkObjects);
    for (size_t i = 0; i < m_kChildren.size(); i++)
        NameSearch::Collect(m_kChildren[i], acName, rkObjects);
}

void Node::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Spatial::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_iGrowBy);
    CheckGrowBy(rkStream);
    // Records before 1.1 hold a used count here, which is read and dropped because m_iUsed is
    // rebuilt as the slots are filled.
    if (rkStream.GetVersion() < FormatVersion(1, 1))
    {
        int iOldUsed = 0;
        rkStream.Read(iOldUsed);
    }

    int iQuantity = 0;
    // The count is read with the size of one link, so the stream can check it against the bytes
    // left.
    rkStream.ReadCount(iQuantity, (int)sizeof(int));
    rkStream.ReadLinks(iQuantity, pkLink);
    // Slots start empty, and StreamLink later fills them through SetChildAt, which counts m_iUsed
    // back up.
    m_kChildren.assign((size_t)iQuantity, nullptr);
    m_iUsed = 0;
    m_iFirstFree = 0;
    RenderStateStack::CountInputChange();
}

void Node::CheckGrowBy (Stream& rkStream) const
{
    if (m_iGrowBy < 0 || m_iGrowBy > MAX_STREAM_GROW_BY)
        rkStream.SetRecordError("node grow step outside what a stream may give");
}

void Node::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Spatial::StreamLink(rkStream, pkLink);
    // A slot whose link resolves to nothing stays empty, and the loop stops at the first stream
    // error.
    for (int i = 0; i < GetQuantity() && !rkStream.HasError(); i++)
    {
        if (Spatial* pkChild = rkStream.ResolveChild(pkLink))
            SetChildAt(i, pkChild);
    }
}

void Node::TakeHeldLinks (Object* const*)
{
}

bool Node::StreamRegister (Stream& rkStream) const
{
    if (!Spatial::StreamRegister(rkStream))
        return false;
    for (const SmartPointer<Spatial>& rspkChild : m_kChildren)
        rkStream.RegisterLink(rspkChild);
    return true;
}

void Node::StreamSave (Stream& rkStream) const
{
    Spatial::StreamSave(rkStream);
    // The same check runs on load, so a save is flagged when it would write a grow step that
    // loading rejects.
    CheckGrowBy(rkStream);
    rkStream.Write(m_iGrowBy);
    rkStream.Write(GetQuantity());
    for (const SmartPointer<Spatial>& rspkChild : m_kChildren)
        rkStream.WriteChildLink(rspkChild);
}

int Node::GetMemorySize () const
{
    return Spatial::GetMemorySize() + (int)(sizeof(Node) - sizeof(Spatial))
        + GetQuantity() * (int)sizeof(SmartPointer<Spatial>);
}

int Node::GetDiskSize () const
{
    // The grow step, the slot count, then one int link per slot, empty ones included.
    return Spatial::GetDiskSize() + 2 * (int)sizeof(int) + GetQuantity() * (int)sizeof(int);
}

TextTree* Node::PrintTree () const
{
    // One child tree goes to the base class and one to each filled slot, so m_iUsed must match the
    // non-null slots.
    TextTree* pkTree = new TextTree(4, 0, 1 + m_iUsed, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("quantity =", GetQuantity()));
    pkTree->SetText(2, FormatInt("used =", m_iUsed));
    pkTree->SetText(3, FormatInt("grow by =", m_iGrowBy));
    pkTree->SetChild(0, Spatial::PrintTree());
    int iChild = 1;
    for (const SmartPointer<Spatial>& rspkChild : m_kChildren)
    {
        if (rspkChild)
            pkTree->SetChild(iChild++, PrintMarks::TreeOf(rspkChild));
    }
    return pkTree;
}

}
