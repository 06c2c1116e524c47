/*
 * Binary space partition node whose splitting plane is stored in model space and rebuilt in world
 * space on each world update. The positive and negative children lie on either side of the plane:
 * Draw orders them by the side the camera is on, and GetContainingLeaf walks down by the side a
 * point is on. Streaming adds the four plane floats after Node's data and records a stream error
 * when any of them is not finite.
 */
#include "ZylBspNode.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BspNode, Node)
ZYL_IMPLEMENT_FACTORY(BspNode)

BspNode::BspNode ()
    : Node(3, 0), m_pfnCallback(nullptr)
{
}

BspNode::~BspNode ()
{
}

// Returns false at the first NaN or infinity; a count of zero gives true.
bool BspNode::AreFinite (const float* afValue, int iCount)
{
    for (int i = 0; i < iCount; i++)
    {
        if (!std::isfinite(afValue[i]))
            return false;
    }
    return true;
}

void BspNode::UpdateWorldTransform (float fTime)
{
    Node::UpdateWorldTransform(fTime);

    // The normal keeps the length of the model normal, so that distances
    // keep the scale they have in model space.
    Vector3 kNormal = m_kWorldRotate * m_kModelPlane.GetNormal();
    // With world x = s·R·m + T and model plane n·m = c, the world plane is (R·n)·x = s·c +
    // (R·n)·T; e.g. the model plane y = 2 with scale 3 and translation (0, 5, 0) becomes y = 11.
    float fConstant = m_fWorldScale * m_kModelPlane.GetConstant()
        + kNormal.Dot(m_kWorldTranslate);
    m_kWorldPlane.Set(kNormal, fConstant);
}

void BspNode::Draw (Renderer& rkRenderer)
{
    SmartPointer<Spatial> spkPositive = GetPositiveChild();
    SmartPointer<Spatial> spkNegative = GetNegativeChild();
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (!spkCamera)
        return;

    float fDistance = m_kWorldPlane.DistanceTo(spkCamera->GetLocation());
    float fCos = m_kWorldPlane.GetNormal().Dot(spkCamera->GetDirection());
    float fCosSqr = spkCamera->GetFrustumCosSqr();
    // An eye exactly on the plane counts as positive when it looks along the normal and as
    // negative when it looks against it.
    bool bEyePositive = fDistance > 0.0f || (fDistance == 0.0f && fCos >= 0.0f);

    // The far side is drawn (first) only when the view can reach across
    // the plane; the side of the eye is always drawn, last.
    Spatial* pkNear = bEyePositive ? spkPositive : spkNegative;
    Spatial* pkFar = bEyePositive ? spkNegative : spkPositive;
    // fCosSqr is compared directly with the cosine; e.g. an eye on the positive side that looks
    // straight against the normal has fCos -1, which is at most -fCosSqr, so both sides are drawn.
    bool bSeesFarSide = bEyePositive ? fCos <= -fCosSqr : fCos >= fCosSqr;
    if (bSeesFarSide)
    {
        if (pkFar)
            pkFar->Draw(rkRenderer);
        // The callback runs between the far child and the near child, and only when the far side
        // is drawn.
        if (m_pfnCallback)
            m_pfnCallback();
    }
    if (pkNear)
        pkNear->Draw(rkRenderer);
}

BspNode* BspNode::GetContainingLeaf (const Vector3& rkPoint)
{
    BspNode* pkNode = this;
    for (;;)
    {
        SmartPointer<Spatial> spkPositive = pkNode->GetPositiveChild();
        SmartPointer<Spatial> spkNegative = pkNode->GetNegativeChild();
        // A node without children is the leaf, which may be the starting node itself.
        if (!spkPositive && !spkNegative)
            return pkNode;
        // A point on the plane goes down the positive side, like any result other than NEGATIVE.
        bool bNegative = pkNode->m_kWorldPlane.WhichSide(rkPoint) == NEGATIVE;
        // When the chosen child is missing or is not a BspNode, the search ends with nullptr.
        pkNode = DynamicCast<BspNode>(bNegative ? spkNegative : spkPositive);
        if (!pkNode)
            return nullptr;
    }
}

void BspNode::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);

    // Zeroed so the array has defined values even if the read does not fill it.
    float afPlane[4] = {};
    rkStream.Read(4, afPlane);
    m_kModelPlane.Set(Vector3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
    // Only records an error on the stream; the plane has already been set.
    CheckPlane(rkStream);
}

void BspNode::CheckPlane (Stream& rkStream) const
{
    Vector3 kNormal = m_kModelPlane.GetNormal();
    const float afPlane[4] = { kNormal.X(), kNormal.Y(), kNormal.Z(),
        m_kModelPlane.GetConstant() };
    if (!AreFinite(afPlane, 4))
        rkStream.SetRecordError("BSP plane that is not finite");
}

void BspNode::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
}

bool BspNode::StreamRegister (Stream& rkStream) const
{
    return Node::StreamRegister(rkStream);
}

void BspNode::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    // Checked before writing, so the same error is recorded on save, though the plane is still
    // written.
    CheckPlane(rkStream);
    Vector3 kNormal = m_kModelPlane.GetNormal();
    const float afPlane[4] = { kNormal.X(), kNormal.Y(), kNormal.Z(),
        m_kModelPlane.GetConstant() };
    rkStream.Write(4, afPlane);
}

int BspNode::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(BspNode) - sizeof(Node));
}

int BspNode::GetDiskSize () const
{
    // The four plane floats that StreamSave writes.
    return Node::GetDiskSize() + 4 * (int)sizeof(float);
}

TextTree* BspNode::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Node::PrintTree());
    return pkTree;
}

}
