/*
 * Moves each puff of one smoke column by the mapped step time: it rises, takes a size from its
 * height above the column's base, greys in the upper half of the column and, once above the
 * column's height, goes back to the base at the starting size and white.
 */
#include "SmokeController.h"
#include "SmokeColumn.h"
#include <algorithm>

namespace Zyl
{

SmokeController::SmokeController (SmokeColumn* pkOwner)
    : m_pkOwner(pkOwner)
{
    // A frame time of a second or more folds back into the column's cycle.
    m_eRepeat = BOUNCE;
    m_fMinTime = 0.0f;
    m_fMaxTime = 1.0f;
}

SmokeController::~SmokeController ()
{
}

void SmokeController::AdvancePoints (float fTime)
{
    Particles* pkPuffs = GetParticles();
    if (!pkPuffs || !m_pkOwner)
        return;

    const float fBottom = m_pkOwner->Base().Z();
    Vector3* akCentre = pkPuffs->Vertices();
    ColorRGB* akColor = pkPuffs->Colors();
    float* afSize = pkPuffs->Sizes();
    for (int i = 0; i < pkPuffs->VertexQuantity(); i++)
    {
        akCentre[i].Z() += RISE_SPEED * fTime;
        float fRise = akCentre[i].Z() - fBottom;
        // Size grows one for one with the rise, e.g. a rise of 10 gives 14, and any rise of 16 or
        // more gives the cap of 20.
        afSize[i] = std::min(START_SIZE + fRise, MAX_SIZE);
        if (fRise > 0.5f * COLUMN_HEIGHT && akColor)
        {
            // Shade runs from 0.5 just above half height down to 0 at the top, e.g. a rise of 28
            // gives 0.2.
            float fShade = 1.0f - fRise / COLUMN_HEIGHT;
            akColor[i] = ColorRGB(fShade, fShade, fShade);
        }
        if (fRise > COLUMN_HEIGHT)
        {
            akCentre[i].Z() = fBottom;
            afSize[i] = START_SIZE;
            if (akColor)
                akColor[i] = ColorRGB(1.0f, 1.0f, 1.0f);
        }
    }
    // Recomputed because every centre has moved.
    pkPuffs->ComputeModelBound();
}

}
