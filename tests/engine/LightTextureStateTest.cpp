/*
 * Tests the light and texture render states: how lights and textures are attached, limited and
 * removed, how names are searched, how the state prints as a tree, how stream loading treats its
 * links, and how UpdateStates combines the states found from the root down onto geometry. Helpers
 * build distinct lights and light states, and a two-level scene whose constructor runs a state
 * pass from the root. SlotsOf and UnitsOf read every slot or unit of a combined state back as a
 * vector, so whole results are compared at once. Loading tests write records with StreamBytes and
 * load them through Stream. The CombinedStates tests check that a second pass follows each change
 * to the path.
 */
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylDefaultStates.h"
#include "ZylDirectionalLight.h"
#include "ZylLightState.h"
#include "ZylNode.h"
#include "ZylPointLight.h"
#include "ZylSpotLight.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

typedef SmartPointer<Light> LightHandle;
typedef SmartPointer<Texture> TextureHandle;

// Each call makes new AmbientLight objects, so the pointers are distinct and each is held only by
// its handle, with a reference count of 1 before attaching, which the reference checks below rely
// on.
std::vector<LightHandle> MakeLights (int iCount)
{
    std::vector<LightHandle> kLights;
    for (int i = 0; i < iCount; i++)
        kLights.push_back(new AmbientLight);
    return kLights;
}

// Lights are attached in vector order, so they fill slots from 0 up, and AttachLight drops repeats
// and any light past the eighth.
SmartPointer<LightState> MakeLightState (const std::vector<Light*>& rkLights)
{
    SmartPointer<LightState> spkState = new LightState;
    for (Light* pkLight : rkLights)
        spkState->AttachLight(pkLight);
    return spkState;
}

// Slots 0 to 7 of a light state.
std::vector<Light*> SlotsOf (const RenderState* pkState)
{
    // The const_cast lets the const state reach DynamicCast. A state that is not a LightState
    // gives an empty vector, so a comparison against eight slots fails instead of crashing.
    const LightState* pkLights = DynamicCast<LightState>(const_cast<RenderState*>(pkState));
    std::vector<Light*> kSlots;
    for (int i = 0; pkLights && i < LightState::MAX_LIGHTS; i++)
        kSlots.push_back(pkLights->GetLight(i));
    return kSlots;
}

// Units 0 to 3 of a texture state.
std::vector<Texture*> UnitsOf (const RenderState* pkState)
{
    // The same as SlotsOf, but for the four texture units: a state of another kind gives an empty
    // vector.
    const TextureState* pkTextures =
        DynamicCast<TextureState>(const_cast<RenderState*>(pkState));
    std::vector<Texture*> kUnits;
    for (int i = 0; pkTextures && i < TextureState::MAX_TEXTURES; i++)
        kUnits.push_back(pkTextures->GetTexture(i));
    return kUnits;
}

// root (outer state) -> child (inner state) -> inner mesh; root -> outer
// mesh. The states are resolved from the root.
struct TwoLevels
{
    // The root gets the child node and the outer mesh, and the child gets the inner mesh. So after
    // the pass the inner mesh sees the outer and inner states, and the outer mesh sees only the
    // outer one.
    TwoLevels (RenderState* pkOuter, RenderState* pkInner)
        : m_spkRoot(new Node(2, 1)), m_spkChild(new Node(1, 1)),
          m_spkInner(MakeTriangleMesh()), m_spkOuter(MakeTriangleMesh())
    {
        m_spkRoot->AddChild(m_spkChild);
        m_spkRoot->AddChild(m_spkOuter);
        m_spkChild->AddChild(m_spkInner);
        m_spkRoot->AttachRenderState(pkOuter);
        m_spkChild->AttachRenderState(pkInner);
        // States are resolved only here, so a test that changes a state afterwards must call
        // UpdateStates on the root again.
        m_spkRoot->UpdateStates(nullptr);
    }

    SmartPointer<Node> m_spkRoot, m_spkChild;
    SmartPointer<TriMesh> m_spkInner, m_spkOuter;
};

