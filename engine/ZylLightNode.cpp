/*
 * A scene node that carries one light and moves it with the node at each world-transform update.
 * Point and spot lights are placed at the node frame's location, and directional and spot lights
 * are aimed along the frame's third axis. The frame comes from the node's own rotation and offset,
 * which are streamed after the Node part and before the light's link. StreamLoad only reads that
 * link; StreamLink later resolves it into the light pointer.
 */
#include "ZylLightNode.h"
#include "ZylDirectionalLight.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylNodeFrame.h"
#include "ZylPrintMarks.h"
#include "ZylSpotLight.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(LightNode, Node)
ZYL_IMPLEMENT_FACTORY(LightNode, nullptr, 1, 1)

LightNode::LightNode (Light* pkLight, int iQuantity, int iGrowBy)
    : Node(iQuantity, iGrowBy), m_spkLight(pkLight), m_kNodeRotate(Matrix3::IDENTITY),
      m_kNodeOffset(Vector3::ZERO)
{
}

LightNode::~LightNode ()
{
    m_spkLight = nullptr;
}

void LightNode::SetLight (Light* pkLight)
{
    m_spkLight = pkLight;
}

Light* LightNode::GetLight () const
{
    return m_spkLight;
}

void LightNode::UpdateWorldTransform (float fTime)
{
    // The Node part updates first, so the frame read below comes from this update.
    Node::UpdateWorldTransform(fTime);
    if (!m_spkLight)
        return;

    // The kind decides what is placed; the casts are checked so that a
    // light class that reports a kind it does not derive from is left alone.
    // Whatever the light pointed at before, it now shines along the carried
    // frame's third axis.
    Light::LightKind eKind = m_spkLight->GetLightKind();
    if (eKind == Light::POINT || eKind == Light::SPOT)
    {
        // A spot light is placed here and is also aimed below.
        if (PointLight* pkPoint = DynamicCast<PointLight>(m_spkLight))
            pkPoint->Location() = GetNodeFrameLocation(*this, m_kNodeOffset);
    }
    // Set only for a kind that has a direction, so that both kinds share the one assignment below.
    Vector3* pkDirection = nullptr;
    if (eKind == Light::DIRECTIONAL)
    {
        if (DirectionalLight* pkDirectional = DynamicCast<DirectionalLight>(m_spkLight))
            pkDirection = &pkDirectional->Direction();
    }
    else if (eKind == Light::SPOT)
    {
        if (SpotLight* pkSpot = DynamicCast<SpotLight>(m_spkLight))
            pkDirection = &pkSpot->Direction();
    }
    if (pkDirection)
        *pkDirection = GetNodeFrameRotate(*this, m_kNodeRotate).GetColumn(2);
}

Object* LightNode::FindByName (const char* acName)
{
    // The node's own search runs first; the light is searched only if that search finds nothing.
    Object* pkFound = Node::FindByName(acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkLight, acName);
    return pkFound;
}

void LightNode::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    NameSearch::Collect(m_spkLight, acName, rkObjects);
}

void LightNode::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    LoadNodeFrame(rkStream, m_kNodeRotate, m_kNodeOffset);
    rkStream.ReadLink(pkLink);
}

void LightNode::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
    m_spkLight = rkStream.ResolveLink<Light>(pkLink);
}

bool LightNode::StreamRegister (Stream& rkStream) const
{
    if (!Node::StreamRegister(rkStream))
        return false;
    // Reached only when the Node part reports true; on false the light is skipped as well.
    rkStream.RegisterLink(m_spkLight);
    return true;
}

void LightNode::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    SaveNodeFrame(rkStream, m_kNodeRotate, m_kNodeOffset);
    rkStream.WriteLink(m_spkLight);
}

int LightNode::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(LightNode) - sizeof(Node));
}

int LightNode::GetDiskSize () const
{
    // The frame's bytes plus one int for the light's link.
    return Node::GetDiskSize() + NODE_FRAME_DISK_SIZE + (int)sizeof(int);
}

TextTree* LightNode::PrintTree () const
{
    // The node's children are not listed: the Spatial part stands for the
    // node.
    TextTree* pkTree = new TextTree(1, 0, m_spkLight ? 2 : 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Spatial::PrintTree());
    if (m_spkLight)
        pkTree->SetChild(1, PrintMarks::TreeOf(m_spkLight));
    return pkTree;
}

}
