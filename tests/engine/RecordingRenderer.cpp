/*
 * Implements the test renderer: every overridden slot appends one Call to m_kCalls with the slot
 * name, its pointer arguments in order and any integer arguments. Colour and text slots also store
 * the r, g, b floats or the string. The query methods scan m_kCalls in call order and match slot
 * names exactly, except Slots, which matches a prefix. A few slots also touch base-class state or
 * return fixed answers: background colour, shader binding and texture units. Nothing is drawn, and
 * calls pile up until Clear.
 */
#include "RecordingRenderer.h"
#include <cstring>

using namespace Zyl;

ZYL_IMPLEMENT_RTTI(RecordingRenderer, Renderer)

RecordingRenderer::RecordingRenderer (int iWidth, int iHeight)
    : Renderer(iWidth, iHeight), m_bBeginFrameResult(true)
{
}

void RecordingRenderer::SetTextureUnits (int iQuantity)
{
    // Writes the base class's capability fields directly: 0 or 1 units leave multitexture off, and
    // 2 or more turn it on.
    m_iMaxTextureUnits = iQuantity;
    m_bHasMultitexture = iQuantity > 1;
}

std::vector<std::string> RecordingRenderer::Slots (const char* acPrefix) const
{
    std::vector<std::string> kSlots;
    size_t uiLength = std::strlen(acPrefix);
    for (const Call& rkCall : m_kCalls)
    {
        // An empty prefix has length 0, and compare then returns 0 for every slot, so the default
        // lists all calls.
        if (rkCall.m_kSlot.compare(0, uiLength, acPrefix) == 0)
            kSlots.push_back(rkCall.m_kSlot);
    }
    return kSlots;
}

int RecordingRenderer::Count (const char* acSlot) const
{
    // Counts the calls of the slot through PointersOf, which has exactly one entry per matching
    // call.
    return (int)PointersOf(acSlot).size();
}

const RecordingRenderer::Call* RecordingRenderer::Find (const char* acSlot) const
{
    for (const Call& rkCall : m_kCalls)
    {
        // The returned pointer points into m_kCalls and stays valid only until the next recorded
        // call or Clear.
        if (rkCall.m_kSlot == acSlot)
            return &rkCall;
    }
    return nullptr;
}

std::vector<const void*> RecordingRenderer::PointersOf (const char* acSlot) const
{
    // One entry per call: the first pointer argument, or null for a call
    // without one.
    std::vector<const void*> kPointers;
    for (const Call& rkCall : m_kCalls)
    {
        if (rkCall.m_kSlot == acSlot)
            kPointers.push_back(rkCall.m_kPointers.empty() ? nullptr : rkCall.m_kPointers[0]);
    }
    return kPointers;
}

RecordingRenderer::Call& RecordingRenderer::Record (const char* acSlot,
    std::vector<const void*> kPointers, std::vector<int> kValues)
{
    // The two trailing empty members are the floats and the text, which callers fill through the
    // returned reference; use it before the next Record, since push_back may move the vector's
    // elements.
    m_kCalls.push_back(Call{acSlot, std::move(kPointers), std::move(kValues), {}, {}});
    return m_kCalls.back();
}

bool RecordingRenderer::BeginFrame ()
{
    Record("BeginFrame");
    // The constructor starts this at true; setting it false makes BeginFrame report failure,
    // though the call is still recorded.
    return m_bBeginFrameResult;
}

void RecordingRenderer::EndFrame ()
{
    Record("EndFrame");
}

bool RecordingRenderer::AddFont (const TextFont& rkFont)
{
    Record("AddFont", {&rkFont});
    // Always reports the font as not added.
    return false;
}

void RecordingRenderer::RemoveFont (const TextFont& rkFont)
{
    Record("RemoveFont", {&rkFont});
}

void RecordingRenderer::SetBackgroundColor (const ColorRGB& rkColor)
{
    Record("SetBackgroundColor").m_kFloats = {rkColor.R(), rkColor.G(), rkColor.B()};
    // Also passes the colour to the base, so later reads of the base's background colour see it.
    Renderer::SetBackgroundColor(rkColor);
}

void RecordingRenderer::PresentFrame ()
{
    Record("PresentFrame");
}

void RecordingRenderer::EraseColor (int iX, int iY, int iWidth, int iHeight)
{
    // The rectangle overloads record x, y, width and height; the full-screen overloads record no
    // values, so the two differ only by an empty m_kValues.
    Record("EraseColor", {}, {iX, iY, iWidth, iHeight});
}

void RecordingRenderer::EraseColor ()
{
    Record("EraseColor");
}

void RecordingRenderer::EraseDepth (int iX, int iY, int iWidth, int iHeight)
{
    Record("EraseDepth", {}, {iX, iY, iWidth, iHeight});
}

void RecordingRenderer::EraseDepth ()
{
    Record("EraseDepth");
}

void RecordingRenderer::EraseStencil (int iX, int iY, int iWidth, int iHeight)
{
    Record("EraseStencil", {}, {iX, iY, iWidth, iHeight});
}

void RecordingRenderer::EraseStencil ()
{
    Record("EraseStencil");
}

void RecordingRenderer::EraseAll (int iX, int iY, int iWidth, int iHeight)
{
    Record("EraseAll", {}, {iX, iY, iWidth, iHeight});
}

void RecordingRenderer::EraseAll ()
{
    Record("EraseAll");
}