// An AmbientLight record: black colours, attenuation (1, 0, 0), intensity
// 1, on.
void AmbientLightRecord (StreamBytes& rkBytes, int iLinkID)
{
    // The number of floats and bytes written must match what the loader reads for an AmbientLight,
    // or the records after it are misread.
    rkBytes.ObjectPart("TavAmbientLight", iLinkID);
    for (int i = 0; i < 9; i++)
        rkBytes.Float(0.0f);
    rkBytes.Float(1.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    rkBytes.Byte(0).Byte(1).Byte(0);
}

void AlphaStateRecord (StreamBytes& rkBytes, int iLinkID)
{
    // Used only as a link target of the wrong kind for a light state.
    rkBytes.ObjectPart("TavAlphaState", iLinkID);
    rkBytes.Byte(0).Int(4).Int(5).Byte(0).Int(7).Float(0.0f);
}

// Each ID is written as an int. The light state records here carry eight IDs and the texture state
// record carries four, with 0 for an empty entry.
void LinkIDs (StreamBytes& rkBytes, const std::vector<int>& rkIDs)
{
    for (int iID : rkIDs)
        rkBytes.Int(iID);
}

}

// The three lights land in slots 0, 1 and 2 in attach order, so one sample carries each light
// kind.
ZYL_STREAM_SAMPLE("TavLightState", "three kinds of light", [] {
    SmartPointer<LightState> spkState = new LightState;
    spkState->SetName("lamps");
    LightHandle spkAmbient = new AmbientLight;
    LightHandle spkPoint = new PointLight;
    SmartPointer<SpotLight> spkSpot = new SpotLight;
    spkSpot->SetAngle(0.5f);
    spkState->AttachLight(spkAmbient);
    spkState->AttachLight(spkPoint);
    spkState->AttachLight(spkSpot);
    return SmartPointer<Object>(spkState);
})

ZYL_STREAM_SAMPLE("TavLightState", "empty", [] {
    return SmartPointer<Object>(new LightState);
})

ZYL_STREAM_SAMPLE("TavTextureState", "one texture in two units, unit 0 empty", [] {
    // Unit 0 stays empty and the shared texture fills units 1 and 3, so the sample holds one
    // texture linked twice. The other texture is set to linear filtering.
    SmartPointer<TextureState> spkState = new TextureState;
    TextureHandle spkShared = new Texture;
    TextureHandle spkOther = new Texture;
    spkShared->SetName("shared");
    spkOther->Filter() = Texture::FM_LINEAR;
    spkState->SetTexture(1, spkShared);
    spkState->SetTexture(2, spkOther);
    spkState->SetTexture(3, spkShared);
    return SmartPointer<Object>(spkState);
})

TEST(LightState, DefaultIsAnEmptyStateOfItsKind)
{
    // The default light state must be a real LightState of kind LIGHT with all eight slots empty.
    RenderState* pkDefault = DefaultStates::Get(RenderState::LIGHT);
    ASSERT_NE(nullptr, DynamicCast<LightState>(pkDefault));
    EXPECT_EQ(RenderState::LIGHT, pkDefault->GetStateKind());
    EXPECT_EQ(std::vector<Light*>(8, nullptr), SlotsOf(pkDefault));
}

TEST(LightState, AttachFillsTheFirstEmptySlotAndRefusesRepeatsAndOverflow)
{
    // Nine lights, one more than the eight slots hold.
    std::vector<LightHandle> kLights = MakeLights(9);
    SmartPointer<LightState> spkState = new LightState;
    // A null light is refused, and 8 is the index returned for any refusal.
    EXPECT_EQ(8, spkState->AttachLight(nullptr));
    EXPECT_EQ(0, spkState->AttachLight(kLights[0]));
    // Attaching the same light again is refused, and the count of 2 (the handle plus one slot)
    // shows it was not held a second time.
    EXPECT_EQ(8, spkState->AttachLight(kLights[0]));
    EXPECT_EQ(2, kLights[0]->GetReferences()) << "held once";
    for (int i = 1; i < 8; i++)
        EXPECT_EQ(i, spkState->AttachLight(kLights[i]));
    // With all slots full the ninth light is refused, and its count of 1 shows the state did not
    // keep it.
    EXPECT_EQ(8, spkState->AttachLight(kLights[8]));
    EXPECT_EQ(8, spkState->GetLightQuantity());
    EXPECT_EQ(1, kLights[8]->GetReferences());

    // Indices outside 0 to 7 give null instead of reading outside the slots.
    EXPECT_EQ(nullptr, spkState->GetLight(-1));
    EXPECT_EQ(nullptr, spkState->GetLight(8));

    // Detaching releases the state's references, so kLights[0] drops back to 1 and slot 0 is free
    // again for kLights[8].
    spkState->DetachAllLights();
    EXPECT_EQ(0, spkState->GetLightQuantity());
    EXPECT_EQ(1, kLights[0]->GetReferences());
    EXPECT_EQ(0, spkState->AttachLight(kLights[8]));
}

