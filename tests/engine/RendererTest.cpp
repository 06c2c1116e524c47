/*
 * Tests Renderer through RecordingRenderer, which records the calls it receives as slot names with
 * the pointers passed. Tests read these back through m_kCalls, Slots, PointersOf and Count, and
 * empty them with Clear. The cases cover the drawing area and its pixel count, the camera
 * hand-off, the order in which render states reach their setters, texture-unit allocation, shader
 * binding and constant loading, scene drawing, name lookup and the printed tree. When several
 * renderers are alive at once, each of them is told about a dying texture or shader.
 */
#include "RecordingRenderer.h"
#include "ZylAlphaState.h"
#include "ZylCamera.h"
#include "ZylCullState.h"
#include "ZylDefaultStates.h"
#include "ZylDitherState.h"
#include "ZylFactoryMap.h"
#include "ZylFogState.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylPixelShader.h"
#include "ZylPolygonOffsetState.h"
#include "ZylRenderState.h"
#include "ZylShadeState.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include "ZylVertexColorState.h"
#include "ZylVertexShader.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"
#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// A camera that remembers the sizes it was told about.
class ResizeCamera : public Camera
{
public:
    // Each resize the camera receives is kept as a {width, height} pair, so a test can see both
    // whether it was told and with which size.
    void HandleResize (int iWidth, int iHeight) override
    {
        m_kSizes.push_back({iWidth, iHeight});
    }

    std::vector<std::vector<int>> m_kSizes;
};

// A fresh state of each kind, in StateKind order, so the hand-off can be
// told apart from the defaults per kind.
RenderState* MakeStateOfKind (int iKind)
{
    // ZBUFFER, like any value not listed, is reached through the default branch.
    switch (iKind)
    {
    case RenderState::ALPHA: return new AlphaState;
    case RenderState::DITHER: return new DitherState;
    case RenderState::CULL: return new CullState;
    case RenderState::FOG: return new FogState;
    case RenderState::LIGHT: return new LightState;
    case RenderState::MATERIAL: return new MaterialState;
    case RenderState::POLYGONOFFSET: return new PolygonOffsetState;
    case RenderState::SHADE: return new ShadeState;
    case RenderState::TEXTURE: return new TextureState;
    case RenderState::VERTEXCOLOR: return new VertexColorState;
    case RenderState::WIREFRAME: return new WireframeState;
    default: return new ZBufferState;
    }
}

// Indexed by StateKind value. gs_aiSetterOrder below differs from this order only in putting CULL
// before DITHER.
const char* const gs_aacSetterOfKind[RenderState::MAX_STATE] = {
    "SetAlphaState", "SetDitherState", "SetCullState", "SetFogState",
    "SetLightState", "SetMaterialState", "SetPolygonOffsetState", "SetShadeState",
    "SetTextureState", "SetVertexColorState", "SetWireframeState", "SetZBufferState"
};

// The kinds in the order of the setter slots.
const int gs_aiSetterOrder[RenderState::MAX_STATE] = {
    RenderState::ALPHA, RenderState::CULL, RenderState::DITHER, RenderState::FOG,
    RenderState::LIGHT, RenderState::MATERIAL, RenderState::POLYGONOFFSET,
    RenderState::SHADE, RenderState::TEXTURE, RenderState::VERTEXCOLOR,
    RenderState::WIREFRAME, RenderState::ZBUFFER
};

// A one-triangle mesh in front of a default camera (which looks along +z
// from the origin between distances 1 and 2), moved by the given offset.
SmartPointer<TriMesh> MakeMesh (const Vector3& rkOffset, VertexShader* pkVertexShader = nullptr,
    PixelShader* pkPixelShader = nullptr)
{
    // At z 1.5 the triangle lies midway between the near and far distances. An offset of -6 on z
    // moves it to -4.5, behind the camera.
    Vector3* akVertex = new Vector3[3]{
        Vector3(0.0f, 0.0f, 1.5f) + rkOffset,
        Vector3(0.1f, 0.0f, 1.5f) + rkOffset,
        Vector3(0.0f, 0.1f, 1.5f) + rkOffset
    };
    int* aiIndex = new int[3]{0, 1, 2};
    // One triangle over indices 0, 1 and 2. Apart from vertices and indices, the optional shaders
    // are the only parts given.
    SmartPointer<TriMesh> spkMesh = new TriMesh(3, akVertex, nullptr, nullptr, nullptr, 1,
        aiIndex, nullptr, nullptr, nullptr, nullptr, pkVertexShader, pkPixelShader);
    spkMesh->UpdateSpatial(0.0f, true);
    return spkMesh;
}

