/*
 * Tests the switch node and its distance-driven subclass: their stream samples, which child the
 * draw and the pick ray reach, how the distance node picks a band from the camera's world
 * distance, their print trees, and how the load checks their records against the child slots. The
 * helpers build a renderer with a wide camera at a chosen eye, a distance node from a flat list of
 * band ends, an owner that deletes pick records, and saved bytes cut short so a test can append
 * its own ending. Each test updates its scene before drawing, choosing or picking, then compares
 * the recorded draws or picks with the meshes it expects.
 */
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylDlodNode.h"
#include "ZylMath.h"
#include "ZylPickRecord.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace Zyl;

namespace
{

// A renderer looking along +Z from the given point.
SmartPointer<RecordingRenderer> MakeRenderer (const Vector3& rkEye = Vector3::ZERO)
{
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
    SmartPointer<Camera> spkCamera = MakeWideCamera();
    // Only the location moves, so the camera keeps the wide camera's orientation along +Z.
    spkCamera->SetLocation(rkEye);
    spkRenderer->SetCamera(spkCamera);
    return spkRenderer;
}

// A level-of-detail node whose slot i holds the band (afBand[2i], afBand[2i+1]).
SmartPointer<DlodNode> MakeDlod (const std::vector<float>& rkBands)
{
    // Integer division drops an odd last value: five values give two slots.
    int iQuantity = (int)rkBands.size() / 2;
    SmartPointer<DlodNode> spkNode = new DlodNode(iQuantity, 1);
    for (int i = 0; i < iQuantity; i++)
    {
        // Consecutive entries make one slot's band: { 0, 10, 10, 50 } gives slot 0 the band 0 to
        // 10 and slot 1 the band 10 to 50.
        spkNode->SetModelMinDist(i, rkBands[(size_t)(2 * i)]);
        spkNode->SetModelMaxDist(i, rkBands[(size_t)(2 * i + 1)]);
    }
    return spkNode;
}

// The hits of a pick ray, released with the helper.
struct Picks
{
    // Deletes every record the pick calls left in the vector, so the records go when the test's
    // scope ends.
    ~Picks ()
    {
        for (PickRecord* pkRecord : m_kRecords)
            delete pkRecord;
    }
    std::vector<PickRecord*> m_kRecords;
};

// A saved record of the object, cut before its last iOwnBytes bytes, for
// hand-made endings.
StreamBytes SavedWithout (Object* pkObject, int iOwnBytes)
{
    StreamBytes kBytes;
    kBytes.Bytes() = SaveToBytes({ pkObject });
    // The subtraction is done in size_t, so iOwnBytes must not exceed the saved size.
    kBytes.Bytes().resize(kBytes.Bytes().size() - (size_t)iOwnBytes);
    return kBytes;
}

}

// Registers a saved switch node under the class name its print tree shows, with all three slots
// filled and slot 1 active.
ZYL_STREAM_SAMPLE("TavSwitchNode", "second of three children active", [] {
    SmartPointer<SwitchNode> spkNode = new SwitchNode(3, 1);
    spkNode->SetName("switch");
    for (int i = 0; i < 3; i++)
        spkNode->SetChildAt(i, MakeTriangleMesh());
    spkNode->SetActiveChild(1);
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavSwitchNode", "no active child", [] {
    SmartPointer<SwitchNode> spkNode = new SwitchNode(1, 1);
    spkNode->AddChild(MakeTriangleMesh());
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavDlodNode", "two bands about a moved centre", [] {
    SmartPointer<DlodNode> spkNode = MakeDlod({ 0.0f, 10.0f, 10.0f, 50.0f });
    // A centre away from the origin, with three different components, so that each one is saved.
    spkNode->ModelLodCenter() = Vector3(1.0f, -2.0f, 0.5f);
    spkNode->SetChildAt(0, MakeTriangleMesh());
    // Slot 1 holds a plain node rather than a mesh, so the sample saves two kinds of child.
    spkNode->SetChildAt(1, new Node(1, 1));
    spkNode->SetActiveChild(1);
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavDlodNode", "slots added after the bands were set", [] {
    // The appended child and slot 4 lie past the one band MakeDlod set, so the sample saves bands
    // the test never set itself.
    SmartPointer<DlodNode> spkNode = MakeDlod({ 2.0f, 3.0f });
    spkNode->SetChildAt(0, MakeTriangleMesh());
    spkNode->AddChild(MakeTriangleMesh());
    spkNode->SetChildAt(4, MakeTriangleMesh());
    return SmartPointer<Object>(spkNode);
})