// In the second case the five outer lights fill slots 0 to 4 and inner lights 5, 6 and 7 fill
// slots 5 to 7; light 8 finds no slot. In the first case kL[1] is already in from the root, so the
// inner copy is skipped and kL[2] takes slot 2.
TEST(LightState, LightsAccumulateFromTheRootDown)
{
    std::vector<LightHandle> kL = MakeLights(9);
    struct Case
    {
        const char* acName;
        std::vector<Light*> kOuter, kInner, kExpected;
    };
    const Case akCases[] = {
        { "a light on both levels counts once, at the root",
          { kL[0], kL[1] }, { kL[1], kL[2] }, { kL[0], kL[1], kL[2] } },
        { "nine lights keep the first eight, root first",
          { kL[0], kL[1], kL[2], kL[3], kL[4] }, { kL[5], kL[6], kL[7], kL[8] },
          { kL[0], kL[1], kL[2], kL[3], kL[4], kL[5], kL[6], kL[7] } },
        { "the inner lights follow the outer ones",
          { kL[3] }, { kL[2], kL[1] }, { kL[3], kL[2], kL[1] } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        SmartPointer<LightState> spkOuter = MakeLightState(rkCase.kOuter);
        SmartPointer<LightState> spkInner = MakeLightState(rkCase.kInner);
        TwoLevels kScene(spkOuter, spkInner);

        std::vector<Light*> kExpected = rkCase.kExpected;
        // Expected lists are padded with nulls to the eight slots SlotsOf returns.
        kExpected.resize(8, nullptr);
        EXPECT_EQ(kExpected, SlotsOf(kScene.m_spkInner->States()[RenderState::LIGHT]));
        // A combined state of its own, apart from the attached ones.
        EXPECT_NE(spkOuter, kScene.m_spkOuter->States()[RenderState::LIGHT]);
        // The outer mesh sees only the root's lights, in the same slots as the attached state.
        EXPECT_EQ(SlotsOf(spkOuter), SlotsOf(kScene.m_spkOuter->States()[RenderState::LIGHT]));
    }
}

TEST(LightState, NoStateOnThePathGivesTheDefaultInstance)
{
    // With no state anywhere on its path, the mesh holds the shared default instance itself, not a
    // copy.
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    spkMesh->UpdateStates(nullptr);
    EXPECT_EQ(DefaultStates::Get(RenderState::LIGHT), spkMesh->States()[RenderState::LIGHT]);
    EXPECT_EQ(DefaultStates::Get(RenderState::TEXTURE),
        spkMesh->States()[RenderState::TEXTURE]);
}

TEST(LightState, NamesAreSearchedInTheStateThenItsLights)
{
    std::vector<LightHandle> kLights = MakeLights(3);
    kLights[1]->SetName("sun");
    kLights[2]->SetName("sun");
    SmartPointer<LightState> spkState = MakeLightState({ kLights[0], kLights[1], kLights[2] });
    // The state's own name is checked first, then the lights in slot order, and the first match is
    // returned, so kLights[1] wins over kLights[2].
    EXPECT_EQ(kLights[1], spkState->FindByName("sun"));
    EXPECT_EQ(nullptr, spkState->FindByName("moon"));
    spkState->SetName("sun");
    EXPECT_EQ(spkState, spkState->FindByName("sun"));

    std::vector<Object*> kFound;
    // CollectByName gathers every match in the same order: the state, then the lights by slot.
    spkState->CollectByName("sun", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkState, kLights[1], kLights[2] }), kFound);
}

