#include "EffectScenes.h"
#include "GLFixture.h"
#include "ZylAlphaState.h"
#include "ZylBumpMap.h"
#include "ZylCamera.h"
#include "ZylDirectionalLight.h"
#include "ZylGlossMap.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylTexture.h"
#include "ZylTextureProjector.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include <array>
#include <functional>
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;
using ZylTest::Pixel;

namespace
{

// Every scene is seen from above, one world unit per pixel, z towards the
// viewer; a wide camera above the window culls nothing.
class Effects : public GLFixture
{
protected:
    void SetUp () override
    {
        GLFixture::SetUp();
        m_spkRenderer->SetBackgroundColor(ColorRGB::BLACK);
        m_spkRenderer->EraseAll();
        LoadViewFromAbove(WIDTH, HEIGHT);
        m_spkRenderer->SetCamera(MakeCameraAbove(WIDTH, HEIGHT));
    }

    void TearDown () override
    {
        if (m_spkRenderer)
            m_spkRenderer->SetCamera(nullptr);
        GLFixture::TearDown();
    }

    void LimitTo (std::function<void(OpenGLRenderer::CapabilityLimits&)> oLimit)
    {
        OpenGLRenderer::CapabilityLimits kLimits;
        oLimit(kLimits);
        m_spkRenderer->LimitCapabilities(kLimits);
    }

    void ExpectFlagsAtRest ()
    {
        EXPECT_EQ(Renderer::LIGHTING_NORMAL, m_spkRenderer->LightingPass());
        EXPECT_FALSE(m_spkRenderer->OverrideAlphaState());
        EXPECT_FALSE(m_spkRenderer->OverrideTextureState());
        EXPECT_FALSE(m_spkRenderer->FreezeStates());
        EXPECT_FALSE(m_spkRenderer->ReverseCulling());
        EXPECT_FALSE(m_spkRenderer->DrawingReflection());
        EXPECT_EQ(nullptr, m_spkRenderer->CurBumpMap());
        EXPECT_EQ(0, m_spkRenderer->EffectNesting());
    }

    static void ExpectStencil (GLenum eFunction, GLint iReference, GLenum ePass)
    {
        EXPECT_EQ((GLint)eFunction, GetInteger(GL_STENCIL_FUNC));
        EXPECT_EQ(iReference, GetInteger(GL_STENCIL_REF));
        EXPECT_EQ(GL_KEEP, GetInteger(GL_STENCIL_FAIL));
        EXPECT_EQ(GL_KEEP, GetInteger(GL_STENCIL_PASS_DEPTH_FAIL));
        EXPECT_EQ((GLint)ePass, GetInteger(GL_STENCIL_PASS_DEPTH_PASS));
    }

    struct PixelCheck
    {
        int iX, iY, iR, iG, iB;
    };

