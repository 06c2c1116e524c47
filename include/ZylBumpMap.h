#ifndef ZYLBUMPMAP_H
#define ZYLBUMPMAP_H

#include "ZylEffectLinks.h"

namespace Zyl
{

class AlphaState;
class Light;
class TextureState;
class TriMesh;

// Dot3 bump mapping of a subtree, the objects node, lit by one light. The
// node keeps its objects out of ordinary drawing and hands itself to the
// renderer's bump-map effect instead: a first pass that combines the bump
// texture with per-vertex light vectors, and a second pass with the objects'
// own textures blended over it.
class BumpMap : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No links, not modulated; one child slot.
    BumpMap ();
    // Gives the objects node back its own force-cull flag.
    virtual ~BumpMap ();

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

    void SetExtraObject (Object* pkObject);
    Object* GetExtraObject () const { return m_spkExtraObject; }
    void SetTextureState (TextureState* pkState);
    TextureState* GetTextureState () const;
    void SetModulatedTextureState (TextureState* pkState);
    TextureState* GetModulatedTextureState () const;
    void SetLight (Light* pkLight);
    Light* GetLight () const;
    void SetAlphaState (AlphaState* pkState);
    AlphaState* GetAlphaState () const;
    bool& Modulated () { return m_bModulated; }
    bool Modulated () const { return m_bModulated; }

    // The texture state of the bump pass: the modulated one when the node
    // is modulated.
    TextureState* GetEffectTextureState () const;

    // Fills the mesh's colours with the light's direction at each vertex in
    // the vertex's tangent frame, each component mapped from -1..1 to 0..1.
    // A mesh without normals, texture coordinates or colours, and a light
    // that has no direction, leave the colours as they are.
    void EncodeLightVectors (TriMesh* pkMesh) const;

protected:
    static constexpr int LINK_QUANTITY = 6;

    // The links of the node's record, in record order, once the stream that
    // loads the node has checked them.
    virtual void TakeHeldLinks (Object* const* apkLinks) override;

    // The links in record order, the objects node first.
    EffectLinks::Row GetLinks () const;

    SmartPointer<Node> m_spkObjects;
    SmartPointer<Object> m_spkExtraObject;
    SmartPointer<TextureState> m_spkTextureState;
    SmartPointer<TextureState> m_spkModulatedTextureState;
    SmartPointer<Light> m_spkLight;
    SmartPointer<AlphaState> m_spkAlphaState;
    bool m_bModulated;
    // The objects node's own force-cull flag while the node holds it.
    bool m_bSavedForceCull;
};

}

#endif