TEST(LightState, PrintTreeHasTheBasePartThenEachLight)
{
    LightHandle spkAmbient = new AmbientLight, spkPoint = new PointLight;
    SmartPointer<LightState> spkState = MakeLightState({ spkAmbient, spkPoint });
    spkState->SetName("lamps");
    // The tree gives the type name with the object name in angle brackets. Its first child is the
    // RenderState base part, then one child per light. The lights are unnamed and print without
    // brackets.
    std::unique_ptr<TextTree> pkTree(spkState->PrintTree());
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ("TavLightState <lamps>", pkTree->GetText(0));
    ASSERT_EQ(3, pkTree->GetChildCount());
    EXPECT_STREQ("TavRenderState <lamps>", pkTree->GetChild(0)->GetText(0));
    EXPECT_STREQ("TavAmbientLight", pkTree->GetChild(1)->GetText(0));
    EXPECT_STREQ("TavPointLight", pkTree->GetChild(2)->GetText(0));
}

TEST(LightState, LoadedSlotsArePackedWithoutRepeats)
{
    // Light records 2, 3 and 4; the state names them with gaps, one twice
    // and one ID that no record carries.
    StreamBytes kBytes;
    // Light records 2, 3 and 4 follow the state record, which is object 1.
    kBytes.Header().Top({ 1 }, 4).ObjectPart("TavLightState", 1);
    // Zeros are skipped, the second 3 is a repeat and 9 has no record, so only 3, 2 and 4 can fill
    // slots, packed into slots 0 to 2.
    LinkIDs(kBytes, { 0, 3, 3, 0, 9, 2, 0, 4 });
    AmbientLightRecord(kBytes, 2);
    AmbientLightRecord(kBytes, 3);
    AmbientLightRecord(kBytes, 4);

    Stream kStream;
    // On failure the stream's error text is shown with the assertion.
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    LightState* pkState = DynamicCast<LightState>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkState);
    ASSERT_EQ(3, pkState->GetLightQuantity());
    for (int i = 0; i < 3; i++)
        ASSERT_NE(nullptr, pkState->GetLight(i)) << i;
    // Pairwise checks on all three slots show that the repeated ID 3 did not give one light twice.
    EXPECT_NE(pkState->GetLight(0), pkState->GetLight(1));
    EXPECT_NE(pkState->GetLight(1), pkState->GetLight(2));
    EXPECT_NE(pkState->GetLight(0), pkState->GetLight(2));
}

TEST(LightState, LinkToAnObjectThatIsNotALightRefusesTheLoad)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 2).ObjectPart("TavLightState", 1);
    // The only link names record 2, which is an alpha state, so the load must be refused.
    LinkIDs(kBytes, { 2, 0, 0, 0, 0, 0, 0, 0 });
    AlphaStateRecord(kBytes, 2);
    EXPECT_FALSE(LoadsCleanly(kBytes));
}

TEST(TextureState, DefaultIsAnEmptyStateOfItsKind)
{
    RenderState* pkDefault = DefaultStates::Get(RenderState::TEXTURE);
    ASSERT_NE(nullptr, DynamicCast<TextureState>(pkDefault));
    EXPECT_EQ(RenderState::TEXTURE, pkDefault->GetStateKind());
    // The default texture state must be a real TextureState of kind TEXTURE with all four units
    // empty.
    EXPECT_EQ(std::vector<Texture*>(4, nullptr), UnitsOf(pkDefault));
}

TEST(TextureState, UnitsOutsideZeroToThreeAreIgnored)
{
    TextureHandle spkTexture = new Texture;
    SmartPointer<TextureState> spkState = new TextureState;
    // Units 4 and -1 are outside 0 to 3 and ignored. The count of 1 shows the state took no
    // reference.
    spkState->SetTexture(4, spkTexture);
    spkState->SetTexture(-1, spkTexture);
    EXPECT_EQ(0, spkState->GetTextureQuantity());
    EXPECT_EQ(1, spkTexture->GetReferences());
    EXPECT_EQ(nullptr, spkState->GetTexture(7));
    EXPECT_EQ(nullptr, spkState->GetTexture(-1));
    // The cast lets the returned handle be compared with nullptr. An out-of-range remove returns
    // an empty handle.
    EXPECT_EQ(nullptr, (Texture*)spkState->RemoveTexture(4));
}