    static void ExpectPixels (const std::vector<PixelCheck>& rkChecks)
    {
        for (const PixelCheck& rkCheck : rkChecks)
            EXPECT_TRUE(PixelNear(rkCheck.iX, rkCheck.iY, rkCheck.iR, rkCheck.iG, rkCheck.iB, 3));
    }
};

// The mirror lies in the plane z = x - 33, facing the viewer, over x 28 to
// 38. The object holds a red square edge-on to the viewer at x = 10, facing
// the mirror, whose reflection faces the viewer over x 25 to 41 and y 20 to
// 30, and a green square wholly behind the mirror, seen by the viewer over x
// 40 to 50 and y 32 to 38, that the mirror must not show: unclipped, its
// reflection would cover the mirror's pixels at those heights.
struct MirrorScene
{
    SmartPointer<PlanarReflection> m_spkReflection;
    SmartPointer<TriMesh> m_spkMirror;
    SmartPointer<Node> m_spkObject;
};

MirrorScene MakeMirrorScene (std::function<TriMesh*(const Vector3&, const Vector3&,
    const Vector3&, const Vector3&, const ColorRGB*, bool)> oMakeQuad)
{
    const ColorRGB kBlue(0.0f, 0.0f, 1.0f), kRed(1.0f, 0.0f, 0.0f), kGreen(0.0f, 1.0f, 0.0f);
    MirrorScene kScene;
    kScene.m_spkMirror = oMakeQuad(Vector3(28.0f, 10.0f, -5.0f), Vector3(38.0f, 10.0f, 5.0f),
        Vector3(38.0f, 40.0f, 5.0f), Vector3(28.0f, 40.0f, -5.0f), &kBlue, false);
    kScene.m_spkObject = new Node(2, 1);
    kScene.m_spkObject->AddChild(oMakeQuad(Vector3(10.0f, 20.0f, 8.0f),
        Vector3(10.0f, 20.0f, -8.0f), Vector3(10.0f, 30.0f, -8.0f), Vector3(10.0f, 30.0f, 8.0f),
        &kRed, false));
    kScene.m_spkObject->AddChild(oMakeQuad(Vector3(40.0f, 32.0f, 5.0f),
        Vector3(50.0f, 32.0f, -5.0f), Vector3(50.0f, 38.0f, -5.0f), Vector3(40.0f, 38.0f, 5.0f),
        &kGreen, false));
    kScene.m_spkReflection = new PlanarReflection;
    kScene.m_spkReflection->SetObject(kScene.m_spkObject);
    kScene.m_spkReflection->SetPlane(kScene.m_spkMirror);
    kScene.m_spkReflection->Normal() = Vector3(-0.70710678f, 0.0f, 0.70710678f);
    kScene.m_spkReflection->PointOnPlane() = Vector3(33.0f, 0.0f, 0.0f);
    kScene.m_spkReflection->Reflectance() = 0.3f;
    kScene.m_spkReflection->StencilValue() = 5;
    return kScene;
}

}

TEST_F(Effects, AMirrorBlendsTheReflectionInsideItsPixelsOnly)
{
    ASSERT_TRUE(m_spkRenderer->HasStencilBlendColor());
    MirrorScene kScene = MakeMirrorScene(MakeQuad);
    Prepare(kScene.m_spkMirror);
    Prepare(kScene.m_spkReflection);

    m_spkRenderer->DrawScene(kScene.m_spkReflection);

    // 70 percent mirror and 30 percent reflection where the reflection
    // lies; the whole mirror where it does not, and where only what lies
    // behind the mirror would be reflected; nothing beside the mirror but
    // the object itself.
    ExpectPixels({ { 33, 25, 77, 0, 178 }, { 33, 15, 0, 0, 255 }, { 33, 35, 0, 0, 255 },
        { 26, 25, 0, 0, 0 }, { 40, 25, 0, 0, 0 }, { 10, 25, 0, 0, 0 }, { 45, 35, 0, 255, 0 } });

    ExpectFlagsAtRest();
    EXPECT_FALSE(IsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_FALSE(IsEnabled(GL_CLIP_PLANE0));
    GLdouble adRange[2] = {};
    glGetDoublev(GL_DEPTH_RANGE, adRange);
    EXPECT_EQ(0.0, adRange[0]);
    EXPECT_EQ(1.0, adRange[1]);
    GLboolean abMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, abMask);
    EXPECT_TRUE(abMask[0] && abMask[1] && abMask[2] && abMask[3]);
    ExpectStencil(GL_EQUAL, 5, GL_INVERT);
    EXPECT_TRUE(kScene.m_spkObject->ForceCull());
    EXPECT_TRUE(kScene.m_spkMirror->ForceCull());
}

TEST_F(Effects, WithoutStencilAMirrorIsDrawnAsAPlainMesh)
{
    LimitTo([] (OpenGLRenderer::CapabilityLimits& rkLimits) { rkLimits.m_bStencil = false; });
    ASSERT_FALSE(m_spkRenderer->HasStencilBlendColor());
    MirrorScene kScene = MakeMirrorScene(MakeQuad);
    Prepare(kScene.m_spkMirror);
    Prepare(kScene.m_spkReflection);

    m_spkRenderer->DrawScene(kScene.m_spkReflection);

    ExpectPixels({ { 33, 25, 0, 0, 255 }, { 26, 25, 0, 0, 0 }, { 45, 35, 0, 255, 0 } });
    EXPECT_FALSE(IsEnabled(GL_STENCIL_TEST));
    ExpectFlagsAtRest();
}

