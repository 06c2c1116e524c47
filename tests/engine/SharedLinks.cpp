/*
 * Builds the scenes that the shared-link tests save, load and run passes over. In each scene, a
 * mesh, light, camera, render state, controller or doorway is reached through many links from one
 * list of top-level objects. Several makers also fill a Reached tally of the records, and disk
 * bytes, that one root reaches through the shared object; the test multiplies that tally to
 * predict what the stream counts. Gather, MakeFan, MakeHolder, Reach and AttachInverseKinematics
 * are the helpers that the makers share. BezierMeshSharing lets many Bezier meshes stand on one
 * patch set and one mesh.
 */
#include "SharedLinks.h"
#include "ZylAlphaState.h"
#include "ZylBezierMesh.h"
#include "ZylBezierRectangle2.h"
#include "ZylBumpMap.h"
#include "ZylCamera.h"
#include "ZylCameraNode.h"
#include "ZylConvexRegion.h"
#include "ZylIKController.h"
#include "ZylImage.h"
#include "ZylKeyframeController.h"
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylPointLight.h"
#include "ZylScreenPolygon.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include <algorithm>
#include <cmath>

using namespace Zyl;

namespace
{

// A Bezier mesh over the patches and the very mesh of another: its class
// is BezierMesh's as far as any stream can tell.
class BezierMeshSharing : public BezierMesh
{
public:
    // Copies the other's patch pointers into an array of its own, so each holder owns its array
    // while the patches themselves are shared. It takes the other's level and model bound, so it
    // matches the original everywhere but in identity.
    explicit BezierMeshSharing (const BezierMesh& rkOther)
    {
        m_iPatchQuantity = rkOther.PatchQuantity();
        m_aspkPatch = new SmartPointer<BezierPatch>[(size_t)m_iPatchQuantity];
        for (int i = 0; i < m_iPatchQuantity; i++)
            m_aspkPatch[i] = rkOther.GetPatch(i);
        // GetMesh gives a const pointer, and the holder must keep the very same mesh, so the const
        // is cast away rather than the mesh copied.
        m_spkMesh = const_cast<TriMesh*>(rkOther.GetMesh());
        m_iLevel = rkOther.Level();
        m_kModelBound = rkOther.ModelBound();
    }
};

// The holders as the top-level objects, or as the children of one node.
TopLevel Gather (const std::vector<SmartPointer<Object>>& rkHolders, bool bOnTop)
{
    // A node takes only Spatial children, so holders that are not Spatial stay at the top level.
    // Only the first holder is checked, so every holder is taken to be of one kind, and rkHolders
    // must not be empty.
    if (bOnTop || !DynamicCast<Spatial>(static_cast<Object*>(rkHolders[0])))
        return rkHolders;
    SmartPointer<Node> spkNode = new Node((int)rkHolders.size(), 1);
    for (const SmartPointer<Object>& rspkHolder : rkHolders)
        spkNode->AddChild(DynamicCast<Spatial>(static_cast<Object*>(rspkHolder)));
    return TopLevel(1, SmartPointer<Object>(spkNode));
}

// A fan of triangles about the origin in z = 1, across the +Z axis, so that
// a ray from the origin along +Z meets each one.
TriMesh* MakeFan (int iTriangles)
{
    // A fan of n triangles has a hub and n + 1 rim points: 500 triangles need 502 vertices, which
    // with the 500 triangles gives the 2n + 2 of FanElements.
    int iVertices = iTriangles + 2;
    Vector3* akVertex = new Vector3[(size_t)iVertices];
    for (int i = 0; i < iVertices; i++)
    {
        // The angles run from 0 to just under 6 radians, less than a full turn, so the rim never
        // laps back over its start.
        float fAngle = 6.0f * (float)i / (float)iVertices;
        akVertex[i] = Vector3(std::cos(fAngle), std::sin(fAngle), 1.0f);
    }
    // The first rim point becomes the hub on the axis. Every triangle uses vertex 0, so each one
    // touches (0, 0, 1).
    akVertex[0] = Vector3(0.0f, 0.0f, 1.0f);
    int* aiIndex = new int[3 * (size_t)iTriangles];
    for (int t = 0; t < iTriangles; t++)
    {
        // Triangle t is (0, t + 1, t + 2): t = 0 gives (0, 1, 2), and the last gives (0, n, n +
        // 1), whose corner n + 1 is the last vertex.
        aiIndex[3 * t] = 0;
        aiIndex[3 * t + 1] = t + 1;
        aiIndex[3 * t + 2] = t + 2;
    }
    TriMesh* pkMesh = new TriMesh(iVertices, akVertex, nullptr, nullptr, nullptr, iTriangles,
        aiIndex);
    pkMesh->ComputeModelBound();
    return pkMesh;
}

SmartPointer<Object> MakeHolder (MeshHolder eHolder, TriMesh* pkMesh)
{
    switch (eHolder)
    {
    case MeshHolder::SCREEN_POLYGON:
    {
        ScreenPolygon* pkPolygon = new ScreenPolygon;
        pkPolygon->SetMesh(pkMesh);
        return pkPolygon;
    }
    case MeshHolder::MIRROR:
    {
        PlanarReflection* pkMirror = new PlanarReflection;
        pkMirror->SetPlane(pkMesh);
        return pkMirror;
    }
    case MeshHolder::SHADOW:
    {
        PlanarShadow* pkShadow = new PlanarShadow;
        pkShadow->SetPlane(pkMesh);
        return pkShadow;
    }
    // A Bezier mesh cannot be built around a given TriMesh here, so this kind falls through to a
    // null holder; MakeBezierMeshesSharingAMesh makes those holders.
    case MeshHolder::BEZIER_MESH:
        break;
    }
    return nullptr;
}

// Adds the object's record, and its bytes unless bPlaced (a held mesh's,
// which its places count).
void Reach (const Object* pkObject, Reached& rkReached, bool bPlaced = false)
{
    // A light with one controller of 100 joints tallies 100 joint records, 1 controller and 1
    // light: 102 records.
    rkReached.m_lRecords++;
    if (!bPlaced)
        rkReached.m_lBytes += pkObject->GetDiskSize();
}

// iChain inverse kinematics controllers of iJoints joints each, at no
// iterations, in the object's list.
void AttachInverseKinematics (Object* pkObject, int iChain, int iJoints, Reached& rkReached)
{
    // Each controller gets a fresh joint array, so the tally rises by iChain × (iJoints + 1)
    // records.
    for (int c = 0; c < iChain; c++)
    {
        SmartPointer<IKJoint>* aspkJoint = new SmartPointer<IKJoint>[(size_t)iJoints];
        for (int j = 0; j < iJoints; j++)
        {
            // These joints are bound to no object.
            aspkJoint[j] = new IKJoint(nullptr);
            Reach(aspkJoint[j], rkReached);
        }
        IKController* pkController = new IKController;
        pkController->SetJoints(iJoints, aspkJoint);
        pkController->Iterations() = 0;
        pkObject->AttachController(pkController);
        Reach(pkController, rkReached);
    }
}

}

