/*
 * Checks the billboard builders against small pictures written into a temporary working folder:
 * the picture paths they derive from stage and frame numbers, the node, quad and render states
 * they build, the colour key that clears alpha, and the texture cache that shares one texture per
 * path. Each test writes its raw pictures first, then calls CreateTreeBillboard,
 * CreateFireBillboard or ApplyAlphaTexture, and inspects the result through the fixture helpers.
 * The cache is shared static state, so TearDown clears it to keep one test's entries from
 * satisfying the next test's lookups.
 */
#include "BillboardBuilder.h"

#include "RawPictureFile.h"
#include "TemporaryFolder.h"
#include "TextureCache.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylCamera.h"
#include "ZylLightState.h"
#include "ZylPath.h"
#include "ZylTextureState.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Compares all three components exactly, with no tolerance, so the builders must produce these
// coordinates bit for bit.
bool Same (const Vector3& rkA, const Vector3& rkB)
{
    return rkA.X() == rkB.X() && rkA.Y() == rkB.Y() && rkA.Z() == rkB.Z();
}

// One pixel's red, green and blue bytes, in the order WritePicture writes them to the file.
struct Rgb
{
    unsigned char m_ucR, m_ucG, m_ucB;
};

// The game's pictures, relative to a working folder that holds a tiny data
// tree; the cache is emptied after every test.
class BillboardTest : public ::testing::Test
{
protected:
    // Without this, a texture cached under a path by one test would be returned to the next, even
    // after that test wrote a different picture at the same path.
    void TearDown () override
    {
        TextureCache::Clear();
    }

    // A one-row RGB888 picture at a path under the working folder.
    void WritePicture (const std::string& rkPath, const std::vector<Rgb>& rkPixels,
        int iType = Image::RGB888)
    {
        // Packs three bytes a pixel whatever iType is, with width equal to the pixel count and
        // height 1; two pixels give six bytes, for example.
        std::string kBytes;
        for (const Rgb& rkPixel : rkPixels)
        {
            kBytes += { static_cast<char>(rkPixel.m_ucR), static_cast<char>(rkPixel.m_ucG),
                static_cast<char>(rkPixel.m_ucB) };
        }
        WriteRawPicture(m_kFolder.Path() / Path::ToNative(rkPath.c_str()), iType,
            static_cast<int>(rkPixels.size()), 1, kBytes);
    }

    void WriteGreyPicture (const std::string& rkPath)
    {
        WritePicture(rkPath, { { 128, 128, 128 }, { 128, 128, 128 } });
    }

    // The node between the billboard and the quad, which carries the states.
    static Node* QuadHolder (BillboardNode* pkBillboard)
    {
        // Returns null when the first child is not a Node.
        return DynamicCast<Node>(pkBillboard->GetChildAt(0));
    }

    static Texture* TextureOf (Spatial* pkSpatial)
    {
        // The lookup does not reach into children: the billboard, whose child holds a texture
        // state, still yields null in the test below.
        SmartPointer<RenderState> spkState = pkSpatial->FindRenderState(RenderState::TEXTURE);
        TextureState* pkTextures = DynamicCast<TextureState>(spkState);
        // Only texture unit 0 is read, and a spatial with no texture state gives null.
        return pkTextures ? pkTextures->GetTexture(0) : nullptr;
    }

    static std::vector<unsigned char> Alphas (const Texture* pkTexture)
    {
        std::vector<unsigned char> kAlphas;
        const Image* pkImage = pkTexture->Image();
        // Indexes four bytes a pixel and takes byte 3 as alpha, so it only reads RGBA8888 images
        // correctly; Quantity is used as the pixel count.
        for (int i = 0; i < pkImage->Quantity(); i++)
            kAlphas.push_back(pkImage->Data()[4 * i + 3]);
        return kAlphas;
    }

    TemporaryFolder m_kFolder;
    // Declared after the folder, so it is built from a folder that already exists and, by reverse
    // destruction order, is torn down before the folder is.
    WorkingFolderSwitch m_kSwitch{ m_kFolder.Path() };
};

}

