/*
 * Holds the screen rectangle, camera, capability flags and texture-unit mask that every renderer
 * shares. It turns a geometry's effective render states and shader constants into calls on
 * per-kind setters and loaders. In this base, the per-type draw, bind, font and release methods do
 * nothing or refuse. Each constructed renderer joins a global list, so a texture or shader can be
 * released from all live renderers in one call. DrawScene draws nothing until a camera is set, the
 * camera constants give no value without one, and a resize is forwarded to the camera.
 */
#include "ZylPrintMarks.h"
#include "ZylRenderer.h"
#include "ZylAlphaState.h"
#include "ZylCamera.h"
#include "ZylCullState.h"
#include "ZylDefaultStates.h"
#include "ZylDirectionalLight.h"
#include "ZylDitherState.h"
#include "ZylFogState.h"
#include "ZylGeometry.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylNameSearch.h"
#include "ZylPixelShader.h"
#include "ZylPolygonOffsetState.h"
#include "ZylRenderState.h"
#include "ZylShadeState.h"
#include "ZylSpatial.h"
#include "ZylSpotLight.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"
#include "ZylVertexColorState.h"
#include "ZylVertexShader.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Renderer, Object)

// Zero-initialised before any code runs and never destroyed, so renderers
// that die during process exit still find a valid list.
Renderer::ListNode* Renderer::ms_pkRendererList = nullptr;

namespace
{

// The kinds in the order of the setter slots (alphabetical by name).
const RenderState::StateKind gs_aeSetterOrder[RenderState::MAX_STATE] = {
    RenderState::ALPHA, RenderState::CULL, RenderState::DITHER, RenderState::FOG,
    RenderState::LIGHT, RenderState::MATERIAL, RenderState::POLYGONOFFSET,
    RenderState::SHADE, RenderState::TEXTURE, RenderState::VERTEXCOLOR,
    RenderState::WIREFRAME, RenderState::ZBUFFER
};

// A state handed to the setter of its kind; one of another class (which no
// engine path produces) reaches the setter as null.
template <class T>
T* StateOfKind (RenderState* pkState)
{
    return DynamicCast<T>(pkState);
}

// Width x height, held at the largest int where the product would overflow.
int PixelCount (int iWidth, int iHeight)
{
    // The product is formed in 64 bits so it cannot wrap. For example, 65536 x 65536 = 4294967296
    // is held at 2147483647, and -70000 x 70000 is held at INT_MIN.
    long long llCount = (long long)iWidth * (long long)iHeight;
    return llCount > INT_MAX ? INT_MAX : (llCount < INT_MIN ? INT_MIN : (int)llCount);
}

// The fourth value is 1 for positions and 0 for directions, which keeps directions free of
// translation.
void StoreVector (float afData[4], const Vector3& rkVector, float fW)
{
    afData[0] = rkVector.X();
    afData[1] = rkVector.Y();
    afData[2] = rkVector.Z();
    afData[3] = fW;
}

}

Renderer::Renderer (int iWidth, int iHeight)
    : m_iX(0), m_iY(0), m_iWidth(iWidth), m_iHeight(iHeight),
      m_iPixelQuantity(PixelCount(iWidth, iHeight)), m_kBackgroundColor(ColorRGB::WHITE),
      m_bHasMultitexture(false), m_bHasSeparateSpecular(false),
      m_bHasStencilBlendColor(false), m_bHasStencil(false), m_bHasBorderClamp(false),
      m_bHasTexEnvAdd(false), m_bHasTexEnvCombine(false), m_bHasTexEnvDot3(false),
      m_bCanBumpMap(false), m_iVertexShaderLevel(0), m_iPixelShaderLevel(0),
      m_bFreezeStates(false), m_bReverseCulling(false), m_bDrawingReflection(false),
      m_bOverrideAlphaState(false), m_bOverrideTextureState(false),
      m_eLightingPass(LIGHTING_NORMAL), m_pkCurBumpMap(nullptr),
      m_pkCurPixelShader(nullptr), m_pkCurVertexShader(nullptr),
      m_uiTextureUnitMask(0), m_iMaxTextureUnits(0)
{
    // Each renderer is pushed at the head of the list. ReleaseTextureEverywhere and
    // ReleaseShaderEverywhere reach every renderer through this list until its destructor unlinks
    // it.
    ms_pkRendererList = new ListNode{this, ms_pkRendererList};
}

