#include "FireManager.h"
#include "Fire.h"
#include "Terrain.h"
#include <algorithm>

namespace Zyl
{

namespace
{

// Removes the fire keeping the order of the others; nothing when absent.
void Remove (std::vector<Fire*>& rkList, Fire* pkFire)
{
    rkList.erase(std::remove(rkList.begin(), rkList.end(), pkFire), rkList.end());
}

}

FireManager::FireManager ()
    : m_dHitRadius(2.0),
      m_dHoseReach(30.0),
      m_dSpreadTimer(0.0),
      m_dSpreadInterval(7.0),
      m_iPatternOffset(5),
      m_dHighestStart(30.0),
      // With false the start-up steps only spread the fire; no tree
      // advances a stage before the first spread pass of play.
      m_bStep(false),
      m_dStartLift(1.1)
{
}

FireManager::~FireManager ()
{
    // The pending list only repeats fires of the fire list.
    for (std::vector<Fire*>* pkList : { &m_kFires, &m_kDead, &m_kDoused })
    {
        for (Fire* pkFire : *pkList)
            delete pkFire;
    }
}

void FireManager::StartFires (double dX, double dY, Terrain* pkTerrain)
{
    const double dOffset = m_iPatternOffset;
    const double aadPattern[5][2] =
    {
        { dX, dY },
        { dX + dOffset, dY + dOffset },
        { dX - dOffset, dY - dOffset },
        { dX + dOffset, dY - dOffset },
        { dX - dOffset, dY + dOffset }
    };
    for (const auto& radPoint : aadPattern)
    {
        double dHeight = pkTerrain->GetHeight(radPoint[0], radPoint[1]);
        if (dHeight > pkTerrain->WaterLevel() && dHeight < m_dHighestStart)
        {
            Vector3 kPosition((float)radPoint[0], (float)radPoint[1],
                (float)(dHeight + m_dStartLift));
            Fire* pkFire = new Fire(kPosition);
            pkFire->SetPosition(kPosition);
            m_kFires.push_back(pkFire);
            m_kPending.push_back(pkFire);
        }
    }

    // A start fire that finds nothing to burn was never attached, so it can
    // go at once.
    for (int iStep = 0; iStep < START_STEPS; iStep++)
    {
        SpreadPass(pkTerrain, [this] (Fire* pkFire)
        {
            Unlist(pkFire);
            delete pkFire;
        });
    }
}

void FireManager::Update (double dDt, Terrain* pkTerrain, SmartPointer<Node> spkRoot,
    SmartPointer<Camera> spkCamera)
{
    if ((int)m_kFires.size() > MAX_FIRES)
        return;

    for (Fire* pkFire : m_kFires)
    {
        pkFire->Detach(spkRoot);
        pkFire->Update(dDt);
        pkFire->Attach(spkRoot, spkCamera);
    }

    m_dSpreadTimer += dDt;
    if (m_dSpreadTimer < m_dSpreadInterval)
        return;

    // The timer starts again from 0, not from the remainder: a slow frame
    // never brings two passes at once.
    m_bStep = !m_bStep;
    m_dSpreadTimer = 0.0;
    SpreadPass(pkTerrain, [this] (Fire* pkFire)
    {
        // It stays attached until Cleanup takes it out of the scene.
        Unlist(pkFire);
        m_kDead.push_back(pkFire);
    });
    spkRoot->UpdateStates(nullptr);
}

void FireManager::DouseHits (const Vector3& rkNozzle, const Vector3& rkDirection)
{
    Vector3 kUnitDirection = rkDirection;
    // A direction without length (or with a NaN) gives no line to test; the
    // sphere test would otherwise count every fire in reach as hit.
    if (kUnitDirection.Normalize() == 0.0f)
        return;

    std::vector<Fire*> kHit;
    for (Fire* pkFire : m_kFires)
    {
        if (IsHit(*pkFire->GetPosition(), rkNozzle, kUnitDirection))
            kHit.push_back(pkFire);
    }
    // The tree keeps its stage and can catch fire again.
    for (Fire* pkFire : kHit)
    {
        pkFire->ReleaseTarget();
        Unlist(pkFire);
        m_kDoused.push_back(pkFire);
    }
}

void FireManager::Cleanup (SmartPointer<Node> spkRoot, SmartPointer<Camera> spkCamera)
{
    DestroyAll(m_kDoused, spkRoot);
    DestroyAll(m_kDead, spkRoot);
    for (Fire* pkFire : m_kPending)
        pkFire->AttachNew(spkRoot, spkCamera);
    m_kPending.clear();

    spkRoot->UpdateSpatial(0.0f, true);
    spkRoot->UpdateStates(nullptr);
}

int FireManager::CountFires (const Vector3&, double) const
{
    return (int)m_kFires.size();
}

template <class Retire>
void FireManager::SpreadPass (Terrain* pkTerrain, Retire oRetire)
{
    // Each fire of the list at the start of the pass takes one step, even
    // when fires before it leave the list during the pass.
    std::vector<Fire*> kVisit = m_kFires;
    std::vector<Fire*> kBorn;
    try
    {
        for (Fire* pkFire : kVisit)
        {
            if (!pkFire->Spread(pkTerrain, &kBorn, m_bStep))
                oRetire(pkFire);
        }
        m_kFires.reserve(m_kFires.size() + kBorn.size());
        m_kPending.reserve(m_kPending.size() + kBorn.size());
    }
    catch (...)
    {
        // A pass that fails keeps what it did so far but lights nothing: the
        // trees of the fires it made are free to catch fire again.
        for (Fire* pkFire : kBorn)
            delete pkFire;
        throw;
    }
    m_kFires.insert(m_kFires.end(), kBorn.begin(), kBorn.end());
    m_kPending.insert(m_kPending.end(), kBorn.begin(), kBorn.end());
}

void FireManager::Unlist (Fire* pkFire)
{
    Remove(m_kFires, pkFire);
    // A fire retired before its first attachment must not be attached by
    // Cleanup after it has been destroyed.
    Remove(m_kPending, pkFire);
}

bool FireManager::IsHit (const Vector3& rkPosition, const Vector3& rkNozzle,
    const Vector3& rkUnitDirection) const
{
    double dX = (double)rkNozzle.X() - rkPosition.X();
    double dY = (double)rkNozzle.Y() - rkPosition.Y();
    if (dX * dX + dY * dY >= m_dHoseReach * m_dHoseReach)
        return false;

    // The line through the nozzle along the direction against the sphere of
    // the hit radius about the fire.
    Vector3 kOffset = rkNozzle - rkPosition;
    double dA = rkUnitDirection.Dot(rkUnitDirection);
    double dB = 2.0 * kOffset.Dot(rkUnitDirection);
    double dC = kOffset.Dot(kOffset) - m_dHitRadius * m_dHitRadius;
    return dB * dB - 4.0 * dA * dC >= 0.0;
}

void FireManager::DestroyAll (std::vector<Fire*>& rkFires, SmartPointer<Node> spkRoot)
{
    for (Fire* pkFire : rkFires)
    {
        pkFire->Detach(spkRoot);
        delete pkFire;
    }
    rkFires.clear();
}

}
