/*
 * Each step copies the owner's droplet positions into the particles and sizes each particle from
 * the droplet's age.
 */
#include "SprayController.h"
#include "WaterSpray.h"

namespace Zyl
{

SprayController::SprayController (WaterSpray* pkOwner)
    : m_pkOwner(pkOwner)
{
    // The mapped time is set up like the smoke's, although AdvancePoints ignores it.
    m_eRepeat = BOUNCE;
    m_fMinTime = 0.0f;
    m_fMaxTime = 1.0f;
}

SprayController::~SprayController ()
{
}

void SprayController::AdvancePoints (float)
{
    Particles* pkParticles = GetParticles();
    if (!pkParticles || !m_pkOwner)
        return;

    Vector3* akCentre = pkParticles->Vertices();
    float* afSize = pkParticles->Sizes();
    const int iCount = m_pkOwner->Count();
    // The owner's count must not exceed the particles' vertex quantity, as centres and sizes are
    // written for every droplet.
    for (int i = 0; i < iCount; i++)
    {
        akCentre[i] = m_pkOwner->Positions()[i];
        // For example a droplet aged 0.5 gets size 1.5.
        afSize[i] = (float)(m_pkOwner->Ages()[i] * GROWTH);
    }
    // Spare particles stay where they were, as points.
    for (int i = iCount; i < pkParticles->VertexQuantity(); i++)
        afSize[i] = 0.0f;
    pkParticles->ComputeModelBound();
}

}