std::string Text (const TextTree& rkTree, int i)
{
    // GetText may return null. Turning that into "" lets EXPECT_EQ compare std::string values
    // without dereferencing null.
    return rkTree.GetText(i) ? rkTree.GetText(i) : "";
}

std::string Owned (char* acText)
{
    // Copies the text and frees the new[] buffer, so each FormatTypeLine result is released once
    // it has been read.
    std::string kText = acText;
    delete[] acText;
    return kText;
}

}

TEST(Renderer, ConstructionGivesTheAreaAWhiteBackgroundAndNothingElse)
{
    RecordingRenderer kRenderer(1350, 950);
    EXPECT_EQ(0, kRenderer.X());
    EXPECT_EQ(0, kRenderer.Y());
    EXPECT_EQ(1350, kRenderer.Width());
    EXPECT_EQ(950, kRenderer.Height());
    EXPECT_EQ(1350 * 950, kRenderer.PixelQuantity());
    EXPECT_EQ(ColorRGB::WHITE, kRenderer.BackgroundColor());
    EXPECT_EQ(nullptr, (Camera*)kRenderer.GetCamera());

    const Renderer& rkConst = kRenderer;
    EXPECT_FALSE(rkConst.HasMultitexture() || rkConst.HasSeparateSpecular()
        || rkConst.HasStencilBlendColor() || rkConst.HasStencil() || rkConst.HasBorderClamp()
        || rkConst.HasTexEnvAdd() || rkConst.HasTexEnvCombine() || rkConst.HasTexEnvDot3()
        || rkConst.CanBumpMap());
    EXPECT_FALSE(rkConst.FreezeStates() || rkConst.ReverseCulling()
        || rkConst.DrawingReflection() || rkConst.OverrideAlphaState()
        || rkConst.OverrideTextureState());
    EXPECT_EQ(0, rkConst.VertexShaderLevel());
    EXPECT_EQ(0, rkConst.PixelShaderLevel());
    EXPECT_EQ(0, rkConst.MaxTextureUnits());
    EXPECT_EQ(0u, rkConst.TextureUnitMask());
    EXPECT_EQ(Renderer::LIGHTING_NORMAL, rkConst.LightingPass());
    EXPECT_EQ(nullptr, rkConst.CurBumpMap());
    EXPECT_EQ(nullptr, rkConst.CurPixelShader());
    EXPECT_EQ(nullptr, rkConst.CurVertexShader());
    // Construction itself records no call.
    EXPECT_TRUE(kRenderer.m_kCalls.empty());
}

TEST(Renderer, IsNeverBuiltFromAStream)
{
    EXPECT_STREQ("TavRenderer", Renderer::ms_kTypeRecord.GetName());
    // The type record exists with a name, but no factory is registered under it.
    EXPECT_EQ(nullptr, FactoryMap::Find("TavRenderer"));
}

