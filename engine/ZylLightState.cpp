/*
 * Keeps up to MAX_LIGHTS lights in fixed slots, with no two sharing an ID, and merges the light
 * states of a render-state stack row into one selection state. Attaching or detaching counts an
 * input change with RenderStateStack. CombineRow gathers a row's lights; SelectFromStack builds a
 * new selection state from them, and IsSelectionOf checks that a selection still matches its row.
 * Lights are streamed as links and re-attached one by one at link time.
 */
#include "ZylLightState.h"
#include "ZylFactoryMap.h"
#include "ZylHeldObjects.h"
#include "ZylRenderStateStack.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(LightState, RenderState)
ZYL_IMPLEMENT_FACTORY(LightState)

LightState::LightState ()
    : m_bSelection(false)
{
}

LightState::~LightState ()
{
    // A dying state is on no path: its lights go without a change count.
    ReleaseHeld(m_aspkLight);
}

bool LightState::HoldsLight (const Light* pkLight) const
{
    for (const SmartPointer<Light>& rspkHeld : m_aspkLight)
    {
        // Compared by ID, not pointer; pkLight must not be null.
        if (rspkHeld && rspkHeld->GetID() == pkLight->GetID())
            return true;
    }
    return false;
}

int LightState::AttachLight (Light* pkLight)
{
    // MAX_LIGHTS means nothing was attached: the light is null, already held, or (below) no slot
    // is empty.
    if (!pkLight || HoldsLight(pkLight))
        return MAX_LIGHTS;
    for (int i = 0; i < MAX_LIGHTS; i++)
    {
        // Takes the first empty slot: with slots 0 and 2 full, the light goes to slot 1 and 1 is
        // returned.
        if (!m_aspkLight[i])
        {
            RenderStateStack::CountInputChange();
            m_aspkLight[i] = pkLight;
            return i;
        }
    }
    return MAX_LIGHTS;
}

void LightState::DetachAllLights ()
{
    // Counted even when no slot held a light.
    RenderStateStack::CountInputChange();
    ReleaseHeld(m_aspkLight);
}

int LightState::GetLightQuantity () const
{
    return CountHeld(m_aspkLight);
}

Light* LightState::GetLight (int i) const
{
    // An index out of range and an empty slot both give null.
    return 0 <= i && i < MAX_LIGHTS ? (Light*)m_aspkLight[i] : nullptr;
}

int LightState::CombineRow (int iDepth, RenderState* const* apkEntry,
    Light* apkLight[MAX_LIGHTS])
{
    int iQuantity = 0;
    // Entries 0 through iDepth inclusive, in order, so lower entries' lights come first. If entry
    // 0 holds A and B and entry 1 holds B and C, the result is A, B, C and 3 is returned.
    for (int iEntry = 0; iEntry <= iDepth; iEntry++)
    {
        // A row holds states of this kind only; anything else adds no light.
        const LightState* pkEntry = DynamicCast<LightState>(apkEntry[iEntry]);
        if (!pkEntry)
            continue;
        for (const SmartPointer<Light>& rspkLight : pkEntry->m_aspkLight)
        {
            // Once MAX_LIGHTS are gathered the rest are skipped, so apkLight needs room for
            // MAX_LIGHTS.
            if (!rspkLight || iQuantity == MAX_LIGHTS)
                continue;
            bool bHeld = false;
            for (int i = 0; i < iQuantity && !bHeld; i++)
                bHeld = apkLight[i]->GetID() == rspkLight->GetID();
            if (!bHeld)
                apkLight[iQuantity++] = rspkLight;
        }
    }
    return iQuantity;
}

RenderState* LightState::SelectFromStack (int iDepth, RenderState* const* apkEntry) const
{
    Light* apkLight[MAX_LIGHTS];
    int iQuantity = CombineRow(iDepth, apkEntry, apkLight);
    // A new state returned to the caller, with lights packed from slot 0.
    LightState* pkCombined = new LightState;
    for (int i = 0; i < iQuantity; i++)
        pkCombined->m_aspkLight[i] = apkLight[i];
    pkCombined->m_bSelection = true;
    return pkCombined;
}

bool LightState::IsSelectionOf (int iDepth, RenderState* const* apkEntry) const
{
    // A state that is itself an entry of the row is not treated as that row's selection.
    if (!m_bSelection || IsEntryOf(iDepth, apkEntry))
        return false;
    Light* apkLight[MAX_LIGHTS];
    int iQuantity = CombineRow(iDepth, apkEntry, apkLight);
    for (int i = 0; i < MAX_LIGHTS; i++)
    {
        // Slots are compared pointer by pointer, so order matters and every slot past iQuantity
        // must be empty.
        if (m_aspkLight[i] != (i < iQuantity ? apkLight[i] : nullptr))
            return false;
    }
    return true;
}

Object* LightState::FindByName (const char* acName)
{
    Object* pkFound = Object::FindByName(acName);
    return pkFound ? pkFound : FindInHeld(m_aspkLight, acName);
}

void LightState::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    CollectFromHeld(m_aspkLight, acName, rkObjects);
}

void LightState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // Reads one link per slot, as GetDiskSize counts.
    for (int i = 0; i < MAX_LIGHTS; i++)
        rkStream.ReadLink(pkLink);
}

void LightState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
    // Attached one by one, so a record with gaps or a light named twice
    // still gives packed slots and distinct lights.
    for (int i = 0; i < MAX_LIGHTS; i++)
        AttachLight(rkStream.ResolveLink<Light>(pkLink));
}

bool LightState::StreamRegister (Stream& rkStream) const
{
    if (!RenderState::StreamRegister(rkStream))
        return false;
    RegisterHeld(m_aspkLight, rkStream);
    return true;
}

void LightState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    SaveHeldLinks(m_aspkLight, rkStream);
}

int LightState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(LightState) - sizeof(RenderState));
}

int LightState::GetDiskSize () const
{
    return RenderState::GetDiskSize() + MAX_LIGHTS * (int)sizeof(int);
}

TextTree* LightState::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1 + CountHeld(m_aspkLight), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, RenderState::PrintTree());
    AddHeldTrees(m_aspkLight, pkTree, 1);
    return pkTree;
}

}