TEST(TextureState, RemoveHandsBackTheTextureOfTheUnit)
{
    SmartPointer<TextureState> spkState = new TextureState;
    spkState->SetTexture(1, new Texture);
    // Removing from an empty unit gives an empty handle and leaves unit 1 counted.
    EXPECT_EQ(nullptr, (Texture*)spkState->RemoveTexture(0));
    EXPECT_EQ(1, spkState->GetTextureQuantity());

    // The returned handle takes over the state's reference. The texture had no other owner, so its
    // count is 1.
    TextureHandle spkRemoved = spkState->RemoveTexture(1);
    ASSERT_NE(nullptr, (Texture*)spkRemoved);
    EXPECT_EQ(1, spkRemoved->GetReferences()) << "the returned handle keeps it alive";
    EXPECT_EQ(0, spkState->GetTextureQuantity());

    // One texture in two units counts as two in the quantity, and setting a unit to null clears
    // it.
    spkState->SetTexture(0, spkRemoved);
    spkState->SetTexture(2, spkRemoved);
    EXPECT_EQ(2, spkState->GetTextureQuantity());
    spkState->SetTexture(2, nullptr);
    EXPECT_EQ(1, spkState->GetTextureQuantity());
    spkState->RemoveAllTextures();
    EXPECT_EQ(0, spkState->GetTextureQuantity());
    // RemoveAllTextures releases both unit references, leaving only the local handle.
    EXPECT_EQ(1, spkRemoved->GetReferences());
}

// A unit set by the inner state overrides the outer one, and a null inner unit falls back to the
// outer. In case two, unit 0 becomes akT[2] and unit 3 keeps akT[3].
TEST(TextureState, EachUnitTakesTheNearestStateThatSetsIt)
{
    TextureHandle akT[4] = { new Texture, new Texture, new Texture, new Texture };
    struct Case
    {
        const char* acName;
        std::vector<Texture*> kOuter, kInner, kExpected;
    };
    const Case akCases[] = {
        { "units combine across levels",
          { akT[0], nullptr, nullptr, nullptr }, { nullptr, akT[1], nullptr, nullptr },
          { akT[0], akT[1], nullptr, nullptr } },
        { "the inner state overrides unit 0 only",
          { akT[0], nullptr, nullptr, akT[3] }, { akT[2], nullptr, nullptr, nullptr },
          { akT[2], nullptr, nullptr, akT[3] } },
        { "an empty inner state changes nothing",
          { nullptr, akT[1], akT[2], nullptr }, { nullptr, nullptr, nullptr, nullptr },
          { nullptr, akT[1], akT[2], nullptr } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        SmartPointer<TextureState> spkOuter = new TextureState, spkInner = new TextureState;
        for (int i = 0; i < TextureState::MAX_TEXTURES; i++)
        {
            // Null entries are passed through, and setting a unit to null leaves it empty.
            spkOuter->SetTexture(i, rkCase.kOuter[i]);
            spkInner->SetTexture(i, rkCase.kInner[i]);
        }
        TwoLevels kScene(spkOuter, spkInner);
        EXPECT_EQ(rkCase.kExpected, UnitsOf(kScene.m_spkInner->States()[RenderState::TEXTURE]));
        EXPECT_EQ(rkCase.kOuter, UnitsOf(kScene.m_spkOuter->States()[RenderState::TEXTURE]));
    }
}

TEST(TextureState, NamesAreSearchedInTheStateThenItsTextures)
{
    TextureHandle spkGrass = new Texture, spkRock = new Texture;
    spkGrass->SetName("ground");
    spkRock->SetName("ground");
    SmartPointer<TextureState> spkState = new TextureState;
    spkState->SetTexture(3, spkGrass);
    spkState->SetTexture(1, spkRock);
    // The search goes by unit order, not the order of setting, so unit 1's texture is found before
    // unit 3's.
    EXPECT_EQ(spkRock, spkState->FindByName("ground"));
    EXPECT_EQ(nullptr, spkState->FindByName("sky"));

    std::vector<Object*> kFound;
    spkState->CollectByName("ground", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkRock, spkGrass }), kFound);
}

