#include "ZylBillboardNode.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BillboardNode, Node)
ZYL_IMPLEMENT_FACTORY(BillboardNode, nullptr, 1, 1)

BillboardNode::BillboardNode (Camera* pkCamera, int iQuantity, int iGrowBy)
    : Node(iQuantity, iGrowBy), m_spkCamera(pkCamera)
{
}

BillboardNode::~BillboardNode ()
{
}

void BillboardNode::SetCamera (Camera* pkCamera)
{
    m_spkCamera = pkCamera;
}

Camera* BillboardNode::GetCamera () const
{
    return m_spkCamera;
}

void BillboardNode::UpdateWorldTransform (float fTime)
{
    Spatial::UpdateWorldTransform(fTime);
    if (m_spkCamera)
    {
        // The camera's position in the node's model space; only its
        // bearing about the model Y axis matters.
        Vector3 kModel = ((m_spkCamera->GetLocation() - m_kWorldTranslate) * m_kWorldRotate)
            * (1.0f / m_fWorldScale);
        float fAngle = std::atan2(kModel.X(), kModel.Z());
        m_kWorldRotate = m_kWorldRotate * Matrix3(Vector3::UNIT_Y, fAngle);
    }
    UpdateChildren(fTime);
}

void BillboardNode::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
}

void BillboardNode::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
}

bool BillboardNode::StreamRegister (Stream& rkStream) const
{
    return Node::StreamRegister(rkStream);
}

void BillboardNode::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
}

int BillboardNode::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(BillboardNode) - sizeof(Node));
}

int BillboardNode::GetDiskSize () const
{
    return Node::GetDiskSize();
}

TextTree* BillboardNode::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, m_spkCamera ? 2 : 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Node::PrintTree());
    if (m_spkCamera)
        pkTree->SetChild(1, m_spkCamera->PrintTree());
    return pkTree;
}

}
