#include "ZylTerrainVertex.h"

namespace Zyl
{

TerrainVertex::TerrainVertex ()
    : m_apkDependent{nullptr, nullptr}, m_bEnabled(false)
{
}

void TerrainVertex::Enable ()
{
    // A dependent that is already enabled has its own dependents enabled
    // too, so each vertex is visited once.
    m_bEnabled = true;
    for (TerrainVertex* pkDependent : m_apkDependent)
    {
        if (pkDependent && !pkDependent->m_bEnabled)
            pkDependent->Enable();
    }
}

void TerrainVertex::Disable ()
{
    m_bEnabled = false;
    for (TerrainVertex* pkDependent : m_apkDependent)
    {
        if (pkDependent && pkDependent->m_bEnabled)
            pkDependent->Disable();
    }
}

}
