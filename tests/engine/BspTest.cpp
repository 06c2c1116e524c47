/*
 * Builds small BSP trees by hand and checks how a BspNode draws its sides, places its world plane,
 * finds the leaf holding a point, prints, and loads from a stream. MakeSplit sets a node's model
 * plane and puts the positive child in slot 0 and the negative one in slot 2; slot 1 holds content
 * the split does not draw. DrawOrder points a global recorder at a RecordingRenderer, updates and
 * draws the tree, and turns the recorded calls into a string, so each expected order reads as
 * letters. The ZYL_STREAM_SAMPLE blocks build a tilted node, an empty node and a small tree.
 */
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylBspTree.h"
#include "ZylMath.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <string>

using namespace Zyl;

// The wide camera moved to the eye and turned to look along the direction
// (shared with the portal tests).
Camera* MakeCameraAt (const Vector3& rkEye, const Vector3& rkDirection)
{
    Camera* pkCamera = MakeWideCamera();
    Vector3 kLeft, kUp, kDirection = rkDirection;
    // MakeOrthonormalBasis fills left and up around the given direction before the frame is set;
    // the camera is returned raw for the renderer to take.
    Vector3::MakeOrthonormalBasis(kLeft, kUp, kDirection, false);
    pkCamera->SetFrame(rkEye, kLeft, kUp, kDirection);
    return pkCamera;
}

namespace
{

// The default node is made anew on each call; passing a BspTree, as the tree tests do, fills that
// root in place instead.
BspNode* MakeSplit (const Vector3& rkNormal, float fConstant, Spatial* pkPositive,
    Spatial* pkNegative, BspNode* pkNode = new BspNode)
{
    pkNode->ModelPlane().Set(rkNormal, fConstant);
    pkNode->SetChildAt(0, pkPositive);
    pkNode->SetChildAt(2, pkNegative);
    return pkNode;
}

// The draw callback has no arguments, so it reports to the renderer of the
// running test.
RecordingRenderer* gs_pkRecorder = nullptr;

// Records a call named Callback, which DrawOrder prints as '|'; gs_pkRecorder must point at a live
// renderer whenever a node with this callback draws.
void RecordCallback ()
{
    RecordingRenderer::Call kCall;
    kCall.m_kSlot = "Callback";
    gs_pkRecorder->m_kCalls.push_back(kCall);
}

// Draws the node and spells what reached the renderer: each mesh by its
// letter, the callback as '|'.
std::string DrawOrder (BspNode* pkNode, const Vector3& rkEye, const Vector3& rkDirection,
    const std::map<const void*, char>& rkLetters)
{
    RecordingRenderer kRenderer;
    kRenderer.SetCamera(MakeCameraAt(rkEye, rkDirection));
    gs_pkRecorder = &kRenderer;
    // Brings world planes and transforms up to date first, since the draw decisions compare the
    // eye against the world plane.
    pkNode->UpdateSpatial(0.0f, true);
    pkNode->Draw(kRenderer);
    // Cleared before the renderer it points at goes out of scope.
    gs_pkRecorder = nullptr;

    std::string kOrder;
    for (const RecordingRenderer::Call& rkCall : kRenderer.m_kCalls)
    {
        if (rkCall.m_kSlot == "Callback")
            kOrder += '|';
        else if (rkCall.m_kSlot == "DrawTriMesh")
            kOrder += rkLetters.at(rkCall.m_kPointers[0]);
    }
    return kOrder;
}

Vector3 Unit (float fX, float fY, float fZ)
{
    Vector3 kVector(fX, fY, fZ);
    kVector.Normalize();
    return kVector;
}

}

ZYL_STREAM_SAMPLE("TavBspNode", "tilted plane, both sides and slot 1", [] {
    // A normal along no axis and a constant of -3.5, with all three child slots filled, a plain
    // Node on the negative side.
    SmartPointer<BspNode> spkNode = MakeSplit(Unit(1.0f, 2.0f, 2.0f), -3.5f,
        MakeTriangleMesh(), new Node(1, 1));
    spkNode->SetName("split");
    spkNode->SetChildAt(1, MakeTriangleMesh());
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavBspNode", "empty, as constructed", [] {
    return SmartPointer<Object>(new BspNode);
})