TEST(SwitchNode, DrawsAndPicksOnlyTheActiveChild)
{
    struct Case
    {
        const char* acLabel;
        int iActive;
        int iDrawn;     // the slot whose mesh is drawn and picked, or -1
    };
    // Slot 1 is never filled, so making it active draws and picks nothing, just as when no child
    // is active.
    const Case akCases[] = {
        { "none at first", SwitchNode::NO_ACTIVE_CHILD, -1 },
        { "the first slot", 0, 0 },
        { "the last slot", 2, 2 },
        { "an empty slot", 1, -1 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // Two meshes in the same place, both in view and on the pick ray;
        // slot 1 stays empty.
        SmartPointer<SwitchNode> spkNode = new SwitchNode(3, 1);
        SmartPointer<TriMesh> aspkMesh[3];
        for (int i : { 0, 2 })
        {
            // The triangle (-1, -1), (2, -1), (-1, 2) at z = 10 holds the point (0, 0, 10),
            // because x and y are at least -1 and x + y is at most 1 there. The ray from the
            // origin along +Z therefore hits it.
            aspkMesh[i] = MakeTriangleMesh(Vector3(-1.0f, -1.0f, 10.0f),
                Vector3(2.0f, -1.0f, 10.0f), Vector3(-1.0f, 2.0f, 10.0f));
            spkNode->SetChildAt(i, aspkMesh[i]);
        }
        if (rkCase.iActive != SwitchNode::NO_ACTIVE_CHILD)
        {
            ASSERT_TRUE(spkNode->SetActiveChild(rkCase.iActive));
        }
        // The draw and the pick read world data, and the pick checks the node's world bound first
        // (see the next test), so the update must come before both.
        spkNode->UpdateSpatial(0.0f, true);

        SmartPointer<RecordingRenderer> spkRenderer = MakeRenderer();
        spkRenderer->DrawScene(spkNode);
        Picks kPicks;
        spkNode->PickRay(Vector3(0.0f, 0.0f, 0.0f), Vector3::UNIT_Z, kPicks.m_kRecords);

        // Comparing whole pointer lists checks the count as well as which mesh: one entry for the
        // active mesh, or none at all.
        std::vector<const void*> kExpected;
        if (rkCase.iDrawn >= 0)
            kExpected.push_back(aspkMesh[rkCase.iDrawn]);
        EXPECT_EQ(kExpected, spkRenderer->PointersOf("DrawTriMesh"));
        std::vector<const void*> kPicked;
        for (PickRecord* pkRecord : kPicks.m_kRecords)
            kPicked.push_back(pkRecord->m_spkObject);
        EXPECT_EQ(kExpected, kPicked);
    }
}

TEST(SwitchNode, PicksNothingWhenTheRayMissesItsBound)
{
    SmartPointer<SwitchNode> spkNode = new SwitchNode(1, 1);
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    spkNode->AddChild(spkMesh);
    spkNode->SetActiveChild(0);
    spkNode->UpdateSpatial(0.0f, true);
    // The node's bound is moved off the ray while the mesh still lies on it.
    spkNode->WorldBound().Center() = Vector3(50.0f, 0.0f, 0.0f);

    Picks kPicks;
    spkNode->PickRay(Vector3(0.25f, 0.25f, 1.0f), Vector3(0.0f, 0.0f, -1.0f), kPicks.m_kRecords);
    EXPECT_TRUE(kPicks.m_kRecords.empty());
    // Asked directly, the mesh is hit by the same ray, so the empty result above comes from the
    // node's bound test alone.
    spkMesh->PickRay(Vector3(0.25f, 0.25f, 1.0f), Vector3(0.0f, 0.0f, -1.0f), kPicks.m_kRecords);
    EXPECT_EQ(1u, kPicks.m_kRecords.size());
}

TEST(SwitchNode, ActiveChildOutsideTheSlotsIsRefused)
{
    SmartPointer<SwitchNode> spkNode = new SwitchNode(2, 1);
    EXPECT_TRUE(spkNode->SetActiveChild(1));
    // -2 lies below NO_ACTIVE_CHILD, 2 is one past the last of two slots, and 1000 is far past it.
    // Each refusal leaves slot 1 active.
    for (int iBad : { -2, 2, 1000 })
    {
        EXPECT_FALSE(spkNode->SetActiveChild(iBad)) << iBad;
        EXPECT_EQ(1, spkNode->ActiveChild()) << iBad;
    }
    EXPECT_TRUE(spkNode->SetActiveChild(SwitchNode::NO_ACTIVE_CHILD));
    EXPECT_EQ(SwitchNode::NO_ACTIVE_CHILD, spkNode->ActiveChild());
}

TEST(DlodNode, ChoosesTheFirstBandHoldingTheCameraDistance)
{
    struct Case
    {
        const char* acLabel;
        std::vector<float> kBands;
        float fScale;       // the node's own scale below an unscaled parent
        float fDistance;    // from the world centre to the camera
        int iExpected;
    };
    // Bands are half-open in world units scaled by the node's scale. With scale 2, { 0, 10, 10, 50
    // } becomes [0, 20) and [20, 100), so 19 picks slot 0, 20 and 99 pick slot 1, and 100 picks
    // none. With overlapping bands, 7 lies in both and the first slot wins, while 3 lies only in
    // slot 1's [0, 10).
    const Case akCases[] = {
        { "at the centre", { 0, 10, 10, 50 }, 1.0f, 0.0f, 0 },
        { "just inside the first band", { 0, 10, 10, 50 }, 1.0f, 9.99f, 0 },
        { "the near end belongs to its band", { 0, 10, 10, 50 }, 1.0f, 10.0f, 1 },
        { "the far end lies outside", { 0, 10, 10, 50 }, 1.0f, 50.0f, -1 },
        { "beyond every band", { 0, 10, 10, 50 }, 1.0f, 80.0f, -1 },
        { "in a gap between bands", { 0, 10, 20, 50 }, 1.0f, 15.0f, -1 },
        { "overlapping bands: the first wins", { 5, 20, 0, 10 }, 1.0f, 7.0f, 0 },
        { "overlapping bands: only the second holds it", { 5, 20, 0, 10 }, 1.0f, 3.0f, 1 },
        { "scale 2 doubles the near end", { 0, 10, 10, 50 }, 2.0f, 20.0f, 1 },
        { "scale 2 keeps the first band below it", { 0, 10, 10, 50 }, 2.0f, 19.0f, 0 },
        { "scale 2 doubles the far end", { 0, 10, 10, 50 }, 2.0f, 99.0f, 1 },
        { "scale 2 ends at twice the far end", { 0, 10, 10, 50 }, 2.0f, 100.0f, -1 },
        { "scale one half", { 0, 10, 10, 50 }, 0.5f, 5.0f, 1 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // Parent moved by (100, 0, 0); the node turned a quarter about Z and
        // scaled, so the model centre (5, 0, 0) lies at (100, 5 s, 0).
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->LocalTranslate() = Vector3(100.0f, 0.0f, 0.0f);
        SmartPointer<DlodNode> spkNode = MakeDlod(rkCase.kBands);
        spkNode->LocalRotate() = Matrix3(Vector3::UNIT_Z, Math::HALF_PI);
        spkNode->LocalScale() = rkCase.fScale;
        spkNode->ModelLodCenter() = Vector3(5.0f, 0.0f, 0.0f);
        spkParent->AddChild(spkNode);
        spkParent->UpdateSpatial(0.0f, true);

        Vector3 kWorldCenter(100.0f, 5.0f * rkCase.fScale, 0.0f);
        SmartPointer<Camera> spkCamera = MakeWideCamera();
        // The camera sits straight along +Z from the world centre, so its distance to the centre
        // is exactly fDistance.
        spkCamera->SetLocation(kWorldCenter + Vector3(0.0f, 0.0f, rkCase.fDistance));
        spkNode->ChooseChildByDistance(*spkCamera);

        EXPECT_EQ(rkCase.iExpected, spkNode->ActiveChild());
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(kWorldCenter[i], spkNode->WorldLodCenter()[i], 1e-5f) << i;
        // The squared world ends are the model ends times the squared scale: scale 2 turns slot
        // 1's 10 and 50 into 400 and 10000.
        float fScaleSqr = rkCase.fScale * rkCase.fScale;
        EXPECT_FLOAT_EQ(fScaleSqr * rkCase.kBands[3] * rkCase.kBands[3],
            spkNode->WorldMaxDistSqr(1));
        EXPECT_FLOAT_EQ(fScaleSqr * rkCase.kBands[2] * rkCase.kBands[2],
            spkNode->WorldMinDistSqr(1));
    }
}

TEST(DlodNode, DrawShowsTheChosenChildOnly)
{
    struct Case
    {
        const char* acLabel;
        float fEyeZ;
        int iActive;
        int iDrawn;
    };
    // Bands [0, 10), [10, 50) and [50, 80) for slots 0, 1 and an empty 2;
    // the meshes sit at the centre (0, 0, 90) in front of the camera.
    const Case akCases[] = {
        { "near", 85.0f, 0, 0 },
        { "middle", 70.0f, 1, 1 },
        { "the band of the empty slot", 30.0f, 2, -1 },
        { "beyond every band", 5.0f, SwitchNode::NO_ACTIVE_CHILD, -1 },
    };
    // Draw itself chooses the child from the renderer's camera, with no call to
    // ChooseChildByDistance. Measured from the centre at z = 90, the eyes at 85, 70, 30 and 5 lie
    // 5, 20, 60 and 85 away: slot 0, slot 1, the empty slot 2, and past the last far end of 80.
    SmartPointer<DlodNode> spkNode = MakeDlod({ 0, 10, 10, 50, 50, 80 });
    spkNode->ModelLodCenter() = Vector3(0.0f, 0.0f, 90.0f);
    SmartPointer<TriMesh> aspkMesh[2];
    for (int i = 0; i < 2; i++)
    {
        aspkMesh[i] = MakeMeshAround(Vector3(0.0f, 0.0f, 90.0f));
        spkNode->SetChildAt(i, aspkMesh[i]);
    }
    // One update is enough because the node never moves; only the camera changes between cases.
    spkNode->UpdateSpatial(0.0f, true);
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<RecordingRenderer> spkRenderer =
            MakeRenderer(Vector3(0.0f, 0.0f, rkCase.fEyeZ));
        spkNode->Draw(*spkRenderer);
        EXPECT_EQ(rkCase.iActive, spkNode->ActiveChild());
        std::vector<const void*> kExpected;
        if (rkCase.iDrawn >= 0)
            kExpected.push_back(aspkMesh[rkCase.iDrawn]);
        EXPECT_EQ(kExpected, spkRenderer->PointersOf("DrawTriMesh"));
    }
}

TEST(LodNodes, AnObjectInViewIsDrawnFromTheFirstFrame)
{
    struct Frame
    {
        const char* acLabel;
        Vector3 kNodeAt;    // the node's place below the root
        Vector3 kEye;       // the camera, looking along +Z
        int iSwitchDrawn;   // the slot whose mesh is drawn, or -1
        int iDlodDrawn;
    };
    // Slot 0 holds the near mesh, slot 1 the far one; both about the node's
    // origin, which is the distance node's centre. Its bands are [0, 30)
    // and [30, 60); the switch node shows slot 0.
    const Frame akFrames[] = {
        { "first frame, near", Vector3(50.0f, 0.0f, 0.0f), Vector3(50.0f, 0.0f, -20.0f), 0, 0 },
        { "the camera backs away", Vector3(50.0f, 0.0f, 0.0f), Vector3(50.0f, 0.0f, -40.0f),
          0, 1 },
        { "beyond every band", Vector3(50.0f, 0.0f, 0.0f), Vector3(50.0f, 0.0f, -70.0f), 0, -1 },
        { "the node moves, the camera follows", Vector3(-50.0f, 0.0f, 0.0f),
          Vector3(-50.0f, 0.0f, -20.0f), 0, 0 },
        { "the node out of view", Vector3(50.0f, 0.0f, 0.0f), Vector3(-50.0f, 0.0f, -20.0f),
          -1, -1 },
    };
    for (bool bDlod : { false, true })
    {
        SCOPED_TRACE(bDlod ? "distance node" : "switch node");
        SmartPointer<SwitchNode> spkNode;
        if (bDlod)
            spkNode = MakeDlod({ 0, 30, 30, 60 });
        else
            spkNode = new SwitchNode(2, 1);
        // The switch node keeps slot 0 in every frame; the distance node replaces it with a choice
        // made from the camera at draw time.
        spkNode->SetActiveChild(0);
        SmartPointer<TriMesh> aspkMesh[2];
        for (int i = 0; i < 2; i++)
        {
            aspkMesh[i] = MakeMeshAround(Vector3::ZERO);
            spkNode->SetChildAt(i, aspkMesh[i]);
        }
        SmartPointer<Node> spkRoot = new Node(1, 1);
        spkRoot->AddChild(spkNode);
        SmartPointer<RecordingRenderer> spkRenderer = MakeRenderer();

        // With the node at x = 50, eyes at z = -20, -40 and -70 give distances 20, 40 and 70, so
        // bands [0, 30) and [30, 60) give slot 0, slot 1, then none. In the last frame the node
        // lies outside the view, so even the switch node's slot 0 is not drawn.
        float fTime = 0.0f;
        for (const Frame& rkFrame : akFrames)
        {
            SCOPED_TRACE(rkFrame.acLabel);
            spkNode->LocalTranslate() = rkFrame.kNodeAt;
            spkRenderer->GetCamera()->SetLocation(rkFrame.kEye);
            spkRoot->UpdateSpatial(fTime, true);
            spkRoot->UpdateStates(nullptr);
            fTime += 0.125f;

            // The update pass alone leaves the node's bound about its
            // children, where they are now.
            for (int c = 0; c < 3; c++)
                EXPECT_FLOAT_EQ(rkFrame.kNodeAt[c], spkNode->WorldBound().Center()[c]) << c;
            EXPECT_FLOAT_EQ(1.0f, spkNode->WorldBound().Radius());

            spkRenderer->Clear();
            spkRenderer->DrawScene(spkRoot);
            int iDrawn = bDlod ? rkFrame.iDlodDrawn : rkFrame.iSwitchDrawn;
            std::vector<const void*> kExpected;
            if (iDrawn >= 0)
                kExpected.push_back(aspkMesh[iDrawn]);
            EXPECT_EQ(kExpected, spkRenderer->PointersOf("DrawTriMesh"));
        }
    }
}

TEST(DlodNode, WithoutSlotsNothingIsChosen)
{
    // A node built with no slots at all.
    SmartPointer<DlodNode> spkNode = new DlodNode(0, 1);
    SmartPointer<RecordingRenderer> spkRenderer = MakeRenderer();
    spkNode->Draw(*spkRenderer);
    EXPECT_EQ(SwitchNode::NO_ACTIVE_CHILD, spkNode->ActiveChild());
    EXPECT_TRUE(spkRenderer->Slots().empty());
    // With no slots, every slot index is refused.
    EXPECT_FALSE(spkNode->SetModelMinDist(0, 1.0f));
}

TEST(DlodNode, BandsFollowTheSlotArray)
{
    SmartPointer<DlodNode> spkNode = MakeDlod({ 0, 10 });
    // Only slot 0 exists, so both index 1 and index -1 lie outside the slot array.
    EXPECT_FALSE(spkNode->SetModelMaxDist(1, 20.0f));
    EXPECT_FALSE(spkNode->SetModelMaxDist(-1, 20.0f));

    // Slot 1 appears with an empty band, which holds no distance.
    spkNode->AddChild(MakeTriangleMesh());
    spkNode->AddChild(MakeTriangleMesh());
    SmartPointer<Camera> spkCamera = MakeWideCamera();
    spkCamera->SetLocation(Vector3(0.0f, 0.0f, 15.0f));
    spkNode->ChooseChildByDistance(*spkCamera);
    EXPECT_EQ(SwitchNode::NO_ACTIVE_CHILD, spkNode->ActiveChild());
    // The new slot's far end reads as zero until it is set.
    EXPECT_EQ(0.0f, spkNode->ModelMaxDist(1));

    EXPECT_TRUE(spkNode->SetModelMinDist(1, 10.0f));
    EXPECT_TRUE(spkNode->SetModelMaxDist(1, 20.0f));
    spkNode->ChooseChildByDistance(*spkCamera);
    EXPECT_EQ(1, spkNode->ActiveChild());
    // Setting slot 1's band leaves slot 0's far end at 10.
    EXPECT_EQ(10.0f, spkNode->ModelMaxDist(0));
}

TEST(LodNodes, PrintTreesNestTheirBaseClasses)
{
    SmartPointer<DlodNode> spkNode = MakeDlod({ 0, 10 });
    // PrintTree hands back a tree the caller deletes, which is why it is held by unique_ptr.
    std::unique_ptr<TextTree> pkTree(spkNode->PrintTree());
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ("TavDlodNode", pkTree->GetText(0));
    // Each base class's part is a child of its subclass's part: the distance node's tree holds the
    // switch node's, which in turn holds the node's.
    const TextTree* pkSwitch = pkTree->GetChild(0);
    ASSERT_EQ(1, pkSwitch->GetChildCount());
    EXPECT_EQ(1, pkSwitch->GetTextCount());
    EXPECT_STREQ("TavSwitchNode", pkSwitch->GetText(0));
    EXPECT_STREQ("TavNode", pkSwitch->GetChild(0)->GetText(0));
}

TEST(LodNodeStream, RecordsAreCheckedAgainstTheChildSlots)
{
    struct Case
    {
        const char* acLabel;
        bool bDlod;
        std::function<void(StreamBytes&)> oEnding;    // after the Node part
        bool bLoads;
    };
    // Both nodes have two empty slots.
    const Case akCases[] = {
        { "switch: no active child", false, [] (StreamBytes& rkBytes) { rkBytes.Int(-1); }, true },
        { "switch: an empty slot active", false, [] (StreamBytes& rkBytes) { rkBytes.Int(1); },
          true },
        { "switch: active child past the slots", false,
          [] (StreamBytes& rkBytes) { rkBytes.Int(2); }, false },
        { "switch: active child below none", false,
          [] (StreamBytes& rkBytes) { rkBytes.Int(-2); }, false },
        { "dlod: one band per slot", true, [] (StreamBytes& rkBytes) {
              // The distance node's ending is the active child, the three floats of its centre,
              // then the near ends and the far ends. Each list is a count followed by that many
              // floats, and both counts must equal the two slots.
              rkBytes.Int(0).Float(1).Float(2).Float(3);
              rkBytes.Int(2).Float(0).Float(10).Int(2).Float(10).Float(20); }, true },
        { "dlod: bad active child", true, [] (StreamBytes& rkBytes) {
              rkBytes.Int(5).Float(1).Float(2).Float(3);
              rkBytes.Int(2).Float(0).Float(10).Int(2).Float(10).Float(20); }, false },
        { "dlod: fewer near ends than slots", true, [] (StreamBytes& rkBytes) {
              rkBytes.Int(0).Float(1).Float(2).Float(3);
              rkBytes.Int(1).Float(0).Int(2).Float(10).Float(20); }, false },
        { "dlod: more far ends than slots", true, [] (StreamBytes& rkBytes) {
              rkBytes.Int(0).Float(1).Float(2).Float(3);
              rkBytes.Int(2).Float(0).Float(10).Int(3).Float(10).Float(20).Float(30); }, false },
        { "dlod: negative count", true, [] (StreamBytes& rkBytes) {
              rkBytes.Int(0).Float(1).Float(2).Float(3);
              rkBytes.Int(-2).Float(0).Float(10).Int(2).Float(10).Float(20); }, false },
        { "dlod: count beyond the stream", true, [] (StreamBytes& rkBytes) {
              rkBytes.Int(0).Float(1).Float(2).Float(3);
              // 0x20000000 near ends would need far more bytes than follow, so the load must fail
              // rather than read past the end.
              rkBytes.Int(0x20000000).Float(0).Float(10); }, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<SwitchNode> spkNode;
        if (rkCase.bDlod)
            spkNode = new DlodNode(2, 1);
        else
            spkNode = new SwitchNode(2, 1);
        // The bytes the subclass adds beyond its Node part are cut off, and each case writes them
        // again by hand. For the switch node that is the single active-child int.
        int iOwnBytes = spkNode->GetDiskSize() - spkNode->Node::GetDiskSize();
        StreamBytes kBytes = SavedWithout(spkNode, iOwnBytes);
        rkCase.oEnding(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes));
    }
}