bool RecordingRenderer::CanUsePixelShader (PixelShader* pkShader)
{
    Record("CanUsePixelShader", {pkShader});
    // Every shader is reported as unusable.
    return false;
}

bool RecordingRenderer::CanUseVertexShader (VertexShader* pkShader)
{
    Record("CanUseVertexShader", {pkShader});
    return false;
}

void RecordingRenderer::DrawTriMesh (TriMesh* pkMesh)
{
    Record("DrawTriMesh", {pkMesh});
}

void RecordingRenderer::DrawScreenPolygon (ScreenPolygon* pkPolygon)
{
    Record("DrawScreenPolygon", {pkPolygon});
}

void RecordingRenderer::DrawTextureProjector (TextureProjector* pkProjector)
{
    Record("DrawTextureProjector", {pkProjector});
}

void RecordingRenderer::DrawPolypoint (Polypoint* pkPolypoint)
{
    Record("DrawPolypoint", {pkPolypoint});
}

void RecordingRenderer::DrawPolyline (Polyline* pkPolyline)
{
    Record("DrawPolyline", {pkPolyline});
}

void RecordingRenderer::DrawPlanarShadow (PlanarShadow* pkShadow)
{
    Record("DrawPlanarShadow", {pkShadow});
}

void RecordingRenderer::DrawPlanarReflection (PlanarReflection* pkReflection)
{
    Record("DrawPlanarReflection", {pkReflection});
}

void RecordingRenderer::DrawParticles (Particles* pkParticles)
{
    Record("DrawParticles", {pkParticles});
}

void RecordingRenderer::DrawGlossMap (GlossMap* pkGlossMap)
{
    Record("DrawGlossMap", {pkGlossMap});
}

void RecordingRenderer::DrawBumpMap (BumpMap* pkBumpMap)
{
    Record("DrawBumpMap", {pkBumpMap});
}

void RecordingRenderer::DrawImageBuffer (const unsigned char* aucBuffer)
{
    Record("DrawImageBuffer", {aucBuffer});
}

void RecordingRenderer::DrawStringWithFont (int iX, int iY, const TextFont& rkFont,
    const char* acText)
{
    // A null text is stored as an empty string; the font's address is the pointer argument, and x,
    // y are the values.
    Record("DrawStringWithFont", {&rkFont}, {iX, iY}).m_kText = acText ? acText : "";
}

void RecordingRenderer::DrawString (int iX, int iY, const ColorRGB& rkColor,
    const char* acText)
{
    Call& rkCall = Record("DrawString", {}, {iX, iY});
    rkCall.m_kFloats = {rkColor.R(), rkColor.G(), rkColor.B()};
    rkCall.m_kText = acText ? acText : "";
}

void RecordingRenderer::ReleaseTexture (Texture* pkTexture)
{
    Record("ReleaseTexture", {pkTexture});
}

void RecordingRenderer::SetAlphaState (AlphaState* pkState)
{
    Record("SetAlphaState", {pkState});
}

void RecordingRenderer::SetCullState (CullState* pkState)
{
    Record("SetCullState", {pkState});
}

void RecordingRenderer::SetDitherState (DitherState* pkState)
{
    Record("SetDitherState", {pkState});
}

void RecordingRenderer::SetFogState (FogState* pkState)
{
    Record("SetFogState", {pkState});
}

void RecordingRenderer::SetLightState (LightState* pkState)
{
    Record("SetLightState", {pkState});
}

void RecordingRenderer::SetMaterialState (MaterialState* pkState)
{
    Record("SetMaterialState", {pkState});
}

void RecordingRenderer::SetPolygonOffsetState (PolygonOffsetState* pkState)
{
    Record("SetPolygonOffsetState", {pkState});
}

void RecordingRenderer::SetShadeState (ShadeState* pkState)
{
    Record("SetShadeState", {pkState});
}

void RecordingRenderer::SetTextureState (TextureState* pkState)
{
    Record("SetTextureState", {pkState});
}

void RecordingRenderer::SetVertexColorState (VertexColorState* pkState)
{
    Record("SetVertexColorState", {pkState});
}

void RecordingRenderer::SetWireframeState (WireframeState* pkState)
{
    Record("SetWireframeState", {pkState});
}

void RecordingRenderer::SetZBufferState (ZBufferState* pkState)
{
    Record("SetZBufferState", {pkState});
}

bool RecordingRenderer::BindVertexShader (VertexShader* pkShader)
{
    Record("BindVertexShader", {pkShader});
    // Sets the base's current vertex shader, so code that reads it sees the one just bound.
    m_pkCurVertexShader = pkShader;
    return true;
}

bool RecordingRenderer::BindPixelShader (PixelShader* pkShader)
{
    Record("BindPixelShader", {pkShader});
    m_pkCurPixelShader = pkShader;
    return true;
}

void RecordingRenderer::ReleaseShader (Shader* pkShader)
{
    Record("ReleaseShader", {pkShader});
}

void RecordingRenderer::LoadPixelShaderConstants (ShaderConstants* pkConstants,
    Geometry* pkGeometry)
{
    // Both pointers are kept, constants first; PointersOf and Count see only the constants
    // pointer.
    Record("LoadPixelShaderConstants", {pkConstants, pkGeometry});
}

void RecordingRenderer::LoadVertexShaderConstants (ShaderConstants* pkConstants,
    Geometry* pkGeometry)
{
    Record("LoadVertexShaderConstants", {pkConstants, pkGeometry});
}
