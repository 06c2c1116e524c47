/*
 * Top node of a BSP of convex regions. Drawing finds the leaf that holds the eye point and lets
 * that region draw itself and whatever it sees through its portals. When no region holds the eye,
 * it falls back to the outside scene. An option moves the eye forward by the near distance along
 * the view direction before the search; the option is counted as one byte on disk.
 */
#include "ZylConvexRegionManager.h"
#include "ZylCamera.h"
#include "ZylConvexRegion.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ConvexRegionManager, BspNode)
ZYL_IMPLEMENT_FACTORY(ConvexRegionManager, false)

ConvexRegionManager::ConvexRegionManager (bool bUseEyePlusNear)
    : m_bUseEyePlusNear(bUseEyePlusNear)
{
}

ConvexRegionManager::~ConvexRegionManager ()
{
}

ConvexRegion* ConvexRegionManager::FindContainingRegion (const Vector3& rkPoint)
{
    // Null when the containing leaf is not a region.
    return DynamicCast<ConvexRegion>(GetContainingLeaf(rkPoint));
}

void ConvexRegionManager::Draw (Renderer& rkRenderer)
{
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    // Without a camera nothing is drawn.
    if (!spkCamera)
        return;

    Vector3 kEye = spkCamera->GetLocation();
    // A camera at the origin looking along +z with a near distance of 1 is searched from (0, 0,
    // 1).
    if (m_bUseEyePlusNear)
        kEye += spkCamera->FrustumNear() * spkCamera->GetDirection();

    // The region draws the others it sees through its portals; the tree's
    // inner nodes are never drawn from here.
    ConvexRegion* pkRegion = FindContainingRegion(kEye);
    if (pkRegion)
    {
        pkRegion->Draw(rkRenderer);
        return;
    }
    SmartPointer<Spatial> spkOutside = GetOutsideScene();
    // With no containing region and no outside scene, nothing is drawn.
    if (spkOutside)
        spkOutside->Draw(rkRenderer);
}

void ConvexRegionManager::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BspNode::StreamLoad(rkStream, pkLink);
    // The option is read after the base data, in the order StreamSave writes it.
    rkStream.ReadBool(m_bUseEyePlusNear);
}

void ConvexRegionManager::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BspNode::StreamLink(rkStream, pkLink);
}

bool ConvexRegionManager::StreamRegister (Stream& rkStream) const
{
    return BspNode::StreamRegister(rkStream);
}

void ConvexRegionManager::StreamSave (Stream& rkStream) const
{
    BspNode::StreamSave(rkStream);
    rkStream.WriteBool(m_bUseEyePlusNear);
}

int ConvexRegionManager::GetMemorySize () const
{
    return BspNode::GetMemorySize() + (int)(sizeof(ConvexRegionManager) - sizeof(BspNode));
}

int ConvexRegionManager::GetDiskSize () const
{
    return BspNode::GetDiskSize() + 1;
}

TextTree* ConvexRegionManager::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BspNode::PrintTree());
    return pkTree;
}

}
