#include "ZylRenderStateStack.h"
#include "ZylDefaultStates.h"

namespace Zyl
{

unsigned long long RenderStateStack::ms_ulInputChanges = 0;

RenderStateStack::RenderStateStack ()
    : m_aiDepth{}, m_aiIgnored{}, m_bFromOutside(false)
{
    // Only entry 0 of each row needs a value: nothing reads a row above its
    // depth.
    for (int iKind = 0; iKind < RenderState::MAX_STATE; iKind++)
        m_aapkEntry[iKind][0] = DefaultStates::Get(iKind);
}

RenderStateStack::RenderStateStack (PassFromOutside)
    : RenderStateStack()
{
    m_bFromOutside = true;
}

int RenderStateStack::KindOf (const RenderState* pkState)
{
    if (!pkState)
        return -1;
    int iKind = pkState->GetStateKind();
    return iKind >= 0 && iKind < RenderState::MAX_STATE ? iKind : -1;
}

void RenderStateStack::Push (RenderState* pkState)
{
    int iKind = KindOf(pkState);
    if (iKind < 0)
        return;
    if (m_aiDepth[iKind] == MAX_DEPTH)
    {
        m_aiIgnored[iKind]++;
        return;
    }
    m_aapkEntry[iKind][++m_aiDepth[iKind]] = pkState;
}

void RenderStateStack::Pop (RenderState* pkState)
{
    int iKind = KindOf(pkState);
    if (iKind < 0)
        return;
    if (m_aiIgnored[iKind] > 0)
    {
        m_aiIgnored[iKind]--;
        return;
    }
    if (m_aiDepth[iKind] > 0)
        m_aapkEntry[iKind][m_aiDepth[iKind]--] = nullptr;
}

void RenderStateStack::CopyTo (SmartPointer<RenderState> aspkState[RenderState::MAX_STATE]) const
{
    // A pass from outside the tree that finds nothing changed since its
    // last run is skipped: it must not miss what another stack gave.
    if (!m_bFromOutside)
        CountInputChange();
    for (int iKind = 0; iKind < RenderState::MAX_STATE; iKind++)
    {
        const int iDepth = m_aiDepth[iKind];
        RenderState* const* apkRow = m_aapkEntry[iKind];
        RenderState* pkState = apkRow[0];
        if (iDepth > 0)
        {
            // A state combined on an earlier pass is kept while the row
            // would combine into the same again.
            const RenderState* pkHeld = aspkState[iKind];
            if (pkHeld && pkHeld->GetStateKind() == iKind
            &&  pkHeld->IsSelectionOf(iDepth, apkRow))
            {
                continue;
            }
            pkState = pkState->SelectFromStack(iDepth, apkRow);
        }
        aspkState[iKind] = pkState;
    }
}

}
