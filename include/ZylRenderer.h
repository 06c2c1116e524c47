#ifndef ZYLRENDERER_H
#define ZYLRENDERER_H

#include "ZylColorRGB.h"
#include "ZylObject.h"

namespace Zyl
{

class AlphaState;
class BumpMap;
class Camera;
class CullState;
class DitherState;
class FogState;
class Geometry;
class GlossMap;
class LightState;
class MaterialState;
class Particles;
class PixelShader;
class PlanarReflection;
class PlanarShadow;
class PolygonOffsetState;
class Polyline;
class Polypoint;
class RenderState;
class ScreenPolygon;
class ShadeState;
class Shader;
class ShaderConstants;
class Spatial;
class TextFont;
class Texture;
class TextureProjector;
class TextureState;
class TriMesh;
class VertexColorState;
class VertexShader;
class WireframeState;
class ZBufferState;

// The drawing interface between the scene graph and a graphics system. It
// holds the drawing area, the background colour and the current camera, the
// capability and effect flags its implementation fills and reads, the bound
// shader programs and a small allocator of texture units. Every live
// renderer stands in one process-wide list, so that a dying texture can be
// released from all of them. A renderer is never streamed.
class Renderer : public Object
{
    ZYL_DECLARE_RTTI

public:
    // What the light setter draws in a pass of a multi-pass effect.
    enum LightingPassType
    {
        LIGHTING_NORMAL = 0,
        LIGHTING_OFF = 1,
        LIGHTING_SPECULAR_ONLY = 2,
        LIGHTING_NO_SPECULAR = 3
    };

    // The device never offers more texture units than this.
    static constexpr int MAX_TEXTURE_UNITS = 4;

    virtual ~Renderer ();

    // Slots 1-10. A renderer has no stream record: loading and linking do
    // nothing, registering refuses, saving writes nothing.
    virtual void StreamLoad (Stream& rkStream, LinkRecord* pkLink) override;
    virtual void StreamLink (Stream& rkStream, LinkRecord* pkLink) override;
    virtual bool StreamRegister (Stream& rkStream) const override;
    virtual void StreamSave (Stream& rkStream) const override;
    virtual TextTree* PrintTree () const override;
    virtual int GetMemorySize () const override;
    virtual int GetDiskSize () const override;
    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // Slots 11-13: no caller.
    virtual int Reserved11 (int iArgument);
    virtual int Reserved12 (int iArgument);
    virtual int Reserved13 ();

    // Slots 14-16: the drawing area; arguments out of range are ignored.
    virtual void Move (int iX, int iY);
    virtual void Resize (int iWidth, int iHeight);
    virtual void Reshape (int iX0, int iY0, int iX1, int iY1);

    // Slots 17-19: no caller.
    virtual void Reserved17 ();
    virtual void Reserved18 ();
    virtual void Reserved19 ();

    // Slots 20-21: a frame's drawing happens between these when BeginFrame
    // returns true.
    virtual bool BeginFrame ();
    virtual void EndFrame ();

    // Slots 22-23: no caller.
    virtual void Reserved22 (int iArgument);
    virtual void Reserved23 (int iArgument0, int iArgument1);

    // Slots 24-26.
    virtual bool AddFont (const TextFont& rkFont);
    virtual void RemoveFont (const TextFont& rkFont);
    virtual void SetBackgroundColor (const ColorRGB& rkColor);

    // Slots 27-35: presenting and clearing, window pixels with the origin
    // at the lower left; the forms without a rectangle clear the whole area.
    virtual void PresentFrame () = 0;
    virtual void EraseColor (int iX, int iY, int iWidth, int iHeight) = 0;
    virtual void EraseColor () = 0;
    virtual void EraseDepth (int iX, int iY, int iWidth, int iHeight) = 0;
    virtual void EraseDepth () = 0;
    virtual void EraseStencil (int iX, int iY, int iWidth, int iHeight) = 0;
    virtual void EraseStencil () = 0;
    virtual void EraseAll (int iX, int iY, int iWidth, int iHeight) = 0;
    virtual void EraseAll () = 0;

    // Slots 36-37.
    virtual bool CanUsePixelShader (PixelShader* pkShader);
    virtual bool CanUseVertexShader (VertexShader* pkShader);

