#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "ZylAlphaState.h"
#include "ZylDefaultStates.h"
#include "ZylNode.h"
#include "ZylRenderStateStack.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Zyl;

namespace
{

// Counts its updates; when told to, sets its element's world translation
// and reports that it did.
class MarkingController : public Controller
{
public:
    explicit MarkingController (bool bSetsTransform) : m_bSetsTransform(bSetsTransform) {}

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
    StateKind GetStateKind () const override { return CULL; }
};

void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << "component " << i;
}

void ExpectMatrixNear (const Matrix3& rkExpected, const Matrix3& rkActual)
{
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

    spkRoot->UpdateSpatial(0.0f, true);

    ExpectMatrixNear(kRootRotate, spkRoot->WorldRotate());
    ExpectVectorNear(Vector3(1.0f, 2.0f, 3.0f), spkRoot->WorldTranslate());
    EXPECT_FLOAT_EQ(2.0f, spkRoot->WorldScale());

    Vector3 kMiddleTranslate = Vector3(1.0f, 2.0f, 3.0f) + 2.0f * (kRootRotate * Vector3::UNIT_X);
    ExpectMatrixNear(kRootRotate * kMiddleRotate, spkMiddle->WorldRotate());
    ExpectVectorNear(kMiddleTranslate, spkMiddle->WorldTranslate());
    EXPECT_FLOAT_EQ(6.0f, spkMiddle->WorldScale());

    ExpectVectorNear(kMiddleTranslate + 6.0f * ((kRootRotate * kMiddleRotate) * Vector3::UNIT_Y),
        spkLeaf->WorldTranslate());
    EXPECT_FLOAT_EQ(3.0f, spkLeaf->WorldScale());

    // Bounds flow back up: the leaf's is its model bound in the world, and
    // the nodes above hold it.
    BoundingSphere kLeafBound = spkLeaf->ModelBound().TransformBy(spkLeaf->WorldRotate(),
        spkLeaf->WorldTranslate(), 3.0f);
    ExpectVectorNear(kLeafBound.Center(), spkLeaf->WorldBound().Center());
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

    SmartPointer<AlphaState> spkState = new AlphaState;
    SmartPointer<MarkingController> spkStateController = new MarkingController(false);
    ASSERT_TRUE(spkState->AttachController(spkStateController));
    spkNode->AttachRenderState(spkState);

    spkRoot->UpdateSpatial(0.0f, true);

    EXPECT_EQ(1, spkSetter->m_iUpdates);
    EXPECT_EQ(1, spkLater->m_iUpdates);
    EXPECT_EQ(1, spkStateController->m_iUpdates);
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
    spkLeaf->UpdateSpatial(0.0f, false);
    EXPECT_FLOAT_EQ(0.0f, spkRoot->WorldBound().Center().Z());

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

    EXPECT_EQ(nullptr, spkMesh->AttachRenderState(spkFirst));
    EXPECT_EQ(nullptr, spkMesh->AttachRenderState(spkCull));
    EXPECT_EQ(spkFirst, spkMesh->AttachRenderState(spkSecond));
    EXPECT_EQ(nullptr, spkMesh->AttachRenderState(nullptr));

    EXPECT_EQ(2, spkMesh->GetRenderStateQuantity());
    EXPECT_EQ(spkSecond, spkMesh->FindRenderState(RenderState::ALPHA));
    EXPECT_EQ(spkCull, spkMesh->FindRenderState(RenderState::CULL));
    EXPECT_EQ(nullptr, spkMesh->FindRenderState(RenderState::FOG));
    EXPECT_EQ(spkSecond, spkMesh->FindByName("second"));

    // New kinds go to the front; the replacing state keeps the old one's
    // place. The print tree lists the states after the Object part.
    std::unique_ptr<TextTree> pkTree(spkMesh->PrintTree());
    const TextTree* pkSpatialTree = pkTree->GetChild(0)->GetChild(0);
    ASSERT_EQ(3, pkSpatialTree->GetChildCount());
    EXPECT_STREQ("TavRenderState", pkSpatialTree->GetChild(1)->GetText(0));
    EXPECT_STREQ("TavAlphaState <second>", pkSpatialTree->GetChild(2)->GetText(0));

    spkMesh->DetachAllRenderStates();
    EXPECT_EQ(0, spkMesh->GetRenderStateQuantity());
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

    spkLeaf->UpdateStates(nullptr);
    std::vector<RenderState*> kFromLeaf(spkLeaf->States(), spkLeaf->States() + RenderState::MAX_STATE);
    EXPECT_EQ(spkB, kFromLeaf[RenderState::ALPHA]);
    EXPECT_EQ(spkCull, kFromLeaf[RenderState::CULL]);

    spkRoot->UpdateStates(nullptr);
    std::vector<RenderState*> kFromRoot(spkLeaf->States(), spkLeaf->States() + RenderState::MAX_STATE);
    EXPECT_EQ(kFromRoot, kFromLeaf);
    EXPECT_EQ(spkA, spkNearLeaf->States()[RenderState::ALPHA]);
    EXPECT_EQ(DefaultStates::Get(RenderState::FOG), spkNearLeaf->States()[RenderState::FOG]);
}

namespace
{

// A renderer holding the wide camera, and a scene whose bounds are up to
// date.
class DrawWalk : public ::testing::Test
{
protected:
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
    unsigned int uiMask = m_spkCamera->ActivePlaneMask();

    m_spkRenderer->DrawScene(spkRoot);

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

    spkRoot->DrawIfVisible(*m_spkRenderer);

    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(uiMask, m_spkCamera->ActivePlaneMask());
}

TEST_F(DrawWalk, ForceCullHidesTheSubtreeWhateverItsBound)
{
    SmartPointer<Node> spkRoot = new Node(2, 1);
    SmartPointer<Node> spkHidden = new Node(1, 1);
    spkRoot->AddChild(spkHidden);
    AddMesh(spkHidden, Vector3(0.0f, 0.0f, 10.0f));
    TriMesh* pkShown = AddMesh(spkRoot, Vector3(0.0f, 0.0f, 20.0f));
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
    m_spkRenderer->Clear();

    m_spkRenderer->DrawScene(spkRoot);

    EXPECT_TRUE(m_spkRenderer->m_kCalls.empty());
}