TEST_F(BillboardTest, PicturePathsFollowTheStageAndFrameNumbers)
{
    // Stage numbers are zero-based and padded to two digits: stage 0 is picture 01, stage 8
    // picture 09.
    EXPECT_EQ(TreePicturePath(0), ".\\data\\textures\\trees\\bb_stage01.tvi");
    EXPECT_EQ(TreePicturePath(8), ".\\data\\textures\\trees\\bb_stage09.tvi");

    struct Case { int iFrame; const char* acPicture; };
    // Frames 2 to 7 and 9 to 14 have their own pictures; frames 0, 1, 8, 15 and -1 all fall back
    // to 01, which covers both out-of-range ends and the gap at 8.
    const Case akCase[] = {
        { 0, "01" }, { 1, "01" }, { 2, "02" }, { 7, "07" }, { 8, "01" }, { 9, "09" },
        { 13, "13" }, { 14, "14" }, { 15, "01" }, { -1, "01" },
    };
    for (const Case& rkCase : akCase)
    {
        EXPECT_EQ(FirePicturePath(rkCase.iFrame),
            std::string(".\\data\\textures\\fire\\fire32_") + rkCase.acPicture + ".tvi")
            << rkCase.iFrame;
    }
}

TEST_F(BillboardTest, BillboardsHoldALiftedQuadOfTheirSizeWithKeyedStates)
{
    // Stage 4 and frame 3 name bb_stage05 and fire32_03; only these two pictures exist, so a
    // builder reaching for any other path would throw.
    WriteGreyPicture(TreePicturePath(4));
    WriteGreyPicture(FirePicturePath(3));
    SmartPointer<Camera> spkCamera = new Camera;

    struct Case
    {
        const char* acWhat;
        SmartPointer<BillboardNode> spkBillboard;
        Camera* pkCamera;
        float fLift, fHalfX, fHalfY;
    };
    // The tree is 7 by 10 units lifted 4.5, the fire 9 by 9 lifted 0.3; only the tree is given the
    // camera, and the fire must report none.
    const Case akCase[] = {
        { "tree", CreateTreeBillboard(spkCamera, 4, true), spkCamera, 4.5f, 3.5f, 5.0f },
        { "fire", CreateFireBillboard(3), nullptr, 0.3f, 4.5f, 4.5f },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        BillboardNode* pkBillboard = rkCase.spkBillboard;
        EXPECT_EQ(pkBillboard->GetCamera(), rkCase.pkCamera);
        ASSERT_EQ(pkBillboard->GetQuantity(), 1);
        Node* pkHolder = QuadHolder(pkBillboard);
        ASSERT_NE(pkHolder, nullptr);
        EXPECT_TRUE(Same(pkHolder->LocalTranslate(), Vector3(0.0f, rkCase.fLift, 0.0f)));
        ASSERT_EQ(pkHolder->GetQuantity(), 1);

        TriMesh* pkQuad = DynamicCast<TriMesh>(pkHolder->GetChildAt(0));
        ASSERT_NE(pkQuad, nullptr);
        ASSERT_EQ(pkQuad->VertexQuantity(), 4);
        ASSERT_EQ(pkQuad->TriangleQuantity(), 2);
        float fX = rkCase.fHalfX, fY = rkCase.fHalfY;
        // Corners run bottom-left, bottom-right, top-left, top-right, and each uv matches its
        // corner, e.g. the tree's vertex 1 at (3.5, -5) has uv (1, 0).
        const Vector3 akCorner[4] = {
            { -fX, -fY, 0.0f }, { fX, -fY, 0.0f }, { -fX, fY, 0.0f }, { fX, fY, 0.0f }
        };
        const float aafUV[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
        for (int i = 0; i < 4; i++)
        {
            EXPECT_TRUE(Same(pkQuad->Vertices()[i], akCorner[i])) << i;
            EXPECT_EQ(pkQuad->Textures0()[i].X(), aafUV[i][0]) << i;
            EXPECT_EQ(pkQuad->Textures0()[i].Y(), aafUV[i][1]) << i;
        }
        EXPECT_EQ(pkQuad->Normals(), nullptr);
        EXPECT_EQ(pkQuad->Colors(), nullptr);

        // The states sit on the holder only.
        EXPECT_EQ(TextureOf(pkBillboard), nullptr);
        EXPECT_EQ(TextureOf(pkQuad), nullptr);
        Texture* pkTexture = TextureOf(pkHolder);
        ASSERT_NE(pkTexture, nullptr);
        // Keyed pictures come back as RGBA8888 because the key adds an alpha byte to each RGB888
        // pixel.
        EXPECT_EQ(pkTexture->Image()->Type(), Image::RGBA8888);
        EXPECT_EQ(pkTexture->Filter(), Texture::FM_LINEAR);
        EXPECT_EQ(pkTexture->Mipmap(), Texture::MM_LINEAR_LINEAR);
        EXPECT_EQ(pkTexture->Apply(), Texture::AM_REPLACE);
        EXPECT_EQ(pkTexture->Wrap(), Texture::WM_WRAP_S_WRAP_T);

        AlphaState* pkAlpha = DynamicCast<AlphaState>(
            pkHolder->FindRenderState(RenderState::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        EXPECT_TRUE(pkAlpha->Blend());
        EXPECT_EQ(pkAlpha->SrcBlendFactor(), AlphaState::SrcBlend::SRC_ALPHA);
        EXPECT_EQ(pkAlpha->DstBlendFactor(), AlphaState::DstBlend::ONE_MINUS_SRC_ALPHA);
        // Cleared texels have alpha 0, so they fail the GREATER 0.5 test and are not drawn.
        EXPECT_TRUE(pkAlpha->Test());
        EXPECT_EQ(pkAlpha->TestFunc(), AlphaState::TestFunction::GREATER);
        EXPECT_EQ(pkAlpha->TestRef(), 0.5f);
        // Keyed textures carry no light state, unlike the plain texture in a later test.
        EXPECT_EQ(pkHolder->FindRenderState(RenderState::LIGHT), nullptr);
    }
}

TEST_F(BillboardTest, TheKeyClearsPixelsWithinItsToleranceInEveryChannel)
{
    struct Case
    {
        const char* acWhat;
        std::vector<Rgb> kPixels;
        std::vector<unsigned char> kAlphas;
        SmartPointer<Texture> (*pfnBuild) ();
    };
    // A pixel is cleared only if every channel lies within the tolerance of the key, bounds
    // included: for white at 150, 105 clears but 90 or 104 in any channel keeps alpha 255; for
    // (10, 200, 30) at 5, (5, 205, 35) clears, while any channel off by 6 keeps it.
    const Case akCase[] = {
        { "tree: white, tolerance 150",
            { { 255, 255, 255 }, { 200, 255, 240 }, { 105, 105, 105 }, { 90, 255, 255 },
              { 255, 104, 255 }, { 255, 255, 0 } },
            { 0, 0, 0, 255, 255, 255 },
            [] { return SmartPointer<Texture>(TextureOf(QuadHolder(
                CreateTreeBillboard(nullptr, 0, true)))); } },
        { "fire: black, tolerance 100",
            { { 0, 0, 0 }, { 100, 100, 100 }, { 30, 60, 90 }, { 101, 0, 0 }, { 0, 0, 101 },
              { 255, 200, 0 } },
            { 0, 0, 0, 255, 255, 255 },
            [] { return SmartPointer<Texture>(TextureOf(QuadHolder(CreateFireBillboard(1)))); } },
        { "own key (10, 200, 30), tolerance 5",
            { { 10, 200, 30 }, { 5, 205, 35 }, { 4, 200, 30 }, { 10, 194, 30 },
              { 10, 200, 36 }, { 30, 200, 10 } },
            { 0, 0, 255, 255, 255, 255 },
            [] {
                SmartPointer<Node> spkNode = new Node(1, 1);
                // Any node can take the keyed texture, not only a billboard's holder, and the path
                // here lies outside the trees and fire folders.
                ApplyAlphaTexture(static_cast<Node*>(spkNode), ".\\data\\own.tvi", 5, 10, 200, 30,
                    false, false, 0.25f);
                return SmartPointer<Texture>(TextureOf(spkNode));
            } },
    };
    // Pictures are written from the cases' own pixels before any build, since each builder reads
    // its file when it is called.
    WritePicture(TreePicturePath(0), akCase[0].kPixels);
    WritePicture(FirePicturePath(1), akCase[1].kPixels);
    WritePicture(".\\data\\own.tvi", akCase[2].kPixels);

    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        SmartPointer<Texture> spkTexture = rkCase.pfnBuild();
        ASSERT_NE(spkTexture, nullptr);
        EXPECT_EQ(Alphas(spkTexture), rkCase.kAlphas);
        const unsigned char* pucPixels = spkTexture->Image()->Data();
        for (std::size_t i = 0; i < rkCase.kPixels.size(); i++)
        {
            // Keying changes alpha only; the colour bytes are copied through unchanged, including
            // those of cleared pixels.
            EXPECT_EQ(pucPixels[4 * i], rkCase.kPixels[i].m_ucR) << i;
            EXPECT_EQ(pucPixels[4 * i + 1], rkCase.kPixels[i].m_ucG) << i;
            EXPECT_EQ(pucPixels[4 * i + 2], rkCase.kPixels[i].m_ucB) << i;
        }
    }
}

TEST_F(BillboardTest, EachPathIsLoadedOnceAndItsTextureShared)
{
    // White then black, so the tree key of white at tolerance 150 clears only the first pixel.
    WritePicture(TreePicturePath(2), { { 255, 255, 255 }, { 0, 0, 0 } });
    WriteGreyPicture(FirePicturePath(1));

    SmartPointer<BillboardNode> spkFirst = CreateTreeBillboard(nullptr, 2, true);
    Texture* pkShared = TextureOf(QuadHolder(spkFirst));
    ASSERT_NE(pkShared, nullptr);
    EXPECT_EQ(TextureCache::Find(TreePicturePath(2)), pkShared);

    // Once cached, the file is no longer read, and a call with another key
    // and tolerance gets the first call's texture unchanged.
    std::filesystem::remove(m_kFolder.Path() / Path::ToNative(TreePicturePath(2).c_str()));
    SmartPointer<BillboardNode> spkSecond = CreateTreeBillboard(nullptr, 2, true);
    EXPECT_EQ(TextureOf(QuadHolder(spkSecond)), pkShared);
    SmartPointer<Node> spkOther = new Node(1, 1);
    // A black key at tolerance 255 would clear both pixels if it were applied, so the alphas
    // staying {0, 255} below show the cached texture came back untouched.
    ApplyAlphaTexture(static_cast<Node*>(spkOther), TreePicturePath(2).c_str(), 255, 0, 0, 0,
        false, false, 0.0f);
    EXPECT_EQ(TextureOf(spkOther), pkShared);
    EXPECT_EQ(Alphas(pkShared), (std::vector<unsigned char>{ 0, 255 }));
    EXPECT_EQ(pkShared->Wrap(), Texture::WM_WRAP_S_WRAP_T);

    // Frames without a picture of their own share picture 01.
    Texture* pkFireTexture = TextureOf(QuadHolder(CreateFireBillboard(0)));
    EXPECT_EQ(TextureOf(QuadHolder(CreateFireBillboard(1))), pkFireTexture);
    EXPECT_EQ(TextureOf(QuadHolder(CreateFireBillboard(8))), pkFireTexture);
    // Two entries, bb_stage03 and fire32_01, since frames 0, 1 and 8 all name the same path.
    EXPECT_EQ(TextureCache::GetQuantity(), 2);

    // Paths are compared as texts: the same file written otherwise is
    // another entry.
    std::string kSlashed = "./data/textures/fire/fire32_01.tvi";
    SmartPointer<Node> spkSlashed = new Node(1, 1);
    ApplyAlphaTexture(static_cast<Node*>(spkSlashed), kSlashed.c_str(), 100, 0, 0, 0, true,
        true, 0.5f);
    EXPECT_NE(TextureOf(spkSlashed), pkFireTexture);
    EXPECT_EQ(TextureCache::GetQuantity(), 3);
    // Insert refuses a path that is already present and leaves the stored texture in place, as the
    // Find after it confirms.
    EXPECT_FALSE(TextureCache::Insert(kSlashed, pkShared));
    EXPECT_EQ(TextureCache::Find(kSlashed), TextureOf(spkSlashed));

    // Clearing lets go of the cache's references only.
    TextureCache::Clear();
    EXPECT_EQ(TextureCache::GetQuantity(), 0);
    EXPECT_EQ(TextureCache::Find(TreePicturePath(2)), nullptr);
    // The holder's texture state still references the texture, so it outlives its cache entry.
    EXPECT_EQ(TextureOf(QuadHolder(spkFirst)), pkShared);
}

TEST_F(BillboardTest, APlainTextureIsLitOnlyByTheCallThatLoadsIt)
{
    WriteGreyPicture(TreePicturePath(0));

    // With false no key is applied; both calls name the same path, so the second is served from
    // the cache.
    SmartPointer<BillboardNode> spkFirst = CreateTreeBillboard(nullptr, 0, false);
    SmartPointer<BillboardNode> spkSecond = CreateTreeBillboard(nullptr, 0, false);

    Node* pkFirst = QuadHolder(spkFirst);
    Texture* pkTexture = TextureOf(pkFirst);
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->Image()->Type(), Image::RGB888);
    EXPECT_EQ(pkTexture->Wrap(), Texture::WM_WRAP_S_WRAP_T);
    EXPECT_EQ(pkTexture->Apply(), Texture::AM_REPLACE);
    EXPECT_EQ(pkFirst->FindRenderState(RenderState::ALPHA), nullptr);

    LightState* pkLights = DynamicCast<LightState>(pkFirst->FindRenderState(RenderState::LIGHT));
    ASSERT_NE(pkLights, nullptr);
    ASSERT_EQ(pkLights->GetLightQuantity(), 1);
    AmbientLight* pkLight = DynamicCast<AmbientLight>(pkLights->GetLight(0));
    ASSERT_NE(pkLight, nullptr);
    EXPECT_EQ(pkLight->Ambient(), ColorRGB(0.25f, 0.25f, 0.25f));
    EXPECT_EQ(pkLight->Diffuse(), ColorRGB(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(pkLight->Specular(), ColorRGB(0.1f, 0.1f, 0.1f));

    Node* pkSecond = QuadHolder(spkSecond);
    // The cache hit returns the shared texture without adding a light, so only the holder of the
    // call that read the file is lit.
    EXPECT_EQ(TextureOf(pkSecond), pkTexture);
    EXPECT_EQ(pkSecond->FindRenderState(RenderState::LIGHT), nullptr);
}

TEST_F(BillboardTest, PicturesThatCannotBeUsedThrowAndAreNotCached)
{
    // An RGBA8888 picture has 4 bytes a pixel; the key reads RGB888 only.
    WriteRawPicture(m_kFolder.Path() / "data" / "textures" / "fire" / "fire32_05.tvi",
        Image::RGBA8888, 2, 1, std::string(8, '\x40'));

    // Stage 2 names bb_stage03 and frame 9 fire32_09, neither of which is written, so those cases
    // fail on a missing file; frame 5 finds its file, but it holds two RGBA8888 pixels in 8 bytes.
    struct Case { const char* acWhat; std::function<void ()> kBuild; std::string kMessage; };
    const Case akCase[] = {
        { "keyed tree", [] { CreateTreeBillboard(nullptr, 2, true); },
            "Error applying alpha texture: .\\data\\textures\\trees\\bb_stage03.tvi" },
        { "keyed fire", [] { CreateFireBillboard(9); },
            "Error applying alpha texture: .\\data\\textures\\fire\\fire32_09.tvi" },
        { "plain tree", [] { CreateTreeBillboard(nullptr, 2, false); },
            "Failed to load texture : .\\data\\textures\\trees\\bb_stage03.tvi" },
        { "RGBA picture", [] { CreateFireBillboard(5); },
            "Error applying alpha texture: .\\data\\textures\\fire\\fire32_05.tvi"
            " (not an RGB888 picture)" },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acWhat);
        try
        {
            rkCase.kBuild();
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& rkError)
        {
            // Keyed and plain loads report a missing file with different prefixes, and the RGBA
            // case adds a reason after the path.
            EXPECT_EQ(rkError.what(), rkCase.kMessage);
        }
        // Checked after each case: a failed load adds no cache entry, whether the file is missing
        // or holds the wrong picture type.
        EXPECT_EQ(TextureCache::GetQuantity(), 0);
    }
}