    // Slots 38-50: one draw operation per kind of drawable and effect.
    virtual void DrawTriMesh (TriMesh* pkMesh);
    virtual void DrawScreenPolygon (ScreenPolygon* pkPolygon);
    virtual void DrawTextureProjector (TextureProjector* pkProjector);
    virtual void DrawPolypoint (Polypoint* pkPolypoint);
    virtual void DrawPolyline (Polyline* pkPolyline);
    virtual void DrawPlanarShadow (PlanarShadow* pkShadow);
    virtual void DrawPlanarReflection (PlanarReflection* pkReflection);
    virtual void DrawParticles (Particles* pkParticles);
    virtual void DrawGlossMap (GlossMap* pkGlossMap);
    virtual void DrawBumpMap (BumpMap* pkBumpMap);
    // BGR pixels, 3 bytes each, the drawing area's size, top row first.
    virtual void DrawImageBuffer (const unsigned char* aucBuffer);
    virtual void DrawStringWithFont (int iX, int iY, const TextFont& rkFont,
        const char* acText);
    virtual void DrawString (int iX, int iY, const ColorRGB& rkColor, const char* acText);

    // Slot 51: draws the visible part of a scene through its camera.
    virtual void DrawScene (Spatial* pkScene);

    // Slot 52: lets go of the graphics-system data held for a texture.
    virtual void ReleaseTexture (Texture* pkTexture);

    // Slot 53: the default state of every kind through the setters.
    virtual void SetDefaultStates ();

    // Slots 54-65: the state setters, in alphabetical order of the kinds.
    virtual void SetAlphaState (AlphaState* pkState) = 0;
    virtual void SetCullState (CullState* pkState) = 0;
    virtual void SetDitherState (DitherState* pkState) = 0;
    virtual void SetFogState (FogState* pkState) = 0;
    virtual void SetLightState (LightState* pkState) = 0;
    virtual void SetMaterialState (MaterialState* pkState) = 0;
    virtual void SetPolygonOffsetState (PolygonOffsetState* pkState) = 0;
    virtual void SetShadeState (ShadeState* pkState) = 0;
    virtual void SetTextureState (TextureState* pkState) = 0;
    virtual void SetVertexColorState (VertexColorState* pkState) = 0;
    virtual void SetWireframeState (WireframeState* pkState) = 0;
    virtual void SetZBufferState (ZBufferState* pkState) = 0;

    // Slots 66-70: shader programs and their constants.
    virtual bool BindVertexShader (VertexShader* pkShader);
    virtual bool BindPixelShader (PixelShader* pkShader);
    virtual void ReleaseShader (Shader* pkShader);
    virtual void LoadPixelShaderConstants (ShaderConstants* pkConstants, Geometry* pkGeometry);
    virtual void LoadVertexShaderConstants (ShaderConstants* pkConstants, Geometry* pkGeometry);

    // Slot 71: the four floats of a renderer or state value for a shader
    // constant of the given kind; kinds without a value write nothing.
    virtual void GetStateConstant (float afData[4], Geometry* pkGeometry, int iKind,
        int iIndex);

    // The camera now held becomes active and the one let go inactive; the
    // result is a handle to the one let go.
    SmartPointer<Camera> SetCamera (Camera* pkCamera);
    SmartPointer<Camera> GetCamera () const;

    // The twelve states indexed by state kind, applied in that order.
    void SetStates (const SmartPointer<RenderState> aspkState[12]);

    void SetShaders (Geometry* pkGeometry);
    void LoadShaderConstants (Geometry* pkGeometry);

    // A unit from 0 to 3, or -1 for the highest free one; -1 when refused.
    int AllocateTextureUnit (int iUnit);
    bool IsTextureUnitUsed (int iUnit) const;
    void ReleaseTextureUnit (int iUnit);

    static void ReleaseTextureEverywhere (Texture* pkTexture);
    // A dying shader: every live renderer releases its programs and stops
    // naming it as the current one.
    static void ReleaseShaderEverywhere (Shader* pkShader);

    int X () const { return m_iX; }
    int Y () const { return m_iY; }
    int Width () const { return m_iWidth; }
    int Height () const { return m_iHeight; }
    int PixelQuantity () const { return m_iPixelQuantity; }
    const ColorRGB& BackgroundColor () const { return m_kBackgroundColor; }