TopLevel MakeCarrierSharedByRoots (Carrier eCarrier, int iRoots, int iChain, int iJoints,
    bool bCarrierOnTop, Reached& rkReached)
{
    // The tally is cleared first; it describes what one root reaches, not the whole scene.
    rkReached = Reached();
    // The object carrying the controllers, as each kind of holder takes it
    // or what holds it.
    Light* pkLight = nullptr;
    Camera* pkCamera = nullptr;
    SmartPointer<RenderState> spkState;
    SmartPointer<BezierMesh> spkBezierMesh;
    TriMesh* pkMesh = nullptr;
    SmartPointer<Object> spkCarrier;
    switch (eCarrier)
    {
    case Carrier::LIGHT:
    case Carrier::LIGHT_STATE:
        // For LIGHT_STATE, the light is wrapped in a light state, so the roots become nodes that
        // reach the light only through that state.
        spkCarrier = pkLight = new PointLight;
        if (eCarrier == Carrier::LIGHT_STATE)
        {
            LightState* pkLights = new LightState;
            pkLights->AttachLight(pkLight);
            spkState = pkLights;
        }
        break;
    case Carrier::CAMERA:
        spkCarrier = pkCamera = new Camera;
        break;
    case Carrier::TEXTURE_STATE:
    {
        // For TEXTURE_STATE, the image carries the controllers; the texture between the state and
        // the image adds its own record and bytes.
        Image* pkImage = new Image;
        spkCarrier = pkImage;
        Texture* pkTexture = new Texture;
        pkTexture->Image() = pkImage;
        TextureState* pkTextures = new TextureState;
        pkTextures->SetTexture(0, pkTexture);
        Reach(pkTexture, rkReached);
        spkState = pkTextures;
        break;
    }
    case Carrier::BEZIER_MESHES:
        // A Bezier mesh of no patches at level 0; its mesh, which has no vertices, is the carrier.
        spkBezierMesh = new BezierMesh(0, new SmartPointer<BezierPatch>[0], nullptr, nullptr,
            nullptr, false, 0);
        spkCarrier = pkMesh = const_cast<TriMesh*>(spkBezierMesh->GetMesh());
        break;
    case Carrier::SCREEN_POLYGONS:
        spkCarrier = pkMesh = new TriMesh;
        break;
    }
    AttachInverseKinematics(spkCarrier, iChain, iJoints, rkReached);
    // pkMesh is set only for the two mesh carriers, so a mesh carrier counts its record but not
    // its bytes.
    Reach(spkCarrier, rkReached, pkMesh != nullptr);
    if (spkState)
        Reach(spkState, rkReached);

    TopLevel kTop;
    for (int i = 0; i < iRoots; i++)
    {
        // The state is tested before pkLight, so a LIGHT_STATE root is a node holding the state
        // even though pkLight is set too.
        if (spkState)
        {
            Node* pkNode = new Node(0, 1);
            pkNode->AttachRenderState(spkState);
            kTop.push_back(pkNode);
        }
        else if (pkLight)
            kTop.push_back(new LightNode(pkLight, 0, 0));
        else if (pkCamera)
            kTop.push_back(new CameraNode(pkCamera, 0, 0));
        else if (spkBezierMesh)
        {
            // The first root is the original Bezier mesh, and the rest share its mesh through
            // BezierMeshSharing.
            kTop.push_back(i == 0 ? SmartPointer<Object>(spkBezierMesh)
                : new BezierMeshSharing(*spkBezierMesh));
        }
        else
        {
            ScreenPolygon* pkPolygon = new ScreenPolygon;
            pkPolygon->SetMesh(pkMesh);
            kTop.push_back(pkPolygon);
        }
    }
    // The carrier joins the top level as one more root, which is why the test counts 13 roots for
    // 12 holders.
    if (bCarrierOnTop)
        kTop.push_back(spkCarrier);
    return kTop;
}

