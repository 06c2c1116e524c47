/*
 * Exercises Node and BillboardNode: the slot table behind AddChild, RemoveChild, SetChildAt,
 * RemoveChildAt and GetChildAt, the parent link and slot count each child keeps, world bounds,
 * name searches, camera-facing rotation, and loading node records from a stream. ZYL_STREAM_SAMPLE
 * registers small scenes under a type name and a label. The stream tests write byte records
 * through StreamBytes and the record helpers, then check either that Load refuses them, with a
 * given error text, or that the rebuilt graph saves back to the same bytes. Several tests compare
 * Object::ms_iLiveObjects before and after, to show that a refused or removed load leaves no
 * object alive.
 */
#include "SavedRecords.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylAlphaState.h"
#include "ZylBillboardNode.h"
#include "ZylMath.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

using namespace Zyl;

// Three slots with grow step 2 and slot 1 left empty between a mesh and an inner node, so the
// sample also holds a name, a transform, a scale and an attached state besides its children.
ZYL_STREAM_SAMPLE("TavNode", "children around an empty slot, with a state", [] {
    SmartPointer<Node> spkRoot = new Node(3, 2);
    spkRoot->SetName("root");
    spkRoot->LocalTranslate() = Vector3(1.0f, 2.0f, 3.0f);
    spkRoot->LocalScale() = 0.5f;
    spkRoot->AttachRenderState(new AlphaState);
    SmartPointer<Node> spkInner = new Node(1, 1);
    spkInner->AddChild(MakeTriangleMesh());
    spkRoot->SetChildAt(0, MakeTriangleMesh());
    spkRoot->SetChildAt(2, spkInner);
    return SmartPointer<Object>(spkRoot);
})

ZYL_STREAM_SAMPLE("TavNode", "grow step 0", [] {
    // A node made with grow step 0 and a child only in its middle slot, leaving slots 0 and 2
    // empty.
    SmartPointer<Node> spkNode = new Node(3, 0);
    spkNode->SetChildAt(1, new Node(1, 1));
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavBillboardNode", "one picture", [] {
    // A billboard with no camera, so the sample holds no camera link.
    SmartPointer<BillboardNode> spkBillboard = new BillboardNode(nullptr, 1, 1);
    spkBillboard->AddChild(MakeTriangleMesh());
    return SmartPointer<Object>(spkBillboard);
})

