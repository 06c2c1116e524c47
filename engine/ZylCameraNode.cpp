/*
 * A scene-graph node that carries a camera and, on each world update, moves that camera to the
 * node's world frame, adjusted by a stored rotation and offset. Name searches, streaming, sizing
 * and printing each call the Node base first and then handle the camera link and the frame. The
 * order of reads in StreamLoad must match the order of writes in StreamSave.
 */
#include "ZylCameraNode.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylNodeFrame.h"
#include "ZylPrintMarks.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(CameraNode, Node)
ZYL_IMPLEMENT_FACTORY(CameraNode, nullptr, 1, 1)

CameraNode::CameraNode (Camera* pkCamera, int iQuantity, int iGrowBy)
    : Node(iQuantity, iGrowBy), m_spkCamera(pkCamera), m_kNodeRotate(Matrix3::IDENTITY),
      m_kNodeOffset(Vector3::ZERO)
{
}

CameraNode::~CameraNode ()
{
    m_spkCamera = nullptr;
}

void CameraNode::SetCamera (Camera* pkCamera)
{
    m_spkCamera = pkCamera;
}

Camera* CameraNode::GetCamera () const
{
    return m_spkCamera;
}

void CameraNode::UpdateWorldTransform (float fTime)
{
    // The base update runs first, so the frame helpers below read the world transform for this
    // time.
    Node::UpdateWorldTransform(fTime);
    // Only the camera a renderer draws through follows the node; another
    // camera keeps the frame it was given.
    if (!m_spkCamera || !m_spkCamera->Active())
        return;
    // The node's world frame, shifted by m_kNodeOffset and turned by m_kNodeRotate, becomes the
    // camera's location and axes.
    m_spkCamera->SetFrame(GetNodeFrameLocation(*this, m_kNodeOffset),
        GetNodeFrameRotate(*this, m_kNodeRotate));
}

Object* CameraNode::FindByName (const char* acName)
{
    // The node's own subtree is searched before the camera, so a match there wins.
    Object* pkFound = Node::FindByName(acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkCamera, acName);
    return pkFound;
}

void CameraNode::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    NameSearch::Collect(m_spkCamera, acName, rkObjects);
}

void CameraNode::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    LoadNodeFrame(rkStream, m_kNodeRotate, m_kNodeOffset);
    // Only the link is recorded here; StreamLink turns it into the camera once the objects are
    // loaded.
    rkStream.ReadLink(pkLink);
}

void CameraNode::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
    m_spkCamera = rkStream.ResolveLink<Camera>(pkLink);
}

bool CameraNode::StreamRegister (Stream& rkStream) const
{
    if (!Node::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_spkCamera);
    return true;
}

void CameraNode::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    SaveNodeFrame(rkStream, m_kNodeRotate, m_kNodeOffset);
    rkStream.WriteLink(m_spkCamera);
}

int CameraNode::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(CameraNode) - sizeof(Node));
}

int CameraNode::GetDiskSize () const
{
    // The saved frame plus one int counted for the camera link written by WriteLink.
    return Node::GetDiskSize() + NODE_FRAME_DISK_SIZE + (int)sizeof(int);
}

TextTree* CameraNode::PrintTree () const
{
    // The node's children are not listed: the Spatial part stands for the
    // node.
    TextTree* pkTree = new TextTree(1, 0, m_spkCamera ? 2 : 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Spatial::PrintTree());
    // The second child slot is requested in the constructor call above only when a camera is set.
    if (m_spkCamera)
        pkTree->SetChild(1, PrintMarks::TreeOf(m_spkCamera));
    return pkTree;
}

}
