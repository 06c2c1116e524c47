/*
 * Builds the scenes used by the effect tests. Free functions make quads, textures, a dot3 normal
 * map, a light from above and a camera above the window. NestedEffects assembles a chain of effect
 * nodes from the innermost level out. Each level is a Node holding a coloured, lit quad and the
 * effect built before it, and MakeEffect wraps that node. Prepare must run last, once the whole
 * tree exists, so that bounds and render states cover every node.
 */
#include "EffectScenes.h"
#include "ZylAlphaState.h"
#include "ZylBumpMap.h"
#include "ZylDirectionalLight.h"
#include "ZylGlossMap.h"
#include "ZylImage.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylTextureProjector.h"
#include "ZylTextureState.h"
#include "ZylZBufferState.h"
#include <GL/gl.h>
#include <algorithm>

using namespace Zyl;

namespace
{

// A fresh array on every call, so a quad's texture and bump coordinates never share one array.
// Corners (0,0), (1,0), (1,1), (0,1) pair with vertices A, B, C, D in that order.
Vector2* MakeCorners ()
{
    return new Vector2[4] { Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f),
        Vector2(0.0f, 1.0f) };
}

}

TriMesh* MakeQuad (const Vector3& rkA, const Vector3& rkB, const Vector3& rkC,
    const Vector3& rkD, const ColorRGB* pkColor, bool bBump)
{
    // Null when no colour is given, so the mesh then gets no colour array from here.
    ColorRGB* akColor = pkColor
        ? new ColorRGB[4] { *pkColor, *pkColor, *pkColor, *pkColor } : nullptr;
    // Four vertices and two triangles: indices 0,1,2 and 0,2,3 split the quad along its diagonal
    // from A to C.
    return new TriMesh(4, new Vector3[4] { rkA, rkB, rkC, rkD },
        new Vector3[4] { Vector3::UNIT_Z, Vector3::UNIT_Z, Vector3::UNIT_Z, Vector3::UNIT_Z },
        akColor, MakeCorners(), 2, new int[6] { 0, 1, 2, 0, 2, 3 }, nullptr, nullptr, nullptr,
        bBump ? MakeCorners() : nullptr);
}

TriMesh* MakeFlatQuad (float fX0, float fY0, float fX1, float fY1, float fZ,
    const ColorRGB* pkColor, bool bBump)
{
    // Vertices (x0,y0), (x1,y0), (x1,y1), (x0,y1) run counter-clockwise seen from +z when x0 < x1
    // and y0 < y1.
    return MakeQuad(Vector3(fX0, fY0, fZ), Vector3(fX1, fY0, fZ), Vector3(fX1, fY1, fZ),
        Vector3(fX0, fY1, fZ), pkColor, bBump);
}

Texture* MakeTexture (int iWidth, int iHeight, const std::vector<unsigned char>& rkRGB)
{
    // Copies exactly rkRGB.size() bytes, for example 3 for a 1x1 image; the size is not checked
    // against the width and height.
    unsigned char* aucPixels = new unsigned char[rkRGB.size()];
    std::copy(rkRGB.begin(), rkRGB.end(), aucPixels);
    Texture* pkTexture = new Texture;
    pkTexture->Image() = new Image(Image::RGB888, iWidth, iHeight, aucPixels);
    return pkTexture;
}

Texture* MakeNormalMap ()
{
    Texture* pkNormals = MakeTexture(1, 1, { 128, 128, 255 });
    // Unit output is the dot3 of the texel with the primary colour, where the header says the
    // light vectors travel.
    pkNormals->Apply() = Texture::AM_COMBINE;
    pkNormals->CombineFuncRGB() = Texture::ACF_DOT3_RGB;
    pkNormals->CombineSrcRGB(0) = Texture::ACS_TEXTURE;
    pkNormals->CombineSrcRGB(1) = Texture::ACS_PRIMARY_COLOR;
    // Each of the COMBINE_TERMS alpha operands takes the source alpha.
    for (int i = 0; i < Texture::COMBINE_TERMS; i++)
        pkNormals->CombineOpAlpha(i) = Texture::ACO_SRC_ALPHA;
    return pkNormals;
}

LightState* MakeLightFromAbove ()
{
    DirectionalLight* pkLight = new DirectionalLight;
    pkLight->Direction() = -Vector3::UNIT_Z;
    pkLight->Diffuse() = ColorRGB::WHITE;
    pkLight->Specular() = ColorRGB::WHITE;
    LightState* pkLighting = new LightState;
    pkLighting->AttachLight(pkLight);
    return pkLighting;
}

