/*
 * Groups a projected texture's camera, texture and texture state under a scene node that keeps at
 * most one object as its child. Drawing is handed to the renderer, name searches cover the node's
 * subtree and then the three links, and the projector writes nothing to a stream.
 */
#include "ZylTextureProjector.h"
#include "ZylCamera.h"
#include "ZylRenderer.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(TextureProjector, Node)

TextureProjector::TextureProjector ()
    : Node(1, 1), m_spkTextureState(new TextureState)
{
}

TextureProjector::~TextureProjector ()
{
}

// Setting the current object again does nothing; otherwise the old object is removed as a child,
// and the new one is stored and attached unless it already hangs here.
void TextureProjector::SetObject (Spatial* pkObject)
{
    if (pkObject == m_spkObject)
        return;
    if (m_spkObject)
        RemoveChild(m_spkObject);
    m_spkObject = pkObject;
    if (pkObject && pkObject->Parent() != this)
        AddChild(pkObject);
}

void TextureProjector::SetCamera (Camera* pkCamera)
{
    m_spkCamera = pkCamera;
}

Camera* TextureProjector::GetCamera () const
{
    return m_spkCamera;
}

void TextureProjector::SetTexture (Texture* pkTexture)
{
    m_spkTexture = pkTexture;
}

Texture* TextureProjector::GetTexture () const
{
    return m_spkTexture;
}

TextureState* TextureProjector::GetTextureState () const
{
    return m_spkTextureState;
}

void TextureProjector::Draw (Renderer& rkRenderer)
{
    rkRenderer.DrawTextureProjector(this);
}

// Camera, texture and state, in this order, as the EffectLinks helpers read them by position.
EffectLinks::Row TextureProjector::GetLinks () const
{
    return { m_spkCamera, m_spkTexture, m_spkTextureState };
}

Object* TextureProjector::FindByName (const char* acName)
{
    Object* pkFound = Node::FindByName(acName);
    // The node's subtree is searched before the links.
    return pkFound ? pkFound : EffectLinks::FindIn(GetLinks(), 0, acName);
}

void TextureProjector::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    EffectLinks::CollectIn(GetLinks(), 0, acName, rkObjects);
}

// Returning false keeps the projector out of a save, in line with StreamSave writing nothing and
// GetDiskSize giving zero.
bool TextureProjector::StreamRegister (Stream&) const
{
    return false;
}

void TextureProjector::StreamSave (Stream&) const
{
}

int TextureProjector::GetDiskSize () const
{
    return 0;
}

int TextureProjector::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(TextureProjector) - sizeof(Node));
}

TextTree* TextureProjector::PrintTree () const
{
    EffectLinks::Row kLinks = GetLinks();
    // One child slot for the node part and one for each link that is present.
    TextTree* pkTree = new TextTree(1, 0, 1 + EffectLinks::CountPresent(kLinks), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    EffectLinks::AddTrees(*this, pkTree, kLinks);
    return pkTree;
}

}