TEST(Node, SlotTable)
{
    // Each step applies one operation and checks its result and the slots
    // afterwards; a result of "-" stands for a null handle, a child's
    // letter for that child.
    enum Op { ADD, REMOVE, REMOVE_AT, SET_AT, GET_AT };
    // One operation on the node, its expected return as text and the expected slot string after
    // it.
    struct Step
    {
        Op eOp;
        int iIndex;             // slot for the _AT operations
        char cChild;            // 'a'..'d', or 0 for null
        const char* acResult;   // an index for ADD/REMOVE, else a child
        const char* acSlots;    // the slots afterwards, '.' for empty
    };
    // A node built with iQuantity slots and grow step iGrowBy, then driven through kSteps in
    // order.
    struct Case
    {
        const char* acLabel;
        int iQuantity, iGrowBy;
        std::vector<Step> kSteps;
    };
    // Worked growths from the table: Node(2, 3) set at slot 5 grows from 2 to 8 slots, in whole
    // steps of 3 until the index fits, and a null set past the end, at 9, returns null and adds no
    // slots. With step 0, a full node of 3 grows by one for ADD and to exactly 7 slots for slot 6;
    // step -4 on 0 slots does the same. ADD returns the lowest empty slot it filled and
    // RemoveChild the slot it emptied, both -1 for null or an absent child.
    const Case akCases[] = {
        { "three adds grow one by one", 1, 1, {
            { ADD, 0, 'a', "0", "a" },
            { ADD, 0, 'b', "1", "ab" },
            { ADD, 0, 'c', "2", "abc" } } },
        { "an emptied slot is reused from the lowest index", 1, 1, {
            { ADD, 0, 'a', "0", "a" },
            { ADD, 0, 'b', "1", "ab" },
            { REMOVE, 0, 'a', "0", ".b" },
            { REMOVE, 0, 'a', "-1", ".b" },
            { REMOVE, 0, 0, "-1", ".b" },
            { ADD, 0, 'c', "0", "cb" },
            { ADD, 0, 0, "-1", "cb" } } },
        { "set past the end grows by the step", 2, 3, {
            { SET_AT, 5, 'a', "-", ".....a.." },
            { SET_AT, 5, 0, "a", "........" },
            { SET_AT, 1, 'b', "-", ".b......" },
            { SET_AT, 1, 'c', "b", ".c......" },
            { SET_AT, 9, 0, "-", ".c......" } } },
        { "remove and get by index", 2, 1, {
            { SET_AT, 1, 'a', "-", ".a" },
            { GET_AT, 1, 0, "a", ".a" },
            { GET_AT, 0, 0, "-", ".a" },
            { GET_AT, 2, 0, "-", ".a" },
            { GET_AT, -1, 0, "-", ".a" },
            { REMOVE_AT, 5, 0, "-", ".a" },
            { REMOVE_AT, -1, 0, "-", ".a" },
            { REMOVE_AT, 0, 0, "-", ".a" },
            { REMOVE_AT, 1, 0, "a", ".." } } },
        { "grow step 0 still makes room", 3, 0, {
            { SET_AT, 0, 'a', "-", "a.." },
            { SET_AT, 1, 'b', "-", "ab." },
            { SET_AT, 2, 'c', "-", "abc" },
            { ADD, 0, 'd', "3", "abcd" },
            { SET_AT, 6, 'a', "-", "abcd..a" },
            { SET_AT, -2, 'b', "-", "abcd..a" } } },
        { "slots emptied below a full run are filled lowest first", 4, 1, {
            { ADD, 0, 'a', "0", "a..." },
            { ADD, 0, 'b', "1", "ab.." },
            { ADD, 0, 'c', "2", "abc." },
            { ADD, 0, 'd', "3", "abcd" },
            { REMOVE_AT, 2, 0, "c", "ab.d" },
            { SET_AT, 0, 0, "a", ".b.d" },
            { ADD, 0, 'c', "0", "cb.d" },
            { ADD, 0, 'a', "2", "cbad" },
            { REMOVE, 0, 'd', "3", "cba." },
            { SET_AT, 1, 0, "b", "c.a." },
            { SET_AT, 1, 'b', "-", "cba." },
            { ADD, 0, 'd', "3", "cbad" } } },
        { "a negative grow step still makes room", 0, -4, {
            { ADD, 0, 'a', "0", "a" },
            { SET_AT, 2, 'b', "-", "a.b" } } },
    };

    // Each case gets its own node and four fresh meshes, so the children of one case never meet
    // another case's node.
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // Children a to d are held here, so they outlive removal from the node and their parent
        // can still be checked at the end.
        SmartPointer<Spatial> aspkChild[4];
        for (SmartPointer<Spatial>& rspkChild : aspkChild)
            rspkChild = MakeTriangleMesh();
        // Maps a child back to its letter: '-' for null and '?' for a pointer that is none of the
        // four, which no expected string contains.
        auto Letter = [&aspkChild] (const Spatial* pkChild) -> std::string {
            for (int i = 0; i < 4; i++)
            {
                if (aspkChild[i] == pkChild)
                    return std::string(1, (char)('a' + i));
            }
            return pkChild ? "?" : "-";
        };

        SmartPointer<Node> spkNode = new Node(rkCase.iQuantity, rkCase.iGrowBy);
        for (const Step& rkStep : rkCase.kSteps)
        {
            // A cChild of 0 passes null, so the table also checks how each operation treats a null
            // child.
            Spatial* pkChild = rkStep.cChild ? aspkChild[rkStep.cChild - 'a'] : nullptr;
            std::string kResult;
            switch (rkStep.eOp)
            {
            // ADD and REMOVE return slot indices, turned into text so that every result compares
            // as a string.
            case ADD: kResult = std::to_string(spkNode->AddChild(pkChild)); break;
            case REMOVE: kResult = std::to_string(spkNode->RemoveChild(pkChild)); break;
            case REMOVE_AT: kResult = Letter(spkNode->RemoveChildAt(rkStep.iIndex)); break;
            case SET_AT: kResult = Letter(spkNode->SetChildAt(rkStep.iIndex, pkChild)); break;
            case GET_AT: kResult = Letter(spkNode->GetChildAt(rkStep.iIndex)); break;
            }
            // The expected slot string in the message tells which step failed.
            EXPECT_EQ(rkStep.acResult, kResult) << "step to " << rkStep.acSlots;

            // Rebuilds the slot string from GetChildAt over all GetQuantity() slots, empty ones
            // included, and counts the filled ones to check Used() against.
            std::string kSlots;
            int iUsed = 0;
            for (int i = 0; i < spkNode->GetQuantity(); i++)
            {
                SmartPointer<Spatial> spkAt = spkNode->GetChildAt(i);
                kSlots += spkAt ? Letter(spkAt) : ".";
                iUsed += spkAt ? 1 : 0;
            }
            EXPECT_EQ(rkStep.acSlots, kSlots);
            // Used() must equal the filled slots after every step, removals and null sets
            // included.
            EXPECT_EQ(iUsed, spkNode->Used()) << kSlots;
        }

        // A child is parented exactly while it sits in a slot.
        for (const SmartPointer<Spatial>& rspkChild : aspkChild)
        {
            // After all steps, a child in some slot must report the node as its parent, and a
            // child in no slot must report null.
            bool bInNode = false;
            for (int i = 0; i < spkNode->GetQuantity(); i++)
                bInNode = bInNode || spkNode->GetChildAt(i) == rspkChild;
            // Compares against the node's raw pointer, or null, as the child's parent.
            EXPECT_EQ(bInNode ? spkNode.operator Node*() : nullptr, rspkChild->Parent())
                << Letter(rspkChild);
        }
    }
}