Renderer::~Renderer ()
{
    // The camera is let go as it is: it stays marked active.
    m_spkCamera = nullptr;

    // Walking a pointer to each link lets the head node and inner nodes be unlinked by the same
    // code. Only the first node that names this renderer is removed.
    for (ListNode** ppkAt = &ms_pkRendererList; *ppkAt; ppkAt = &(*ppkAt)->m_pkNext)
    {
        if ((*ppkAt)->m_pkRenderer == this)
        {
            ListNode* pkNode = *ppkAt;
            *ppkAt = pkNode->m_pkNext;
            delete pkNode;
            break;
        }
    }
}

// Renderers are not streamed: loading, linking and saving do nothing, and StreamRegister reports
// false.
void Renderer::StreamLoad (Stream&, LinkRecord*)
{
}

void Renderer::StreamLink (Stream&, LinkRecord*)
{
}

bool Renderer::StreamRegister (Stream&) const
{
    return false;
}

void Renderer::StreamSave (Stream&) const
{
}

int Renderer::GetMemorySize () const
{
    // Adds the bytes that Renderer declares beyond its Object base.
    return Object::GetMemorySize() + (int)(sizeof(Renderer) - sizeof(Object));
}

int Renderer::GetDiskSize () const
{
    return 0;
}

TextTree* Renderer::PrintTree () const
{
    // The tree has four text lines, plus one child for Object's tree and a second child only when
    // a camera is set.
    TextTree* pkTree = new TextTree(4, 0, m_spkCamera ? 2 : 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("width =", m_iWidth));
    pkTree->SetText(2, FormatInt("height =", m_iHeight));
    pkTree->SetText(3, FormatColor("background color =", m_kBackgroundColor));
    pkTree->SetChild(0, Object::PrintTree());
    if (m_spkCamera)
        pkTree->SetChild(1, PrintMarks::TreeOf(m_spkCamera));
    return pkTree;
}

Object* Renderer::FindByName (const char* acName)
{
    // This object's own names are searched first, and the camera's subtree is searched only on a
    // miss.
    Object* pkFound = Object::FindByName(acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkCamera, acName);
    return pkFound;
}

void Renderer::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    NameSearch::Collect(m_spkCamera, acName, rkObjects);
}

int Renderer::Reserved11 (int)
{
    return 0;
}

int Renderer::Reserved12 (int)
{
    return 0;
}

int Renderer::Reserved13 ()
{
    return 0;
}

void Renderer::Move (int iX, int iY)
{
    // A negative coordinate is rejected and leaves both coordinates unchanged.
    if (iX >= 0 && iY >= 0)
    {
        m_iX = iX;
        m_iY = iY;
    }
}

void Renderer::Resize (int iWidth, int iHeight)
{
    if (iWidth > 0 && iHeight > 0)
        StoreSize(iWidth, iHeight);
}

void Renderer::Reshape (int iX0, int iY0, int iX1, int iY1)
{
    // The arguments are opposite corners. For example, (10, 20, 110, 70) places a 100 x 50 area at
    // (10, 20). Swapped or equal corners give a size of 0 or less and change nothing.
    int iWidth = iX1 - iX0, iHeight = iY1 - iY0;
    if (iWidth > 0 && iHeight > 0)
    {
        m_iX = iX0;
        m_iY = iY0;
        StoreSize(iWidth, iHeight);
    }
}

// Keeps the pixel count in step with the size and tells the camera, so its view can follow the new
// shape.
void Renderer::StoreSize (int iWidth, int iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_iPixelQuantity = PixelCount(iWidth, iHeight);
    if (m_spkCamera)
        m_spkCamera->HandleResize(iWidth, iHeight);
}

void Renderer::Reserved17 ()
{
}