TEST(Renderer, MoveResizeAndReshapeIgnoreImpossibleAreas)
{
    enum Operation { MOVE, RESIZE, RESHAPE };
    struct Case
    {
        const char* acName;
        Operation eOperation;
        // Up to four arguments: x and y for a move, width and height for a resize, and the corners
        // x0, y0, x1, y1 for a reshape.
        int aiArgument[4];
        int iX, iY, iWidth, iHeight;
        bool bResized;
    };
    // Reshape {10, 10, 20, 30} gives x 10, y 10, width 20 - 10 = 10 and height 30 - 10 = 20. A
    // negative position, a zero or negative size, or swapped corners each leave the area at its
    // 1350 by 950 start.
    const Case akCases[] = {
        { "move", MOVE, {5, 7}, 5, 7, 1350, 950, false },
        { "move to the origin", MOVE, {0, 0}, 0, 0, 1350, 950, false },
        { "move to a negative x", MOVE, {-1, 7}, 0, 0, 1350, 950, false },
        { "move to a negative y", MOVE, {5, -1}, 0, 0, 1350, 950, false },
        { "resize", RESIZE, {800, 600}, 0, 0, 800, 600, true },
        { "resize to no width", RESIZE, {0, 10}, 0, 0, 1350, 950, false },
        { "resize to no height", RESIZE, {10, 0}, 0, 0, 1350, 950, false },
        { "resize to a negative size", RESIZE, {-10, -10}, 0, 0, 1350, 950, false },
        { "reshape", RESHAPE, {10, 10, 20, 30}, 10, 10, 10, 20, true },
        { "reshape to no width", RESHAPE, {10, 10, 10, 30}, 0, 0, 1350, 950, false },
        { "reshape to no height", RESHAPE, {10, 30, 20, 30}, 0, 0, 1350, 950, false },
        { "reshape with corners swapped", RESHAPE, {20, 30, 10, 10}, 0, 0, 1350, 950, false },
    };
    for (const Case& rkCase : akCases)
    {
        // Each case runs both with and without a camera, which shows that the area changes the
        // same way either way.
        for (bool bWithCamera : {true, false})
        {
            SCOPED_TRACE(std::string(rkCase.acName) + (bWithCamera ? " with" : " without")
                + " a camera");
            SmartPointer<ResizeCamera> spkCamera = new ResizeCamera;
            RecordingRenderer kRenderer(1350, 950);
            if (bWithCamera)
                kRenderer.SetCamera(spkCamera);

            const int* aiArg = rkCase.aiArgument;
            switch (rkCase.eOperation)
            {
            case MOVE: kRenderer.Move(aiArg[0], aiArg[1]); break;
            case RESIZE: kRenderer.Resize(aiArg[0], aiArg[1]); break;
            case RESHAPE: kRenderer.Reshape(aiArg[0], aiArg[1], aiArg[2], aiArg[3]); break;
            }

            EXPECT_EQ(rkCase.iX, kRenderer.X());
            EXPECT_EQ(rkCase.iY, kRenderer.Y());
            EXPECT_EQ(rkCase.iWidth, kRenderer.Width());
            EXPECT_EQ(rkCase.iHeight, kRenderer.Height());
            EXPECT_EQ(rkCase.iWidth * rkCase.iHeight, kRenderer.PixelQuantity());
            std::vector<std::vector<int>> kExpected;
            // The camera is told only of a resize or reshape that took effect, with the new width
            // and height. A move never reaches it.
            if (bWithCamera && rkCase.bResized)
                kExpected.push_back({rkCase.iWidth, rkCase.iHeight});
            EXPECT_EQ(kExpected, spkCamera->m_kSizes);
        }
    }
}

TEST(Renderer, PixelCountOfAnAreaTooLargeForAnIntIsHeldAtTheLargestInt)
{
    // 100000 * 100000 = 10^10 does not fit in int, so the count is held at INT_MAX. After the
    // regular 640 by 480 resize, 70000 * 70000 = 4.9 * 10^9 overflows again, and the count is
    // again INT_MAX while Width follows the request.
    RecordingRenderer kRenderer(100000, 100000);
    EXPECT_EQ(INT_MAX, kRenderer.PixelQuantity());
    kRenderer.Resize(640, 480);
    kRenderer.Resize(70000, 70000);
    EXPECT_EQ(70000, kRenderer.Width());
    EXPECT_EQ(INT_MAX, kRenderer.PixelQuantity());
}