namespace
{

// A white receiver over x 5 to 45 in the plane z = 0, textured so that a
// shadow pass that kept the receiver's states would show its texture, and a
// light shining down and towards +x, so that a point at height h casts its
// shadow h pixels further along x.
struct ShadowCase
{
    const char* acLabel;
    // The caster, drawn in the current colour (no colour array).
    std::function<TriMesh*()> oMakeCaster;
    bool bShadowDrawn;
    std::vector<std::array<int, 5>> kPixels;
};

}

TEST_F(Effects, AShadowDarkensTheReceiverOnceWhereTheCasterHidesItFromTheLight)
{
    ASSERT_TRUE(m_spkRenderer->HasStencil());
    const int GREY = 128;
    const ShadowCase akCases[] = {
        // The caster over x 30 to 38 at height 10 (in the current colour):
        // its shadow spans 40 to 48 and leaves the receiver at 45.
        { "a caster above the receiver", [] { return MakeFlatQuad(30.0f, 20.0f, 38.0f, 30.0f, 10.0f); },
          true, { { 34, 25, 64, 128, 191 }, { 42, 25, GREY, GREY, GREY },
                  { 47, 25, 0, 0, 0 }, { 20, 25, 255, 255, 255 } } },
        // Edge-on, from height -5 to 5 at x = 20: its bound's centre lies
        // on the plane.
        { "a caster whose centre lies on the plane", [] {
            return MakeQuad(Vector3(20.0f, 20.0f, -5.0f), Vector3(20.0f, 20.0f, 5.0f),
                Vector3(20.0f, 30.0f, 5.0f), Vector3(20.0f, 30.0f, -5.0f)); },
          true, { { 23, 25, GREY, GREY, GREY }, { 30, 25, 255, 255, 255 } } },
        { "a caster behind the receiver", [] { return MakeFlatQuad(30.0f, 20.0f, 38.0f, 30.0f, -10.0f); },
          false, { { 34, 25, 255, 255, 255 }, { 42, 25, 255, 255, 255 }, { 47, 25, 0, 0, 0 } } },
    };
    for (const ShadowCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        m_spkRenderer->EraseAll();
        const ColorRGB kWhite = ColorRGB::WHITE;
        SmartPointer<TriMesh> spkReceiver = MakeFlatQuad(5.0f, 5.0f, 45.0f, 45.0f, 0.0f, &kWhite);
        TextureState* pkReceiverTexture = new TextureState;
        pkReceiverTexture->SetTexture(0, MakeTexture(1, 1, { 255, 255, 255 }));
        spkReceiver->AttachRenderState(pkReceiverTexture);
        SmartPointer<PlanarShadow> spkShadow = new PlanarShadow;
        spkShadow->SetCaster(rkCase.oMakeCaster());
        spkShadow->SetPlane(spkReceiver);
        spkShadow->SetLight(new DirectionalLight);
        DynamicCast<DirectionalLight>(spkShadow->GetLight())->Direction() =
            Vector3(1.0f, 0.0f, -1.0f);
        spkShadow->Normal() = Vector3::UNIT_Z;
        spkShadow->PointOnPlane() = Vector3::ZERO;
        spkShadow->StencilValue() = 3;
        Prepare(spkReceiver);
        Prepare(spkShadow);
        const GLfloat afColor[4] = { 0.25f, 0.5f, 0.75f, 1.0f };
        glColor4fv(afColor);
        GLfloat afModelView[16] = {};
        glGetFloatv(GL_MODELVIEW_MATRIX, afModelView);

        m_spkRenderer->DrawScene(spkShadow);

        for (const std::array<int, 5>& rkPixel : rkCase.kPixels)
        {
            EXPECT_TRUE(PixelNear(rkPixel[0], rkPixel[1], rkPixel[2], rkPixel[3], rkPixel[4],
                3));
        }
        ExpectFlagsAtRest();
        EXPECT_FALSE(IsEnabled(GL_STENCIL_TEST));
        GLfloat afNow[16] = {};
        glGetFloatv(GL_CURRENT_COLOR, afNow);
        EXPECT_EQ(std::vector<float>(afColor, afColor + 4), std::vector<float>(afNow, afNow + 4));
        glGetFloatv(GL_MODELVIEW_MATRIX, afNow);
        EXPECT_EQ(std::vector<float>(afModelView, afModelView + 16),
            std::vector<float>(afNow, afNow + 16));
        if (rkCase.bShadowDrawn)
        {
            EXPECT_FALSE(IsEnabled(GL_BLEND));
            EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
            EXPECT_FALSE(IsEnabled(GL_LIGHTING));
            ExpectStencil(GL_EQUAL, 3, GL_ZERO);
        }
        else
        {
            ExpectStencil(GL_ALWAYS, 3, GL_REPLACE);
        }
    }
}