void Prepare (Spatial* pkRoot)
{
    ZBufferState* pkDepth = new ZBufferState;
    pkDepth->Enabled() = true;
    pkDepth->Writable() = true;
    pkDepth->Compare() = ZBufferState::CompareFunction::LEQUAL;
    pkRoot->AttachRenderState(pkDepth);
    // The depth state is attached before these passes so that the state pass which follows
    // includes it.
    pkRoot->UpdateSpatial(0.0f, true);
    pkRoot->UpdateStates(nullptr);
}

Camera* MakeCameraAbove (int iWidth, int iHeight)
{
    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, 1000.0f, -1.0f, 1.0f, 1.0f, -1.0f);
    // Placed at the window's middle, 100 units up, with -x, y and -z passed as the frame's three
    // axes.
    pkCamera->SetFrame(Vector3(0.5f * iWidth, 0.5f * iHeight, 100.0f), -Vector3::UNIT_X,
        Vector3::UNIT_Y, -Vector3::UNIT_Z);
    return pkCamera;
}

void LoadViewFromAbove (int iWidth, int iHeight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel; a near of -100 and a far of 100 keep z from -100 to 100 in view.
    glOrtho(0.0, iWidth, 0.0, iHeight, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

NestedEffects::NestedEffects (const std::vector<Kind>& rkKinds, int iDepth, int iWidth,
    int iHeight)
    : m_iMeshes(0), m_iWidth(iWidth), m_iHeight(iHeight)
{
    // Built from the innermost effect out; the quads rise towards the
    // viewer level by level, the planes lie below them all.
    Spatial* pkInner = nullptr;
    // Level iDepth-1 is built first and level 0 last, so level 0 ends up outermost; with iDepth of
    // zero or less the loop never runs.
    for (int iLevel = iDepth - 1; iLevel >= 0; iLevel--)
    {
        // A colour of its own, lit and unlit.
        Node* pkObjects = new Node(2, 1);
        // Level 3 gives (0.3, 0.5, 0.45); level 9 gives (0.1, 0.5, 0.35), because the mods wrap at
        // 8 and 5.
        const ColorRGB kColor(0.1f * (iLevel % 8), 0.5f, 0.75f - 0.1f * (iLevel % 5));
        MaterialState* pkMaterial = new MaterialState;
        pkMaterial->Diffuse() = kColor;
        pkMaterial->Specular() = ColorRGB(0.5f, 0.1f * (iLevel % 3), 0.0f);
        pkObjects->AttachRenderState(pkMaterial);
        // The margin is 4 at level 0 and 25 at level 7, then wraps back to 4 at level 8. Each quad
        // sits at z equal to its level.
        float fMargin = (float)(4 + 3 * (iLevel % 8));
        pkObjects->AddChild(MakeFlatQuad(fMargin, fMargin, iWidth - fMargin,
            iHeight - fMargin, (float)iLevel, &kColor, true));
        m_iMeshes++;
        if (pkInner)
            pkObjects->AddChild(pkInner);
        // Kinds repeat cyclically. The plane's z is -1 at level 0 and -1.1 at level 10, always
        // below the quads, which start at z = 0.
        pkInner = MakeEffect(rkKinds[(size_t)iLevel % rkKinds.size()], pkObjects,
            -1.0f - 0.01f * iLevel);
        // Stencil values of one byte, no two nested effects alike.
        if (PlanarReflection* pkReflection = DynamicCast<PlanarReflection>(pkInner))
            pkReflection->StencilValue() = 1 + iLevel % 255;
        else if (PlanarShadow* pkShadow = DynamicCast<PlanarShadow>(pkInner))
            pkShadow->StencilValue() = 1 + iLevel % 255;
    }

    // With no levels the root holds only the light state.
    m_spkRoot = new Node(1, 1);
    if (pkInner)
        m_spkRoot->AddChild(pkInner);
    m_spkRoot->AttachRenderState(MakeLightFromAbove());
    Prepare(m_spkRoot);
}

TriMesh* NestedEffects::MakePlane (float fZ)
{
    const ColorRGB kWhite = ColorRGB::WHITE;
    // Counted here so that GetMeshQuantity includes the planes as well as the quads.
    m_iMeshes++;
    return MakeFlatQuad(0.0f, 0.0f, (float)m_iWidth, (float)m_iHeight, fZ, &kWhite);
}

// Wraps pkObjects in a new effect of the given kind; only reflections and shadows use fPlaneZ.
Spatial* NestedEffects::MakeEffect (Kind eKind, Node* pkObjects, float fPlaneZ)
{
    switch (eKind)
    {
    case BUMP_MAP:
    {
        Texture* pkNormals = MakeNormalMap();
        TextureState* pkTextures = new TextureState;
        pkTextures->SetTexture(0, pkNormals);
        AlphaState* pkAlpha = new AlphaState;
        // DST_COLOR with ZERO multiplies what is already drawn by this pass's output.
        pkAlpha->SrcBlendFactor() = AlphaState::SrcBlend::DST_COLOR;
        pkAlpha->DstBlendFactor() = AlphaState::DstBlend::ZERO;
        DirectionalLight* pkLight = new DirectionalLight;
        pkLight->Direction() = Vector3(-1.0f, 0.0f, -1.0f);
        BumpMap* pkBump = new BumpMap;
        pkBump->SetObjects(pkObjects);
        pkBump->SetModulatedTextureState(pkTextures);
        pkBump->Modulated() = true;
        pkBump->SetAlphaState(pkAlpha);
        pkBump->SetLight(pkLight);
        return pkBump;
    }
    case GLOSS_MAP:
    {
        Texture* pkGrey = MakeTexture(1, 1, { 128, 128, 128 });
        pkGrey->Apply() = Texture::AM_MODULATE;
        TextureState* pkTextures = new TextureState;
        // Unit 1, matching the TextureUnit set below.
        pkTextures->SetTexture(1, pkGrey);
        AlphaState* pkAlpha = new AlphaState;
        // ONE with ONE adds the gloss pass onto the frame.
        pkAlpha->SrcBlendFactor() = AlphaState::SrcBlend::ONE;
        pkAlpha->DstBlendFactor() = AlphaState::DstBlend::ONE;
        GlossMap* pkGloss = new GlossMap;
        pkGloss->SetObjects(pkObjects);
        pkGloss->SetTextureState(pkTextures);
        pkGloss->SetAlphaState(pkAlpha);
        pkGloss->TextureUnit() = 1;
        return pkGloss;
    }
    case PLANAR_REFLECTION:
    {
        PlanarReflection* pkReflection = new PlanarReflection;
        pkReflection->SetObject(pkObjects);
        pkReflection->SetPlane(MakePlane(fPlaneZ));
        pkReflection->Normal() = Vector3::UNIT_Z;
        pkReflection->PointOnPlane() = Vector3(0.0f, 0.0f, fPlaneZ);
        pkReflection->Reflectance() = 0.3f;
        return pkReflection;
    }
    case PLANAR_SHADOW:
    {
        DirectionalLight* pkLight = new DirectionalLight;
        pkLight->Direction() = Vector3(1.0f, 0.0f, -1.0f);
        PlanarShadow* pkShadow = new PlanarShadow;
        pkShadow->SetCaster(pkObjects);
        pkShadow->SetPlane(MakePlane(fPlaneZ));
        pkShadow->SetLight(pkLight);
        pkShadow->Normal() = Vector3::UNIT_Z;
        pkShadow->PointOnPlane() = Vector3(0.0f, 0.0f, fPlaneZ);
        return pkShadow;
    }
    case TEXTURE_PROJECTOR:
    // Any value outside the listed kinds also gets a projector, as in GetName.
    default:
    {
        // A 2x2 image takes 12 bytes, bottom row first, per MakeTexture.
        Texture* pkTexture = MakeTexture(2, 2, { 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0 });
        pkTexture->Envmap() = Texture::EM_IGNORE;
        TextureProjector* pkProjector = new TextureProjector;
        pkProjector->SetObject(pkObjects);
        pkProjector->SetCamera(MakeCameraAbove(m_iWidth, m_iHeight));
        pkProjector->SetTexture(pkTexture);
        return pkProjector;
    }
    }
}

const char* NestedEffects::GetName (Kind eKind)
{
    switch (eKind)
    {
    case BUMP_MAP:
        return "bump map";
    case GLOSS_MAP:
        return "gloss map";
    case PLANAR_REFLECTION:
        return "planar reflection";
    case PLANAR_SHADOW:
        return "planar shadow";
    case TEXTURE_PROJECTOR:
    default:
        return "texture projector";
    }
}
