/*
 * Tests the scene graph's update pass, which composes local transforms into world ones, runs
 * controllers and carries bounds back up to ancestors. It also tests the state pass, which gathers
 * render states from the root down to each geometry, and the draw walk, which culls against the
 * camera's planes. MarkingController and TestCullState are probes: one counts updates and may
 * claim the world transform, the other is a second state kind. The state tests compare a pass
 * after changes, or after passes with a caller's stack, with what a first pass over the same tree
 * gives. The DrawWalk fixture records which meshes a RecordingRenderer draws and checks that the
 * camera's plane mask comes back unchanged.
 */
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylDefaultStates.h"
#include "ZylLightState.h"
#include "ZylNode.h"
#include "ZylRenderStateStack.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"
#include "ZylWireframeState.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Counts its updates; when told to, sets its element's world translation
// and reports that it did.
class MarkingController : public Controller
{
public:
    explicit MarkingController (bool bSetsTransform) : m_bSetsTransform(bSetsTransform) {}

    // The return value tells the update pass whether this controller set the world transform. The
    // pass then skips deriving it from the parent, but the remaining controllers still run.
    bool Update (float) override
    {
        m_iUpdates++;
        if (m_bSetsTransform)
            static_cast<Spatial*>(GetObject())->WorldTranslate() = Vector3(7.0f, 7.0f, 7.0f);
        return m_bSetsTransform;
    }

    bool m_bSetsTransform;
    int m_iUpdates = 0;
};

// Another state kind, to show that kinds are kept apart.
class TestCullState : public RenderState
{
public:
    // Reporting CULL puts this state in a different slot from AlphaState, so attaching one never
    // replaces the other.
    StateKind GetStateKind () const override { return CULL; }
};

void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << "component " << i;
}

void ExpectMatrixNear (const Matrix3& rkExpected, const Matrix3& rkActual)
{
    // Entry i is row i/3, column i%3; for example, i = 5 is (1,2).
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(rkExpected(i / 3, i % 3), rkActual(i / 3, i % 3), 1e-5f) << "entry " << i;
}

}

TEST(Spatial, UpdatePassComposesTransformsUnderScaleAndRotation)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    SmartPointer<Node> spkMiddle = new Node(1, 1);
    SmartPointer<TriMesh> spkLeaf = MakeTriangleMesh();
    spkRoot->AddChild(spkMiddle);
    spkMiddle->AddChild(spkLeaf);

    Matrix3 kRootRotate(Vector3::UNIT_Z, 0.5f);
    Matrix3 kMiddleRotate(Vector3::UNIT_X, -1.25f);
    spkRoot->LocalRotate() = kRootRotate;
    spkRoot->LocalTranslate() = Vector3(1.0f, 2.0f, 3.0f);
    spkRoot->LocalScale() = 2.0f;
    spkMiddle->LocalRotate() = kMiddleRotate;
    spkMiddle->LocalTranslate() = Vector3(1.0f, 0.0f, 0.0f);
    spkMiddle->LocalScale() = 3.0f;
    spkLeaf->LocalTranslate() = Vector3(0.0f, 1.0f, 0.0f);
    spkLeaf->LocalScale() = 0.5f;

    // The pass runs from the root as initiator, so every level below is derived from it.
    spkRoot->UpdateSpatial(0.0f, true);

    ExpectMatrixNear(kRootRotate, spkRoot->WorldRotate());
    ExpectVectorNear(Vector3(1.0f, 2.0f, 3.0f), spkRoot->WorldTranslate());
    EXPECT_FLOAT_EQ(2.0f, spkRoot->WorldScale());

    // A child's world translation is the parent's translation plus the parent's scale times the
    // parent's rotation applied to the local translation: (1,2,3) + 2 * Rroot(1,0,0). Scales
    // multiply, 2 * 3 = 6 here and 6 * 0.5 = 3 for the leaf.
    Vector3 kMiddleTranslate = Vector3(1.0f, 2.0f, 3.0f) + 2.0f * (kRootRotate * Vector3::UNIT_X);
    ExpectMatrixNear(kRootRotate * kMiddleRotate, spkMiddle->WorldRotate());
    ExpectVectorNear(kMiddleTranslate, spkMiddle->WorldTranslate());
    EXPECT_FLOAT_EQ(6.0f, spkMiddle->WorldScale());

    // The leaf's translation is the middle node's plus 6 * (Rroot * Rmiddle)(0,1,0), which uses
    // the middle node's world scale and rotation.
    ExpectVectorNear(kMiddleTranslate + 6.0f * ((kRootRotate * kMiddleRotate) * Vector3::UNIT_Y),
        spkLeaf->WorldTranslate());
    EXPECT_FLOAT_EQ(3.0f, spkLeaf->WorldScale());

    // Bounds flow back up: the leaf's is its model bound in the world, and
    // the nodes above hold it.
    BoundingSphere kLeafBound = spkLeaf->ModelBound().TransformBy(spkLeaf->WorldRotate(),
        spkLeaf->WorldTranslate(), 3.0f);
    ExpectVectorNear(kLeafBound.Center(), spkLeaf->WorldBound().Center());
    // The root holds only the leaf's branch, so its world bound equals the leaf's.
    EXPECT_NEAR(kLeafBound.Radius(), spkRoot->WorldBound().Radius(), 1e-5f);
    ExpectVectorNear(kLeafBound.Center(), spkRoot->WorldBound().Center());
}