TEST_F(Effects, WithoutStencilAShadowCasterAndReceiverAreDrawnPlainly)
{
    LimitTo([] (OpenGLRenderer::CapabilityLimits& rkLimits) { rkLimits.m_bStencil = false; });
    const ColorRGB kWhite = ColorRGB::WHITE;
    SmartPointer<TriMesh> spkReceiver = MakeFlatQuad(5.0f, 5.0f, 45.0f, 45.0f, 0.0f, &kWhite);
    SmartPointer<PlanarShadow> spkShadow = new PlanarShadow;
    spkShadow->SetCaster(MakeFlatQuad(36.0f, 20.0f, 46.0f, 30.0f, 5.0f));
    spkShadow->SetPlane(spkReceiver);
    spkShadow->SetLight(new DirectionalLight);
    DynamicCast<DirectionalLight>(spkShadow->GetLight())->Direction() = Vector3(1.0f, 0.0f, -1.0f);
    spkShadow->Normal() = Vector3::UNIT_Z;
    Prepare(spkReceiver);
    Prepare(spkShadow);

    m_spkRenderer->DrawScene(spkShadow);

    // The receiver and the caster, with no shadow beside the caster.
    ExpectPixels({ { 20, 25, 255, 255, 255 }, { 43, 25, 255, 255, 255 },
        { 48, 25, 0, 0, 0 } });
    EXPECT_FALSE(IsEnabled(GL_STENCIL_TEST));
}

