#ifndef RECORDINGRENDERER_H
#define RECORDINGRENDERER_H

// A renderer for tests: every slot that a graphics system would implement
// records its call (slot name and arguments) instead of drawing, so tests
// can check what the engine hands to a renderer and in what order.
#include "ZylRenderer.h"
#include <string>
#include <vector>

class RecordingRenderer : public Zyl::Renderer
{
    ZYL_DECLARE_RTTI

public:
    struct Call
    {
        std::string m_kSlot;
        // Pointer arguments (states, meshes, textures, shaders, fonts,
        // buffers) in argument order.
        std::vector<const void*> m_kPointers;
        // Coordinates and rectangles (x, y, width, height).
        std::vector<int> m_kValues;
        // Colours as r, g, b.
        std::vector<float> m_kFloats;
        std::string m_kText;
    };

    RecordingRenderer (int iWidth = 640, int iHeight = 480);

    // Plays a device with the given number of texture units (multitexture
    // with more than one).
    void SetTextureUnits (int iQuantity);

    // The recorded slot names in call order, optionally only those starting
    // with a prefix (such as "Set" or "Draw").
    std::vector<std::string> Slots (const char* acPrefix = "") const;
    int Count (const char* acSlot) const;
    // The first call of the slot, or null.
    const Call* Find (const char* acSlot) const;
    // The pointer arguments of every call of the slot, in call order.
    std::vector<const void*> PointersOf (const char* acSlot) const;
    void Clear () { m_kCalls.clear(); }

    std::vector<Call> m_kCalls;
    // What BeginFrame answers.
    bool m_bBeginFrameResult;

    virtual bool BeginFrame () override;
    virtual void EndFrame () override;
    virtual bool AddFont (const Zyl::TextFont& rkFont) override;
    virtual void RemoveFont (const Zyl::TextFont& rkFont) override;
    virtual void SetBackgroundColor (const Zyl::ColorRGB& rkColor) override;
    virtual void PresentFrame () override;
    virtual void EraseColor (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseColor () override;
    virtual void EraseDepth (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseDepth () override;
    virtual void EraseStencil (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseStencil () override;
    virtual void EraseAll (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseAll () override;
    virtual bool CanUsePixelShader (Zyl::PixelShader* pkShader) override;
    virtual bool CanUseVertexShader (Zyl::VertexShader* pkShader) override;
    virtual void DrawTriMesh (Zyl::TriMesh* pkMesh) override;
    virtual void DrawScreenPolygon (Zyl::ScreenPolygon* pkPolygon) override;
    virtual void DrawTextureProjector (Zyl::TextureProjector* pkProjector) override;
    virtual void DrawPolypoint (Zyl::Polypoint* pkPolypoint) override;
    virtual void DrawPolyline (Zyl::Polyline* pkPolyline) override;
    virtual void DrawPlanarShadow (Zyl::PlanarShadow* pkShadow) override;
    virtual void DrawPlanarReflection (Zyl::PlanarReflection* pkReflection) override;
    virtual void DrawParticles (Zyl::Particles* pkParticles) override;
    virtual void DrawGlossMap (Zyl::GlossMap* pkGlossMap) override;
    virtual void DrawBumpMap (Zyl::BumpMap* pkBumpMap) override;
    virtual void DrawImageBuffer (const unsigned char* aucBuffer) override;
    virtual void DrawStringWithFont (int iX, int iY, const Zyl::TextFont& rkFont,
        const char* acText) override;
    virtual void DrawString (int iX, int iY, const Zyl::ColorRGB& rkColor,
        const char* acText) override;
    virtual void ReleaseTexture (Zyl::Texture* pkTexture) override;
    virtual void SetAlphaState (Zyl::AlphaState* pkState) override;
    virtual void SetCullState (Zyl::CullState* pkState) override;
    virtual void SetDitherState (Zyl::DitherState* pkState) override;
    virtual void SetFogState (Zyl::FogState* pkState) override;
    virtual void SetLightState (Zyl::LightState* pkState) override;
    virtual void SetMaterialState (Zyl::MaterialState* pkState) override;
    virtual void SetPolygonOffsetState (Zyl::PolygonOffsetState* pkState) override;
    virtual void SetShadeState (Zyl::ShadeState* pkState) override;
    virtual void SetTextureState (Zyl::TextureState* pkState) override;
    virtual void SetVertexColorState (Zyl::VertexColorState* pkState) override;
    virtual void SetWireframeState (Zyl::WireframeState* pkState) override;
    virtual void SetZBufferState (Zyl::ZBufferState* pkState) override;
    // The device accepts every shader: binding makes it the current one.
    virtual bool BindVertexShader (Zyl::VertexShader* pkShader) override;
    virtual bool BindPixelShader (Zyl::PixelShader* pkShader) override;
    virtual void ReleaseShader (Zyl::Shader* pkShader) override;
    virtual void LoadPixelShaderConstants (Zyl::ShaderConstants* pkConstants,
        Zyl::Geometry* pkGeometry) override;
    virtual void LoadVertexShaderConstants (Zyl::ShaderConstants* pkConstants,
        Zyl::Geometry* pkGeometry) override;

private:
    Call& Record (const char* acSlot, std::vector<const void*> kPointers = {},
        std::vector<int> kValues = {});
};

#endif