// A node that dies must clear its children's parent links and let go of them.
TEST(Node, DestroyingANodeDetachesItsChildren)
{
    SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
    SmartPointer<Node> spkNode = new Node(1, 1);
    spkNode->AddChild(spkChild);
    EXPECT_EQ(spkNode, spkChild->Parent());
    // Dropping the only handle destroys the node.
    spkNode = nullptr;
    EXPECT_EQ(nullptr, spkChild->Parent());
    // The one reference left is the test's own handle.
    EXPECT_EQ(1, spkChild->GetReferences());
}

TEST(Node, AGrowthThatThrowsLeavesTheNodeAndTheChildAsTheyWere)
{
    // Slots are counted by ints, so these growths throw before allocating,
    // as a growth the memory cannot hold would.
    const int iMaxInt = std::numeric_limits<int>::max();
    // oPut places the child in a way that needs the node to grow past what an int can count.
    struct Case
    {
        const char* acLabel;
        int iGrowBy;
        std::function<void(Node&, Spatial*)> oPut;
    };
    // With one full slot and grow step INT_MAX, AddChild asks for 1 + INT_MAX slots; SetChildAt at
    // INT_MAX - 1 asks for INT_MAX slots from a node of one.
    const Case akCases[] = {
        { "AddChild on a full node", iMaxInt,
          [] (Node& rkNode, Spatial* pkChild) { rkNode.AddChild(pkChild); } },
        { "SetChildAt far past the end", 2,
          [iMaxInt] (Node& rkNode, Spatial* pkChild) { rkNode.SetChildAt(iMaxInt - 1, pkChild); } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Node> spkNode = new Node(1, rkCase.iGrowBy);
        spkNode->AddChild(MakeTriangleMesh());
        SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
        // The throw must come before the child is parented or referenced, so the checks below find
        // the node unchanged at one slot and one child, and the new child free.
        EXPECT_THROW(rkCase.oPut(*spkNode, spkChild), std::length_error);
        EXPECT_EQ(1, spkNode->GetQuantity());
        EXPECT_EQ(1, spkNode->Used());
        EXPECT_EQ(nullptr, spkChild->Parent());
        // Only spkChild holds the child, so no slot kept a reference to it.
        EXPECT_EQ(1, spkChild->GetReferences());

        // Without a parent to read, the child updates after the node dies.
        spkNode = nullptr;
        spkChild->UpdateSpatial(0.0f, true);
    }
}

// Each element counts the node slots that hold it, whatever the callers do:
// a child put in twice, moved to another node without being taken out, or
// held by a node that dies.
TEST(Node, AnElementCountsTheSlotsThatHoldIt)
{
    // A fixed seed makes a failing sequence repeat, and kDone names the operations that led to it.
    std::mt19937 kRandom(7);
    // Picks in 0 to iQuantity - 1 by modulo; every call here passes 2, 3 or 4.
    auto Pick = [&kRandom] (int iQuantity) { return (int)(kRandom() % (unsigned)iQuantity); };
    for (int iSequence = 0; iSequence < 200; iSequence++)
    {
        // Nodes of one and two slots, so indices 0 to 3 from Pick(4) fall both inside and past the
        // end, reaching growth and out-of-range removal.
        SmartPointer<Node> aspkNode[2] = { new Node(1, 1), new Node(2, 1) };
        // The middle child is itself a node, so one node can become a child of another.
        SmartPointer<Spatial> aspkChild[3] = { MakeTriangleMesh(), new Node(1, 1),
            MakeTriangleMesh() };
        std::string kDone;
        // Stops a sequence once a check fails, which keeps kDone short enough to read.
        for (int iStep = 0; iStep < 30 && !HasFailure(); iStep++)
        {
            Node& rkNode = *aspkNode[Pick(2)];
            Spatial* pkChild = aspkChild[Pick(3)];
            int iIndex = Pick(4);
            switch (Pick(4))
            {
            case 0: rkNode.AddChild(pkChild); kDone += " add"; break;
            case 1: rkNode.RemoveChild(pkChild); kDone += " remove"; break;
            case 2: rkNode.RemoveChildAt(iIndex); kDone += " remove at"; break;
            // One set in four passes null, which empties the slot.
            case 3: rkNode.SetChildAt(iIndex, Pick(4) ? pkChild : nullptr); kDone += " set at"; break;
            }
            for (const SmartPointer<Spatial>& rspkChild : aspkChild)
            {
                // Counts the slots, over both nodes, that hold this child; ParentSlots() must
                // match even when a child sits in both nodes or twice in one.
                int iSlots = 0;
                for (const SmartPointer<Node>& rspkNode : aspkNode)
                {
                    for (int i = 0; i < rspkNode->GetQuantity(); i++)
                        iSlots += rspkNode->GetChildAt(i) == rspkChild ? 1 : 0;
                }
                EXPECT_EQ(iSlots, rspkChild->ParentSlots()) << "after" << kDone;
            }
        }
        // Dropping both nodes must release every slot they held.
        aspkNode[0] = aspkNode[1] = nullptr;
        for (const SmartPointer<Spatial>& rspkChild : aspkChild)
            EXPECT_EQ(0, rspkChild->ParentSlots());
        // Ends the run at the first sequence with a failure.
        if (HasFailure())
            return;
    }
}

// The node has slots 0 to 2 empty and slot 3 filled; its bound must equal the bound of that one
// child.
TEST(Node, BoundOfTheOnlyChildInSlotThree)
{
    SmartPointer<Node> spkNode = new Node(4, 1);
    SmartPointer<TriMesh> spkChild = MakeMeshAround(Vector3(20.0f, -5.0f, 3.0f));
    spkNode->SetChildAt(3, spkChild);
    spkNode->UpdateSpatial(0.0f, true);

    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(spkChild->WorldBound().Center()[i], spkNode->WorldBound().Center()[i]);
    EXPECT_FLOAT_EQ(spkChild->WorldBound().Radius(), spkNode->WorldBound().Radius());
    // The child is centred near (20, -5, 3); a bound that also took in the origin would have a
    // radius far above 1.
    EXPECT_FLOAT_EQ(1.0f, spkNode->WorldBound().Radius());
}

// The mesh and its state share a name: FindByName returns the mesh, and CollectByName returns
// both, the mesh before its attached state.
TEST(Node, SearchesByNameReachStatesAndChildren)
{
    SmartPointer<Node> spkRoot = new Node(2, 1);
    SmartPointer<Node> spkInner = new Node(1, 1);
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    SmartPointer<AlphaState> spkState = new AlphaState;
    spkRoot->SetChildAt(1, spkInner);
    spkInner->AddChild(spkMesh);
    spkMesh->AttachRenderState(spkState);
    spkMesh->SetName("leaf");
    spkState->SetName("leaf");

    EXPECT_EQ(spkMesh, spkRoot->FindByName("leaf"));
    std::vector<Object*> kFound;
    spkRoot->CollectByName("leaf", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkMesh, spkState }), kFound);
}