TEST(Renderer, StatesGoToTheirSettersUnlessFrozenOrOverridden)
{
    SmartPointer<RenderState> aspkState[RenderState::MAX_STATE];
    for (int i = 0; i < RenderState::MAX_STATE; i++)
        aspkState[i] = MakeStateOfKind(i);

    struct Case
    {
        const char* acName;
        bool bFreeze, bOverrideAlpha, bOverrideTexture;
        // iApplied is the number of setter calls each pass must make: 12 kinds less one per
        // overridden kind, or none while frozen.
        int iApplied;
    };
    const Case akCases[] = {
        { "plain", false, false, false, 12 },
        { "alpha overridden", false, true, false, 11 },
        { "texture overridden", false, false, true, 11 },
        { "both overridden", false, true, true, 10 },
        { "frozen", true, false, false, 0 },
        { "frozen and overridden", true, true, true, 0 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        RecordingRenderer kRenderer;
        kRenderer.FreezeStates() = rkCase.bFreeze;
        kRenderer.OverrideAlphaState() = rkCase.bOverrideAlpha;
        kRenderer.OverrideTextureState() = rkCase.bOverrideTexture;

        // Given states in kind order, defaults in setter order; both skip
        // the overridden kinds and stop altogether while frozen.
        auto Expect = [&] (const int* aiOrder, auto oStateOf)
        {
            // oStateOf is an auto parameter because the two passes give different lambdas for the
            // expected state of a kind. The Clear at the end lets the next pass start from an
            // empty record.
            std::vector<std::string> kSlots;
            std::vector<const void*> kPointers;
            for (int i = 0; !rkCase.bFreeze && i < RenderState::MAX_STATE; i++)
            {
                int iKind = aiOrder[i];
                if ((iKind == RenderState::ALPHA && rkCase.bOverrideAlpha)
                ||  (iKind == RenderState::TEXTURE && rkCase.bOverrideTexture))
                {
                    continue;
                }
                kSlots.push_back(gs_aacSetterOfKind[iKind]);
                kPointers.push_back(oStateOf(iKind));
            }
            EXPECT_EQ(rkCase.iApplied, (int)kSlots.size());
            EXPECT_EQ(kSlots, kRenderer.Slots());
            std::vector<const void*> kRecorded;
            // Each setter call records the state it was handed as its first pointer.
            for (const RecordingRenderer::Call& rkCall : kRenderer.m_kCalls)
                kRecorded.push_back(rkCall.m_kPointers.at(0));
            EXPECT_EQ(kPointers, kRecorded);
            kRenderer.Clear();
        };

        // SetStates hands over the given array in kind order, index 0 through 11.
        kRenderer.SetStates(aspkState);
        const int aiKindOrder[RenderState::MAX_STATE] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        Expect(aiKindOrder, [&] (int iKind) -> const void* {
            return (RenderState*)aspkState[iKind]; });

        // SetDefaultStates hands over the shared default of each kind in gs_aiSetterOrder, so CULL
        // comes before DITHER here.
        kRenderer.SetDefaultStates();
        Expect(gs_aiSetterOrder, [] (int iKind) -> const void* {
            return DefaultStates::Get(iKind); });
    }
}

TEST(Renderer, TextureUnitsAreHandedOutHighestFirstWithinTheDevice)
{
    struct Case
    {
        const char* acName;
        int iUnits;
        std::vector<int> kReserved;
        int iRequest;
        int iResult;
        unsigned int uiMaskAfter;
    };
    // A search starts from the highest unit below both the device count and four, so 8 units still
    // start at 3. With units 3 and 1 reserved the search finds 2, and the mask then has bits 1, 2
    // and 3 set: 0xE. A negative request means any free unit. In these cases a numbered request is
    // granted when that unit is free and below four.
    const Case akCases[] = {
        { "highest free of four", 4, {}, -1, 3, 0x8u },
        { "below the reserved ones", 4, {3, 2}, -1, 1, 0xEu },
        { "past a gap", 4, {3, 1}, -1, 2, 0xEu },
        { "all four reserved", 4, {0, 1, 2, 3}, -1, -1, 0xFu },
        { "no units on the device", 0, {}, -1, -1, 0x0u },
        { "a single unit", 1, {}, -1, 0, 0x1u },
        { "the single unit taken", 1, {0}, -1, -1, 0x1u },
        { "more units than four", 8, {}, -1, 3, 0x8u },
        { "any negative request", 4, {}, -7, 3, 0x8u },
        { "a free unit by number", 4, {3}, 2, 2, 0xCu },
        { "a reserved unit by number", 4, {2}, 2, -1, 0x4u },
        { "a unit by number past the device", 1, {}, 2, 2, 0x4u },
        { "unit 4", 4, {}, 4, -1, 0x0u },
        { "unit 32", 4, {}, 32, -1, 0x0u },
        { "the largest unit number", 4, {}, INT_MAX, -1, 0x0u },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        RecordingRenderer kRenderer;
        kRenderer.SetTextureUnits(rkCase.iUnits);
        // Reserved units are taken by number first, and each must be granted exactly as asked.
        for (int iUnit : rkCase.kReserved)
            ASSERT_EQ(iUnit, kRenderer.AllocateTextureUnit(iUnit));

        EXPECT_EQ(rkCase.iResult, kRenderer.AllocateTextureUnit(rkCase.iRequest));
        EXPECT_EQ(rkCase.uiMaskAfter, kRenderer.TextureUnitMask());
    }
}

TEST(Renderer, TextureUnitQueriesAndReleasesRefuseUnitsOutsideZeroToThree)
{
    RecordingRenderer kRenderer;
    kRenderer.SetTextureUnits(4);
    for (int iUnit = 0; iUnit < 4; iUnit++)
        ASSERT_EQ(iUnit, kRenderer.AllocateTextureUnit(iUnit));

    // Unit numbers outside 0 to 3 read as unused and are not released, so the full mask 0xF stays.
    // These include both int extremes and the values around 32, the mask's bit width.
    for (int iUnit : {-1, 4, 31, 32, 33, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(iUnit);
        EXPECT_FALSE(kRenderer.IsTextureUnitUsed(iUnit));
        kRenderer.ReleaseTextureUnit(iUnit);
        EXPECT_EQ(0xFu, kRenderer.TextureUnitMask());
    }

    // Releasing unit 2 clears only its bit. With unit 3 still held, the next any-unit request
    // comes down to 2.
    kRenderer.ReleaseTextureUnit(2);
    EXPECT_FALSE(kRenderer.IsTextureUnitUsed(2));
    EXPECT_TRUE(kRenderer.IsTextureUnitUsed(3));
    EXPECT_EQ(2, kRenderer.AllocateTextureUnit(-1));
}

TEST(Renderer, SetCameraActivatesTheNewCameraAndHandsBackTheOldOne)
{
    SmartPointer<Camera> spkA = new Camera, spkB = new Camera;
    RecordingRenderer kRenderer;

    // SetCamera returns the camera it replaces, here none, and marks the new camera active.
    EXPECT_EQ(nullptr, (Camera*)kRenderer.SetCamera(spkA));
    EXPECT_TRUE(spkA->Active());

    // The replaced camera is handed back and made inactive.
    EXPECT_EQ(spkA, kRenderer.SetCamera(spkB));
    EXPECT_FALSE(spkA->Active());
    EXPECT_TRUE(spkB->Active());
    EXPECT_EQ(spkB, kRenderer.GetCamera());

    // The same camera again stays current and active.
    EXPECT_EQ(spkB, kRenderer.SetCamera(spkB));
    EXPECT_TRUE(spkB->Active());

    // Setting nullptr hands back the last camera, deactivates it and leaves the renderer with no
    // camera.
    EXPECT_EQ(spkB, kRenderer.SetCamera(nullptr));
    EXPECT_FALSE(spkB->Active());
    EXPECT_EQ(nullptr, (Camera*)kRenderer.GetCamera());
}

TEST(Renderer, DyingRendererLetsGoOfItsCameraWithoutDeactivatingIt)
{
    SmartPointer<Camera> spkCamera = new Camera;
    {
        RecordingRenderer kRenderer;
        kRenderer.SetCamera(spkCamera);
        // The renderer holds one reference besides the test's handle. Destroying the renderer
        // drops that reference but leaves the Active flag as it was.
        EXPECT_EQ(2, spkCamera->GetReferences());
    }
    EXPECT_EQ(1, spkCamera->GetReferences());
    EXPECT_TRUE(spkCamera->Active());
}

TEST(Renderer, EveryLiveRendererReleasesADyingTexture)
{
    // The renderers only pass the texture on; any address stands for one.
    int iToken = 0;
    Texture* pkTexture = reinterpret_cast<Texture*>(&iToken);

    // No renderer alive: nothing to do.
    Renderer::ReleaseTextureEverywhere(pkTexture);

    std::unique_ptr<RecordingRenderer> aspkRenderer[3];
    for (auto& rspkRenderer : aspkRenderer)
        rspkRenderer = std::make_unique<RecordingRenderer>();
    // Every live renderer gets exactly one ReleaseTexture call carrying the same pointer.
    Renderer::ReleaseTextureEverywhere(pkTexture);
    for (auto& rspkRenderer : aspkRenderer)
        EXPECT_EQ(std::vector<const void*>{pkTexture}, rspkRenderer->PointersOf("ReleaseTexture"));

    // Unlinking from the middle and from either end keeps the rest listed.
    for (int iDying : {1, 2, 0})
    {
        SCOPED_TRACE(iDying);
        aspkRenderer[iDying].reset();
        for (auto& rspkRenderer : aspkRenderer)
        {
            // Survivors are cleared, so Count below sees only the release from this round.
            if (rspkRenderer)
                rspkRenderer->Clear();
        }
        Renderer::ReleaseTextureEverywhere(pkTexture);
        for (auto& rspkRenderer : aspkRenderer)
        {
            if (rspkRenderer)
            {
                EXPECT_EQ(1, rspkRenderer->Count("ReleaseTexture"));
            }
        }
    }
}

TEST(Renderer, SetShadersBindsTheGeometrysShadersOrNone)
{
    SmartPointer<VertexShader> spkVertex = new VertexShader;
    SmartPointer<PixelShader> spkPixel = new PixelShader;
    SmartPointer<TriMesh> spkMesh = MakeMesh(Vector3::ZERO, spkVertex, spkPixel);
    RecordingRenderer kRenderer;

    // A mesh binds its vertex shader and then its pixel shader. nullptr binds nullptr to both, in
    // the same order.
    kRenderer.SetShaders(spkMesh);
    kRenderer.SetShaders(nullptr);

    EXPECT_EQ((std::vector<std::string>{"BindVertexShader", "BindPixelShader",
        "BindVertexShader", "BindPixelShader"}), kRenderer.Slots());
    EXPECT_EQ((std::vector<const void*>{(VertexShader*)spkVertex, nullptr}),
        kRenderer.PointersOf("BindVertexShader"));
    EXPECT_EQ((std::vector<const void*>{(PixelShader*)spkPixel, nullptr}),
        kRenderer.PointersOf("BindPixelShader"));
}

TEST(Renderer, ShaderConstantsLoadOnlyForTheGeometryWhoseShadersAreBound)
{
    SmartPointer<VertexShader> spkVertex = new VertexShader, spkOtherVertex = new VertexShader;
    SmartPointer<PixelShader> spkPixel = new PixelShader, spkOtherPixel = new PixelShader;

    enum Bound { OWN, OTHER, NONE };
    struct Case
    {
        const char* acName;
        bool bMeshVertex, bMeshPixel;
        Bound eVertexBound, ePixelBound;
        std::vector<std::string> kLoads;
    };
    const Case akCases[] = {
        { "no shaders", false, false, NONE, NONE, {} },
        { "vertex shader", true, false, OWN, NONE,
            {"LoadVertexShaderConstants"} },
        { "pixel shader", false, true, NONE, OWN,
            {"LoadPixelShaderConstants"} },
        { "both shaders", true, true, OWN, OWN,
            {"LoadVertexShaderConstants", "LoadPixelShaderConstants"} },
        { "another vertex shader bound", true, true, OTHER, OWN, {} },
        { "another pixel shader bound", true, true, OWN, OTHER, {} },
        { "the pixel shader unbound", true, true, OWN, NONE, {} },
        { "shaders bound for a mesh without", false, false, OTHER, OTHER, {} },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        VertexShader* pkMeshVertex = rkCase.bMeshVertex ? (VertexShader*)spkVertex : nullptr;
        PixelShader* pkMeshPixel = rkCase.bMeshPixel ? (PixelShader*)spkPixel : nullptr;
        SmartPointer<TriMesh> spkMesh = MakeMesh(Vector3::ZERO, pkMeshVertex, pkMeshPixel);

        RecordingRenderer kRenderer;
        // Bound indexes these arrays. OWN picks the mesh's own shader, which is nullptr when the
        // mesh has none. OTHER picks a separate shader, and NONE picks nullptr.
        VertexShader* apkVertex[] = {pkMeshVertex, spkOtherVertex, nullptr};
        PixelShader* apkPixel[] = {pkMeshPixel, spkOtherPixel, nullptr};
        kRenderer.BindVertexShader(apkVertex[rkCase.eVertexBound]);
        kRenderer.BindPixelShader(apkPixel[rkCase.ePixelBound]);
        // Clearing drops the bind calls, so only the loads are left in the record.
        kRenderer.Clear();

        // In these cases constants load only when both bound shaders equal the mesh's shaders,
        // with nullptr matching nullptr. Then one load is made per shader the mesh has, vertex
        // first. A mismatch on either stage stops both loads, and nullptr geometry loads nothing.
        kRenderer.LoadShaderConstants(spkMesh);
        kRenderer.LoadShaderConstants(nullptr);

        EXPECT_EQ(rkCase.kLoads, kRenderer.Slots());
        for (const RecordingRenderer::Call& rkCall : kRenderer.m_kCalls)
        {
            const void* pvConstants = rkCall.m_kSlot == "LoadVertexShaderConstants"
                ? spkMesh->VertexConstants() : spkMesh->PixelConstants();
            // Each load passes that stage's constants of the mesh, followed by the mesh itself.
            EXPECT_EQ((std::vector<const void*>{pvConstants, (TriMesh*)spkMesh}),
                rkCall.m_kPointers);
        }
    }
}

TEST(Renderer, StateConstantsOfTheCamera)
{
    const float fUnset = -99.0f;
    struct Case
    {
        int iKind;
        bool bWritten;
        float afValue[4];
    };
    // Kinds 0, 4 and 7 write the first SetFrame argument as a point with w 1. Kind 1 writes the
    // third argument with w 0, and kind 2 writes the second with w 0. Kinds 3, 22, 1000 and -1
    // leave the data untouched, and so does every kind when there is no camera.
    const Case akCases[] = {
        { 0, true, {1.0f, 2.0f, 3.0f, 1.0f} },
        { 1, true, {0.0f, 0.0f, 1.0f, 0.0f} },
        { 2, true, {0.0f, -1.0f, 0.0f, 0.0f} },
        { 3, false, {} },
        { 4, true, {1.0f, 2.0f, 3.0f, 1.0f} },
        { 7, true, {1.0f, 2.0f, 3.0f, 1.0f} },
        { 22, false, {} },
        { 1000, false, {} },
        { -1, false, {} },
    };
    SmartPointer<Camera> spkCamera = new Camera;
    spkCamera->SetFrame(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, -1.0f, 0.0f),
        Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f));
    for (const Case& rkCase : akCases)
    {
        for (bool bWithCamera : {true, false})
        {
            SCOPED_TRACE(std::to_string(rkCase.iKind) + (bWithCamera ? " with" : " without")
                + " a camera");
            RecordingRenderer kRenderer;
            if (bWithCamera)
                kRenderer.SetCamera(spkCamera);
            // The -99 fill shows which entries were written.
            float afData[4] = {fUnset, fUnset, fUnset, fUnset};
            kRenderer.GetStateConstant(afData, nullptr, rkCase.iKind, 0);

            for (int i = 0; i < 4; i++)
            {
                bool bWritten = rkCase.bWritten && bWithCamera;
                EXPECT_EQ(bWritten ? rkCase.afValue[i] : fUnset, afData[i]) << i;
            }
        }
    }
}

