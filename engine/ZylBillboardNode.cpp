/*
 * Keeps a node turned about its model Y axis to face a camera. UpdateWorldTransform first builds
 * the node's own world transform, then turns it in FaceCamera when a camera is set, and only then
 * updates the children, so they inherit the turned rotation. FaceCamera remembers the eye
 * position, the incoming world transform and the turned result, and reuses that result when all
 * four inputs match bit for bit. Streaming stores only Node's data, so the camera is not saved.
 */
#include "ZylBillboardNode.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylPrintMarks.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>
#include <cstring>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BillboardNode, Node)
ZYL_IMPLEMENT_FACTORY(BillboardNode, nullptr, 1, 1)

namespace
{

// Equal to the bit, so that a NaN matches itself and 0 does not match -0.
template <class T>
bool SameBits (const T& rkA, const T& rkB)
{
    return std::memcmp(&rkA, &rkB, sizeof(T)) == 0;
}

}

BillboardNode::BillboardNode (Camera* pkCamera, int iQuantity, int iGrowBy)
    : Node(iQuantity, iGrowBy), m_spkCamera(pkCamera), m_kFacing()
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
        FaceCamera();
    // Children come after the turn so their world transforms build on the facing rotation.
    UpdateChildren(fTime);
}

void BillboardNode::FaceCamera ()
{
    const Vector3& rkEye = m_spkCamera->GetLocation();
    // A cached result is reused only when the entry is valid and all four inputs match exactly;
    // SameBits lets a NaN input still match and makes 0 and -0 differ.
    if (m_kFacing.m_bValid && SameBits(m_kFacing.m_kEye, rkEye)
    &&  SameBits(m_kFacing.m_kRotate, m_kWorldRotate)
    &&  SameBits(m_kFacing.m_kTranslate, m_kWorldTranslate)
    &&  SameBits(m_kFacing.m_fScale, m_fWorldScale))
    {
        // Needed even on a match, because the world update has just replaced m_kWorldRotate with
        // the unturned rotation.
        m_kWorldRotate = m_kFacing.m_kTurned;
        return;
    }
    m_kFacing.m_bValid = true;
    m_kFacing.m_kEye = rkEye;
    m_kFacing.m_kRotate = m_kWorldRotate;
    m_kFacing.m_kTranslate = m_kWorldTranslate;
    m_kFacing.m_fScale = m_fWorldScale;

    // The camera's position in the node's model space; only its bearing
    // about the model Y axis matters.
    Vector3 kModel = ((rkEye - m_kWorldTranslate) * m_kWorldRotate) * (1.0f / m_fWorldScale);
    // atan2(x, z) is the angle from model +Z to the camera about Y; e.g. a camera at model (1, 0,
    // 1) gives pi/4, and one at (0, 0, -1) gives pi.
    float fAngle = std::atan2(kModel.X(), kModel.Z());
    // Post-multiplying applies the turn in model space, so the model's Y axis keeps its world
    // direction.
    m_kWorldRotate = m_kWorldRotate * Matrix3(Vector3::UNIT_Y, fAngle);
    m_kFacing.m_kTurned = m_kWorldRotate;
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
    // Node's count plus the bytes this class adds, which include the camera pointer and the facing
    // cache.
    return Node::GetMemorySize() + (int)(sizeof(BillboardNode) - sizeof(Node));
}

int BillboardNode::GetDiskSize () const
{
    return Node::GetDiskSize();
}

TextTree* BillboardNode::PrintTree () const
{
    // The camera gets a second child only when one is set.
    TextTree* pkTree = new TextTree(1, 0, m_spkCamera ? 2 : 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Node::PrintTree());
    if (m_spkCamera)
        pkTree->SetChild(1, PrintMarks::TreeOf(m_spkCamera));
    return pkTree;
}

}