// Each case places a camera and turns the billboard's parent about world Y, then checks that the
// billboard's world Z axis points level toward the camera and that its Y axis stays world up.
TEST(BillboardNode, FacesTheCameraAboutItsYAxis)
{
    struct Case
    {
        const char* acLabel;
        Vector3 kCamera;
        float fParentTurn;      // about the world Y axis
        Vector3 kExpectedZ;     // the billboard's world Z axis
    };
    // Cosine of an eighth turn: the expected Z axis for a camera at (10, 0, 10) seen from a
    // billboard at the origin.
    const float fHalfRoot = 0.70710678f;
    const Case akCases[] = {
        { "camera along +Z keeps the rotation", Vector3(0.0f, 3.0f, 10.0f), 0.0f,
          Vector3(0.0f, 0.0f, 1.0f) },
        { "camera on +X turns a quarter", Vector3(10.0f, 0.0f, 0.0f), 0.0f,
          Vector3(1.0f, 0.0f, 0.0f) },
        { "camera on -X turns a quarter the other way", Vector3(-10.0f, 0.0f, 0.0f), 0.0f,
          Vector3(-1.0f, 0.0f, 0.0f) },
        { "camera behind turns half", Vector3(0.0f, 0.0f, -10.0f), 0.0f,
          Vector3(0.0f, 0.0f, -1.0f) },
        { "a turned parent is undone", Vector3(10.0f, 0.0f, 10.0f), Math::HALF_PI,
          Vector3(fHalfRoot, 0.0f, fHalfRoot) },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Camera> spkCamera = new Camera;
        spkCamera->SetLocation(rkCase.kCamera);
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->LocalRotate() = Matrix3(Vector3::UNIT_Y, rkCase.fParentTurn);
        SmartPointer<BillboardNode> spkBillboard = new BillboardNode(spkCamera, 1, 1);
        SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
        // The child sits 2 along the billboard's Z, so its world position must be 2 times the
        // expected Z axis.
        spkChild->LocalTranslate() = Vector3(0.0f, 0.0f, 2.0f);
        spkParent->AddChild(spkBillboard);
        spkBillboard->AddChild(spkChild);

        // One update from the parent computes the billboard's world transform and, from it, the
        // child's.
        spkParent->UpdateSpatial(0.0f, true);

        // Column 2 of the world rotation is the billboard's Z axis in world coordinates, and
        // column 1 its Y axis.
        Vector3 kAxisZ = spkBillboard->WorldRotate().GetColumn(2);
        Vector3 kAxisY = spkBillboard->WorldRotate().GetColumn(1);
        for (int i = 0; i < 3; i++)
        {
            EXPECT_NEAR(rkCase.kExpectedZ[i], kAxisZ[i], 1e-5f) << "Z component " << i;
            EXPECT_NEAR(Vector3::UNIT_Y[i], kAxisY[i], 1e-5f) << "Y component " << i;
            // The children hang from the turned frame.
            EXPECT_NEAR(2.0f * rkCase.kExpectedZ[i], spkChild->WorldTranslate()[i], 1e-5f);
        }
    }
}