    bool& HasMultitexture () { return m_bHasMultitexture; }
    bool HasMultitexture () const { return m_bHasMultitexture; }
    bool& HasSeparateSpecular () { return m_bHasSeparateSpecular; }
    bool HasSeparateSpecular () const { return m_bHasSeparateSpecular; }
    bool& HasStencilBlendColor () { return m_bHasStencilBlendColor; }
    bool HasStencilBlendColor () const { return m_bHasStencilBlendColor; }
    bool& HasStencil () { return m_bHasStencil; }
    bool HasStencil () const { return m_bHasStencil; }
    bool& HasBorderClamp () { return m_bHasBorderClamp; }
    bool HasBorderClamp () const { return m_bHasBorderClamp; }
    bool& HasTexEnvAdd () { return m_bHasTexEnvAdd; }
    bool HasTexEnvAdd () const { return m_bHasTexEnvAdd; }
    bool& HasTexEnvCombine () { return m_bHasTexEnvCombine; }
    bool HasTexEnvCombine () const { return m_bHasTexEnvCombine; }
    bool& HasTexEnvDot3 () { return m_bHasTexEnvDot3; }
    bool HasTexEnvDot3 () const { return m_bHasTexEnvDot3; }
    bool& CanBumpMap () { return m_bCanBumpMap; }
    bool CanBumpMap () const { return m_bCanBumpMap; }
    int& VertexShaderLevel () { return m_iVertexShaderLevel; }
    int VertexShaderLevel () const { return m_iVertexShaderLevel; }
    int& PixelShaderLevel () { return m_iPixelShaderLevel; }
    int PixelShaderLevel () const { return m_iPixelShaderLevel; }
    int& MaxTextureUnits () { return m_iMaxTextureUnits; }
    int MaxTextureUnits () const { return m_iMaxTextureUnits; }

    bool& FreezeStates () { return m_bFreezeStates; }
    bool FreezeStates () const { return m_bFreezeStates; }
    bool& ReverseCulling () { return m_bReverseCulling; }
    bool ReverseCulling () const { return m_bReverseCulling; }
    bool& DrawingReflection () { return m_bDrawingReflection; }
    bool DrawingReflection () const { return m_bDrawingReflection; }
    bool& OverrideAlphaState () { return m_bOverrideAlphaState; }
    bool OverrideAlphaState () const { return m_bOverrideAlphaState; }
    bool& OverrideTextureState () { return m_bOverrideTextureState; }
    bool OverrideTextureState () const { return m_bOverrideTextureState; }
    LightingPassType& LightingPass () { return m_eLightingPass; }
    LightingPassType LightingPass () const { return m_eLightingPass; }
    BumpMap*& CurBumpMap () { return m_pkCurBumpMap; }
    BumpMap* CurBumpMap () const { return m_pkCurBumpMap; }
    PixelShader* CurPixelShader () const { return m_pkCurPixelShader; }
    VertexShader* CurVertexShader () const { return m_pkCurVertexShader; }
    unsigned int TextureUnitMask () const { return m_uiTextureUnitMask; }

protected:
    // Joins the list of live renderers.
    Renderer (int iWidth, int iHeight);

    int m_iX, m_iY;
    int m_iWidth, m_iHeight;
    int m_iPixelQuantity;
    ColorRGB m_kBackgroundColor;
    SmartPointer<Camera> m_spkCamera;

    bool m_bHasMultitexture;
    bool m_bHasSeparateSpecular;
    bool m_bHasStencilBlendColor;
    bool m_bHasStencil;
    bool m_bHasBorderClamp;
    bool m_bHasTexEnvAdd;
    bool m_bHasTexEnvCombine;
    bool m_bHasTexEnvDot3;
    bool m_bCanBumpMap;
    int m_iVertexShaderLevel;
    int m_iPixelShaderLevel;

    bool m_bFreezeStates;
    bool m_bReverseCulling;
    bool m_bDrawingReflection;
    bool m_bOverrideAlphaState;
    bool m_bOverrideTextureState;
    LightingPassType m_eLightingPass;
    BumpMap* m_pkCurBumpMap;
    PixelShader* m_pkCurPixelShader;
    VertexShader* m_pkCurVertexShader;
    unsigned int m_uiTextureUnitMask;
    int m_iMaxTextureUnits;

private:
    // The list of live renderers, newest first.
    struct ListNode
    {
        Renderer* m_pkRenderer;
        ListNode* m_pkNext;
    };

    // Plain constant-initialised storage: the list stays valid while
    // renderers die during process exit.
    static ListNode* ms_pkRendererList;

    // The size part of Resize and Reshape, for a valid size.
    void StoreSize (int iWidth, int iHeight);
    // One state through the setter of its kind, unless the kind is
    // overridden.
    void ApplyState (int iKind, RenderState* pkState);
    // The camera kinds of GetStateConstant.
    void GetCameraConstant (float afData[4], int iKind) const;
};

}

#endif