ZYL_STREAM_SAMPLE("TavBspTree", "root over a split and a mesh", [] {
    BspNode* pkInner = MakeSplit(Vector3::UNIT_Y, 2.0f, new BspNode, MakeTriangleMesh());
    SmartPointer<BspTree> spkTree = new BspTree;
    // The tree itself becomes the root split over x = 0.25, with a further split as its positive
    // child.
    MakeSplit(Vector3::UNIT_X, 0.25f, pkInner, MakeTriangleMesh(), spkTree);
    return SmartPointer<Object>(spkTree);
})

TEST(BspNode, DrawsTheFarSideFirstOnlyWhenTheViewReachesAcross)
{
    // The plane z = 5; the wide camera's squared frustum cosine is 1/3.
    struct Case
    {
        const char* acLabel;
        Vector3 kEye;
        Vector3 kDirection;
        bool bNegativeChild;
        const char* acOrder;
    };
    // In every case the side holding the eye draws; the far side draws first, followed by the
    // callback, only when the view direction reaches toward it past 1/3 in the dot product with
    // the normal, e.g. eye above with dot −0.5 gives N|P, eye below with dot 0.3 gives N alone.
    const Case akCases[] = {
        { "above, looking straight down", Vector3(0, 0, 10), Vector3(0, 0, -1), true, "N|P" },
        { "above, looking along the plane", Vector3(0, 0, 10), Vector3(1, 0, 0), true, "P" },
        { "above, looking away", Vector3(0, 0, 10), Vector3(0, 0, 1), true, "P" },
        { "above, cosine -1/2 is past -1/3", Vector3(3, 1, 10), Unit(0.8660254f, 0, -0.5f), true,
          "N|P" },
        { "below, looking straight up", Vector3(0, 0, 0), Vector3(0, 0, 1), true, "P|N" },
        // Compared with the square root of 1/3 (0.577) this would draw N only.
        { "below, cosine 1/2 is past 1/3", Vector3(0, 0, 0), Unit(0.8660254f, 0, 0.5f), true,
          "P|N" },
        { "below, cosine 0.3 is short of 1/3", Vector3(0, 0, 0), Unit(0.9539392f, 0, 0.3f), true,
          "N" },
        { "below, looking away", Vector3(0, 0, 0), Vector3(0, 0, -1), true, "N" },
        { "on the plane looking along it counts as above", Vector3(0, 0, 5), Vector3(1, 0, 0),
          true, "P" },
        { "on the plane looking down counts as below", Vector3(0, 0, 5), Vector3(0, 0, -1),
          true, "N" },
        { "on the plane looking up counts as above", Vector3(0, 0, 5), Vector3(0, 0, 1), true,
          "P" },
        { "the callback runs after an empty far side", Vector3(0, 0, 10), Vector3(0, 0, -1),
          false, "|P" },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<TriMesh> spkPositive = MakeMeshAround(Vector3(0, 0, 8));
        SmartPointer<TriMesh> spkNegative = MakeMeshAround(Vector3(0, 0, 2));
        SmartPointer<BspNode> spkNode = MakeSplit(Vector3::UNIT_Z, 5.0f, spkPositive,
            rkCase.bNegativeChild ? (Spatial*)spkNegative : nullptr);
        spkNode->Callback() = &RecordCallback;
        // Slot 1 is never drawn by the split.
        spkNode->SetChildAt(1, MakeMeshAround(Vector3(0, 0, 5)));

        EXPECT_EQ(rkCase.acOrder, DrawOrder(spkNode, rkCase.kEye, rkCase.kDirection,
            { { spkPositive, 'P' }, { spkNegative, 'N' } }));
    }
}

