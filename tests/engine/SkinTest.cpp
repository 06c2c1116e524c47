/*
 * Checks a skin controller that rewrites its geometry's vertices as weighted sums of offsets
 * carried through bone nodes' world transforms, and the stream records that hold it. SkinRig
 * builds one parent with two bones and a skinned triangle. Tests change the bone transforms, run
 * the update pass from the root or call Update directly, and compare each vertex with
 * BoneTransform applied to the influence offsets. Other tests cover the world transform the
 * controller forces on its geometry, normals and bounds, shrunken geometry, bones that die,
 * loading without bones and the print tree. The last test feeds hand-built byte records through
 * SkinRecord and expects the loader to accept or reject each one.
 */
#include "PointSetRecords.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylMath.h"
#include "ZylNode.h"
#include "ZylSkinController.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// Allocates a raw array with new[] sized to the list and copies the values in. The tests hand
// these arrays to SetBones and ResetData, so each call site builds its bone, count and influence
// arrays inline.
template <class T>
T* NewArray (std::initializer_list<T> kValues)
{
    T* akArray = new T[kValues.size()];
    std::copy(kValues.begin(), kValues.end(), akArray);
    return akArray;
}

// A parent node, moved and turned, holding two bones and then a triangle
// skinned to them (so the bones are updated first). Bone 0 moves vertex 0
// alone and half of vertex 1; bone 1 the other half of vertex 1. Vertex 2
// has no bone.
struct SkinRig
{
    SmartPointer<Node> spkRoot = new Node(3, 1);
    SmartPointer<Node> aspkBone[2] = { new Node(1, 1), new Node(1, 1) };
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    // Kept as a raw pointer so that tests can call Update, read Bones and toggle Active on the
    // controller directly. The mesh it is attached to is what the rig keeps.
    SkinController* pkController = new SkinController;

    SkinRig ()
    {
        spkRoot->LocalTranslate() = Vector3(0, 0, 5);
        spkRoot->LocalRotate() = Matrix3(Vector3::UNIT_X, 0.7f);
        spkRoot->AddChild(aspkBone[0]);
        spkRoot->AddChild(aspkBone[1]);
        spkRoot->AddChild(spkMesh);
        // Only bone 0 gets a name. The print test expects "<upper>" for it and the plain pointer
        // address for the unnamed bone 1.
        aspkBone[0]->SetName("upper");
        spkMesh->AttachController(pkController);
        // The arguments are the bone count, the bone pointers, the influence count for each bone
        // ({2, 1}), and each bone's influences as {vertex, weight, offset}. Bone 0 gives vertex 0
        // all of (1,0,0) and vertex 1 half of (0,1,0). Bone 1 gives vertex 1 the other half of
        // (0,0,1).
        pkController->SetBones(2, NewArray<Node*>({ aspkBone[0], aspkBone[1] }),
            NewArray({ 2, 1 }),
            NewArray<SkinInfluence*>({
                NewArray({ SkinInfluence{ 0, 1.0f, Vector3(1, 0, 0) },
                    SkinInfluence{ 1, 0.5f, Vector3(0, 1, 0) } }),
                NewArray({ SkinInfluence{ 1, 0.5f, Vector3(0, 0, 1) } }) }));
    }

    const Vector3* Vertices () const { return spkMesh->Vertices(); }
};

// Each component gets a 1e-5 tolerance, and the label plus the failing index go into the failure
// message.
void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << acWhat << " [" << i << "]";
}

// The point where bone b's world transform puts rkOffset.
Vector3 BoneTransform (const Node* pkBone, const Vector3& rkOffset)
{
    // Rotation comes before scale. With scale 2 and a quarter turn about Z, the offset (1,0,0)
    // becomes (0,2,0) before the translation is added.
    return pkBone->WorldScale() * (pkBone->WorldRotate() * rkOffset)
        + pkBone->WorldTranslate();
}

}

// Both bone slots are null, bone 1 has no influences and a null influence array, and the one
// influence names vertex 4 with no geometry attached. The sample therefore writes a controller
// whose links are empty.
ZYL_STREAM_SAMPLE("TavSkinController", "bone slots without bones", [] {
    SmartPointer<SkinController> spkController = new SkinController;
    spkController->SetBones(2, NewArray<Node*>({ nullptr, nullptr }), NewArray({ 1, 0 }),
        NewArray<SkinInfluence*>({ NewArray({ SkinInfluence{ 4, 0.25f, Vector3(1, 2, 3) } }),
            nullptr }));
    return SmartPointer<Object>(spkController);
})

