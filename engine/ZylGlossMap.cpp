/*
 * Scene node that gives its objects subtree a gloss pass using a texture state and an alpha state.
 * The three links always travel in one order (objects, then texture, then alpha) through GetLinks
 * for search, registration, saving and printing. When loading, they pass in that same order
 * through StreamLink and TakeHeldLinks. SetObjects, Draw and the destructor manage the objects
 * subtree together with m_bSavedForceCull through EffectLinks.
 */
#include "ZylGlossMap.h"
#include "ZylAlphaState.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(GlossMap, Node)
ZYL_IMPLEMENT_FACTORY(GlossMap)

GlossMap::GlossMap ()
    : Node(1, 1), m_iTextureUnit(0), m_bSavedForceCull(false)
{
}

GlossMap::~GlossMap ()
{
    // Gives the objects back with the saved flag before the node goes away.
    EffectLinks::GiveBack(m_spkObjects, m_bSavedForceCull);
}

void GlossMap::SetObjects (Node* pkObjects)
{
    EffectLinks::ReplaceChild(*this, m_spkObjects, m_bSavedForceCull, pkObjects);
}

void GlossMap::SetTextureState (TextureState* pkState)
{
    m_spkTextureState = pkState;
}

TextureState* GlossMap::GetTextureState () const
{
    return m_spkTextureState;
}

void GlossMap::SetAlphaState (AlphaState* pkState)
{
    m_spkAlphaState = pkState;
}

AlphaState* GlossMap::GetAlphaState () const
{
    return m_spkAlphaState;
}

void GlossMap::Draw (Renderer& rkRenderer)
{
    // The renderer call runs between GiveBack and HoldAgain on the objects, so the objects are in
    // their given-back state while DrawGlossMap runs.
    EffectLinks::GiveBack(m_spkObjects, m_bSavedForceCull);
    rkRenderer.DrawGlossMap(this);
    EffectLinks::HoldAgain(m_spkObjects);
}

void GlossMap::ComputeWorldBound ()
{
    // Without objects, the previous world bound stays.
    if (m_spkObjects)
        m_kWorldBound = m_spkObjects->WorldBound();
}

EffectLinks::Row GlossMap::GetLinks () const
{
    return { m_spkObjects, m_spkTextureState, m_spkAlphaState };
}

Object* GlossMap::FindByName (const char* acName)
{
    Object* pkFound = Node::FindByName(acName);
    // The links are searched only when Node's own search finds nothing.
    return pkFound ? pkFound : EffectLinks::FindIn(GetLinks(), 1, acName);
}

void GlossMap::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    EffectLinks::CollectIn(GetLinks(), 1, acName, rkObjects);
}

void GlossMap::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_iTextureUnit);
    // Reads one link per slot, in the order that StreamLink resolves them.
    for (int i = 0; i < LINK_QUANTITY; i++)
        rkStream.ReadLink(pkLink);
}

void GlossMap::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
    // After an error, no link is resolved.
    if (rkStream.HasError())
        return;
    // In record order: the elements of a braced list are evaluated in turn.
    rkStream.DeferHeldLinks(this, {
        rkStream.ResolveOwnChild<Node>(pkLink),
        rkStream.ResolveLink<TextureState>(pkLink),
        rkStream.ResolveLink<AlphaState>(pkLink) });
}

void GlossMap::TakeHeldLinks (Object* const* apkLinks)
{
    // The indices follow the list in StreamLink: 0 is the objects, 1 the texture state, 2 the
    // alpha state.
    m_spkTextureState = static_cast<TextureState*>(apkLinks[1]);
    m_spkAlphaState = static_cast<AlphaState*>(apkLinks[2]);
    EffectLinks::Replace(m_spkObjects, m_bSavedForceCull, static_cast<Node*>(apkLinks[0]));
}

bool GlossMap::StreamRegister (Stream& rkStream) const
{
    if (!Node::StreamRegister(rkStream))
        return false;
    EffectLinks::RegisterIn(GetLinks(), rkStream);
    return true;
}

void GlossMap::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    rkStream.Write(m_iTextureUnit);
    EffectLinks::SaveLinks(*this, GetLinks(), rkStream);
}

int GlossMap::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(GlossMap) - sizeof(Node));
}

int GlossMap::GetDiskSize () const
{
    // Counts the texture unit and one int per link.
    return Node::GetDiskSize() + (int)sizeof(int) + LINK_QUANTITY * (int)sizeof(int);
}

TextTree* GlossMap::PrintTree () const
{
    EffectLinks::Row kLinks = GetLinks();
    // Room for one child more than the number of present links.
    TextTree* pkTree = new TextTree(2, 0, 1 + EffectLinks::CountPresent(kLinks), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("texture unit =", m_iTextureUnit));
    EffectLinks::AddTrees(*this, pkTree, kLinks);
    return pkTree;
}

}