// A billboard updated again after one of its inputs changed turns exactly as
// a fresh billboard does in its first update.
TEST(BillboardNode, ARepeatedUpdateFollowsTheCameraAndItsOwnTransform)
{
    // A camera, a parent at (1, 2, 3) and a billboard below it, built twice per case so the two
    // scenes differ only in when the change is applied.
    struct Scene
    {
        SmartPointer<Camera> m_spkCamera = new Camera;
        SmartPointer<Node> m_spkParent = new Node(1, 1);
        SmartPointer<BillboardNode> m_spkBillboard;

        explicit Scene (BillboardNode* pkBillboard) : m_spkBillboard(pkBillboard)
        {
            m_spkBillboard->SetCamera(m_spkCamera);
            m_spkCamera->SetLocation(Vector3(10.0f, 1.0f, 3.0f));
            m_spkParent->LocalTranslate() = Vector3(1.0f, 2.0f, 3.0f);
            m_spkParent->AddChild(m_spkBillboard);
        }
    };
    // Off the model Y axis and in front of the billboard, where a scale of
    // 0 turns it by an eighth and -0 by three eighths the other way.
    auto ScaledToZero = [] (Scene& rkScene)
    {
        rkScene.m_spkCamera->SetLocation(Vector3(11.0f, 2.0f, 5.0f));
        rkScene.m_spkBillboard->LocalScale() = 0.0f;
    };
    const struct
    {
        const char* acLabel;
        std::function<void (Scene&)> oChange;
        // What the scene is before the first update, when it differs.
        std::function<void (Scene&)> oFirst = [] (Scene&) {};
    } akCases[] = {
        { "nothing", [] (Scene&) {} },
        { "the camera moved", [] (Scene& rkScene) {
              rkScene.m_spkCamera->SetLocation(Vector3(-4.0f, 1.0f, 7.0f)); } },
        { "the camera moved along the turn axis only", [] (Scene& rkScene) {
              rkScene.m_spkCamera->SetLocation(Vector3(10.0f, 5.0f, 3.0f)); } },
        { "the parent moved", [] (Scene& rkScene) {
              rkScene.m_spkParent->LocalTranslate() = Vector3(6.0f, 2.0f, -3.0f); } },
        { "the parent turned", [] (Scene& rkScene) {
              rkScene.m_spkParent->LocalRotate() = Matrix3(Vector3::UNIT_X, 0.5f); } },
        { "the billboard was scaled", [] (Scene& rkScene) {
              rkScene.m_spkBillboard->LocalScale() = 2.0f; } },
        // A positive scale leaves the bearing as it is; at 0 the camera's
        // model position lies at infinity, on a side that the sign of the
        // zero chooses.
        { "the world scale went from 0 to 1", [] (Scene& rkScene) {
              rkScene.m_spkBillboard->LocalScale() = 1.0f; }, ScaledToZero },
        { "the world scale went from 0 to -0", [] (Scene& rkScene) {
              rkScene.m_spkBillboard->LocalScale() = -0.0f; }, ScaledToZero },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // kUpdated is updated before the change and again after it, while kFresh gets only the
        // change and one update; the rotations must match exactly, since EXPECT_EQ compares the
        // floats bit for bit.
        Scene kUpdated(new BillboardNode(nullptr, 1, 1));
        rkCase.oFirst(kUpdated);
        kUpdated.m_spkParent->UpdateSpatial(0.0f, true);
        rkCase.oChange(kUpdated);
        kUpdated.m_spkParent->UpdateSpatial(0.0f, true);

        Scene kFresh(new BillboardNode(nullptr, 1, 1));
        rkCase.oFirst(kFresh);
        rkCase.oChange(kFresh);
        kFresh.m_spkParent->UpdateSpatial(0.0f, true);
        // Walks the nine entries of the 3x3 rotation as row i / 3 and column i % 3; for example, i
        // = 5 is row 1, column 2.
        for (int i = 0; i < 9; i++)
        {
            EXPECT_EQ(kFresh.m_spkBillboard->WorldRotate()[i / 3][i % 3],
                kUpdated.m_spkBillboard->WorldRotate()[i / 3][i % 3]) << "entry " << i;
        }
    }
}

