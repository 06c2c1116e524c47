/*
 * Checks that a CameraNode moves its camera to the node's world frame when that camera is the
 * renderer's current one, and otherwise updates like a plain node. Each placement case builds a
 * parent node, a camera node with its own rotation and offset, and a mesh child, then updates from
 * the parent and compares the camera's location and axes. Further tests cover name searches, which
 * visit the children before the camera, the printed tree with and without a camera, and stream
 * records read through shared carrier helpers, for which CameraRecord writes the camera's part.
 */
#include "CarrierNodeRecords.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylCameraNode.h"
#include "ZylMath.h"
#include <gtest/gtest.h>

using namespace Zyl;

namespace
{

// Compares each component within 1e-5 and names the vector and component on failure.
void ExpectNear (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << acWhat << ", component " << i;
}

// A camera record of the current layout with the frustum planes of a camera
// at the origin (their values do not matter to the node).
void CameraRecord (StreamBytes& rkBytes, int iLinkID)
{
    rkBytes.ObjectPart("TavCamera", iLinkID, "eye");
    for (float fValue : { 1.0f, 100.0f, -1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f })
        rkBytes.Float(fValue);
    for (int i = 0; i < 12; i++)
        rkBytes.Float(i % 4 == 3 ? 1.0f : 0.0f);
    rkBytes.Int(Camera::FRUSTUM_PLANES);
    for (int i = 0; i < 4 * Camera::FRUSTUM_PLANES; i++)
        rkBytes.Float(0.0f);
    rkBytes.Byte(1).Byte(0);
}

}

ZYL_STREAM_SAMPLE("TavCameraNode", "turned and offset, with a child and a camera", [] {
    SmartPointer<CameraNode> spkNode = new CameraNode(MakeWideCamera(), 1, 1);
    spkNode->SetName("boom");
    spkNode->NodeRotate() = Matrix3(Vector3::UNIT_Y, 0.5f);
    spkNode->NodeOffset() = Vector3(0.0f, 1.5f, -4.0f);
    spkNode->AddChild(MakeTriangleMesh());
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavCameraNode", "without a camera", [] {
    return SmartPointer<Object>(new CameraNode(nullptr, 2, 1));
})

TEST(CameraNode, PlacesTheActiveCameraFromItsWorldFrame)
{
    struct Case
    {
        const char* acLabel;
        Matrix3 kParentRotate;
        Vector3 kParentTranslate;
        float fParentScale;
        Matrix3 kNodeRotate;
        Vector3 kNodeOffset;
        Vector3 kLocation;
        Vector3 kLeft, kUp, kDirection;
    };
    const Matrix3 kQuarterZ(Vector3::UNIT_Z, Math::HALF_PI);
    // First case: (1, 2, 3) plus the offset (0, 0, 1) scaled by 2 is (1, 2, 5). Third: the offset
    // (2, 0, 0) turned a quarter about z is (0, 2, 0), plus (0, 0, 1) is (0, 2, 1); the axes turn
    // as in the second case, left to y and up to −x.
    const Case akCases[] = {
        { "the offset is scaled with the node", Matrix3::IDENTITY, Vector3(1.0f, 2.0f, 3.0f),
          2.0f, Matrix3::IDENTITY, Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 2.0f, 5.0f),
          Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z },
        { "the node rotation turns the camera within the node", Matrix3::IDENTITY,
          Vector3::ZERO, 1.0f, kQuarterZ, Vector3::ZERO, Vector3::ZERO,
          Vector3::UNIT_Y, -Vector3::UNIT_X, Vector3::UNIT_Z },
        { "a turned parent turns both the offset and the axes", kQuarterZ,
          Vector3(0.0f, 0.0f, 1.0f), 1.0f, Matrix3::IDENTITY, Vector3(2.0f, 0.0f, 0.0f),
          Vector3(0.0f, 2.0f, 1.0f), Vector3::UNIT_Y, -Vector3::UNIT_X, Vector3::UNIT_Z },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Camera> spkCamera = MakeWideCamera();
        RecordingRenderer kRenderer;
        // Making the camera current is what lets the node move it; the next test leaves it out of
        // any renderer.
        kRenderer.SetCamera(spkCamera);
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->LocalRotate() = rkCase.kParentRotate;
        spkParent->LocalTranslate() = rkCase.kParentTranslate;
        spkParent->LocalScale() = rkCase.fParentScale;
        SmartPointer<CameraNode> spkNode = new CameraNode(spkCamera, 1, 1);
        spkNode->NodeRotate() = rkCase.kNodeRotate;
        spkNode->NodeOffset() = rkCase.kNodeOffset;
        SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
        spkNode->AddChild(spkChild);
        spkParent->AddChild(spkNode);

        spkParent->UpdateSpatial(0.0f, true);

        ExpectNear(rkCase.kLocation, spkCamera->GetLocation(), "location");
        ExpectNear(rkCase.kLeft, spkCamera->GetLeft(), "left");
        ExpectNear(rkCase.kUp, spkCamera->GetUp(), "up");
        ExpectNear(rkCase.kDirection, spkCamera->GetDirection(), "direction");
        // The world planes follow the new frame: the near plane passes one
        // unit ahead of the eye.
        const Plane& rkNear = spkCamera->GetCullPlane(Camera::NEAR_PLANE);
        // The eye plus one unit along the direction must lie on the near plane.
        EXPECT_NEAR(0.0f, rkNear.DistanceTo(rkCase.kLocation + rkCase.kDirection), 1e-5f);
        // The children still hang from the node.
        ExpectNear(spkNode->WorldTranslate(), spkChild->WorldTranslate(), "child");
        kRenderer.SetCamera(nullptr);
    }
}