TEST(Renderer, DrawSceneWalksTheSceneThroughTheCamera)
{
    SmartPointer<TriMesh> spkVisible = MakeMesh(Vector3::ZERO);
    SmartPointer<TriMesh> spkBehind = MakeMesh(Vector3(0.0f, 0.0f, -6.0f));
    SmartPointer<Camera> spkCamera = new Camera;
    RecordingRenderer kRenderer;

    // Without a camera the visible mesh draws nothing, and with a camera nullptr still draws
    // nothing.
    kRenderer.DrawScene(spkVisible);
    kRenderer.SetCamera(spkCamera);
    kRenderer.DrawScene(nullptr);
    EXPECT_TRUE(kRenderer.m_kCalls.empty());

    kRenderer.DrawScene(spkVisible);
    // The mesh at z -4.5 lies behind the camera and is culled, so it records nothing.
    kRenderer.DrawScene(spkBehind);
    // The meshes' states were never filled, so only the draw reaches the
    // renderer.
    EXPECT_EQ(std::vector<std::string>{"DrawTriMesh"}, kRenderer.Slots());
    EXPECT_EQ(std::vector<const void*>{(TriMesh*)spkVisible}, kRenderer.PointersOf("DrawTriMesh"));
}

TEST(Renderer, NamesAreSearchedInTheRendererThenItsCamera)
{
    SmartPointer<Camera> spkCamera = new Camera;
    RecordingRenderer kRenderer;
    kRenderer.SetName("shared");
    // With no camera set, only the renderer's own name is searched.
    EXPECT_EQ(nullptr, kRenderer.FindByName("eye"));

    spkCamera->SetName("eye");
    kRenderer.SetCamera(spkCamera);
    EXPECT_EQ(spkCamera, kRenderer.FindByName("eye"));
    EXPECT_EQ(&kRenderer, kRenderer.FindByName("shared"));

    spkCamera->SetName("shared");
    std::vector<Object*> kFound;
    // Both carry the name, so the collection lists the renderer first and then its camera.
    kRenderer.CollectByName("shared", kFound);
    EXPECT_EQ((std::vector<Object*>{&kRenderer, spkCamera}), kFound);
}