TEST(Spatial, ControllerThatSetsTheTransformStopsTheDerivationOnly)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    SmartPointer<Node> spkNode = new Node(1, 1);
    SmartPointer<TriMesh> spkLeaf = MakeTriangleMesh();
    spkRoot->AddChild(spkNode);
    spkNode->AddChild(spkLeaf);
    spkRoot->LocalTranslate() = Vector3(1.0f, 0.0f, 0.0f);
    spkLeaf->LocalTranslate() = Vector3(0.0f, 2.0f, 0.0f);

    // The list runs newest first: the controller that sets the transform
    // runs before the one that doesn't, which must still run.
    SmartPointer<MarkingController> spkLater = new MarkingController(false);
    SmartPointer<MarkingController> spkSetter = new MarkingController(true);
    ASSERT_TRUE(spkNode->AttachController(spkLater));
    ASSERT_TRUE(spkNode->AttachController(spkSetter));

    // Controllers on a node's render states run in the same pass, so this one must also count one
    // update.
    SmartPointer<AlphaState> spkState = new AlphaState;
    SmartPointer<MarkingController> spkStateController = new MarkingController(false);
    ASSERT_TRUE(spkState->AttachController(spkStateController));
    spkNode->AttachRenderState(spkState);

    spkRoot->UpdateSpatial(0.0f, true);

    EXPECT_EQ(1, spkSetter->m_iUpdates);
    EXPECT_EQ(1, spkLater->m_iUpdates);
    EXPECT_EQ(1, spkStateController->m_iUpdates);
    // The node takes the controller's (7,7,7) rather than the root's (1,0,0). The leaf adds its
    // own (0,2,0) under unit scale and no rotation, which gives (7,9,7).
    ExpectVectorNear(Vector3(7.0f, 7.0f, 7.0f), spkNode->WorldTranslate());
    // The children still follow the transform the controller left.
    ExpectVectorNear(Vector3(7.0f, 9.0f, 7.0f), spkLeaf->WorldTranslate());
}