TEST_F(Effects, ABumpMapLightsItsObjectsByTheNormalMapOrDrawsThemPlainly)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(OpenGLRenderer::CapabilityLimits&)> oLimit;
        Vector3 kLightDirection;
        int iGreen;
    };
    const Case akCases[] = {
        { "light along the normal", [] (OpenGLRenderer::CapabilityLimits&) {},
            -Vector3::UNIT_Z, 255 },
        { "light across the surface", [] (OpenGLRenderer::CapabilityLimits&) {},
            -Vector3::UNIT_X, 0 },
        { "one texture unit", [] (OpenGLRenderer::CapabilityLimits& rkLimits) {
            rkLimits.m_iMaxTextureUnits = 1; }, -Vector3::UNIT_X, 255 },
        { "no dot3", [] (OpenGLRenderer::CapabilityLimits& rkLimits) {
            rkLimits.m_bTexEnvDot3 = false; }, -Vector3::UNIT_X, 255 },
        { "no combine", [] (OpenGLRenderer::CapabilityLimits& rkLimits) {
            rkLimits.m_bTexEnvCombine = false; }, -Vector3::UNIT_X, 255 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        m_spkRenderer->LimitCapabilities(OpenGLRenderer::CapabilityLimits());
        m_spkRenderer->DetectCapabilities();
        LimitTo(rkCase.oLimit);
        m_spkRenderer->EraseAll();

        const ColorRGB kGrey(0.5f, 0.5f, 0.5f);
        SmartPointer<TriMesh> spkSquare = MakeFlatQuad(10.0f, 10.0f, 50.0f, 40.0f, 0.0f, &kGrey,
            true);
        TextureState* pkOwn = new TextureState;
        pkOwn->SetTexture(0, MakeTexture(1, 1, { 0, 255, 0 }));
        spkSquare->AttachRenderState(pkOwn);
        Node* pkObjects = new Node(1, 1);
        pkObjects->AddChild(spkSquare);

        Texture* pkNormals = MakeNormalMap();
        TextureState* pkBumpTextures = new TextureState;
        pkBumpTextures->SetTexture(0, pkNormals);

        SmartPointer<AlphaState> spkAlpha = new AlphaState;
        spkAlpha->SrcBlendFactor() = AlphaState::SrcBlend::DST_COLOR;
        spkAlpha->DstBlendFactor() = AlphaState::DstBlend::ZERO;
        SmartPointer<BumpMap> spkBumpMap = new BumpMap;
        spkBumpMap->SetObjects(pkObjects);
        spkBumpMap->SetModulatedTextureState(pkBumpTextures);
        spkBumpMap->Modulated() = true;
        spkBumpMap->SetAlphaState(spkAlpha);
        // The same light lights the scene: the bump passes must draw unlit
        // for the light vectors in the vertex colours to reach the combiner.
        DirectionalLight* pkLight = new DirectionalLight;
        pkLight->Direction() = rkCase.kLightDirection;
        pkLight->Diffuse() = ColorRGB::WHITE;
        spkBumpMap->SetLight(pkLight);
        LightState* pkLighting = new LightState;
        pkLighting->AttachLight(pkLight);
        spkBumpMap->AttachRenderState(pkLighting);
        Prepare(spkBumpMap);

        m_spkRenderer->DrawScene(spkBumpMap);

        ExpectPixels({ { 30, 25, 0, rkCase.iGreen, 0 }, { 5, 25, 0, 0, 0 } });
        ExpectFlagsAtRest();
        EXPECT_FALSE(spkAlpha->Blend());
        EXPECT_FALSE(IsEnabled(GL_BLEND));
    }
}

TEST_F(Effects, AGlossMapAddsItsTexturedDiffuseLightOverTheSpecularAndLeavesItsUnitFree)
{
    // Held first: a unit held elsewhere keeps what is on it through the
    // specular pass, and before the first gloss map nothing is.
    for (bool bUnitHeldElsewhere : { true, false })
    {
        SCOPED_TRACE(bUnitHeldElsewhere ? "unit held elsewhere" : "unit free");
        m_spkRenderer->EraseAll();
        if (bUnitHeldElsewhere)
            m_spkRenderer->AllocateTextureUnit(1);
        // A white light straight along the quad's normal towards the
        // viewer, so both the diffuse and the specular term are whole; the
        // material's specular is red and its diffuse blue, so each pass
        // shows in its own channel.
        SmartPointer<GlossMap> spkGloss = new GlossMap;
        Node* pkObjects = new Node(1, 1);
        pkObjects->AddChild(MakeFlatQuad(10.0f, 10.0f, 50.0f, 40.0f, 0.0f));
        pkObjects->AttachRenderState(MakeLightFromAbove());
        MaterialState* pkMaterial = new MaterialState;
        pkMaterial->Diffuse() = ColorRGB(0.0f, 0.0f, 0.5f);
        pkMaterial->Specular() = ColorRGB(0.5f, 0.0f, 0.0f);
        pkObjects->AttachRenderState(pkMaterial);
        spkGloss->SetObjects(pkObjects);
        TextureState* pkGlossTexture = new TextureState;
        Texture* pkGrey = MakeTexture(1, 1, { 128, 128, 128 });
        pkGrey->Apply() = Texture::AM_MODULATE;
        pkGlossTexture->SetTexture(1, pkGrey);
        spkGloss->SetTextureState(pkGlossTexture);
        SmartPointer<AlphaState> spkAlpha = new AlphaState;
        spkAlpha->SrcBlendFactor() = AlphaState::SrcBlend::ONE;
        spkAlpha->DstBlendFactor() = AlphaState::DstBlend::ONE;
        spkGloss->SetAlphaState(spkAlpha);
        spkGloss->TextureUnit() = 1;
        Prepare(spkGloss);

        m_spkRenderer->DrawScene(spkGloss);

        // The specular red of the first pass, plus the blue diffuse halved
        // by the gloss texture in the second.
        EXPECT_TRUE(PixelNear(30, 25, 128, 0, 64, 3));
        ExpectFlagsAtRest();
        EXPECT_EQ(bUnitHeldElsewhere, m_spkRenderer->IsTextureUnitUsed(1));
        EXPECT_FALSE(spkAlpha->Blend());
        EXPECT_FALSE(IsEnabled(GL_BLEND));
        m_spkRenderer->ReleaseTextureUnit(1);
    }
}