TEST(CameraNode, LeavesACameraThatIsNotCurrentWhereItIs)
{
    SmartPointer<Camera> spkCamera = MakeWideCamera();
    spkCamera->SetLocation(Vector3(7.0f, 8.0f, 9.0f));
    SmartPointer<CameraNode> spkNode = new CameraNode(spkCamera, 1, 1);
    spkNode->LocalTranslate() = Vector3(1.0f, 2.0f, 3.0f);
    spkNode->NodeRotate() = Matrix3(Vector3::UNIT_X, 1.0f);

    // With no renderer holding the camera, the update keeps its location and its direction along
    // z, though the node itself moves.
    spkNode->UpdateSpatial(0.0f, true);

    ExpectNear(Vector3(7.0f, 8.0f, 9.0f), spkCamera->GetLocation(), "location");
    ExpectNear(Vector3::UNIT_Z, spkCamera->GetDirection(), "direction");
    ExpectNear(Vector3(1.0f, 2.0f, 3.0f), spkNode->WorldTranslate(), "node");

    // A node without a camera updates like any node.
    SmartPointer<CameraNode> spkBare = new CameraNode(nullptr, 1, 1);
    spkBare->LocalTranslate() = Vector3(4.0f, 0.0f, 0.0f);
    spkBare->UpdateSpatial(0.0f, true);
    ExpectNear(Vector3(4.0f, 0.0f, 0.0f), spkBare->WorldTranslate(), "bare node");
}

TEST(CameraNode, SearchesReachTheCameraAfterTheNode)
{
    SmartPointer<Camera> spkCamera = MakeWideCamera();
    spkCamera->SetName("eye");
    SmartPointer<CameraNode> spkNode = new CameraNode(spkCamera, 1, 1);
    SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
    spkChild->SetName("eye");
    spkNode->AddChild(spkChild);

    // The child named eye is found before the camera of the same name, and the collected list puts
    // the child first.
    EXPECT_EQ(spkChild, spkNode->FindByName("eye"));
    std::vector<Object*> kFound;
    spkNode->CollectByName("eye", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkChild, spkCamera }), kFound);

    spkChild->SetName("mesh");
    // Once the child is renamed, the search falls through to the camera.
    EXPECT_EQ(spkCamera, spkNode->FindByName("eye"));
    EXPECT_EQ(nullptr, spkNode->FindByName("nothing"));
}

TEST(CameraNode, PrintTreeShowsTheSpatialPartAndTheCamera)
{
    SmartPointer<CameraNode> spkNode = new CameraNode(nullptr, 1, 1);
    spkNode->SetName("boom");
    spkNode->AddChild(MakeTriangleMesh());
    // Without a camera only the spatial part prints; with one, the node line heads the spatial
    // part and the camera.
    ExpectBareCarrierTree(*spkNode, "TavSpatial <boom>");

    spkNode->SetCamera(MakeWideCamera());
    ExpectCarrierTree(*spkNode, "TavCameraNode <boom>", "TavSpatial <boom>", "TavCamera");
}

TEST(CameraNodeStream, TheFrameIsReadFromVersionOneEightOn)
{
    // CameraRecord writes the carried camera's record and GetCamera reads the camera back for the
    // shared check.
    ExpectCarrierFrameByVersion("TavCameraNode", CameraRecord, &CameraNode::GetCamera, "eye");
}

TEST(CameraNodeStream, ACameraLinkToAnotherClassFailsCleanly)
{
    ExpectCarriedLinkToANodeFails("TavCameraNode");
}