TopLevel MakeImageSharedByRoots (int iRoots, int iSide)
{
    // The pixels are value-initialised to zero. A side of 512 gives 4 × 512 × 512 = 1,048,576
    // bytes, the 1 MB image of the test.
    Image* pkImage = new Image(Image::RGBA8888, iSide, iSide,
        new unsigned char[4 * (size_t)iSide * (size_t)iSide]());
    // The image is left unnamed, the case in which the test expects the print to show its size
    // rather than its pixels.
    pkImage->SetName(nullptr);
    Texture* pkTexture = new Texture;
    pkTexture->Image() = pkImage;
    SmartPointer<TextureState> spkTextures = new TextureState;
    spkTextures->SetTexture(0, pkTexture);
    TopLevel kTop;
    for (int i = 0; i < iRoots; i++)
    {
        Node* pkNode = new Node(0, 1);
        pkNode->AttachRenderState(spkTextures);
        kTop.push_back(pkNode);
    }
    return kTop;
}

TopLevel MakeTreeHeldThroughItsController (int iChildren, int iRoots, Reached& rkReached)
{
    SmartPointer<Node> spkTree = new Node(iChildren, 1);
    for (int i = 0; i < iChildren; i++)
        spkTree->AddChild(new Node(0, 1));
    KeyframeController* pkController = new KeyframeController;
    spkTree->AttachController(pkController);
    rkReached = Reached();
    // The records are the children, the tree node and the controller: 100 children give 102. Only
    // the controller's bytes are added.
    rkReached.m_lRecords = iChildren + 2;
    rkReached.m_lBytes = pkController->GetDiskSize();
    TopLevel kTop(1, SmartPointer<Object>(spkTree));
    for (int i = 0; i < iRoots; i++)
    {
        BumpMap* pkBumpMap = new BumpMap;
        // Each bump map holds the tree's controller as its extra object, so every added root
        // reaches the same controller.
        pkBumpMap->SetExtraObject(pkController);
        kTop.push_back(pkBumpMap);
    }
    return kTop;
}