ZYL_STREAM_SAMPLE("TavNode", "a mesh skinned to two bones", [] {
    // kRig is destroyed at the end of the lambda. The returned smart pointer keeps the root alive,
    // and the bones and mesh survive as its children.
    SkinRig kRig;
    return SmartPointer<Object>(kRig.spkRoot);
})

TEST(SkinController, VerticesFollowTheirBonesByWeight)
{
    SkinRig kRig;
    kRig.aspkBone[0]->LocalTranslate() = Vector3(1, 2, 3);
    kRig.aspkBone[0]->LocalRotate() = Matrix3(Vector3::UNIT_Z, Math::HALF_PI);
    kRig.aspkBone[0]->LocalScale() = 2.0f;
    kRig.aspkBone[1]->LocalTranslate() = Vector3(-4, 0, 1);
    // The pass runs from the root as initiator. Bones are children listed before the mesh, so
    // their world transforms are current when the mesh's controller reads them.
    kRig.spkRoot->UpdateSpatial(0.0f, true);

    const Node* pkUpper = kRig.aspkBone[0];
    const Node* pkLower = kRig.aspkBone[1];
    ExpectVectorNear(BoneTransform(pkUpper, Vector3(1, 0, 0)), kRig.Vertices()[0], "one bone");
    // Vertex 1 is the weighted sum 0.5 * upper(0,1,0) + 0.5 * lower(0,0,1).
    ExpectVectorNear(0.5f * (BoneTransform(pkUpper, Vector3(0, 1, 0))
        + BoneTransform(pkLower, Vector3(0, 0, 1))), kRig.Vertices()[1], "two halves");
    // A vertex that no influence names ends at the empty sum, the origin, rather than keeping its
    // old position.
    ExpectVectorNear(Vector3::ZERO, kRig.Vertices()[2], "no bone");

    // Scale 2 doubles the offset, (0, 2, 0) after the quarter turn, which
    // then moves with the bone inside the turned and raised parent.
    Vector3 kExpected = kRig.spkRoot->WorldTranslate() + kRig.spkRoot->WorldRotate()
        * (Vector3(1, 2, 3) + Vector3(0, 2, 0));
    ExpectVectorNear(kExpected, kRig.Vertices()[0], "scaled, turned and moved");
}

// The bone is never updated, so its world transform is left as constructed. With weight 1 each
// vertex comes out equal to its offset.
TEST(SkinController, OneBoneAtTheIdentityReproducesTheOffsets)
{
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    SmartPointer<Node> spkBone = new Node(1, 1);
    SkinController* pkController = new SkinController;
    spkMesh->AttachController(pkController);
    pkController->SetBones(1, NewArray<Node*>({ spkBone }), NewArray({ 3 }),
        NewArray<SkinInfluence*>({ NewArray({ SkinInfluence{ 0, 1.0f, Vector3(4, 0, 0) },
            SkinInfluence{ 1, 1.0f, Vector3(0, 5, 0) },
            SkinInfluence{ 2, 1.0f, Vector3(0, 0, 6) } }) }));
    // A true result is the controller reporting that it set the geometry's world transform, so the
    // update pass does not derive it.
    EXPECT_TRUE(pkController->Update(0.0f));
    ExpectVectorNear(Vector3(4, 0, 0), spkMesh->Vertices()[0], "vertex 0");
    ExpectVectorNear(Vector3(0, 5, 0), spkMesh->Vertices()[1], "vertex 1");
    ExpectVectorNear(Vector3(0, 0, 6), spkMesh->Vertices()[2], "vertex 2");
}

TEST(SkinController, TheSkinKeepsTheIdentityWorldTransformWhateverItsParent)
{
    SkinRig kRig;
    kRig.spkMesh->LocalTranslate() = Vector3(3, 3, 3);
    kRig.spkMesh->LocalScale() = 4.0f;
    // The world values are preset as well as the local ones, to show that the controller
    // overwrites them rather than leaving them alone.
    kRig.spkMesh->WorldTranslate() = Vector3(3, 3, 3);
    kRig.spkMesh->WorldScale() = 4.0f;
    kRig.spkMesh->WorldRotate() = Matrix3(Vector3::UNIT_Y, 1.0f);
    kRig.spkRoot->UpdateSpatial(0.0f, true);
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(r == c ? 1.0f : 0.0f, kRig.spkMesh->WorldRotate()(r, c));
    }
    ExpectVectorNear(Vector3::ZERO, kRig.spkMesh->WorldTranslate(), "world translation");
    EXPECT_EQ(1.0f, kRig.spkMesh->WorldScale());
    // The world bound is the model bound of the skinned vertices.
    EXPECT_EQ(kRig.spkMesh->ModelBound().Center()[2], kRig.spkMesh->WorldBound().Center()[2]);
}

