#ifndef ZYLTEXTUREPROJECTOR_H
#define ZYLTEXTUREPROJECTOR_H

#include "ZylEffectLinks.h"

namespace Zyl
{

class Camera;
class Texture;
class TextureState;

// Projective texturing: the renderer draws the node's subtree with a texture
// cast onto it from a second camera, the projector, on a texture unit of its
// own. The node carries a texture state of its own that the renderer loads
// the projected texture into for the draw.
//
// A projector lives in code only: it has no stream record, so a stream can
// neither save nor build one.
class TextureProjector : public Node
{
    ZYL_DECLARE_RTTI

public:
    // No object, camera or texture; one child slot.
    TextureProjector ();
    virtual ~TextureProjector ();

    // Not streamed: registering refuses, saving writes nothing.
    virtual bool StreamRegister (Stream& rkStream) const override;
    virtual void StreamSave (Stream& rkStream) const override;
    virtual int GetDiskSize () const override;
    virtual int GetMemorySize () const override;
    virtual TextTree* PrintTree () const override;
    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    virtual void Draw (Renderer& rkRenderer) override;

    // The textured subtree becomes the node's child; the one it replaces
    // leaves the children.
    void SetObject (Spatial* pkObject);
    Spatial* GetObject () const { return m_spkObject; }
    void SetCamera (Camera* pkCamera);
    Camera* GetCamera () const;
    void SetTexture (Texture* pkTexture);
    Texture* GetTexture () const;
    // The carrier of the projected texture during the draw; empty between
    // draws.
    TextureState* GetTextureState () const;

protected:
    // The links after the object: camera, texture, carrier.
    EffectLinks::Row GetLinks () const;

    SmartPointer<Spatial> m_spkObject;
    SmartPointer<Camera> m_spkCamera;
    SmartPointer<Texture> m_spkTexture;
    SmartPointer<TextureState> m_spkTextureState;
};

}

#endif