TopLevel MakeTreeSharingStates (int iMeshes, int iLights, int iJoints, int iOtherRoots)
{
    SmartPointer<AlphaState> spkAlpha = new AlphaState;
    SmartPointer<LightState> spkLights = new LightState;
    // Each light carries its own controller, but the test computes this scene's expected count
    // from the alpha state alone, so this tally is thrown away.
    Reached kUnused;
    for (int i = 0; i < iLights; i++)
    {
        Light* pkLight = new PointLight;
        AttachInverseKinematics(pkLight, 1, iJoints, kUnused);
        spkLights->AttachLight(pkLight);
    }
    SmartPointer<Node> spkMeshes = new Node(iMeshes, 1);
    for (int i = 0; i < iMeshes; i++)
    {
        TriMesh* pkMesh = MakeFan(1);
        // Every mesh gets the same two states, so the meshes link to each state 300 times in the
        // test's case.
        pkMesh->AttachRenderState(spkAlpha);
        pkMesh->AttachRenderState(spkLights);
        spkMeshes->AddChild(pkMesh);
    }
    TopLevel kTop(1, SmartPointer<Object>(spkMeshes));
    for (int i = 0; i < iOtherRoots; i++)
    {
        Node* pkNode = new Node(0, 1);
        pkNode->AttachRenderState(spkAlpha);
        kTop.push_back(pkNode);
    }
    return kTop;
}

TopLevel MakeDoorwayLinkedAgain (int iVertices, int iLinks, int iRegions)
{
    std::vector<Vector3> kVertices((size_t)iVertices);
    for (int i = 0; i < iVertices; i++)
    {
        // The vertices close a full circle of radius 1 in the plane z = 5.
        float fAngle = 6.283185f * (float)i / (float)iVertices;
        kVertices[(size_t)i] = Vector3(std::cos(fAngle), std::sin(fAngle), 5.0f);
    }
    SmartPointer<Node> spkRooms = new Node(iRegions, 1);
    std::vector<ConvexRegion*> kRegions;
    for (int r = 0; r < iRegions; r++)
    {
        kRegions.push_back(new ConvexRegion);
        spkRooms->AddChild(kRegions.back());
    }
    Portal* pkDoorway = new Portal;
    pkDoorway->SetVertices(iVertices, kVertices.data());
    pkDoorway->SetAdjacentRegion(kRegions[0]);
    for (int i = 0; i < iLinks; i++)
        kRegions[(size_t)(i % iRegions)]->AddPortal(pkDoorway);
    return TopLevel(1, SmartPointer<Object>(spkRooms));
}

