/*
 * Switch node that picks its active child from the distance between the camera and a LOD centre.
 * Each child slot has a model-space near and far distance set by the caller, and a world-space
 * squared pair rebuilt on every draw. MatchSlotCount resizes all four per-slot arrays to the
 * current slot count before they are used, because that count belongs to SwitchNode. Draw places
 * the centre in the world, scales the bands, chooses the first slot whose band holds the camera
 * and then lets SwitchNode draw it. Only the centre and the model bands are streamed.
 */
#include "ZylDlodNode.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(DlodNode, SwitchNode)
ZYL_IMPLEMENT_FACTORY(DlodNode, 1, 1)

DlodNode::DlodNode (int iQuantity, int iGrowBy)
    : SwitchNode(iQuantity, iGrowBy), m_kModelLodCenter(Vector3::ZERO),
      m_kWorldLodCenter(Vector3::ZERO)
{
    // Sizes the per-slot arrays to the slot count given to SwitchNode.
    MatchSlotCount();
}

DlodNode::~DlodNode ()
{
}

void DlodNode::MatchSlotCount ()
{
    size_t uiQuantity = (size_t)GetQuantity();
    // resize keeps existing entries and gives new slots 0. A band [0, 0) matches no distance, so a
    // new slot is never chosen until it is set.
    m_afModelMinDist.resize(uiQuantity, 0.0f);
    m_afModelMaxDist.resize(uiQuantity, 0.0f);
    m_afWorldMinDistSqr.resize(uiQuantity, 0.0f);
    m_afWorldMaxDistSqr.resize(uiQuantity, 0.0f);
}

float DlodNode::BandEntry (const std::vector<float>& rafBand, int i)
{
    // Out-of-range indices read as 0, so SaveBand can always write GetQuantity entries.
    return i >= 0 && i < (int)rafBand.size() ? rafBand[(size_t)i] : 0.0f;
}

bool DlodNode::SetBandEntry (std::vector<float>& rafBand, int i, float fValue)
{
    // Indices are checked against the current slot count. The arrays are resized before writing,
    // in case slots were added since the last resize.
    if (i < 0 || i >= GetQuantity())
        return false;
    MatchSlotCount();
    rafBand[(size_t)i] = fValue;
    return true;
}

bool DlodNode::SetModelMinDist (int i, float fDistance)
{
    return SetBandEntry(m_afModelMinDist, i, fDistance);
}

bool DlodNode::SetModelMaxDist (int i, float fDistance)
{
    return SetBandEntry(m_afModelMaxDist, i, fDistance);
}

void DlodNode::ChooseChildByDistance (const Camera& rkCamera)
{
    // The centre goes through the world scale, rotation and translation, like any model point.
    m_kWorldLodCenter = m_kWorldTranslate + m_fWorldScale * (m_kWorldRotate * m_kModelLodCenter);

    MatchSlotCount();
    float fScaleSqr = m_fWorldScale * m_fWorldScale;
    int iQuantity = GetQuantity();
    for (int i = 0; i < iQuantity; i++)
    {
        float fMin = m_afModelMinDist[(size_t)i];
        float fMax = m_afModelMaxDist[(size_t)i];
        // Comparing squared values avoids a square root. For example, scale 2 and band [5, 10)
        // give [100, 400); a camera 15 away has 225 and falls inside.
        m_afWorldMinDistSqr[(size_t)i] = fScaleSqr * fMin * fMin;
        m_afWorldMaxDistSqr[(size_t)i] = fScaleSqr * fMax * fMax;
    }

    // If no band holds the camera, no child is active. When bands overlap, the lowest slot wins,
    // and each band's far end is exclusive.
    m_iActiveChild = NO_ACTIVE_CHILD;
    float fDistSqr = (m_kWorldLodCenter - rkCamera.GetLocation()).SquaredLength();
    for (int i = 0; i < iQuantity; i++)
    {
        if (m_afWorldMinDistSqr[(size_t)i] <= fDistSqr && fDistSqr < m_afWorldMaxDistSqr[(size_t)i])
        {
            m_iActiveChild = i;
            return;
        }
    }
}

void DlodNode::Draw (Renderer& rkRenderer)
{
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    // Without a camera the switch and its subtree are not drawn at all.
    if (!spkCamera)
        return;
    ChooseChildByDistance(*spkCamera);
    SwitchNode::Draw(rkRenderer);
}

void DlodNode::LoadBand (Stream& rkStream, std::vector<float>& rafBand)
{
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(float));
    // SwitchNode::StreamLoad has already set the slot count, so a band with a different count is
    // refused and the band is left as it was.
    if (iQuantity != GetQuantity())
    {
        rkStream.SetError("distance band count unlike the child slot count");
        return;
    }
    rafBand.assign((size_t)iQuantity, 0.0f);
    rkStream.Read(iQuantity, rafBand.data());
}

void DlodNode::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    SwitchNode::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_kModelLodCenter);
    LoadBand(rkStream, m_afModelMinDist);
    LoadBand(rkStream, m_afModelMaxDist);
    // Brings the world arrays to the loaded slot count as well.
    MatchSlotCount();
}

void DlodNode::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    SwitchNode::StreamLink(rkStream, pkLink);
}

bool DlodNode::StreamRegister (Stream& rkStream) const
{
    return SwitchNode::StreamRegister(rkStream);
}

void DlodNode::SaveBand (Stream& rkStream, const std::vector<float>& rafBand) const
{
    int iQuantity = GetQuantity();
    // Count first, then GetQuantity entries, which is the layout LoadBand expects.
    rkStream.Write(iQuantity);
    for (int i = 0; i < iQuantity; i++)
        rkStream.Write(BandEntry(rafBand, i));
}

void DlodNode::StreamSave (Stream& rkStream) const
{
    SwitchNode::StreamSave(rkStream);
    rkStream.Write(m_kModelLodCenter);
    SaveBand(rkStream, m_afModelMinDist);
    SaveBand(rkStream, m_afModelMaxDist);
}

int DlodNode::GetMemorySize () const
{
    // Counts the four per-slot float arrays as four times the length of one.
    return SwitchNode::GetMemorySize() + (int)(sizeof(DlodNode) - sizeof(SwitchNode))
        + 4 * (int)m_afModelMinDist.size() * (int)sizeof(float);
}

int DlodNode::GetDiskSize () const
{
    // The centre, the two counts and one near and one far end per slot.
    return SwitchNode::GetDiskSize() + (int)sizeof(Vector3) + 2 * (int)sizeof(int)
        + 2 * GetQuantity() * (int)sizeof(float);
}

TextTree* DlodNode::PrintTree () const
{
    // A single text line with the type, and SwitchNode's tree as child 0.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, SwitchNode::PrintTree());
    return pkTree;
}

}