TEST(BspNode, TreeDrawsBackToFrontFromEitherSide)
{
    // z = 5 splits off C below; above, x = 0 splits A (x > 0) from B.
    SmartPointer<TriMesh> spkA = MakeMeshAround(Vector3(3, 0, 8));
    SmartPointer<TriMesh> spkB = MakeMeshAround(Vector3(-3, 0, 8));
    SmartPointer<TriMesh> spkC = MakeMeshAround(Vector3(0, 0, 2));
    BspNode* pkAbove = MakeSplit(Vector3::UNIT_X, 0.0f, spkA, spkB);
    pkAbove->Callback() = &RecordCallback;
    SmartPointer<BspTree> spkTree = new BspTree;
    MakeSplit(Vector3::UNIT_Z, 5.0f, pkAbove, spkC, spkTree);
    spkTree->Callback() = &RecordCallback;
    const std::map<const void*, char> kLetters = { { spkA, 'A' }, { spkB, 'B' }, { spkC, 'C' } };

    // From (2, 0, 10) the dot −0.6 with the z normal passes −1/3, so C draws first; in the upper
    // split x = 2 is on A's side and dot −0.8 reaches B, giving B, callback, A.
    EXPECT_EQ("C|B|A", DrawOrder(spkTree, Vector3(2, 0, 10), Unit(-0.8f, 0, -0.6f), kLetters));
    // From (−2, 0, 0), below z = 5, dot 0.6 draws the upper split first; there the eye is on B's
    // side and dot 0.8 reaches A, so A|B, then the root callback and C.
    EXPECT_EQ("A|B|C", DrawOrder(spkTree, Vector3(-2, 0, 0), Unit(0.8f, 0, 0.6f), kLetters));
    // Seen from inside A, looking away from everything else.
    EXPECT_EQ("A", DrawOrder(spkTree, Vector3(3, 0, 8), Vector3(1, 0, 0), kLetters));
}

TEST(BspNode, WorldPlaneFollowsTheTransformKeepingTheNormalLength)
{
    SmartPointer<Node> spkParent = new Node(1, 1);
    spkParent->LocalRotate() = Matrix3(Vector3::UNIT_Z, MathConstants<float>::HALF_PI);
    spkParent->LocalTranslate() = Vector3(1.0f, -2.0f, 4.0f);
    spkParent->LocalScale() = 3.0f;
    BspNode* pkNode = new BspNode;
    spkParent->AddChild(pkNode);
    pkNode->LocalRotate() = Matrix3(Vector3::UNIT_X, 0.3f);
    pkNode->LocalTranslate() = Vector3(0.5f, 0.0f, -1.0f);
    // World scale becomes 3 × 0.5 = 1.5, the factor the distances below must carry.
    pkNode->LocalScale() = 0.5f;
    // Not of unit length: the world normal keeps the length 2.
    pkNode->ModelPlane().Set(Vector3(0.0f, 0.0f, 2.0f), 3.0f);
    spkParent->UpdateSpatial(0.0f, true);

    const Plane& rkWorld = pkNode->WorldPlane();
    EXPECT_NEAR(2.0f, rkWorld.GetNormal().Length(), 1e-5f);
    // Model points on, above and below the model plane z = 1.5 keep their
    // places against the world plane, at distances scaled by the world scale.
    for (float fZ : { 1.5f, 2.5f, 0.0f })
    {
        for (const Vector3& kAt : { Vector3(0, 0, 0), Vector3(4, -7, 0) })
        {
            Vector3 kModel = kAt + Vector3(0.0f, 0.0f, fZ);
            // The model point moved by hand with the node's world rotate, scale and translate, the
            // transform the world plane must follow.
            Vector3 kWorld = pkNode->WorldScale() * (pkNode->WorldRotate() * kModel)
                + pkNode->WorldTranslate();
            float fModelDistance = pkNode->ModelPlane().DistanceTo(kModel);
            EXPECT_NEAR(1.5f * fModelDistance, rkWorld.DistanceTo(kWorld), 1e-4f) << fZ;
        }
    }
}

