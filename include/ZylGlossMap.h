#ifndef ZYLGLOSSMAP_H
#define ZYLGLOSSMAP_H

#include "ZylEffectLinks.h"

namespace Zyl
{

class AlphaState;
class TextureState;

// Specular light modulated by a gloss texture over a subtree, the objects
// node. The node keeps its objects out of ordinary drawing and hands itself
// to the renderer's gloss-map effect instead: a specular-only pass, then the
// ambient and diffuse pass with the gloss texture on a reserved texture unit,
// blended over it.
class GlossMap : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No links, texture unit 0; one child slot.
    GlossMap ();
    // Gives the objects node back its own force-cull flag.
    virtual ~GlossMap ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;
    virtual void Draw (Renderer& rkRenderer) override;
    // The objects node's bound, whatever else the node holds.
    virtual void ComputeWorldBound () override;

    // The objects node becomes a child of this node and is held out of
    // ordinary drawing; the one it replaces leaves the children with its own
    // flag given back.
    void SetObjects (Node* pkObjects);
    Node* GetObjects () const { return m_spkObjects; }

    void SetTextureState (TextureState* pkState);
    TextureState* GetTextureState () const;
    void SetAlphaState (AlphaState* pkState);
    AlphaState* GetAlphaState () const;
    int& TextureUnit () { return m_iTextureUnit; }
    int TextureUnit () const { return m_iTextureUnit; }

protected:
    static constexpr int LINK_QUANTITY = 3;

    // The links of the node's record, in record order, once the stream that
    // loads the node has checked them.
    virtual void TakeHeldLinks (Object* const* apkLinks) override;

    // The links in record order, the objects node first.
    EffectLinks::Row GetLinks () const;

    SmartPointer<Node> m_spkObjects;
    SmartPointer<TextureState> m_spkTextureState;
    SmartPointer<AlphaState> m_spkAlphaState;
    int m_iTextureUnit;
    // The objects node's own force-cull flag while the node holds it.
    bool m_bSavedForceCull;
};

}

#endif