// With no camera the tree has one child, the node's own entry; setting a camera adds a second
// child for it.
TEST(BillboardNode, PrintTreeShowsTheCameraWhenSet)
{
    SmartPointer<BillboardNode> spkBillboard = new BillboardNode(nullptr, 1, 1);
    std::unique_ptr<TextTree> pkBare(spkBillboard->PrintTree());
    EXPECT_EQ(1, pkBare->GetChildCount());
    spkBillboard->SetCamera(new Camera);
    std::unique_ptr<TextTree> pkTree(spkBillboard->PrintTree());
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ("TavBillboardNode", pkTree->GetText(0));
    EXPECT_STREQ("TavNode", pkTree->GetChild(0)->GetText(0));
    EXPECT_STREQ("TavCamera", pkTree->GetChild(1)->GetText(0));
}

// Each case writes a header and then records built by hand, and LoadsCleanly must report false for
// every one.
TEST(NodeStream, MalformedGraphsFailCleanly)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oWrite;
    };
    // Top's second argument matches the number of records each case writes; NodeRecord takes a
    // link ID, a grow step, child links and, optionally, state links.
    const Case akCases[] = {
        { "two nodes that hold each other", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            NodeRecord(rkBytes, 1, 1, { 2 });
            NodeRecord(rkBytes, 2, 1, { 1 }); } },
        { "a node that holds itself", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            NodeRecord(rkBytes, 1, 1, { 1 }); } },
        { "a longer cycle, linked from its far end", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 3);
            NodeRecord(rkBytes, 1, 1, { 2 });
            NodeRecord(rkBytes, 2, 1, { 3 });
            // Link 0 leaves the first slot empty, and the second slot links back to record 1,
            // closing the cycle through all three nodes.
            NodeRecord(rkBytes, 3, 1, { 0, 1 }); } },
        { "a child shared by two nodes", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1, 2 }, 3);
            NodeRecord(rkBytes, 1, 1, { 3 });
            NodeRecord(rkBytes, 2, 1, { 3 });
            TriMeshRecord(rkBytes, 3, 3, { 0, 1, 2 }); } },
        { "a child in two slots of one node", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            NodeRecord(rkBytes, 1, 1, { 2, 2 });
            TriMeshRecord(rkBytes, 2, 3, { 0, 1, 2 }); } },
        { "a child that is no scene element", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            NodeRecord(rkBytes, 1, 1, { 2 });
            rkBytes.ObjectPart("TavAlphaState", 2);
            rkBytes.Byte(0).Int(4).Int(5).Byte(0).Int(7).Float(0.0f); } },
        { "a negative grow step", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            NodeRecord(rkBytes, 1, -1, {}); } },
        { "a slot count beyond the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            rkBytes.ObjectPart("TavNode", 1);
            SpatialPart(rkBytes);
            // Written by hand, so that the slot count read from these ints asks for more links
            // than the stream has left.
            rkBytes.Int(1).Int(1000000).Int(0); } },
        { "a state list with an empty entry", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            // State link 0, which a state list must not accept as an entry.
            NodeRecord(rkBytes, 1, 1, {}, { 0 }); } },
        { "a state list with two states of one kind", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 3);
            NodeRecord(rkBytes, 1, 1, {}, { 2, 3 });
            for (int iLinkID : { 2, 3 })
            {
                rkBytes.ObjectPart("TavAlphaState", iLinkID);
                rkBytes.Byte(0).Int(4).Int(5).Byte(0).Int(7).Float(0.0f);
            }
        } },
        { "a state link to a node", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            NodeRecord(rkBytes, 1, 1, {}, { 2 });
            // Record 2 is a node, linked where a state is expected.
            NodeRecord(rkBytes, 2, 1, {}); } },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header();
        rkCase.oWrite(kBytes);
        EXPECT_FALSE(LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}

// Grow steps from 0 up to Node::MAX_STREAM_GROW_BY load; one past that, or INT_MAX, is refused.
TEST(NodeStream, GrowStepsBeyondTheBoundAreRefused)
{
    struct Case { int iGrowBy; bool bLoads; };
    const Case akCases[] = {
        { 0, true },
        { Node::MAX_STREAM_GROW_BY, true },
        { Node::MAX_STREAM_GROW_BY + 1, false },
        { std::numeric_limits<int>::max(), false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1);
        NodeRecord(kBytes, 1, rkCase.iGrowBy, {});
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.iGrowBy;
    }
}

