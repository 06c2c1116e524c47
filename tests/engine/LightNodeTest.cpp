/*
 * Checks how a light node places the light it carries, using its own world transform, NodeRotate
 * and NodeOffset. It also checks how the node behaves with no light and how name searches, print
 * trees and stream records include the light. Placement tests hang the node under a scaled parent,
 * call UpdateSpatial on the parent, and read the light's location and direction. The print and
 * stream checks go through shared carrier-node helpers.
 */
#include "CarrierNodeRecords.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylAmbientLight.h"
#include "ZylDirectionalLight.h"
#include "ZylLightNode.h"
#include "ZylMath.h"
#include "ZylSpotLight.h"
#include <gtest/gtest.h>

using namespace Zyl;

namespace
{

void ExpectNear (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << acWhat << ", component " << i;
}

// An ambient light's record of the current layout.
void AmbientLightRecord (StreamBytes& rkBytes, int iLinkID)
{
    // After the object part come thirteen floats and three bytes: 13 × 4 + 3 = 55 bytes.
    rkBytes.ObjectPart("TavAmbientLight", iLinkID, "glow");
    for (int i = 0; i < 13; i++)
        rkBytes.Float(1.0f);
    rkBytes.Byte(0).Byte(1).Byte(0);
}

const Vector3 UNTOUCHED(7.0f, 8.0f, 9.0f);

}

ZYL_STREAM_SAMPLE("TavLightNode", "a spot on a turned arm, with a child", [] {
    SmartPointer<LightNode> spkNode = new LightNode(new SpotLight, 2, 1);
    spkNode->SetName("lamp");
    spkNode->NodeRotate() = Matrix3(Vector3::UNIT_X, 0.25f);
    spkNode->NodeOffset() = Vector3(0.5f, 0.0f, 2.0f);
    spkNode->SetChildAt(1, MakeTriangleMesh());
    return SmartPointer<Object>(spkNode);
})

ZYL_STREAM_SAMPLE("TavLightNode", "without a light", [] {
    return SmartPointer<Object>(new LightNode(nullptr, 1, 1));
})

TEST(LightNode, PlacesItsLightByKind)
{
    // Every light starts at UNTOUCHED for both its location and direction,
    // so a field the node must not write shows.
    struct Case
    {
        const char* acLabel;
        Light::LightKind eKind;
        Vector3 kNodeTranslate;
        float fParentScale;
        Matrix3 kNodeRotate;
        Vector3 kLocation;
        Vector3 kDirection;
    };
    const Matrix3 kQuarterX(Vector3::UNIT_X, Math::HALF_PI);
    // Worked values with offset (0,0,1): a point node at (1,2,3) under scale 1 puts the light at
    // (1,2,4). Under scale 2 the node sits at (2,4,6) and the offset doubles, giving (2,4,8). The
    // quarter turn about X leaves the spot's location at (0,0,2) but turns its +z direction to -y,
    // which stays unit length despite the scale.
    const Case akCases[] = {
        { "a point light takes the offset through the node", Light::POINT,
          Vector3(1.0f, 2.0f, 3.0f), 1.0f, Matrix3::IDENTITY, Vector3(1.0f, 2.0f, 4.0f),
          UNTOUCHED },
        { "the world scale doubles the offset", Light::POINT, Vector3(1.0f, 2.0f, 3.0f), 2.0f,
          Matrix3::IDENTITY, Vector3(2.0f, 4.0f, 8.0f), UNTOUCHED },
        { "a spot light at the origin shines along +z", Light::SPOT, Vector3::ZERO, 1.0f,
          Matrix3::IDENTITY, Vector3(0.0f, 0.0f, 1.0f), Vector3::UNIT_Z },
        { "a scaled spot keeps a unit direction", Light::SPOT, Vector3::ZERO, 2.0f,
          kQuarterX, Vector3(0.0f, 0.0f, 2.0f), -Vector3::UNIT_Y },
        { "a directional light turns with the node rotation", Light::DIRECTIONAL,
          Vector3(5.0f, 0.0f, 0.0f), 3.0f, kQuarterX, UNTOUCHED, -Vector3::UNIT_Y },
        { "an ambient light is left as it is", Light::AMBIENT, Vector3(1.0f, 2.0f, 3.0f), 1.0f,
          kQuarterX, UNTOUCHED, UNTOUCHED },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<SpotLight> spkSpot = new SpotLight;
        SmartPointer<PointLight> spkPoint = new PointLight;
        SmartPointer<DirectionalLight> spkDirectional = new DirectionalLight;
        spkSpot->Location() = spkSpot->Direction() = UNTOUCHED;
        spkPoint->Location() = UNTOUCHED;
        spkDirectional->Direction() = UNTOUCHED;
        SmartPointer<Light> spkLight;
        switch (rkCase.eKind)
        {
        case Light::AMBIENT: spkLight = new AmbientLight; break;
        case Light::DIRECTIONAL: spkLight = spkDirectional; break;
        case Light::POINT: spkLight = spkPoint; break;
        case Light::SPOT: spkLight = spkSpot; break;
        }

        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->LocalScale() = rkCase.fParentScale;
        SmartPointer<LightNode> spkNode = new LightNode(spkLight, 1, 1);
        spkNode->LocalTranslate() = rkCase.kNodeTranslate;
        spkNode->NodeRotate() = rkCase.kNodeRotate;
        spkNode->NodeOffset() = Vector3(0.0f, 0.0f, 1.0f);
        spkParent->AddChild(spkNode);

        spkParent->UpdateSpatial(0.0f, true);

        // Location is read from the spot, or else from the point light; direction from the spot,
        // or else from the directional light. A light not attached in this case must still hold
        // UNTOUCHED.
        const Vector3& rkLocation = rkCase.eKind == Light::SPOT ? spkSpot->Location()
            : spkPoint->Location();
        const Vector3& rkDirection = rkCase.eKind == Light::SPOT ? spkSpot->Direction()
            : spkDirectional->Direction();
        ExpectNear(rkCase.kLocation, rkLocation, "location");
        ExpectNear(rkCase.kDirection, rkDirection, "direction");
    }
}

