/*
 * Builds camera-facing quads for trees and fire frames: each is a quad mesh under a node lifted
 * along Y, hung under a BillboardNode, with the middle node textured. Textures come from pictures
 * loaded by path and are kept in TextureCache under that path, so later calls reuse them. For the
 * keyed look, an RGB888 picture becomes an RGBA copy whose pixels near a key colour are
 * transparent, and blending and alpha-test state is attached. For the plain look, the picture is
 * used as it is.
 */
#include "BillboardBuilder.h"

#include <cstdio>
#include <stdexcept>

#include "TextureCache.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylCreateRectangleMesh.h"
#include "ZylLightState.h"
#include "ZylTextureState.h"

namespace Zyl
{

namespace
{

// How a kind of billboard is drawn: how high its quad is raised, and which colour becomes
// transparent.
struct BillboardLook
{
    float m_fLift;
    // How far each channel may lie from the key and still count as the key; the range includes
    // both ends.
    int m_iTolerance;
    unsigned char m_ucKey;   // the same in all three channels
};

// Trees stand on a white background, flames on black.
constexpr BillboardLook gs_kTreeLook = { 4.5f, 150, 255 };
// Every channel from 0 to 100 counts as black here. For example, the pixel (40, 90, 10) becomes
// transparent, and (40, 120, 10) stays opaque.
constexpr BillboardLook gs_kFireLook = { static_cast<float>(0.3), 100, 0 };
// Keyed pixels have alpha 0 and the others 255, so the GREATER test against this value drops
// exactly the keyed pixels.
constexpr float gs_fAlphaReference = 0.5f;

std::string PathText (const char* acPath)
{
    // A null path becomes the empty string, both in error messages and as the cache key.
    return acPath ? acPath : "";
}

void RequireSpatial (const Spatial* pkSpatial)
{
    if (!pkSpatial)
        throw std::invalid_argument("A texture needs a spatial to be applied to.");
}

SmartPointer<Image> LoadPicture (const char* acPath, const std::string& rkError)
{
    SmartPointer<Image> spkPicture = Image::LoadRaw(acPath, true);
    // Throws when the loader returns nothing or an image without pixels; the message is rkError
    // followed by the path.
    if (!spkPicture || !spkPicture->HasPixels())
        throw std::runtime_error(rkError + PathText(acPath));
    return spkPicture;
}

bool WithinKey (int iChannel, int iKey, int iTolerance)
{
    // With key 255 and tolerance 150, any channel of 105 or more matches, since no channel exceeds
    // 255.
    return iKey - iTolerance <= iChannel && iChannel <= iKey + iTolerance;
}

// An RGBA8888 copy of an RGB888 picture, transparent wherever all three
// channels lie within the tolerance of the key.
SmartPointer<Image> KeyedImage (const Image* pkSource, int iTolerance,
    unsigned char ucKeyR, unsigned char ucKeyG, unsigned char ucKeyB)
{
    // The source is read as 3 bytes per pixel; ApplyAlphaTexture checks for RGB888 before calling
    // this.
    std::size_t uiQuantity = static_cast<std::size_t>(pkSource->Width())
        * static_cast<std::size_t>(pkSource->Height());
    unsigned char* aucKeyed = new unsigned char[4 * uiQuantity];
    const unsigned char* pucSource = pkSource->Data();
    for (std::size_t i = 0; i < uiQuantity; ++i, pucSource += 3)
    {
        unsigned char* pucTarget = aucKeyed + 4 * i;
        pucTarget[0] = pucSource[0];
        pucTarget[1] = pucSource[1];
        pucTarget[2] = pucSource[2];
        bool bKeyed = WithinKey(pucSource[0], ucKeyR, iTolerance)
            && WithinKey(pucSource[1], ucKeyG, iTolerance)
            && WithinKey(pucSource[2], ucKeyB, iTolerance);
        // Only all three channels matching makes a pixel transparent.
        pucTarget[3] = bKeyed ? 0 : 255;
    }
    return new Image(Image::RGBA8888, pkSource->Width(), pkSource->Height(), aucKeyed);
}

SmartPointer<Texture> MakeTexture (Image* pkImage, bool bWrap)
{
    SmartPointer<Texture> spkTexture = new Texture;
    spkTexture->Image() = pkImage;
    spkTexture->Filter() = Texture::FM_LINEAR;
    spkTexture->Mipmap() = Texture::MM_LINEAR_LINEAR;
    spkTexture->Apply() = Texture::AM_REPLACE;
    if (bWrap)
        spkTexture->Wrap() = Texture::WM_WRAP_S_WRAP_T;
    return spkTexture;
}

void AttachTexture (Spatial* pkSpatial, Texture* pkTexture)
{
    SmartPointer<TextureState> spkState = new TextureState;
    spkState->SetTexture(0, pkTexture);
    pkSpatial->AttachRenderState(spkState);
}

void AttachAmbientLight (Spatial* pkSpatial)
{
    SmartPointer<AmbientLight> spkLight = new AmbientLight;
    spkLight->Ambient() = ColorRGB(0.25f, 0.25f, 0.25f);
    spkLight->Diffuse() = ColorRGB(0.5f, 0.5f, 0.5f);
    spkLight->Specular() = ColorRGB(0.1f, 0.1f, 0.1f);
    SmartPointer<LightState> spkState = new LightState;
    spkState->AttachLight(spkLight);
    pkSpatial->AttachRenderState(spkState);
}

TriMesh* CreateQuad (float fHalfWidth, float fHalfHeight)
{
    TriMesh* pkQuad = nullptr;
    CreateRectangleMesh(pkQuad, Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y,
        Vector3::UNIT_Z, fHalfWidth, fHalfHeight, false, false, true, 2, 2);
    return pkQuad;
}

// BillboardNode -> Node lifted along Y -> quad; the caller textures the
// middle node.
SmartPointer<Node> LiftedQuadNode (TriMesh* pkQuad, float fLift)
{
    SmartPointer<Spatial> spkQuad = pkQuad;
    SmartPointer<Node> spkNode = new Node(1, 1);
    spkNode->AddChild(spkQuad);
    spkNode->LocalTranslate().Y() += fLift;
    return spkNode;
}

SmartPointer<BillboardNode> HangUnderBillboard (Camera* pkCamera, Node* pkNode)
{
    SmartPointer<BillboardNode> spkBillboard = new BillboardNode(pkCamera, 1, 1);
    spkBillboard->AddChild(pkNode);
    return spkBillboard;
}

void ApplyKeyedLook (Node* pkNode, const std::string& rkPath, const BillboardLook& rkLook)
{
    ApplyAlphaTexture(pkNode, rkPath.c_str(), rkLook.m_iTolerance, rkLook.m_ucKey,
        rkLook.m_ucKey, rkLook.m_ucKey, true, true, gs_fAlphaReference);
}

}

std::string TreePicturePath (int iStage)
{
    char acPath[64];
    // Stage 0 maps to bb_stage01.tvi; the stage is printed with two digits.
    std::snprintf(acPath, sizeof(acPath), ".\\data\\textures\\trees\\bb_stage%02d.tvi",
        iStage + 1);
    return acPath;
}

std::string FirePicturePath (int iFrame)
{
    // Frame 8 and frames outside 1..FIRE_FRAME_COUNT fall back to frame 1's picture. For example,
    // frame 8 loads fire32_01.tvi.
    bool bHasPicture = 1 <= iFrame && iFrame <= FIRE_FRAME_COUNT && iFrame != 8;
    char acPath[64];
    std::snprintf(acPath, sizeof(acPath), ".\\data\\textures\\fire\\fire32_%02d.tvi",
        bHasPicture ? iFrame : 1);
    return acPath;
}

SmartPointer<Spatial> ApplyAlphaTexture (SmartPointer<Spatial> spkSpatial,
    const char* acPath, int iTolerance, unsigned char ucKeyR,
    unsigned char ucKeyG, unsigned char ucKeyB, bool bWrap, bool bAlphaTest,
    float fAlphaReference)
{
    RequireSpatial(spkSpatial);
    const std::string kError = "Error applying alpha texture: ";
    // The cache is keyed by path alone. A later call with another key, tolerance or wrap setting
    // gets the texture that the first call made.
    SmartPointer<Texture> spkTexture = TextureCache::Find(PathText(acPath));
    if (!spkTexture)
    {
        SmartPointer<Image> spkPicture = LoadPicture(acPath, kError);
        // KeyedImage reads three bytes per pixel, so any other format is refused here.
        if (spkPicture->Type() != Image::RGB888)
            throw std::runtime_error(kError + PathText(acPath) + " (not an RGB888 picture)");
        spkTexture = MakeTexture(KeyedImage(spkPicture, iTolerance, ucKeyR, ucKeyG, ucKeyB),
            bWrap);
        TextureCache::Insert(PathText(acPath), spkTexture);
    }
    AttachTexture(spkSpatial, spkTexture);

    // Blending and the alpha test are attached on every call, even when the texture came from the
    // cache.
    SmartPointer<AlphaState> spkAlpha = new AlphaState;
    spkAlpha->Blend() = true;
    spkAlpha->SrcBlendFactor() = AlphaState::SrcBlend::SRC_ALPHA;
    spkAlpha->Test() = bAlphaTest;
    spkAlpha->TestFunc() = AlphaState::TestFunction::GREATER;
    spkAlpha->TestRef() = fAlphaReference;
    spkSpatial->AttachRenderState(spkAlpha);
    return spkSpatial;
}

SmartPointer<Spatial> ApplyTexture (SmartPointer<Spatial> spkSpatial,
    const char* acPath, bool bWrap)
{
    RequireSpatial(spkSpatial);
    SmartPointer<Texture> spkTexture = TextureCache::Find(PathText(acPath));
    if (!spkTexture)
    {
        SmartPointer<Image> spkPicture = LoadPicture(acPath, "Failed to load texture : ");
        // Reached only on a cache miss, so the light goes only on the spatial that first loads
        // this path.
        AttachAmbientLight(spkSpatial);
        spkTexture = MakeTexture(spkPicture, bWrap);
        TextureCache::Insert(PathText(acPath), spkTexture);
    }
    AttachTexture(spkSpatial, spkTexture);
    return spkSpatial;
}

TriMesh* CreateTreeQuad ()
{
    return CreateQuad(3.5f, 5.0f);
}

TriMesh* CreateFireQuad ()
{
    return CreateQuad(4.5f, 4.5f);
}

SmartPointer<BillboardNode> CreateTreeBillboard (Camera* pkCamera, int iStage, bool bAlpha)
{
    SmartPointer<Node> spkNode = LiftedQuadNode(CreateTreeQuad(), gs_kTreeLook.m_fLift);
    Node* pkNode = spkNode;
    // Without alpha, the tree gets the plain wrapped texture and no colour key.
    if (bAlpha)
        ApplyKeyedLook(pkNode, TreePicturePath(iStage), gs_kTreeLook);
    else
        ApplyTexture(pkNode, TreePicturePath(iStage).c_str(), true);
    return HangUnderBillboard(pkCamera, pkNode);
}

SmartPointer<BillboardNode> CreateFireBillboard (int iFrame)
{
    SmartPointer<Node> spkNode = LiftedQuadNode(CreateFireQuad(), gs_kFireLook.m_fLift);
    ApplyKeyedLook(spkNode, FirePicturePath(iFrame), gs_kFireLook);
    // Passes no camera to the fire billboard, unlike trees.
    return HangUnderBillboard(nullptr, spkNode);
}

}