TEST(SkinController, AnInactiveControllerStillClaimsTheWorldTransformAndKeepsTheVertices)
{
    SkinRig kRig;
    kRig.spkRoot->UpdateSpatial(0.0f, true);
    std::vector<Vector3> kSkinned(kRig.Vertices(), kRig.Vertices() + 3);

    // Deactivating the controller and then moving a bone and the mesh shows two things. Update
    // still returns true and zeroes the world translation, and the vertices keep the last skinned
    // positions instead of following the bone.
    kRig.pkController->Active() = false;
    kRig.aspkBone[0]->LocalTranslate() = Vector3(9, 9, 9);
    kRig.spkMesh->WorldTranslate() = Vector3(1, 1, 1);
    EXPECT_TRUE(kRig.pkController->Update(0.0f));
    ExpectVectorNear(Vector3::ZERO, kRig.spkMesh->WorldTranslate(), "world translation");
    for (int i = 0; i < 3; i++)
        ExpectVectorNear(kSkinned[i], kRig.Vertices()[i], "kept vertex");
}

TEST(SkinController, NormalsAndTheModelBoundFollowTheSkin)
{
    SkinRig kRig;
    // Normals are computed before skinning so that the mesh has a normal array for the controller
    // to refresh.
    kRig.spkMesh->ComputeNormals();
    kRig.aspkBone[0]->LocalTranslate() = Vector3(0, 0, 10);
    kRig.spkRoot->UpdateSpatial(0.0f, true);
    const Vector3* akVertex = kRig.Vertices();
    // The expected normal is the normalized cross product of the two edges leaving vertex 0, taken
    // in the triangle's vertex order.
    Vector3 kNormal = (akVertex[1] - akVertex[0]).Cross(akVertex[2] - akVertex[0]);
    kNormal.Normalize();
    ExpectVectorNear(kNormal, kRig.spkMesh->Normals()[0], "normal");
    BoundingSphere kBound;
    kBound.ComputeFromPoints(3, akVertex);
    ExpectVectorNear(kBound.Center(), kRig.spkMesh->ModelBound().Center(), "bound centre");
}

TEST(SkinController, InfluencesOutsideAShrunkenGeometryAreSkipped)
{
    SkinRig kRig;
    // The geometry shrinks to one vertex. Bone 0's influence on vertex 1 and bone 1's on vertex 1
    // now fall outside it and are skipped, while vertex 0 is still skinned.
    kRig.spkMesh->ResetData(1, NewArray({ Vector3(8, 8, 8) }), nullptr, nullptr, nullptr, 0,
        nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(kRig.pkController->Update(0.0f));
    ExpectVectorNear(BoneTransform(kRig.aspkBone[0], Vector3(1, 0, 0)), kRig.Vertices()[0],
        "the one vertex left");
}

TEST(SkinController, ABoneThatDiesFirstEmptiesItsSlot)
{
    SkinRig kRig;
    kRig.spkRoot->RemoveChild(kRig.aspkBone[1]);
    // Releasing the test's own pointer after the removal leaves the bone with no other holder. The
    // controller's slot then reads null, so the controller does not keep its bones alive.
    kRig.aspkBone[1] = nullptr;
    ASSERT_EQ(2, kRig.pkController->BoneQuantity());
    EXPECT_EQ(kRig.aspkBone[0], kRig.pkController->Bones()[0]);
    EXPECT_EQ(nullptr, kRig.pkController->Bones()[1]);

    kRig.spkRoot->UpdateSpatial(0.0f, true);
    const Node* pkUpper = kRig.aspkBone[0];
    ExpectVectorNear(BoneTransform(pkUpper, Vector3(1, 0, 0)), kRig.Vertices()[0], "one bone");
    // Only bone 0's half of vertex 1 remains, 0.5 * upper(0,1,0). The emptied slot adds nothing.
    ExpectVectorNear(0.5f * BoneTransform(pkUpper, Vector3(0, 1, 0)), kRig.Vertices()[1],
        "the living half");
}

TEST(SkinStream, BonesHeldOnlyByTheStreamLeaveEmptySlots)
{
    SkinRig kRig;
    Stream kSaved;
    // The controller is saved first, so it is object 0 after loading. The bones are written only
    // as the controller's links.
    ASSERT_TRUE(kSaved.Save({ kRig.pkController, kRig.spkMesh })) << kSaved.GetError();
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    SkinController* pkController = DynamicCast<SkinController>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkController);
    ASSERT_EQ(2, pkController->BoneQuantity());
    // After the load nothing but the stream reaches the bones, so both slots are empty. Update
    // then puts every vertex at the empty sum, the origin.
    EXPECT_EQ(nullptr, pkController->Bones()[0]);
    EXPECT_EQ(nullptr, pkController->Bones()[1]);
    ASSERT_NE(nullptr, pkController->GetGeometry());
    EXPECT_TRUE(pkController->Update(0.0f));
    for (int i = 0; i < 3; i++)
        ExpectVectorNear(Vector3::ZERO, pkController->GetGeometry()->Vertices()[i], "vertex");
}