TEST(TextureState, PrintTreeHasTheBasePartThenEachTextureInUnitOrder)
{
    TextureHandle spkFirst = new Texture, spkSecond = new Texture;
    spkFirst->SetName("first");
    spkSecond->SetName("second");
    SmartPointer<TextureState> spkState = new TextureState;
    spkState->SetTexture(3, spkSecond);
    spkState->SetTexture(1, spkFirst);
    // Children follow unit order, so first (unit 1) comes before second (unit 3). The unnamed
    // state prints without brackets.
    std::unique_ptr<TextTree> pkTree(spkState->PrintTree());
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ("TavTextureState", pkTree->GetText(0));
    ASSERT_EQ(3, pkTree->GetChildCount());
    EXPECT_STREQ("TavRenderState", pkTree->GetChild(0)->GetText(0));
    EXPECT_STREQ("TavTexture <first>", pkTree->GetChild(1)->GetText(0));
    EXPECT_STREQ("TavTexture <second>", pkTree->GetChild(2)->GetText(0));
}

TEST(TextureState, LinkToAnObjectThatIsNotATextureRefusesTheLoad)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 2).ObjectPart("TavTextureState", 1);
    // Unit 2 links to record 2, which is an ambient light, so the load must be refused.
    LinkIDs(kBytes, { 0, 0, 2, 0 });
    AmbientLightRecord(kBytes, 2);
    EXPECT_FALSE(LoadsCleanly(kBytes));
}