void Renderer::Reserved18 ()
{
}

void Renderer::Reserved19 ()
{
}

// The base frame can always begin.
bool Renderer::BeginFrame ()
{
    return true;
}

void Renderer::EndFrame ()
{
}

void Renderer::Reserved22 (int)
{
}

void Renderer::Reserved23 (int, int)
{
}

bool Renderer::AddFont (const TextFont&)
{
    return false;
}

void Renderer::RemoveFont (const TextFont&)
{
}

void Renderer::SetBackgroundColor (const ColorRGB& rkColor)
{
    m_kBackgroundColor = rkColor;
}

bool Renderer::CanUsePixelShader (PixelShader*)
{
    return false;
}

bool Renderer::CanUseVertexShader (VertexShader*)
{
    return false;
}

void Renderer::DrawTriMesh (TriMesh*)
{
}

void Renderer::DrawScreenPolygon (ScreenPolygon*)
{
}

void Renderer::DrawTextureProjector (TextureProjector*)
{
}

void Renderer::DrawPolypoint (Polypoint*)
{
}

void Renderer::DrawPolyline (Polyline*)
{
}

void Renderer::DrawPlanarShadow (PlanarShadow*)
{
}

void Renderer::DrawPlanarReflection (PlanarReflection*)
{
}

void Renderer::DrawParticles (Particles*)
{
}

void Renderer::DrawGlossMap (GlossMap*)
{
}

void Renderer::DrawBumpMap (BumpMap*)
{
}

void Renderer::DrawImageBuffer (const unsigned char*)
{
}

void Renderer::DrawStringWithFont (int, int, const TextFont&, const char*)
{
}

void Renderer::DrawString (int, int, const ColorRGB&, const char*)
{
}

void Renderer::DrawScene (Spatial* pkScene)
{
    // The walk culls against the camera, so there is nothing to draw
    // through without one.
    if (pkScene && m_spkCamera)
        pkScene->DrawIfVisible(*this);
}

void Renderer::ReleaseTexture (Texture*)
{
}

void Renderer::SetDefaultStates ()
{
    // Frozen states leave the current setter state in place.
    if (m_bFreezeStates)
        return;
    // Defaults are applied in setter order, not in kind-index order.
    for (RenderState::StateKind eKind : gs_aeSetterOrder)
        ApplyState(eKind, DefaultStates::Get(eKind));
}

void Renderer::SetStates (const SmartPointer<RenderState> aspkState[12])
{
    // Unlike SetDefaultStates, this applies states by kind index. Each entry is still routed
    // through ApplyState to its own setter.
    if (m_bFreezeStates)
        return;
    for (int i = 0; i < RenderState::MAX_STATE; i++)
        ApplyState((RenderState::StateKind)i, aspkState[i]);
}

void Renderer::ApplyState (int iKind, RenderState* pkState)
{
    // The override flags let the current alpha or texture setting survive a state change. A kind
    // outside the listed cases is ignored.
    switch (iKind)
    {
    case RenderState::ALPHA:
        if (!m_bOverrideAlphaState)
            SetAlphaState(StateOfKind<AlphaState>(pkState));
        break;
    case RenderState::DITHER:
        SetDitherState(StateOfKind<DitherState>(pkState));
        break;
    case RenderState::CULL:
        SetCullState(StateOfKind<CullState>(pkState));
        break;
    case RenderState::FOG:
        SetFogState(StateOfKind<FogState>(pkState));
        break;
    case RenderState::LIGHT:
        SetLightState(StateOfKind<LightState>(pkState));
        break;
    case RenderState::MATERIAL:
        SetMaterialState(StateOfKind<MaterialState>(pkState));
        break;
    case RenderState::POLYGONOFFSET:
        SetPolygonOffsetState(StateOfKind<PolygonOffsetState>(pkState));
        break;
    case RenderState::SHADE:
        SetShadeState(StateOfKind<ShadeState>(pkState));
        break;
    case RenderState::TEXTURE:
        if (!m_bOverrideTextureState)
            SetTextureState(StateOfKind<TextureState>(pkState));
        break;
    case RenderState::VERTEXCOLOR:
        SetVertexColorState(StateOfKind<VertexColorState>(pkState));
        break;
    case RenderState::WIREFRAME:
        SetWireframeState(StateOfKind<WireframeState>(pkState));
        break;
    case RenderState::ZBUFFER:
        SetZBufferState(StateOfKind<ZBufferState>(pkState));
        break;
    }
}