TEST(Renderer, PrintTreeShowsTheAreaAndTheCameraWhenThereIsOne)
{
    RecordingRenderer kRenderer(1350, 950);
    kRenderer.SetBackgroundColor(ColorRGB(0.5f, 0.25f, 0.0f));

    std::unique_ptr<TextTree> spkTree(kRenderer.PrintTree());
    // Four lines: the type line, the width, the height, and the background colour as three
    // components printed to six decimals.
    ASSERT_EQ(4, spkTree->GetTextCount());
    EXPECT_EQ(Owned(FormatTypeLine(Renderer::ms_kTypeRecord, nullptr)), Text(*spkTree, 0));
    EXPECT_EQ("width = 1350", Text(*spkTree, 1));
    EXPECT_EQ("height = 950", Text(*spkTree, 2));
    EXPECT_EQ("background color = (r: 0.500000, g: 0.250000, b: 0.000000)", Text(*spkTree, 3));
    // Without a camera the only child is the Object base part. Setting a camera adds the camera's
    // tree as a second child.
    ASSERT_EQ(1, spkTree->GetChildCount());
    EXPECT_EQ(Owned(FormatTypeLine(Object::ms_kTypeRecord, nullptr)),
        Text(*spkTree->GetChild(0), 0));

    SmartPointer<Camera> spkCamera = new Camera;
    kRenderer.SetCamera(spkCamera);
    spkTree.reset(kRenderer.PrintTree());
    ASSERT_EQ(2, spkTree->GetChildCount());
    EXPECT_EQ(Owned(FormatTypeLine(Camera::ms_kTypeRecord, nullptr)),
        Text(*spkTree->GetChild(1), 0));
}

TEST(Renderer, ADyingShaderIsReleasedAndNoLongerCurrentAnywhere)
{
    RecordingRenderer kFirst, kSecond;
    VertexShader* pkShader = new VertexShader;
    SmartPointer<VertexShader> spkShader = pkShader;
    kFirst.BindVertexShader(pkShader);
    ASSERT_EQ(pkShader, kFirst.CurVertexShader());
    // Dropping the last handle destroys the shader, and the renderer that bound it no longer has
    // it current. Both renderers, including the one that never bound it, receive ReleaseShader
    // with its old address, which is only compared from then on.
    spkShader = nullptr;
    EXPECT_EQ(nullptr, kFirst.CurVertexShader());
    std::vector<const void*> kReleased = { pkShader };
    EXPECT_EQ(kReleased, kFirst.PointersOf("ReleaseShader"));
    EXPECT_EQ(kReleased, kSecond.PointersOf("ReleaseShader"));
}