TEST(Spatial, InitiatorRefreshesTheBoundsOfItsAncestors)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    SmartPointer<Node> spkMiddle = new Node(1, 1);
    SmartPointer<TriMesh> spkLeaf = MakeMeshAround(Vector3::ZERO);
    spkRoot->AddChild(spkMiddle);
    spkMiddle->AddChild(spkLeaf);
    spkRoot->UpdateSpatial(0.0f, true);

    spkLeaf->LocalTranslate() = Vector3(0.0f, 0.0f, 50.0f);
    // Without initiator set, the pass refreshes the leaf but leaves its ancestors' bounds as they
    // were.
    spkLeaf->UpdateSpatial(0.0f, false);
    EXPECT_FLOAT_EQ(0.0f, spkRoot->WorldBound().Center().Z());

    // As initiator, the leaf carries its new bound up through the middle node to the root.
    spkLeaf->UpdateSpatial(0.0f, true);
    EXPECT_FLOAT_EQ(50.0f, spkMiddle->WorldBound().Center().Z());
    EXPECT_FLOAT_EQ(50.0f, spkRoot->WorldBound().Center().Z());
}

TEST(Spatial, AttachReplacesAStateOfTheSameKindInPlace)
{
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    SmartPointer<AlphaState> spkFirst = new AlphaState;
    SmartPointer<AlphaState> spkSecond = new AlphaState;
    spkSecond->SetName("second");
    SmartPointer<RenderState> spkCull = new TestCullState;

    // AttachRenderState returns the state it replaced: null for a new kind or a null argument, and
    // the old state when the kind is already present.
    EXPECT_EQ(nullptr, spkMesh->AttachRenderState(spkFirst));
    EXPECT_EQ(nullptr, spkMesh->AttachRenderState(spkCull));
    EXPECT_EQ(spkFirst, spkMesh->AttachRenderState(spkSecond));
    EXPECT_EQ(nullptr, spkMesh->AttachRenderState(nullptr));

    // The null attach added nothing, and the replacement kept the count at one alpha plus one
    // cull.
    EXPECT_EQ(2, spkMesh->GetRenderStateQuantity());
    EXPECT_EQ(spkSecond, spkMesh->FindRenderState(RenderState::ALPHA));
    EXPECT_EQ(spkCull, spkMesh->FindRenderState(RenderState::CULL));
    EXPECT_EQ(nullptr, spkMesh->FindRenderState(RenderState::FOG));
    EXPECT_EQ(spkSecond, spkMesh->FindByName("second"));

    // New kinds go to the front; the replacing state keeps the old one's
    // place. The print tree lists the states after the Object part.
    std::unique_ptr<TextTree> pkTree(spkMesh->PrintTree());
    // Under the Spatial part, child 0 is the Object part and the states follow front to back. The
    // cull state, the newer kind, prints under the base class name because the probe does not set
    // its own.
    const TextTree* pkSpatialTree = pkTree->GetChild(0)->GetChild(0);
    ASSERT_EQ(3, pkSpatialTree->GetChildCount());
    EXPECT_STREQ("TavRenderState", pkSpatialTree->GetChild(1)->GetText(0));
    EXPECT_STREQ("TavAlphaState <second>", pkSpatialTree->GetChild(2)->GetText(0));

    spkMesh->DetachAllRenderStates();
    EXPECT_EQ(0, spkMesh->GetRenderStateQuantity());
    // One reference is left, the test's own, which shows the detach released the mesh's hold.
    EXPECT_EQ(1, spkSecond->GetReferences());
}