bool Renderer::BindVertexShader (VertexShader*)
{
    return false;
}

bool Renderer::BindPixelShader (PixelShader*)
{
    return false;
}

void Renderer::ReleaseShader (Shader*)
{
}

void Renderer::LoadPixelShaderConstants (ShaderConstants*, Geometry*)
{
}

void Renderer::LoadVertexShaderConstants (ShaderConstants*, Geometry*)
{
}

namespace
{

// The geometry's effective state of the kind as its class; null without a
// geometry, before its states were filled, or for a state of another class.
template <class T>
T* EffectiveState (Geometry* pkGeometry, RenderState::StateKind eKind)
{
    return pkGeometry ? DynamicCast<T>(pkGeometry->States()[eKind]) : nullptr;
}

void StoreColor (float afData[4], const ColorRGB& rkColor, float fAlpha)
{
    afData[0] = rkColor.R();
    afData[1] = rkColor.G();
    afData[2] = rkColor.B();
    afData[3] = fAlpha;
}

void StoreFloats (float afData[4], float f0, float f1, float f2, float f3)
{
    afData[0] = f0;
    afData[1] = f1;
    afData[2] = f2;
    afData[3] = f3;
}

// Kinds 8 and 9.
void GetFogConstant (float afData[4], const FogState& rkFog, int iKind)
{
    // Kind 8 gives the fog colour with alpha 1. Kind 9 gives start, end, density and 1 or 0 for
    // enabled.
    if (iKind == 8)
        StoreColor(afData, rkFog.Color(), 1.0f);
    else
        StoreFloats(afData, rkFog.Start(), rkFog.End(), rkFog.Density(),
            rkFog.Enabled() ? 1.0f : 0.0f);
}

// Kinds 10 to 14: the colours leave the fourth value alone, the shininess
// all but the first.
void GetMaterialConstant (float afData[4], const MaterialState& rkMaterial, int iKind)
{
    // Only afData[0] is written for shininess.
    if (iKind == 14)
    {
        afData[0] = rkMaterial.Shininess();
        return;
    }
    const ColorRGB* apkColor[4] = { &rkMaterial.Emissive(), &rkMaterial.Ambient(),
        &rkMaterial.Diffuse(), &rkMaterial.Specular() };
    // Kind 10 maps to emissive, 11 to ambient, 12 to diffuse and 13 to specular.
    const ColorRGB& rkColor = *apkColor[iKind - 10];
    afData[0] = rkColor.R();
    afData[1] = rkColor.G();
    afData[2] = rkColor.B();
}

// Kinds 17 to 19: a colour of a light that is on, else black.
void GetLightColorConstant (float afData[4], const Light* pkLight, int iKind)
{
    if (!pkLight || !pkLight->On())
    {
        StoreColor(afData, ColorRGB::BLACK, 1.0f);
        return;
    }
    const ColorRGB* apkColor[3] = { &pkLight->Ambient(), &pkLight->Diffuse(),
        &pkLight->Specular() };
    // Kind 17 maps to ambient, 18 to diffuse and 19 to specular.
    StoreColor(afData, *apkColor[iKind - 17], 1.0f);
}

// Kinds 15 to 21, of a light or of an empty slot (null).
void GetLightConstant (float afData[4], Light* pkLight, int iKind)
{
    // At most one of these casts is non-null for a given light, and the switch picks its values
    // from that one.
    const PointLight* pkPoint = DynamicCast<PointLight>(pkLight);
    const SpotLight* pkSpot = DynamicCast<SpotLight>(pkLight);
    const DirectionalLight* pkDirectional = DynamicCast<DirectionalLight>(pkLight);
    switch (iKind)
    {
    case 15:
        // A light that is not a point light reads as the origin, with w = 1.
        StoreVector(afData, pkPoint ? pkPoint->Location() : Vector3::ZERO, 1.0f);
        break;
    case 16:
        // Directional and spot lights give their direction with w = 0. Any other case gives the +x
        // axis.
        if (pkSpot)
            StoreVector(afData, pkSpot->Direction(), 0.0f);
        else if (pkDirectional)
            StoreVector(afData, pkDirectional->Direction(), 0.0f);
        else
            StoreFloats(afData, 1.0f, 0.0f, 0.0f, 0.0f);
        break;
    case 20:
        // The angle is packed with its cosine and sine so a shader need not compute them. A
        // non-spot light gives angle 0, cosine 1, sine 0 and exponent 1.
        if (pkSpot)
            StoreFloats(afData, pkSpot->GetAngle(), std::cos(pkSpot->GetAngle()),
                std::sin(pkSpot->GetAngle()), pkSpot->Exponent());
        else
            StoreFloats(afData, 0.0f, 1.0f, 0.0f, 1.0f);
        break;
    case 21:
        // The three attenuation factors plus intensity; an empty slot gives all zeros.
        if (pkLight)
            StoreFloats(afData, pkLight->Constant(), pkLight->Linear(),
                pkLight->Quadratic(), pkLight->Intensity());
        else
            StoreFloats(afData, 0.0f, 0.0f, 0.0f, 0.0f);
        break;
    default:
        // Only kinds 17 to 19 reach this point, because GetStateConstant sends only kinds 15 to 21
        // here.
        GetLightColorConstant(afData, pkLight, iKind);
        break;
    }
}

}

