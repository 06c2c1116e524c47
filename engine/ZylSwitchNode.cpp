/*
 * A scene node that draws and picks through at most one child, the active one, or none when the
 * index is NO_ACTIVE_CHILD. SetActiveChild checks the index against the child slots, and stream
 * loading goes through it as well, so a bad saved index sets a stream error and keeps the earlier
 * choice. The index is saved after the Node data and read back in the same order.
 */
#include "ZylSwitchNode.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(SwitchNode, Node)
ZYL_IMPLEMENT_FACTORY(SwitchNode, 1, 1)

SwitchNode::SwitchNode (int iQuantity, int iGrowBy)
    : Node(iQuantity, iGrowBy), m_iActiveChild(NO_ACTIVE_CHILD)
{
}

SwitchNode::~SwitchNode ()
{
}

bool SwitchNode::SetActiveChild (int iActiveChild)
{
    // Accepts any value from NO_ACTIVE_CHILD up to the last child slot; anything else returns
    // false and keeps the current choice.
    if (iActiveChild < NO_ACTIVE_CHILD || iActiveChild >= GetQuantity())
        return false;
    m_iActiveChild = iActiveChild;
    return true;
}

SmartPointer<Spatial> SwitchNode::GetActiveSpatial () const
{
    return m_iActiveChild == NO_ACTIVE_CHILD ? nullptr : GetChildAt(m_iActiveChild);
}

void SwitchNode::Draw (Renderer& rkRenderer)
{
    SmartPointer<Spatial> spkChild = GetActiveSpatial();
    if (spkChild)
        spkChild->DrawIfVisible(rkRenderer);
}

void SwitchNode::PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
    std::vector<PickRecord*>& rkResults)
{
    // Skips the ray test against the bound when nothing is active.
    if (m_iActiveChild == NO_ACTIVE_CHILD || !m_kWorldBound.TestRay(rkOrigin, rkDirection))
        return;
    SmartPointer<Spatial> spkChild = GetActiveSpatial();
    if (spkChild)
        spkChild->PickRay(rkOrigin, rkDirection, rkResults);
}

void SwitchNode::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    int iActiveChild = NO_ACTIVE_CHILD;
    rkStream.Read(iActiveChild);
    // Checked only after Node::StreamLoad, against the child slots as they stand at that point.
    if (!SetActiveChild(iActiveChild))
        rkStream.SetError("active child outside the child slots");
}

void SwitchNode::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
}

bool SwitchNode::StreamRegister (Stream& rkStream) const
{
    return Node::StreamRegister(rkStream);
}

void SwitchNode::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    rkStream.Write(m_iActiveChild);
}

int SwitchNode::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(SwitchNode) - sizeof(Node));
}

int SwitchNode::GetDiskSize () const
{
    // Matches the single extra write in StreamSave.
    return Node::GetDiskSize() + (int)sizeof(m_iActiveChild);
}

TextTree* SwitchNode::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Node::PrintTree());
    return pkTree;
}

}