TEST(Spatial, StatesFromADeepLeafEqualStatesFromTheRoot)
{
    // root (A) -> middle (B) -> lower -> leaf; root -> near leaf.
    SmartPointer<Node> spkRoot = new Node(1, 1);
    SmartPointer<Node> spkMiddle = new Node(1, 1);
    SmartPointer<Node> spkLower = new Node(1, 1);
    SmartPointer<TriMesh> spkLeaf = MakeTriangleMesh();
    SmartPointer<TriMesh> spkNearLeaf = MakeTriangleMesh();
    spkRoot->AddChild(spkMiddle);
    spkRoot->AddChild(spkNearLeaf);
    spkMiddle->AddChild(spkLower);
    spkLower->AddChild(spkLeaf);
    SmartPointer<AlphaState> spkA = new AlphaState;
    SmartPointer<AlphaState> spkB = new AlphaState;
    SmartPointer<RenderState> spkCull = new TestCullState;
    spkRoot->AttachRenderState(spkA);
    spkRoot->AttachRenderState(spkCull);
    spkMiddle->AttachRenderState(spkB);

    // A pass started at the leaf gathers up through its ancestors. The nearer B overrides the
    // root's A of the same kind, while the root's cull state still reaches the leaf.
    spkLeaf->UpdateStates(nullptr);
    std::vector<RenderState*> kFromLeaf(spkLeaf->States(), spkLeaf->States() + RenderState::MAX_STATE);
    EXPECT_EQ(spkB, kFromLeaf[RenderState::ALPHA]);
    EXPECT_EQ(spkCull, kFromLeaf[RenderState::CULL]);

    spkRoot->UpdateStates(nullptr);
    std::vector<RenderState*> kFromRoot(spkLeaf->States(), spkLeaf->States() + RenderState::MAX_STATE);
    // A pass from the root must give the leaf exactly the slots it got from its own pass.
    EXPECT_EQ(kFromRoot, kFromLeaf);
    EXPECT_EQ(spkA, spkNearLeaf->States()[RenderState::ALPHA]);
    // Kinds that no node sets fall back to the shared default state.
    EXPECT_EQ(DefaultStates::Get(RenderState::FOG), spkNearLeaf->States()[RenderState::FOG]);
}

