#ifndef NULLRENDERER_H
#define NULLRENDERER_H

// A renderer that issues no graphics call at all: the scene is walked,
// culled and handed over as to any renderer, and every slot a graphics
// system would fill does nothing. What a frame costs on it is the engine's
// and the game's own work.
#include "ZylRenderer.h"

class NullRenderer : public Zyl::Renderer
{
public:
    NullRenderer (int iWidth, int iHeight) : Renderer(iWidth, iHeight) {}

    virtual void PresentFrame () override {}
    virtual void EraseColor (int, int, int, int) override {}
    virtual void EraseColor () override {}
    virtual void EraseDepth (int, int, int, int) override {}
    virtual void EraseDepth () override {}
    virtual void EraseStencil (int, int, int, int) override {}
    virtual void EraseStencil () override {}
    virtual void EraseAll (int, int, int, int) override {}
    virtual void EraseAll () override {}
    virtual void SetAlphaState (Zyl::AlphaState*) override {}
    virtual void SetCullState (Zyl::CullState*) override {}
    virtual void SetDitherState (Zyl::DitherState*) override {}
    virtual void SetFogState (Zyl::FogState*) override {}
    virtual void SetLightState (Zyl::LightState*) override {}
    virtual void SetMaterialState (Zyl::MaterialState*) override {}
    virtual void SetPolygonOffsetState (Zyl::PolygonOffsetState*) override {}
    virtual void SetShadeState (Zyl::ShadeState*) override {}
    virtual void SetTextureState (Zyl::TextureState*) override {}
    virtual void SetVertexColorState (Zyl::VertexColorState*) override {}
    virtual void SetWireframeState (Zyl::WireframeState*) override {}
    virtual void SetZBufferState (Zyl::ZBufferState*) override {}
};

#endif