// A pass after a change on the path gives what a first pass would; a pass
// after no change keeps the combined state of the one before.
TEST(CombinedStates, ARepeatedPassFollowsEveryChangeOfThePath)
{
    TextureHandle akT[4] = { new Texture, new Texture, new Texture, new Texture };
    std::vector<LightHandle> kL = MakeLights(3);
    // Keeps handles to the four attached states and the scene, so each change function can reach
    // them. Held reads the combined state on the inner mesh.
    struct Scene
    {
        SmartPointer<TextureState> m_spkOuterT, m_spkInnerT;
        SmartPointer<LightState> m_spkOuterL, m_spkInnerL;
        std::unique_ptr<TwoLevels> m_pkLevels;

        RenderState* Held (RenderState::StateKind eKind) const
        {
            return m_pkLevels->m_spkInner->States()[eKind];
        }
    };
    struct Case
    {
        const char* acName;
        std::function<void (Scene&)> oChange;
        std::vector<Texture*> kUnits;
        std::vector<Light*> kLights;
        bool bKept;  // the combined states of the first pass stay
    };
    // For the ancestor case, the root's lights become kL[0] and kL[2]. The inner state adds kL[1],
    // and its kL[0] is a repeat, giving kL[0], kL[2], kL[1].
    const Case akCases[] = {
        { "nothing changed", [] (Scene&) {},
          { akT[0], akT[1], nullptr, nullptr }, { kL[0], kL[1] }, true },
        { "an ancestor's state gains a texture and a light", [&] (Scene& rkScene) {
              rkScene.m_spkOuterT->SetTexture(2, akT[2]);
              rkScene.m_spkOuterL->AttachLight(kL[2]);
          }, { akT[0], akT[1], akT[2], nullptr }, { kL[0], kL[2], kL[1] }, false },
        { "the nearest state loses its texture and lights", [] (Scene& rkScene) {
              rkScene.m_spkInnerT->RemoveTexture(1);
              rkScene.m_spkInnerL->DetachAllLights();
          }, { akT[0], nullptr, nullptr, nullptr }, { kL[0] }, false },
        { "the nearest states replaced by others", [&] (Scene& rkScene) {
              SmartPointer<TextureState> spkTextures = new TextureState;
              spkTextures->SetTexture(0, akT[3]);
              // Attaching a state of a kind the child already has replaces it, as the expected
              // results show akT[1] and kL[1] gone.
              rkScene.m_pkLevels->m_spkChild->AttachRenderState(spkTextures);
              rkScene.m_pkLevels->m_spkChild->AttachRenderState(MakeLightState({ kL[2] }));
          }, { akT[3], nullptr, nullptr, nullptr }, { kL[0], kL[2] }, false },
        { "the combined states changed by their holder", [&] (Scene& rkScene) {
              // Changes made straight to the combined states do not survive: the next pass
              // rebuilds from the attached states and gives a new object.
              DynamicCast<TextureState>(rkScene.Held(RenderState::TEXTURE))->SetTexture(3, akT[3]);
              DynamicCast<LightState>(rkScene.Held(RenderState::LIGHT))->AttachLight(kL[2]);
          }, { akT[0], akT[1], nullptr, nullptr }, { kL[0], kL[1] }, false },
        { "the combined states attached on their own path", [] (Scene& rkScene) {
              // The combined states now replace the child's own states. The next pass must still
              // produce fresh objects, equal in content but never the attached ones.
              rkScene.m_pkLevels->m_spkChild->AttachRenderState(
                  rkScene.Held(RenderState::TEXTURE));
              rkScene.m_pkLevels->m_spkChild->AttachRenderState(
                  rkScene.Held(RenderState::LIGHT));
          }, { akT[0], akT[1], nullptr, nullptr }, { kL[0], kL[1] }, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        Scene kScene;
        kScene.m_spkOuterT = new TextureState;
        kScene.m_spkOuterT->SetTexture(0, akT[0]);
        kScene.m_spkInnerT = new TextureState;
        kScene.m_spkInnerT->SetTexture(1, akT[1]);
        kScene.m_spkOuterL = MakeLightState({ kL[0] });
        kScene.m_spkInnerL = MakeLightState({ kL[1], kL[0] });
        // TwoLevels runs a pass with only the texture states attached. The light states are added
        // afterwards, so the pass at 460 is needed before the first results are taken.
        kScene.m_pkLevels = std::make_unique<TwoLevels>(kScene.m_spkOuterT, kScene.m_spkInnerT);
        kScene.m_pkLevels->m_spkRoot->AttachRenderState(kScene.m_spkOuterL);
        kScene.m_pkLevels->m_spkChild->AttachRenderState(kScene.m_spkInnerL);
        kScene.m_pkLevels->m_spkRoot->UpdateStates(nullptr);
        // Holding the first results by handle keeps them alive through the second pass, so a new
        // state cannot reuse the freed address and falsely compare equal.
        SmartPointer<RenderState> spkFirstT = kScene.Held(RenderState::TEXTURE);
        SmartPointer<RenderState> spkFirstL = kScene.Held(RenderState::LIGHT);

        rkCase.oChange(kScene);
        kScene.m_pkLevels->m_spkRoot->UpdateStates(nullptr);
        RenderState* pkTextures = kScene.Held(RenderState::TEXTURE);
        RenderState* pkLights = kScene.Held(RenderState::LIGHT);
        EXPECT_EQ(rkCase.kUnits, UnitsOf(pkTextures));
        std::vector<Light*> kLights = rkCase.kLights;
        kLights.resize(LightState::MAX_LIGHTS, nullptr);
        EXPECT_EQ(kLights, SlotsOf(pkLights));
        // Identity, not content: only the unchanged case may keep the first pass's objects.
        EXPECT_EQ(rkCase.bKept, pkTextures == spkFirstT);
        EXPECT_EQ(rkCase.bKept, pkLights == spkFirstL);
        // Never a state attached along the path itself.
        for (Spatial* pkAt = kScene.m_pkLevels->m_spkInner; pkAt; pkAt = pkAt->Parent())
        {
            // Checked from the inner mesh up to the root through Parent, so no node on the path
            // has the combined state attached as its own.
            EXPECT_NE(pkAt->FindRenderState(RenderState::TEXTURE), pkTextures);
            EXPECT_NE(pkAt->FindRenderState(RenderState::LIGHT), pkLights);
        }
    }
}

TEST(CombinedStates, AFirstStateOnAPathGetsACombinedStateOfItsOwn)
{
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    SmartPointer<Node> spkNode = new Node(1, 1);
    spkNode->AddChild(spkMesh);
    // With no state on the path the mesh holds the default instances, which the assertions confirm
    // before anything is attached.
    spkNode->UpdateStates(nullptr);
    ASSERT_EQ(DefaultStates::Get(RenderState::TEXTURE), spkMesh->States()[RenderState::TEXTURE]);
    ASSERT_EQ(DefaultStates::Get(RenderState::LIGHT), spkMesh->States()[RenderState::LIGHT]);

    // Empty like the defaults, but the geometry must not keep the defaults.
    spkNode->AttachRenderState(new TextureState);
    spkNode->AttachRenderState(new LightState);
    spkNode->UpdateStates(nullptr);
    // The attached states are as empty as the defaults, yet the pass must give the mesh combined
    // states distinct from the default instances.
    EXPECT_NE(DefaultStates::Get(RenderState::TEXTURE), spkMesh->States()[RenderState::TEXTURE]);
    EXPECT_NE(DefaultStates::Get(RenderState::LIGHT), spkMesh->States()[RenderState::LIGHT]);
}