TEST(SkinController, PrintTreeNamesTheBonesOrGivesTheirAddresses)
{
    SkinRig kRig;
    std::unique_ptr<TextTree> pkTree(kRig.pkController->PrintTree());
    ASSERT_EQ(2, pkTree->GetTextCount());
    // There are two spaces after "=", and the count comes from SetBones' first argument.
    EXPECT_STREQ("bone quantity =  2", pkTree->GetText(1));
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ("TavController", pkTree->GetChild(0)->GetText(0));
    TextTree* pkBones = pkTree->GetChild(1);
    ASSERT_EQ(3, pkBones->GetTextCount());
    EXPECT_STREQ("bones", pkBones->GetText(0));
    // The named bone prints as "<name>" and the unnamed one as its %p address. The influenced
    // counts 2 and 1 are the counts passed to SetBones.
    EXPECT_STREQ("<upper> (vertices influenced = 2)", pkBones->GetText(1));
    char acExpected[64];
    std::snprintf(acExpected, sizeof(acExpected), "%p (vertices influenced = 1)",
        (void*)(Node*)kRig.aspkBone[1]);
    EXPECT_STREQ(acExpected, pkBones->GetText(2));
}

namespace
{

// A skin controller record over iObject with one bone (iBone) whose
// influences are on the given vertices.
void SkinRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iBone,
    std::initializer_list<int> kVertices)
{
    // After the controller header come the bone count (always 1 here), the bone's link ID and the
    // influence count. Each influence then follows as its vertex index, weight and three offset
    // floats.
    rkBytes.ControllerRecord("TavSkinController", iLinkID, iObject, 0);
    rkBytes.Int(1).Int(iBone).Int((int)kVertices.size());
    for (int iVertex : kVertices)
        rkBytes.Int(iVertex).Float(1.0f).Float(1.0f).Float(2.0f).Float(3.0f);
}

}

TEST(SkinStream, MalformedRecordsFailCleanly)
{
    // Points 1 (two vertices) skinned by controller 2 to bone 3.
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    const Case akCases[] = {
        { "influences on the points' vertices", [] (StreamBytes& rkBytes) {
            // The valid case, a two-vertex point set with influences only on vertices 0 and 1,
            // anchors the failing cases that follow.
            rkBytes.Header().Top({ 1, 3 }, 3);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            SkinRecord(rkBytes, 2, 1, 3, { 0, 1 });
            NodeRecord(rkBytes, 3, 1, {});
        }, true },
        { "an influence past the last vertex", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1, 3 }, 3);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            // Vertex 2 is one past the last of the point set's two vertices, 0 and 1.
            SkinRecord(rkBytes, 2, 1, 3, { 0, 2 });
            NodeRecord(rkBytes, 3, 1, {});
        }, false },
        { "an influence on a negative vertex", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            SkinRecord(rkBytes, 2, 0, 0, { -1 });
        }, false },
        { "a bone that is not a node", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            // The bone link names record 1, the point set, which is not a node.
            SkinRecord(rkBytes, 2, 1, 1, { 0 });
        }, false },
        { "over an object that is not geometry", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            rkBytes.ObjectPart("TavTestObject", 1, "", 2);
            SkinRecord(rkBytes, 2, 1, 0, { 0 });
        }, false },
        { "bone count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavSkinController", 2, 0, 0);
            // The declared bone count alone needs far more bytes than the record has left.
            rkBytes.Int(0x10000000).Int(0).Int(0);
        }, false },
        { "negative influence count", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavSkinController", 2, 0, 0);
            rkBytes.Int(1).Int(0).Int(-1);
        }, false },
        { "influence count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavSkinController", 2, 0, 0);
            // Two influences are declared but the bytes for only one follow.
            rkBytes.Int(1).Int(0).Int(2).Int(0).Float(1.0f).Float(0.0f).Float(0.0f).Float(0.0f);
        }, false },
    };
    // Each case builds fresh bytes, and its label is attached to any failure.
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}