TEST_F(Effects, AProjectorCastsItsTextureFromTheHighestFreeUnit)
{
    ASSERT_EQ(4, m_spkRenderer->MaxTextureUnits());
    struct Case
    {
        const char* acLabel;
        std::vector<int> kReserved;
        std::vector<PixelCheck> kPixels;
    };
    const Case akCases[] = {
        // Red on the projector's left half, green on its right.
        { "units 2 and 3 reserved", { 2, 3 }, { { 10, 25, 255, 0, 0 }, { 56, 25, 0, 255, 0 } } },
        { "every unit reserved", { 0, 1, 2, 3 }, { { 10, 25, 0, 0, 0 }, { 56, 25, 0, 0, 0 } } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        m_spkRenderer->EraseAll();
        unsigned int uiReserved = 0;
        for (int iUnit : rkCase.kReserved)
        {
            m_spkRenderer->AllocateTextureUnit(iUnit);
            uiReserved |= 1u << iUnit;
        }

        Camera* pkProjector = new Camera;
        pkProjector->SetFrustum(1.0f, 1000.0f, -1.0f, 1.0f, 1.0f, -1.0f);
        pkProjector->SetFrame(Vector3(33.0f, 25.0f, 50.0f), -Vector3::UNIT_X,
            Vector3::UNIT_Y, -Vector3::UNIT_Z);
        Texture* pkTexture = MakeTexture(2, 2, { 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0 });
        pkTexture->Envmap() = Texture::EM_IGNORE;
        SmartPointer<TextureProjector> spkProjector = new TextureProjector;
        const ColorRGB kWhite = ColorRGB::WHITE;
        spkProjector->SetObject(MakeFlatQuad(0.0f, 0.0f, WIDTH, HEIGHT, 0.0f, &kWhite));
        spkProjector->SetCamera(pkProjector);
        spkProjector->SetTexture(pkTexture);
        Prepare(spkProjector);

        m_spkRenderer->DrawScene(spkProjector);

        ExpectPixels(rkCase.kPixels);
        EXPECT_EQ(uiReserved, m_spkRenderer->TextureUnitMask());
        EXPECT_EQ(GL_TEXTURE0_ARB, GetInteger(GL_ACTIVE_TEXTURE_ARB));
        EXPECT_EQ(0, spkProjector->GetTextureState()->GetTextureQuantity());
        m_spkRenderer->SelectTextureUnit(1);
        for (GLenum eGeneration : { GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
            GL_TEXTURE_GEN_Q })
        {
            EXPECT_FALSE(IsEnabled(eGeneration));
        }
        GLfloat afTexture[16] = {};
        glGetFloatv(GL_TEXTURE_MATRIX, afTexture);
        EXPECT_EQ(1.0f, afTexture[0]);
        EXPECT_EQ(0.0f, afTexture[12]);
        m_spkRenderer->SelectTextureUnit(0);
        for (int iUnit : rkCase.kReserved)
            m_spkRenderer->ReleaseTextureUnit(iUnit);
    }
}

namespace
{

// The meshes one draw of the scene hands the renderer, counted up to one
// past the limit, where the draw is stopped.
int CountMeshesDrawn (ZylTest::TestGLRenderer& rkRenderer, Spatial* pkScene, int iLimit)
{
    rkRenderer.m_iMeshesDrawn = 0;
    rkRenderer.m_iMeshLimit = iLimit;
    try
    {
        rkRenderer.DrawScene(pkScene);
    }
    catch (const ZylTest::TestGLRenderer::MeshLimitReached&)
    {
    }
    rkRenderer.m_iMeshLimit = INT_MAX;
    return rkRenderer.m_iMeshesDrawn;
}

}

TEST_F(Effects, EffectsNestedAsScenesNestThemDrawEveryPass)
{
    // Chains of one kind, each level with a quad of its own (and a plane
    // for a mirror or a shadow): every effect draws its objects in all its
    // passes, but a bump map inside a bump map's first pass and a mirror
    // inside a mirror's reflection, which draw theirs once; four projectors
    // take the four units.
    struct Case
    {
        NestedEffects::Kind eKind;
        int aiMeshes[4];
    };
    const Case akCases[] = {
        { NestedEffects::BUMP_MAP, { 2, 5, 9, 14 } },
        { NestedEffects::GLOSS_MAP, { 2, 6, 14, 30 } },
        { NestedEffects::PLANAR_REFLECTION, { 5, 12, 21, 32 } },
        { NestedEffects::PLANAR_SHADOW, { 3, 9, 21, 45 } },
        { NestedEffects::TEXTURE_PROJECTOR, { 1, 2, 3, 4 } },
    };
    for (const Case& rkCase : akCases)
    {
        for (int iDepth = 1; iDepth <= 4; iDepth++)
        {
            SCOPED_TRACE(std::string(NestedEffects::GetName(rkCase.eKind)) + ", "
                + std::to_string(iDepth) + " deep");
            NestedEffects kScene({ rkCase.eKind }, iDepth, WIDTH, HEIGHT);
            EXPECT_EQ(rkCase.aiMeshes[iDepth - 1],
                CountMeshesDrawn(*m_spkRenderer, kScene.GetRoot(), INT_MAX));
            ExpectFlagsAtRest();
        }
    }
}

TEST_F(Effects, HoweverEffectsNestADrawHandsOverEachMeshABoundedNumberOfTimes)
{
    // An effect that draws in passes draws its objects twice, and a
    // mirror's plane three times; beyond MAX_EFFECT_NESTING of them one
    // inside the other, an effect draws its objects once.
    const int iPerMesh = 3 << (OpenGLRenderer::MAX_EFFECT_NESTING - 1);
    const std::vector<std::vector<NestedEffects::Kind>> kChains = {
        { NestedEffects::BUMP_MAP }, { NestedEffects::GLOSS_MAP },
        { NestedEffects::PLANAR_REFLECTION }, { NestedEffects::PLANAR_SHADOW },
        { NestedEffects::TEXTURE_PROJECTOR },
        { NestedEffects::GLOSS_MAP, NestedEffects::PLANAR_SHADOW },
        { NestedEffects::PLANAR_REFLECTION, NestedEffects::BUMP_MAP },
        { NestedEffects::PLANAR_SHADOW, NestedEffects::PLANAR_REFLECTION,
          NestedEffects::GLOSS_MAP, NestedEffects::TEXTURE_PROJECTOR,
          NestedEffects::BUMP_MAP },
    };
    const int aiDepths[] = { 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 32, 64 };
    for (const std::vector<NestedEffects::Kind>& rkChain : kChains)
    {
        for (int iDepth : aiDepths)
        {
            std::string kLabel;
            for (NestedEffects::Kind eKind : rkChain)
                kLabel += std::string(NestedEffects::GetName(eKind)) + ", ";
            SCOPED_TRACE(kLabel + std::to_string(iDepth) + " deep");
            NestedEffects kScene(rkChain, iDepth, WIDTH, HEIGHT);
            int iBound = iPerMesh * kScene.GetMeshQuantity();
            ASSERT_LE(CountMeshesDrawn(*m_spkRenderer, kScene.GetRoot(), iBound), iBound);
            ExpectFlagsAtRest();
            EXPECT_EQ(0u, m_spkRenderer->TextureUnitMask());
            EXPECT_EQ(1, GetInteger(GL_MODELVIEW_STACK_DEPTH));
            EXPECT_EQ(0, GetInteger(GL_ATTRIB_STACK_DEPTH));
        }
    }
}