TEST(NodeStream, UnmappedChildLinksLeaveSlotsEmpty)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 2);
    // Links 0 and 9 leave slots 0 and 1 empty, since no record has ID 9; link 2 fills slot 2 and
    // parents the mesh.
    NodeRecord(kBytes, 1, 0, { 0, 9, 2 });
    TriMeshRecord(kBytes, 2, 3, { 0, 1, 2 });

    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    Node* pkNode = DynamicCast<Node>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkNode);
    EXPECT_EQ(3, pkNode->GetQuantity());
    EXPECT_EQ(1, pkNode->Used());
    EXPECT_EQ(pkNode, pkNode->GetChildAt(2)->Parent());

    // A loaded node with grow step 0 still takes more children.
    SmartPointer<TriMesh> spkExtra = MakeTriangleMesh();
    // Filling both empty slots makes the node full before AddChild.
    pkNode->SetChildAt(0, spkExtra);
    pkNode->SetChildAt(1, MakeTriangleMesh());
    // With grow step 0, a full node of 3 still grows, to 4 slots, and AddChild returns the new
    // slot 3.
    EXPECT_EQ(3, pkNode->AddChild(MakeTriangleMesh()));
    EXPECT_EQ(4, pkNode->GetQuantity());
}

TEST(NodeStream, VersionOneZeroCarriesAnOldUsedCount)
{
    StreamBytes kBytes;
    kBytes.Header("1.00").Top({ 1 }, 2);
    kBytes.ObjectPart("TavNode", 1);
    SpatialPart(kBytes);
    // Among these raw ints the record carries a used count; the loaded Used() must be 1, the one
    // slot that record 2 fills, whatever that count says.
    kBytes.Int(2).Int(77).Int(2).Int(2).Int(0);
    kBytes.ObjectPart("TavNode", 2);
    SpatialPart(kBytes);
    kBytes.Int(1).Int(0).Int(0);

    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    Node* pkNode = DynamicCast<Node>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkNode);
    EXPECT_EQ(2, pkNode->GrowBy());
    EXPECT_EQ(2, pkNode->GetQuantity());
    EXPECT_EQ(1, pkNode->Used());
}

TEST(NodeStream, NestingDeeperThanTheLimitIsRefusedInEitherLinkOrder)
{
    // A chain root -> ... -> leaf of the given depth, its records from the
    // root down or from the leaf up (so the last link joins a deep subtree).
    auto Chain = [] (int iDepth, bool bLeafFirst) {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, iDepth);
        for (int i = 0; i < iDepth; i++)
        {
            // Leaf first writes IDs from iDepth down to 1, so each record's child is read before
            // it; root first writes 1 up to iDepth. For depth 3, leaf first gives 3, 2, 1.
            int iID = bLeafFirst ? iDepth - i : i + 1;
            if (iID == iDepth)
                NodeRecord(kBytes, iID, 1, {});
            else
                NodeRecord(kBytes, iID, 1, { iID + 1 });
        }
        return kBytes;
    };
    for (bool bLeafFirst : { false, true })
    {
        // A chain exactly at the limit loads in both orders.
        EXPECT_TRUE(LoadsCleanly(Chain(Node::MAX_STREAM_DEPTH, bLeafFirst))) << bLeafFirst;
        // The live count taken before the refused load must be reached again, so the load has to
        // free every node it built.
        int iLive = Object::ms_iLiveObjects;
        StreamBytes kTooDeep = Chain(Node::MAX_STREAM_DEPTH + 1, bLeafFirst);
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kTooDeep.Data(), kTooDeep.Size())) << bLeafFirst;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
    }
}

namespace
{

// The root of a tree of nodes as deep as given: a chain of that depth, and
// more nodes each put below a node picked at random where it does not add
// a level.
SmartPointer<Node> RandomTree (int iDepth, int iMore, std::mt19937& rkRandom)
{
    std::vector<SmartPointer<Node>> kNodes;
    std::vector<int> kDepths;
    // Nodes 0 to iDepth - 1 form the chain, each below the one before, reaching depth iDepth;
    // every later node goes below a node of lower depth, so the tree never gets deeper.
    for (int i = 0; i < iDepth + iMore; i++)
    {
        kNodes.push_back(new Node(1, 1));
        if (i == 0)
        {
            kDepths.push_back(1);
            continue;
        }
        // Picks among the nodes made so far, 0 to i - 1.
        std::uniform_int_distribution<size_t> kPick(0, (size_t)i - 1);
        size_t uiParent = (size_t)i - 1;
        if (i >= iDepth)
        {
            // Retries picks at depth iDepth, which would add a level; the chain's shallower nodes
            // are always there to be picked.
            do
                uiParent = kPick(rkRandom);
            while (kDepths[uiParent] == iDepth);
        }
        // Each node has one slot and grow step 1, so AddChild grows it as children arrive.
        kNodes[uiParent]->AddChild(kNodes.back());
        kDepths.push_back(kDepths[uiParent] + 1);
    }
    // Only the root handle is returned; the handles in kNodes drop on return, and the slots of the
    // tree keep every other node alive.
    return kNodes[0];
}

}