void Renderer::GetStateConstant (float afData[4], Geometry* pkGeometry, int iKind,
    int iIndex)
{
    // Each kind range goes to its own helper. A kind outside 0 to 21, or a missing state, leaves
    // afData as it was, so the caller's prior contents stay.
    if (0 <= iKind && iKind <= 7)
    {
        GetCameraConstant(afData, iKind);
    }
    else if (8 <= iKind && iKind <= 9)
    {
        // Without a fog state there is no value to give.
        FogState* pkFog = EffectiveState<FogState>(pkGeometry, RenderState::FOG);
        if (pkFog)
            GetFogConstant(afData, *pkFog, iKind);
    }
    else if (10 <= iKind && iKind <= 14)
    {
        MaterialState* pkMaterial = EffectiveState<MaterialState>(pkGeometry,
            RenderState::MATERIAL);
        if (pkMaterial)
            GetMaterialConstant(afData, *pkMaterial, iKind);
    }
    else if (15 <= iKind && iKind <= 21)
    {
        // A missing light state reads as a state without lights.
        LightState* pkLights = EffectiveState<LightState>(pkGeometry, RenderState::LIGHT);
        // iIndex chooses which light slot of the state supplies the values.
        GetLightConstant(afData, pkLights ? pkLights->GetLight(iIndex) : nullptr, iKind);
    }
}

void Renderer::GetCameraConstant (float afData[4], int iKind) const
{
    // Without a camera there is no value to give.
    if (!m_spkCamera)
        return;
    // Kind 1 gives up, kind 2 gives left, and kind 3 leaves afData untouched. All other kinds give
    // the camera location with w = 1.
    switch (iKind)
    {
    case 1:
        StoreVector(afData, m_spkCamera->GetUp(), 0.0f);
        break;
    case 2:
        StoreVector(afData, m_spkCamera->GetLeft(), 0.0f);
        break;
    case 3:
        break;
    default:
        // 0, and 4-7 where an implementation has no matrix for them.
        StoreVector(afData, m_spkCamera->GetLocation(), 1.0f);
        break;
    }
}

SmartPointer<Camera> Renderer::SetCamera (Camera* pkCamera)
{
    // The old camera is deactivated before the new one is activated. Passing the current camera
    // again therefore leaves it active. The old camera is returned so the caller can keep it
    // alive.
    SmartPointer<Camera> spkOld = m_spkCamera;
    if (spkOld)
        spkOld->Active() = false;
    m_spkCamera = pkCamera;
    if (m_spkCamera)
        m_spkCamera->Active() = true;
    return spkOld;
}