// A second pass from the root after a change of anything the pass reads
// gives what a first pass would.
TEST(Spatial, ARepeatedStatePassFollowsEveryChangeOfWhatItReads)
{
    // These are shared by every case so that the expectations can name the very objects the scene
    // holds.
    SmartPointer<Texture> spkTexture = new Texture, spkOther = new Texture;
    SmartPointer<Light> spkLight = new AmbientLight;
    // root (alpha A, lights L) -> textured (textures T) -> mesh; root -> plain
    // (alpha B) -> other mesh.
    struct Scene
    {
        SmartPointer<Node> m_spkRoot = new Node(1, 1);
        SmartPointer<Node> m_spkTextured = new Node(1, 1);
        SmartPointer<Node> m_spkPlain = new Node(1, 1);
        SmartPointer<TriMesh> m_spkMesh = MakeTriangleMesh();
        SmartPointer<TriMesh> m_spkOther = MakeTriangleMesh();
        // A node outside the tree, for a child shared with it.
        SmartPointer<Node> m_spkElsewhere = new Node(1, 1);
        SmartPointer<AlphaState> m_spkA = new AlphaState, m_spkB = new AlphaState;
        SmartPointer<TextureState> m_spkT = new TextureState;
        SmartPointer<LightState> m_spkL = new LightState;

        explicit Scene (Texture* pkTexture)
        {
            m_spkRoot->AddChild(m_spkTextured);
            m_spkRoot->AddChild(m_spkPlain);
            m_spkTextured->AddChild(m_spkMesh);
            m_spkPlain->AddChild(m_spkOther);
            m_spkRoot->AttachRenderState(m_spkA);
            m_spkRoot->AttachRenderState(m_spkL);
            m_spkPlain->AttachRenderState(m_spkB);
            m_spkT->SetTexture(0, pkTexture);
            m_spkTextured->AttachRenderState(m_spkT);
        }
    };
    struct Expected
    {
        AlphaState* pkAlpha;
        Texture* pkUnit0;
        Light* pkLight0;
    };
    const struct
    {
        const char* acLabel;
        std::function<void (Scene&)> oChange;
        // What the first mesh then holds.
        std::function<Expected (const Scene&)> oExpected;
    } akCases[] = {
        { "nothing", [] (Scene&) {},
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkA, spkTexture, nullptr }; } },
        { "a state attached on the path", [] (Scene& rkScene) {
              // B now sits nearer the mesh than the root's A and overrides it.
              rkScene.m_spkTextured->AttachRenderState(rkScene.m_spkB); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkB, spkTexture, nullptr }; } },
        { "the root's states detached", [] (Scene& rkScene) {
              rkScene.m_spkRoot->DetachAllRenderStates(); },
          [&] (const Scene&) {
              // With the root bare, alpha falls back to the default while the textured node's
              // texture still applies.
              return Expected{ DynamicCast<AlphaState>(DefaultStates::Get(RenderState::ALPHA)),
                  spkTexture, nullptr }; } },
        { "the mesh moved under another node", [] (Scene& rkScene) {
              rkScene.m_spkTextured->RemoveChild(rkScene.m_spkMesh);
              rkScene.m_spkPlain->AddChild(rkScene.m_spkMesh); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkB, nullptr, nullptr }; } },
        { "the mesh put into a slot of another node", [] (Scene& rkScene) {
              rkScene.m_spkTextured->RemoveChildAt(0);
              rkScene.m_spkPlain->SetChildAt(3, rkScene.m_spkMesh); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkB, nullptr, nullptr }; } },
        { "a unit of a texture state set", [&] (Scene& rkScene) {
              rkScene.m_spkT->SetTexture(0, spkOther); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkA, spkOther, nullptr }; } },
        { "a unit of a texture state emptied", [] (Scene& rkScene) {
              rkScene.m_spkT->RemoveTexture(0); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkA, nullptr, nullptr }; } },
        { "a light attached", [&] (Scene& rkScene) { rkScene.m_spkL->AttachLight(spkLight); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkA, spkTexture, spkLight }; } },
        { "a pass from the textured node between", [] (Scene& rkScene) {
              rkScene.m_spkTextured->UpdateStates(nullptr);
              // The partial pass runs first; then B replaces A in place on the root, and the pass
              // from the root must pick it up.
              rkScene.m_spkRoot->AttachRenderState(rkScene.m_spkB); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkB, spkTexture, nullptr }; } },
        { "a pass from another tree that holds the mesh too", [] (Scene& rkScene) {
              rkScene.m_spkElsewhere->AttachRenderState(rkScene.m_spkB);
              rkScene.m_spkElsewhere->AddChild(rkScene.m_spkMesh);
              rkScene.m_spkRoot->UpdateStates(nullptr);
              // The mesh now has two parents, and the loop's final pass from the root decides what
              // it holds, so A, not B.
              rkScene.m_spkElsewhere->UpdateStates(nullptr); },
          [&] (const Scene& rkScene) { return Expected{ rkScene.m_spkA, spkTexture, nullptr }; } },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        Scene kScene(spkTexture);
        // A first pass runs before each change, so the second pass must follow the change rather
        // than keep what the first one gathered.
        kScene.m_spkRoot->UpdateStates(nullptr);
        rkCase.oChange(kScene);
        kScene.m_spkRoot->UpdateStates(nullptr);

        Expected kExpected = rkCase.oExpected(kScene);
        const SmartPointer<RenderState>* aspkState = kScene.m_spkMesh->States();
        EXPECT_EQ(kExpected.pkAlpha, aspkState[RenderState::ALPHA]);
        // Texture and light slots are checked through their contents. A missing state stops the
        // case at the ASSERT.
        TextureState* pkTextures = DynamicCast<TextureState>(aspkState[RenderState::TEXTURE]);
        ASSERT_NE(pkTextures, nullptr);
        EXPECT_EQ(kExpected.pkUnit0, pkTextures->GetTexture(0));
        LightState* pkLights = DynamicCast<LightState>(aspkState[RenderState::LIGHT]);
        ASSERT_NE(pkLights, nullptr);
        EXPECT_EQ(kExpected.pkLight0, pkLights->GetLight(0));
    }
}