TEST(NodeStream, ASpineWithLeavesAtTheDepthBoundLoadsInEitherRecordOrder)
{
    // A spine as deep as a stream may build, with leaves on every level,
    // its records from the top down and from the bottom up. (What such
    // loads cost is measured by tests/bench/stream_bench.)
    SavedRecords kSaved = SaveRecords(SpineWithLeaves(Node::MAX_STREAM_DEPTH, 50));
    // SavedOrder gives the records in saved order, top down, and reversing it gives bottom up.
    std::vector<size_t> kTopDown = kSaved.SavedOrder();
    for (bool bBottomUp : { false, true })
    {
        SCOPED_TRACE(bBottomUp ? "records bottom up" : "records top down");
        std::vector<size_t> kOrder = kTopDown;
        if (bBottomUp)
            std::reverse(kOrder.begin(), kOrder.end());
        std::vector<char> kBytes = kSaved.Bytes(kOrder);
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
        // Saving the loaded root must give the top-down bytes, whichever order the load read.
        EXPECT_TRUE(kSaved.Bytes(kTopDown) == SaveToBytes({ kStream.GetObjectAt(0) }));
    }
}

TEST(NodeStream, TreeRulesHoldForRecordsInAnyOrder)
{
    // Random trees with their records shuffled, so that the trees that the
    // links form meet in ever other ways: trees as deep as a stream may
    // build load and save as they were, trees one level deeper are
    // refused, and a node that takes its tree's root as a child closes a
    // cycle.
    std::mt19937 kRandom(15);
    int iLive = Object::ms_iLiveObjects;
    for (int iRound = 0; iRound < 12; iRound++)
    {
        SCOPED_TRACE("round " + std::to_string(iRound));
        // Rounds 0 to 7 alternate between a tree at the depth limit and one a level deeper; rounds
        // 8 to 11 use trees of depth 20 with a cycle. For example, round 3 gets MAX_STREAM_DEPTH +
        // 1.
        bool bCycle = iRound >= 8;
        int iDepth = bCycle ? 20 : Node::MAX_STREAM_DEPTH + iRound % 2;
        SavedRecords kSaved = SaveRecords(RandomTree(iDepth, 1000, kRandom));
        if (bCycle)
        {
            // A node's last slot takes the root (link ID 1) in place of its
            // child.
            size_t uiNode = std::uniform_int_distribution<size_t>(0,
                kSaved.kRecords.size() - 1)(kRandom);
            std::vector<char>& rkRecord = kSaved.kRecords[uiNode];
            int iRoot = 1;
            // Writes the root's ID over the record's final sizeof(int) bytes, bytewise, since the
            // record is a char buffer.
            std::memcpy(rkRecord.data() + rkRecord.size() - sizeof(int), &iRoot, sizeof(int));
        }
        std::vector<size_t> kOrder = kSaved.SavedOrder();
        // The shuffle draws from the same generator, so the whole run repeats from seed 15.
        std::shuffle(kOrder.begin(), kOrder.end(), kRandom);
        std::vector<char> kBytes = kSaved.Bytes(kOrder);

        Stream kStream;
        bool bLoaded = kStream.Load(kBytes.data(), (int)kBytes.size());
        if (bCycle)
        {
            EXPECT_FALSE(bLoaded);
            EXPECT_EQ("child that is its own ancestor", kStream.GetError());
        }
        else if (iDepth > Node::MAX_STREAM_DEPTH)
        {
            EXPECT_FALSE(bLoaded);
            EXPECT_EQ("scene nested deeper than a stream may build", kStream.GetError());
            // The error kept in kSaved must have the same text as the one the load gives.
            EXPECT_EQ(kStream.GetError(), kSaved.kError);
        }
        else
        {
            ASSERT_TRUE(bLoaded) << kStream.GetError();
            EXPECT_TRUE(kSaved.Bytes(kSaved.SavedOrder())
                == SaveToBytes({ kStream.GetObjectAt(0) }));
        }
        // After RemoveAll drops the stream's objects, the live count must be back where it began,
        // in every branch.
        kStream.RemoveAll();
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
    }
}