TEST(BspNode, ContainingLeafFollowsTheWorldPlanes)
{
    // Moved 100 along x, so that only the world planes give these answers.
    //   x = 100: above, P (x = 110: above, nothing; below, leaf L1);
    //            below, Q (y = 0: above, leaf L2 with a slot-1 child;
    //                             below, a plain node holding a leaf).
    BspNode* pkL1 = new BspNode;
    BspNode* pkL2 = new BspNode;
    pkL2->SetChildAt(1, MakeTriangleMesh());
    Node* pkPlain = new Node(1, 1);
    pkPlain->AddChild(new BspNode);
    BspNode* pkP = MakeSplit(Vector3::UNIT_X, 10.0f, nullptr, pkL1);
    BspNode* pkQ = MakeSplit(Vector3::UNIT_Y, 0.0f, pkL2, pkPlain);
    SmartPointer<BspTree> spkRoot = new BspTree;
    MakeSplit(Vector3::UNIT_X, 0.0f, pkP, pkQ, spkRoot);
    // Root plane x = 0 lands at world x = 100 and P's x = 10 at x = 110; Q's plane y = 0 is
    // unmoved.
    spkRoot->LocalTranslate() = Vector3(100.0f, 0.0f, 0.0f);
    spkRoot->UpdateSpatial(0.0f, true);

    struct Case
    {
        const char* acLabel;
        Vector3 kPoint;
        BspNode* pkLeaf;
    };
    // E.g. (105, 3, 0) lies past x = 100, so goes to P, then short of x = 110, so to P's negative
    // side, L1.
    const Case akCases[] = {
        { "in L1", Vector3(105, 3, 0), pkL1 },
        { "on the root plane goes to the positive side", Vector3(100, -3, 0), pkL1 },
        { "empty side, though the other holds a leaf", Vector3(115, 0, 0), nullptr },
        { "in L2", Vector3(99, 1, 0), pkL2 },
        { "on Q's plane goes to L2", Vector3(99, 0, 0), pkL2 },
        { "a plain node is no leaf, whatever it holds", Vector3(99, -1, 0), nullptr },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(rkCase.pkLeaf, spkRoot->GetContainingLeaf(rkCase.kPoint)) << rkCase.acLabel;

    // A node without side children is its own leaf, whatever its plane.
    EXPECT_EQ(pkL1, pkL1->GetContainingLeaf(Vector3(-1000, 0, 0)));

    // A mesh on the chosen side ends the search as well.
    pkQ->SetChildAt(2, MakeTriangleMesh());
    EXPECT_EQ(nullptr, spkRoot->GetContainingLeaf(Vector3(99, -1, 0)));
}

TEST(BspTree, PrintsTwoTypeLinesAndNoPlane)
{
    SmartPointer<BspTree> spkTree = new BspTree;
    spkTree->SetName("root");
    spkTree->ModelPlane().Set(Vector3::UNIT_Z, 5.0f);
    // The printed tree is held by unique_ptr, so the test owns it.
    std::unique_ptr<TextTree> spkText(spkTree->PrintTree());

    ASSERT_EQ(1, spkText->GetTextCount());
    // Tree line, BspNode line and Node line each sit one level under the last with one text line
    // each, so the plane set above prints nowhere.
    EXPECT_STREQ("TavBspTree <root>", spkText->GetText(0));
    ASSERT_EQ(1, spkText->GetChildCount());
    const TextTree* pkNodeText = spkText->GetChild(0);
    ASSERT_EQ(1, pkNodeText->GetTextCount());
    EXPECT_STREQ("TavBspNode <root>", pkNodeText->GetText(0));
    ASSERT_EQ(1, pkNodeText->GetChildCount());
    EXPECT_STREQ("TavNode <root>", pkNodeText->GetChild(0)->GetText(0));
}

TEST(BspNode, LoadRefusesAPlaneThatIsNotFinite)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* acType;
        float afPlane[4];
        bool bLoads;
    };
    const Case akCases[] = {
        { "TavBspNode", { 0.0f, 0.0f, 1.0f, -2.0f }, true },
        { "TavBspTree", { 0.0f, 0.0f, 0.0f, 0.0f }, true },
        { "TavBspNode", { fNaN, 0.0f, 1.0f, 0.0f }, false },
        { "TavBspNode", { 0.0f, 0.0f, 1.0f, fInfinity }, false },
        { "TavBspTree", { 0.0f, -fInfinity, 1.0f, 0.0f }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        // Header, top section pointing at link 1 and the object record of the case's type; the
        // four plane floats come last, after the spatial part and five ints.
        kBytes.Header().Top({ 1 }, 1).ObjectPart(rkCase.acType, 1);
        SpatialPart(kBytes);
        kBytes.Int(0).Int(3).Int(0).Int(0).Int(0);
        for (float fValue : rkCase.afPlane)
            kBytes.Float(fValue);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes))
            << rkCase.acType << " " << rkCase.afPlane[0] << " " << rkCase.afPlane[3];
    }
}
