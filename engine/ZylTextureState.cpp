/*
 * Holds one texture per unit, up to MAX_TEXTURES, and lets the render state stack merge a row of
 * such states into one. Every change to the units goes through RenderStateStack::CountInputChange
 * before it happens, so the stack can tell when earlier merged results are stale. SelectFromStack
 * builds a new merged state marked as a selection, and IsSelectionOf later checks whether that
 * selection still equals the merge of a given row. Texture links are saved one per unit and
 * resolved after loading.
 */
#include "ZylTextureState.h"
#include "ZylFactoryMap.h"
#include "ZylHeldObjects.h"
#include "ZylRenderStateStack.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(TextureState, RenderState)
ZYL_IMPLEMENT_FACTORY(TextureState)

TextureState::TextureState ()
    : m_bSelection(false)
{
}

TextureState::~TextureState ()
{
    // A dying state is on no path: its textures go without a change count.
    ReleaseHeld(m_aspkTexture);
}

void TextureState::SetTexture (int iUnit, Texture* pkTexture)
{
    // A unit outside the valid range is ignored without counting a change.
    if (!IsUnit(iUnit))
        return;
    RenderStateStack::CountInputChange();
    m_aspkTexture[iUnit] = pkTexture;
}

Texture* TextureState::GetTexture (int iUnit) const
{
    return IsUnit(iUnit) ? (Texture*)m_aspkTexture[iUnit] : nullptr;
}

// Returned as a smart pointer so the removed texture stays alive for the caller even when this
// state held its last reference.
SmartPointer<Texture> TextureState::RemoveTexture (int iUnit)
{
    if (!IsUnit(iUnit))
        return nullptr;
    RenderStateStack::CountInputChange();
    SmartPointer<Texture> spkRemoved = m_aspkTexture[iUnit];
    m_aspkTexture[iUnit] = nullptr;
    return spkRemoved;
}

void TextureState::RemoveAllTextures ()
{
    RenderStateStack::CountInputChange();
    ReleaseHeld(m_aspkTexture);
}

int TextureState::GetTextureQuantity () const
{
    return CountHeld(m_aspkTexture);
}

// Walks from entry iDepth down to 0, so for each unit the entry at the highest index that sets it
// wins and lower entries only fill units still empty. Example: entry 2 sets unit 0 to A and entry
// 0 sets unit 0 to B and unit 1 to C; the result is A on unit 0 and C on unit 1.
void TextureState::CombineRow (int iDepth, RenderState* const* apkEntry,
    Texture* apkTexture[MAX_TEXTURES])
{
    for (int iUnit = 0; iUnit < MAX_TEXTURES; iUnit++)
        apkTexture[iUnit] = nullptr;
    for (int iEntry = iDepth; iEntry >= 0; iEntry--)
    {
        // A row holds states of this kind only; anything else sets no unit.
        const TextureState* pkEntry = DynamicCast<TextureState>(apkEntry[iEntry]);
        if (!pkEntry)
            continue;
        for (int iUnit = 0; iUnit < MAX_TEXTURES; iUnit++)
        {
            if (!apkTexture[iUnit])
                apkTexture[iUnit] = pkEntry->m_aspkTexture[iUnit];
        }
    }
}

RenderState* TextureState::SelectFromStack (int iDepth, RenderState* const* apkEntry) const
{
    Texture* apkTexture[MAX_TEXTURES];
    CombineRow(iDepth, apkEntry, apkTexture);
    // The newly allocated state is returned to the caller.
    TextureState* pkCombined = new TextureState;
    for (int iUnit = 0; iUnit < MAX_TEXTURES; iUnit++)
        pkCombined->m_aspkTexture[iUnit] = apkTexture[iUnit];
    pkCombined->m_bSelection = true;
    return pkCombined;
}

bool TextureState::IsSelectionOf (int iDepth, RenderState* const* apkEntry) const
{
    // Only states built by SelectFromStack can match, and a state that IsEntryOf finds in the row
    // itself is not taken as its selection.
    if (!m_bSelection || IsEntryOf(iDepth, apkEntry))
        return false;
    Texture* apkTexture[MAX_TEXTURES];
    CombineRow(iDepth, apkEntry, apkTexture);
    for (int iUnit = 0; iUnit < MAX_TEXTURES; iUnit++)
    {
        if (m_aspkTexture[iUnit] != apkTexture[iUnit])
            return false;
    }
    return true;
}

Object* TextureState::FindByName (const char* acName)
{
    Object* pkFound = Object::FindByName(acName);
    return pkFound ? pkFound : FindInHeld(m_aspkTexture, acName);
}

void TextureState::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    CollectFromHeld(m_aspkTexture, acName, rkObjects);
}

void TextureState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // One link per unit, in unit order, which StreamLink resolves in the same order.
    for (int i = 0; i < MAX_TEXTURES; i++)
        rkStream.ReadLink(pkLink);
}

void TextureState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
    // Resolving the links replaces every unit, so the change is counted first.
    RenderStateStack::CountInputChange();
    for (SmartPointer<Texture>& rspkTexture : m_aspkTexture)
        rspkTexture = rkStream.ResolveLink<Texture>(pkLink);
}

bool TextureState::StreamRegister (Stream& rkStream) const
{
    if (!RenderState::StreamRegister(rkStream))
        return false;
    RegisterHeld(m_aspkTexture, rkStream);
    return true;
}

void TextureState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    SaveHeldLinks(m_aspkTexture, rkStream);
}

int TextureState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(TextureState) - sizeof(RenderState));
}

int TextureState::GetDiskSize () const
{
    // One int per unit for its texture link.
    return RenderState::GetDiskSize() + MAX_TEXTURES * (int)sizeof(int);
}

TextTree* TextureState::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1 + CountHeld(m_aspkTexture), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, RenderState::PrintTree());
    // The held textures' trees start at child slot 1, after the base tree in slot 0.
    AddHeldTrees(m_aspkTexture, pkTree, 1);
    return pkTree;
}

}