TopLevel MakeBezierMeshesSharingAMesh (int iLevel, int iHolders, bool bHoldersOnTop)
{
    // A flat 3 × 3 control grid in z = 1, indexed in row order by the patch.
    const Vector3 akControl[9] = {
        Vector3(-1.0f, -1.0f, 1.0f), Vector3(0.0f, -1.0f, 1.0f), Vector3(1.0f, -1.0f, 1.0f),
        Vector3(-1.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 1.0f),
        Vector3(-1.0f, 1.0f, 1.0f), Vector3(0.0f, 1.0f, 1.0f), Vector3(1.0f, 1.0f, 1.0f) };
    SmartPointer<BezierMesh> spkFirst = new BezierMesh(1,
        new SmartPointer<BezierPatch>[1] { new BezierRectangle2(
            new int[9] { 0, 1, 2, 3, 4, 5, 6, 7, 8 }) },
        akControl, nullptr, nullptr, false, iLevel);
    std::vector<SmartPointer<Object>> kHolders(1, SmartPointer<Object>(spkFirst));
    for (int i = 1; i < iHolders; i++)
        kHolders.push_back(new BezierMeshSharing(*spkFirst));
    return Gather(kHolders, bHoldersOnTop);
}

TopLevel MakeMeshHeldBy (MeshHolder eHolder, int iTriangles, int iHolders, bool bHoldersOnTop,
    bool bAlsoChild)
{
    SmartPointer<TriMesh> spkMesh = MakeFan(iTriangles);
    std::vector<SmartPointer<Object>> kHolders;
    for (int i = 0; i < iHolders; i++)
        kHolders.push_back(MakeHolder(eHolder, spkMesh));
    TopLevel kTop = Gather(kHolders, bHoldersOnTop);
    if (bAlsoChild)
    {
        // With bAlsoChild, the fan is also a child of a node of its own, added as one more root.
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->AddChild(spkMesh);
        kTop.push_back(SmartPointer<Object>(spkParent));
    }
    return kTop;
}

TopLevel MakeNestedTopLevelChain (int iNodes, int iIterations)
{
    TopLevel kTop;
    Node* pkAbove = nullptr;
    SmartPointer<IKJoint>* aspkJoint = new SmartPointer<IKJoint>[(size_t)iNodes];
    for (int i = 0; i < iNodes; i++)
    {
        Node* pkNode = new Node(1, 1);
        // Odd nodes step along X and even ones along Y, so the chain zigzags.
        pkNode->LocalTranslate() = i % 2 ? Vector3::UNIT_X : Vector3::UNIT_Y;
        if (pkAbove)
            pkAbove->AddChild(pkNode);
        // Every node is also at the top level, so all but the first are reached both directly and
        // through the node above.
        kTop.push_back(SmartPointer<Object>(pkNode));
        aspkJoint[i] = new IKJoint(pkNode);
        // All three rotation axes are free, within −4 to 4.
        std::fill(aspkJoint[i]->AllowRot(), aspkJoint[i]->AllowRot() + 3, true);
        std::fill(aspkJoint[i]->MinRot(), aspkJoint[i]->MinRot() + 3, -4.0f);
        std::fill(aspkJoint[i]->MaxRot(), aspkJoint[i]->MaxRot() + 3, 4.0f);
        pkAbove = pkNode;
    }
    // The end of the zigzag reaches for its start.
    IKController* pkController = new IKController;
    pkController->SetJoints(iNodes, aspkJoint);
    IKGoal* pkGoal = new IKGoal;
    // The goal's target is the first node and its effector is the last, so the end of the chain
    // reaches back toward its start.
    pkGoal->SetTarget(DynamicCast<Spatial>(static_cast<Object*>(kTop[0])));
    pkGoal->SetEffector(pkAbove);
    pkController->SetGoals(1, new SmartPointer<IKGoal>[1] { pkGoal });
    pkController->Iterations() = iIterations;
    // The controller sits on the deepest node, the last one built.
    pkAbove->AttachController(pkController);
    return kTop;
}