namespace
{

// Two of these are built alike: one takes passes before and after a change,
// the other only the change and one pass, and each geometry must then hold
// the same states in both. The states, lights and textures are
// told apart by name.
struct StatePassScene
{
    // root (alpha A, lights L holding L1) -> group (textures T holding X1
    // in unit 0, a free slot 1) -> mesh; root -> near mesh. The spare mesh
    // is in no tree until a case puts it into one.
    SmartPointer<Node> m_spkRoot = new Node(1, 1);
    // Two child slots; the mesh takes slot 0 and slot 1 stays free for the cases.
    SmartPointer<Node> m_spkGroup = new Node(2, 1);
    SmartPointer<TriMesh> m_spkMesh = MakeTriangleMesh();
    SmartPointer<TriMesh> m_spkNear = MakeTriangleMesh();
    SmartPointer<TriMesh> m_spkSpare = MakeTriangleMesh();
    // Named returns the same object it was given, so it can sit inside the initializer of a smart
    // pointer.
    SmartPointer<AlphaState> m_spkA = Named(new AlphaState, "A");
    SmartPointer<LightState> m_spkL = Named(new LightState, "L");
    SmartPointer<TextureState> m_spkT = Named(new TextureState, "T");
    // What callers push onto stacks of their own.
    SmartPointer<AlphaState> m_spkC = Named(new AlphaState, "C");
    SmartPointer<WireframeState> m_spkW = Named(new WireframeState, "W");
    SmartPointer<LightState> m_spkLC = Named(new LightState, "LC");
    SmartPointer<TextureState> m_spkTC = Named(new TextureState, "TC");

    StatePassScene ()
    {
        m_spkRoot->AddChild(m_spkGroup);
        m_spkRoot->AddChild(m_spkNear);
        m_spkGroup->AddChild(m_spkMesh);
        // Every light and texture is named so that Describe can compare states by what they hold.
        m_spkL->AttachLight(Named(new AmbientLight, "L1"));
        m_spkLC->AttachLight(Named(new AmbientLight, "L2"));
        m_spkT->SetTexture(0, Named(new Texture, "X1"));
        m_spkTC->SetTexture(0, Named(new Texture, "X2"));
        m_spkRoot->AttachRenderState(m_spkA);
        m_spkRoot->AttachRenderState(m_spkL);
        m_spkGroup->AttachRenderState(m_spkT);
    }

    template <class T>
    static T* Named (T* pkObject, const char* acName)
    {
        pkObject->SetName(acName);
        return pkObject;
    }

    // A pass from within the tree with a stack that holds the one state.
    static void PassWith (Spatial* pkElement, RenderState* pkState)
    {
        // Push and Pop are paired on the same state, so the stack ends empty and only the pass
        // itself can leave a trace.
        RenderStateStack kStack;
        kStack.Push(pkState);
        pkElement->UpdateStates(&kStack);
        kStack.Pop(pkState);
    }

    // The effective states of the three meshes, kind by kind.
    std::string Describe () const
    {
        // There is one "|" section per mesh in fixed order, each listing every kind by slot. The
        // spare mesh's section shows what a geometry outside the tree holds.
        std::string kText;
        for (const TriMesh* pkMesh : { m_spkMesh, m_spkNear, m_spkSpare })
        {
            kText += "|";
            for (int iKind = 0; iKind < RenderState::MAX_STATE; iKind++)
                kText += " " + Describe(pkMesh->States()[iKind], iKind);
        }
        return kText;
    }

    static std::string Describe (RenderState* pkState, int iKind)
    {
        if (!pkState)
            return "none";
        // The shared default is recognised by pointer, so a fallback reads "default" in both
        // scenes.
        if (pkState == DefaultStates::Get(iKind))
            return "default";
        // Lights and textures are combined into a new state on every pass.
        std::string kHeld;
        // Combined states are new objects on every pass, so they are described by the names of
        // their contents, not compared by pointer.
        if (LightState* pkLights = DynamicCast<LightState>(pkState))
        {
            for (int i = 0; i < LightState::MAX_LIGHTS; i++)
                kHeld += NameOf(pkLights->GetLight(i));
            return "lights(" + kHeld + " )";
        }
        if (TextureState* pkTextures = DynamicCast<TextureState>(pkState))
        {
            for (int i = 0; i < TextureState::MAX_TEXTURES; i++)
                kHeld += NameOf(pkTextures->GetTexture(i));
            return "textures(" + kHeld + " )";
        }
        return pkState->GetName();
    }