TEST(LightNode, ANodeWithoutALightUpdatesItsChildren)
{
    // Even with no light the node passes its transform down. The child's world translation (3,1,0)
    // is the node's (3,0,0) plus the child's (0,1,0).
    SmartPointer<LightNode> spkNode = new LightNode(nullptr, 1, 1);
    SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
    spkChild->LocalTranslate() = Vector3(0.0f, 1.0f, 0.0f);
    spkNode->AddChild(spkChild);
    spkNode->LocalTranslate() = Vector3(3.0f, 0.0f, 0.0f);
    spkNode->UpdateSpatial(0.0f, true);
    ExpectNear(Vector3(3.0f, 1.0f, 0.0f), spkChild->WorldTranslate(), "child");
}

TEST(LightNode, SearchesReachTheLightWhenTheNodeHasNoMatch)
{
    SmartPointer<PointLight> spkLight = new PointLight;
    spkLight->SetName("bulb");
    SmartPointer<LightNode> spkNode = new LightNode(spkLight, 1, 1);
    SmartPointer<TriMesh> spkChild = MakeTriangleMesh();
    spkChild->SetName("bulb");
    spkNode->AddChild(spkChild);

    // FindByName returns the child ahead of the light, and CollectByName lists the child first,
    // then the light. Only after the child is renamed does the light match, and clearing the light
    // leaves no match.
    EXPECT_EQ(spkChild, spkNode->FindByName("bulb"));
    std::vector<Object*> kFound;
    spkNode->CollectByName("bulb", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkChild, spkLight }), kFound);

    spkChild->SetName("shade");
    EXPECT_EQ(spkLight, spkNode->FindByName("bulb"));
    spkNode->SetLight(nullptr);
    EXPECT_EQ(nullptr, spkNode->FindByName("bulb"));
}

TEST(LightNode, PrintTreeShowsTheSpatialPartAndTheLight)
{
    SmartPointer<LightNode> spkNode = new LightNode(nullptr, 1, 1);
    spkNode->SetName("lamp");
    spkNode->AddChild(MakeTriangleMesh());
    // Without a light the tree is the bare spatial tree. With one, the node's title is followed by
    // the spatial part and the light.
    ExpectBareCarrierTree(*spkNode, "TavSpatial <lamp>");

    spkNode->SetLight(new PointLight);
    ExpectCarrierTree(*spkNode, "TavLightNode <lamp>", "TavSpatial <lamp>", "TavPointLight");
}

TEST(LightNodeStream, TheFrameIsReadFromVersionOneEightOn)
{
    // AmbientLightRecord supplies the carried light's record, and GetLight reads it back for the
    // expected name glow.
    ExpectCarrierFrameByVersion("TavLightNode", AmbientLightRecord, &LightNode::GetLight, "glow");
}

TEST(LightNodeStream, ALightLinkToAnotherClassFailsCleanly)
{
    ExpectCarriedLinkToANodeFails("TavLightNode");
}
