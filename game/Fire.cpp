#include "Fire.h"
#include "BillboardBuilder.h"
#include "Burnable.h"
#include "SmokeColumn.h"
#include "Terrain.h"
#include "Tree.h"
#include "ZylMath.h"
#include "ZylRandom.h"
#include <cmath>

namespace Zyl
{

namespace
{

double HorizontalDistance (const Vector3& rkA, const Vector3& rkB)
{
    double dX = (double)rkA.X() - (double)rkB.X();
    double dY = (double)rkA.Y() - (double)rkB.Y();
    return std::sqrt(dX * dX + dY * dY);
}

}

Fire::Fire (const Vector3& rkPosition)
    : m_kPosition(rkPosition),
      m_iFrameIndex(Random::Next() % FRAME_QUANTITY),
      m_dFrameTime(0.0),
      m_iBurnCount(0),
      m_pkTarget(nullptr)
{
    for (int iFrame = 0; iFrame < FRAME_QUANTITY; iFrame++)
        m_aspkFrame[iFrame] = CreateFireBillboard(iFrame);
    m_pkSmoke = std::make_unique<SmokeColumn>(m_kPosition);
}

Fire::~Fire ()
{
    // On every path of play the target is already cleared; at teardown the
    // tree may still point back at this fire.
    ReleaseTarget();
}

Vector3* Fire::GetPosition ()
{
    return &m_kPosition;
}

void Fire::SetPosition (const Vector3& rkPosition)
{
    m_kPosition = rkPosition;
}

void Fire::Update (double dDt)
{
    m_pkSmoke->Update(dDt);
    m_dFrameTime += dDt;
    // One frame at most, however long the frame was: a slow frame does not
    // make the flames skip pictures.
    if (m_dFrameTime >= FRAME_DURATION)
    {
        m_dFrameTime -= FRAME_DURATION;
        m_iFrameIndex = (m_iFrameIndex + 1) % FRAME_QUANTITY;
    }
}

void Fire::Detach (SmartPointer<Node> spkParent)
{
    if (m_spkCurrentFrame)
        m_kFrameSlot.Remove(*spkParent, m_spkCurrentFrame);
    m_pkSmoke->Detach(spkParent);
    m_spkCurrentFrame = nullptr;
}

void Fire::AttachNew (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera)
{
    Attach(spkParent, spkCamera);
}

void Fire::Attach (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera)
{
    BillboardNode* pkFrame = m_aspkFrame[m_iFrameIndex];
    if (m_spkCurrentFrame && m_spkCurrentFrame != pkFrame)
    {
        m_kFrameSlot.Remove(*spkParent, m_spkCurrentFrame);
        m_spkCurrentFrame = nullptr;
    }
    if (!m_spkCurrentFrame)
    {
        m_spkCurrentFrame = pkFrame;
        m_spkCurrentFrame->SetCamera(spkCamera);
        m_spkCurrentFrame->LocalTranslate() = m_kPosition;
        // The quad is built in the XY plane; a quarter turn about X stands
        // it up in the Z-up world.
        m_spkCurrentFrame->LocalRotate() = Matrix3(Vector3::UNIT_X, Math::HALF_PI);
        m_kFrameSlot.Add(*spkParent, m_spkCurrentFrame);
    }
    m_pkSmoke->Attach(spkParent);
}

void Fire::ReleaseTarget ()
{
    if (!m_pkTarget)
        return;
    m_pkTarget->SetFire(nullptr);
    m_pkTarget = nullptr;
}

void Fire::SetTarget (Burnable* pkTree)
{
    pkTree->SetFire(this);
    m_pkTarget = pkTree;
}

bool Fire::Spread (Terrain* pkTerrain, std::vector<Fire*>* pkBorn, bool bStep)
{
    bool bBurned = false;
    if (m_pkTarget)
    {
        if (!m_pkTarget->IsBurnedOut())
        {
            m_pkTarget->Burn(bStep);
            bBurned = true;
            m_iBurnCount++;
        }
        else
        {
            ReleaseTarget();
        }
    }

    bool bLights = (m_iBurnCount % BURNS_PER_NEW_FIRE == 0 || !m_pkTarget);
    if (bLights)
    {
        Burnable* pkNext = ChooseNextTree(pkTerrain);
        if (pkNext)
        {
            // The tree is marked only once the new fire is on the born list,
            // which owns it from then on.
            Vector3 kPosition = *pkNext->GetPosition() + Vector3::UNIT_Z;
            std::unique_ptr<Fire> pkFire = std::make_unique<Fire>(kPosition);
            pkFire->SetPosition(kPosition);
            pkBorn->push_back(pkFire.get());
            pkFire.release()->SetTarget(pkNext);
        }
    }
    return bBurned;
}

Burnable* Fire::ChooseNextTree (Terrain* pkTerrain) const
{
    Tree* apkCandidate[SPREAD_CANDIDATES];
    pkTerrain->QueryTrees(apkCandidate, SPREAD_CANDIDATES, m_kPosition, SPREAD_RADIUS);

    Burnable* pkBest = nullptr;
    double dBest = SPREAD_RADIUS;
    for (Tree* pkTree : apkCandidate)
    {
        if (!pkTree)
            break;
        if (pkTree->GetFire() || pkTree->IsBurnedOut())
            continue;
        const Vector3& rkTree = *pkTree->GetPosition();
        double dDistance = HorizontalDistance(m_kPosition, rkTree);
        // <= lets the later of two equally near trees win.
        if (dDistance <= dBest && !pkTerrain->WaterBetween(m_kPosition, rkTree))
        {
            pkBest = pkTree;
            dBest = dDistance;
        }
    }
    return pkBest;
}

BillboardNode* Fire::GetFrame (int i) const
{
    return i >= 0 && i < FRAME_QUANTITY ? m_aspkFrame[i] : nullptr;
}

}