    static std::string NameOf (const Object* pkObject)
    {
        // An empty slot prints as "-", so a shift in slots changes the text.
        return std::string(" ") + (pkObject ? pkObject->GetName() : "-");
    }
};

}

// A pass from outside the tree after a pass with a caller's stack, or after
// any change, gives each geometry what a first pass over the same tree gives.
TEST(Spatial, APassFromOutsideAfterAnyCallGivesWhatAFirstPassGives)
{
    using Scene = StatePassScene;
    const struct
    {
        const char* acLabel;
        // A pass runs only in the scene that takes passes between the
        // changes; a change runs in both.
        bool bPass;
        std::function<void (Scene&)> oDo;
    } akCases[] = {
        { "a caller's stack on a descendant", true, [] (Scene& rkScene) {
              Scene::PassWith(rkScene.m_spkGroup, rkScene.m_spkC); } },
        { "a caller's stack on the element itself", true, [] (Scene& rkScene) {
              Scene::PassWith(rkScene.m_spkRoot, rkScene.m_spkW); } },
        { "a caller's light state on a descendant", true, [] (Scene& rkScene) {
              Scene::PassWith(rkScene.m_spkGroup, rkScene.m_spkLC); } },
        { "a caller's light state on the element itself", true, [] (Scene& rkScene) {
              Scene::PassWith(rkScene.m_spkRoot, rkScene.m_spkLC); } },
        { "a caller's texture state on a geometry", true, [] (Scene& rkScene) {
              Scene::PassWith(rkScene.m_spkMesh, rkScene.m_spkTC); } },
        { "a caller's texture state on the element itself", true, [] (Scene& rkScene) {
              Scene::PassWith(rkScene.m_spkRoot, rkScene.m_spkTC); } },
        { "a caller's stack handed to a geometry", true, [] (Scene& rkScene) {
              // The stack goes straight to a geometry with no pass around it, and the later pass
              // from the root must undo its effect.
              RenderStateStack kStack;
              kStack.Push(rkScene.m_spkC);
              rkScene.m_spkNear->ApplyStateStack(&kStack); } },
        { "a mesh set into an empty slot", false, [] (Scene& rkScene) {
              rkScene.m_spkGroup->SetChildAt(1, rkScene.m_spkSpare); } },
        { "a mesh set into a slot past the end", false, [] (Scene& rkScene) {
              // A slot beyond the group's two gives the spare mesh a place the first pass never
              // saw.
              rkScene.m_spkGroup->SetChildAt(5, rkScene.m_spkSpare); } },
        { "the lights of a state detached", false, [] (Scene& rkScene) {
              rkScene.m_spkL->DetachAllLights(); } },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // For change cases the fresh scene applies the change and takes one pass. For pass cases
        // it only takes a pass, since the caller's stack must leave no trace.
        Scene kFresh;
        if (!rkCase.bPass)
            rkCase.oDo(kFresh);
        kFresh.m_spkRoot->UpdateStates(nullptr);

        Scene kPassed;
        // The compared scene takes a pass, then the call, then another pass from the root.
        kPassed.m_spkRoot->UpdateStates(nullptr);
        rkCase.oDo(kPassed);
        kPassed.m_spkRoot->UpdateStates(nullptr);
        EXPECT_EQ(kFresh.Describe(), kPassed.Describe());
    }
}

namespace
{

// A renderer holding the wide camera, and a scene whose bounds are up to
// date.
class DrawWalk : public ::testing::Test
{
protected:
    // The camera is set once here, so each test draws through it unless it clears it.
    DrawWalk () : m_spkRenderer(new RecordingRenderer), m_spkCamera(MakeWideCamera())
    {
        m_spkRenderer->SetCamera(m_spkCamera);
    }