SmartPointer<Camera> Renderer::GetCamera () const
{
    return m_spkCamera;
}

void Renderer::SetShaders (Geometry* pkGeometry)
{
    // With no geometry, both stages are bound to null. The base Bind methods return false, and
    // that result is not checked.
    if (pkGeometry)
    {
        BindVertexShader(pkGeometry->GetVertexShader());
        BindPixelShader(pkGeometry->GetPixelShader());
    }
    else
    {
        BindVertexShader(nullptr);
        BindPixelShader(nullptr);
    }
}

void Renderer::LoadShaderConstants (Geometry* pkGeometry)
{
    // Only the geometry whose shaders are bound has its constants loaded.
    if (!pkGeometry || pkGeometry->GetVertexShader() != m_pkCurVertexShader
    ||  pkGeometry->GetPixelShader() != m_pkCurPixelShader)
    {
        return;
    }
    // Each stage loads only when a shader is bound to it, so a geometry with one shader skips the
    // other stage.
    if (m_pkCurVertexShader)
        LoadVertexShaderConstants(pkGeometry->VertexConstants(), pkGeometry);
    if (m_pkCurPixelShader)
        LoadPixelShaderConstants(pkGeometry->PixelConstants(), pkGeometry);
}

int Renderer::AllocateTextureUnit (int iUnit)
{
    // An explicit unit is claimed only if it is in range and free; otherwise -1 is returned and
    // the mask is unchanged.
    if (iUnit >= 0)
    {
        if (iUnit >= MAX_TEXTURE_UNITS || IsTextureUnitUsed(iUnit))
            return -1;
        m_uiTextureUnitMask |= 1u << iUnit;
        return iUnit;
    }

    // Any free unit, the highest first.
    int iAt = std::min(m_iMaxTextureUnits, MAX_TEXTURE_UNITS) - 1;
    // The scan is bounded by the reported unit count, which starts at 0, so -1 is returned until a
    // derived renderer sets it. For example, with 4 units and unit 3 used, unit 2 is claimed.
    while (iAt >= 0 && IsTextureUnitUsed(iAt))
        iAt--;
    if (iAt >= 0)
        m_uiTextureUnitMask |= 1u << iAt;
    return iAt;
}

bool Renderer::IsTextureUnitUsed (int iUnit) const
{
    // The range test runs before the shift, so no shift count ever goes outside the mask.
    return 0 <= iUnit && iUnit < MAX_TEXTURE_UNITS
        && (m_uiTextureUnitMask & (1u << iUnit)) != 0;
}

void Renderer::ReleaseTextureUnit (int iUnit)
{
    // Out-of-range units are ignored.
    if (0 <= iUnit && iUnit < MAX_TEXTURE_UNITS)
        m_uiTextureUnitMask &= ~(1u << iUnit);
}

void Renderer::ReleaseTextureEverywhere (Texture* pkTexture)
{
    for (ListNode* pkAt = ms_pkRendererList; pkAt; pkAt = pkAt->m_pkNext)
        pkAt->m_pkRenderer->ReleaseTexture(pkTexture);
}

void Renderer::ReleaseShaderEverywhere (Shader* pkShader)
{
    for (ListNode* pkAt = ms_pkRendererList; pkAt; pkAt = pkAt->m_pkNext)
    {
        Renderer* pkRenderer = pkAt->m_pkRenderer;
        pkRenderer->ReleaseShader(pkShader);
        // Clearing the current pointers keeps LoadShaderConstants from matching a released shader
        // against a geometry.
        if (static_cast<Shader*>(pkRenderer->m_pkCurVertexShader) == pkShader)
            pkRenderer->m_pkCurVertexShader = nullptr;
        if (static_cast<Shader*>(pkRenderer->m_pkCurPixelShader) == pkShader)
            pkRenderer->m_pkCurPixelShader = nullptr;
    }
}

}
