/*
 * A BSP leaf region that owns a list of portals to other regions. It also keeps an intrusive
 * doubly linked list of the portals that lead into it. Drawing goes through PortalDraw with the
 * renderer's camera, and world updates pass the region's world transform on to each portal's
 * vertices. Portals are streamed as doorway links: StreamLoad reserves null slots, and StreamLink
 * fills them in the same order.
 */
#include "ZylConvexRegion.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylPortalDraw.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ConvexRegion, BspNode)
ZYL_IMPLEMENT_FACTORY(ConvexRegion)

ConvexRegion::ConvexRegion ()
    : m_bVisited(false), m_uiSweepStamp(0), m_uiPathStamp(0), m_iPaths(0),
      m_pkFirstIncoming(nullptr)
{
}

ConvexRegion::~ConvexRegion ()
{
    // The portals leading here must not point at a region that is gone.
    while (m_pkFirstIncoming)
    {
        // Each pass unlinks the head, so the loop ends when the incoming list is empty.
        Portal* pkPortal = m_pkFirstIncoming;
        RemoveIncoming(pkPortal);
        pkPortal->m_pkAdjacentRegion = nullptr;
    }
    m_kPortals.clear();
}

// Pushes the portal at the head. Its links are overwritten, so it must not still be in another
// region's list.
void ConvexRegion::AddIncoming (Portal* pkPortal)
{
    pkPortal->m_pkPrevIncoming = nullptr;
    pkPortal->m_pkNextIncoming = m_pkFirstIncoming;
    if (m_pkFirstIncoming)
        m_pkFirstIncoming->m_pkPrevIncoming = pkPortal;
    m_pkFirstIncoming = pkPortal;
}

void ConvexRegion::RemoveIncoming (Portal* pkPortal)
{
    // A portal with no previous link is the head, so the head moves to its successor.
    if (pkPortal->m_pkPrevIncoming)
        pkPortal->m_pkPrevIncoming->m_pkNextIncoming = pkPortal->m_pkNextIncoming;
    else
        m_pkFirstIncoming = pkPortal->m_pkNextIncoming;
    if (pkPortal->m_pkNextIncoming)
        pkPortal->m_pkNextIncoming->m_pkPrevIncoming = pkPortal->m_pkPrevIncoming;
    // The links are cleared so a removed portal keeps no stale neighbours.
    pkPortal->m_pkPrevIncoming = nullptr;
    pkPortal->m_pkNextIncoming = nullptr;
}

int ConvexRegion::AddPortal (Portal* pkPortal)
{
    // A null portal is refused with -1. Otherwise the new index is returned; for example, 3 after
    // three earlier adds.
    if (!pkPortal)
        return -1;
    m_kPortals.push_back(pkPortal);
    return GetPortalQuantity() - 1;
}

Portal* ConvexRegion::GetPortal (int i) const
{
    // An out-of-range index gives null.
    if (i < 0 || i >= GetPortalQuantity())
        return nullptr;
    return m_kPortals[(size_t)i];
}

void ConvexRegion::UpdateWorldTransform (float fTime)
{
    // The node's world transform is updated first, since the portals take its rotate, translate
    // and scale.
    Node::UpdateWorldTransform(fTime);
    for (const SmartPointer<Portal>& rspkPortal : m_kPortals)
    {
        // Null slots, such as those left when linking stops on an error, are skipped.
        if (rspkPortal)
            rspkPortal->UpdateWorldVertices(m_kWorldRotate, m_kWorldTranslate, m_fWorldScale);
    }
}

void ConvexRegion::Draw (Renderer& rkRenderer)
{
    // Without a camera nothing is in view.
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (spkCamera)
        PortalDraw::DrawRegion(*this, rkRenderer, *spkCamera);
}

Object* ConvexRegion::FindByName (const char* acName)
{
    // A portal answers only for itself: the search does not cross into the
    // adjacent region, which has its own place in the scene.
    Object* pkFound = Node::FindByName(acName);
    for (size_t i = 0; i < m_kPortals.size() && !pkFound; i++)
        pkFound = NameSearch::Find(m_kPortals[i], acName);
    return pkFound;
}

void ConvexRegion::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    for (const SmartPointer<Portal>& rspkPortal : m_kPortals)
        NameSearch::Collect(rspkPortal, acName, rkObjects);
}

void ConvexRegion::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BspNode::StreamLoad(rkStream, pkLink);

    int iQuantity = 0;
    // Each portal is one int on disk, the size passed with the count.
    rkStream.ReadCount(iQuantity, (int)sizeof(int));
    for (int i = 0; i < iQuantity; i++)
        rkStream.ReadLink(pkLink);
    // The slots are sized now and filled by StreamLink in the order the links were read.
    m_kPortals.assign((size_t)iQuantity, nullptr);
}

void ConvexRegion::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BspNode::StreamLink(rkStream, pkLink);
    // Linking stops at the first stream error, which leaves the remaining slots null.
    for (size_t i = 0; i < m_kPortals.size() && !rkStream.HasError(); i++)
        m_kPortals[i] = rkStream.ResolveDoorway(pkLink);
}

bool ConvexRegion::StreamRegister (Stream& rkStream) const
{
    if (!BspNode::StreamRegister(rkStream))
        return false;
    for (const SmartPointer<Portal>& rspkPortal : m_kPortals)
        rkStream.RegisterLink(rspkPortal);
    return true;
}

void ConvexRegion::StreamSave (Stream& rkStream) const
{
    BspNode::StreamSave(rkStream);
    rkStream.Write(GetPortalQuantity());
    for (const SmartPointer<Portal>& rspkPortal : m_kPortals)
        rkStream.WriteDoorwayLink(rspkPortal);
}

int ConvexRegion::GetMemorySize () const
{
    // Each portal slot adds one smart pointer to the size.
    return BspNode::GetMemorySize() + (int)(sizeof(ConvexRegion) - sizeof(BspNode))
        + GetPortalQuantity() * (int)sizeof(SmartPointer<Portal>);
}

int ConvexRegion::GetDiskSize () const
{
    // The count int plus one int per portal link.
    return BspNode::GetDiskSize() + (int)sizeof(int) + GetPortalQuantity() * (int)sizeof(int);
}

TextTree* ConvexRegion::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BspNode::PrintTree());
    return pkTree;
}

}