    TriMesh* AddMesh (Node* pkNode, const Vector3& rkCenter)
    {
        TriMesh* pkMesh = MakeMeshAround(rkCenter);
        pkNode->AddChild(pkMesh);
        return pkMesh;
    }

    // These are the pointers of the meshes passed to DrawTriMesh, in drawing order.
    std::vector<const void*> Drawn () const { return m_spkRenderer->PointersOf("DrawTriMesh"); }

    SmartPointer<RecordingRenderer> m_spkRenderer;
    SmartPointer<Camera> m_spkCamera;
};

}

TEST_F(DrawWalk, SiblingsAreTestedAgainstEveryPlaneActiveForTheParent)
{
    // The first child lies wholly inside the view and clears every plane
    // for itself; the second lies outside the left plane only, which its
    // parent's bound straddles, so it is culled only if that plane is still
    // tested for it.
    SmartPointer<Node> spkRoot = new Node(2, 1);
    TriMesh* pkInside = AddMesh(spkRoot, Vector3(0.0f, 0.0f, 10.0f));
    AddMesh(spkRoot, Vector3(-30.0f, 0.0f, 10.0f));
    spkRoot->UpdateSpatial(0.0f, true);
    // The mask is read before drawing so that the check afterwards shows the walk restored it.
    unsigned int uiMask = m_spkCamera->ActivePlaneMask();

    m_spkRenderer->DrawScene(spkRoot);

    // Only the inside mesh is drawn. Had the first child's cleared planes carried over to its
    // sibling, the second would be drawn too.
    EXPECT_EQ(std::vector<const void*>{ pkInside }, Drawn());
    EXPECT_EQ(uiMask, m_spkCamera->ActivePlaneMask());
}

TEST_F(DrawWalk, MaskIsRestoredAfterACulledBranch)
{
    // In front of the near plane (which the test clears) and beyond the far
    // plane (which culls it).
    SmartPointer<Node> spkRoot = new Node(1, 1);
    AddMesh(spkRoot, Vector3(0.0f, 0.0f, 200.0f));
    spkRoot->UpdateSpatial(0.0f, true);
    unsigned int uiMask = m_spkCamera->ActivePlaneMask() & ~0x8u;
    m_spkCamera->ActivePlaneMask() = uiMask;

    // Drawing starts at the root's own visibility test rather than through DrawScene.
    spkRoot->DrawIfVisible(*m_spkRenderer);

    EXPECT_TRUE(Drawn().empty());
    // The mask returns to the cleared value the test set, not the camera's original one.
    EXPECT_EQ(uiMask, m_spkCamera->ActivePlaneMask());
}

TEST_F(DrawWalk, ForceCullHidesTheSubtreeWhateverItsBound)
{
    SmartPointer<Node> spkRoot = new Node(2, 1);
    SmartPointer<Node> spkHidden = new Node(1, 1);
    spkRoot->AddChild(spkHidden);
    AddMesh(spkHidden, Vector3(0.0f, 0.0f, 10.0f));
    TriMesh* pkShown = AddMesh(spkRoot, Vector3(0.0f, 0.0f, 20.0f));
    // The hidden node's bound lies in view, so only ForceCull keeps its mesh from being drawn.
    spkHidden->ForceCull() = true;
    spkRoot->UpdateSpatial(0.0f, true);

    m_spkRenderer->DrawScene(spkRoot);

    EXPECT_EQ(std::vector<const void*>{ pkShown }, Drawn());
}

TEST_F(DrawWalk, NothingIsDrawnWithoutACamera)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    AddMesh(spkRoot, Vector3(0.0f, 0.0f, 10.0f));
    spkRoot->UpdateSpatial(0.0f, true);
    m_spkRenderer->SetCamera(nullptr);
    // Clearing the recorded calls after removing the camera means the empty check covers only what
    // DrawScene does.
    m_spkRenderer->Clear();

    m_spkRenderer->DrawScene(spkRoot);

    EXPECT_TRUE(m_spkRenderer->m_kCalls.empty());
}
