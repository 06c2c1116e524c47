// What a stream loads must save bytes that load again, to the same bytes,
// also when loaded objects change as the load ends (objects only the stream
// held die with it); and a save refuses what a load would refuse, with the
// load's reason, whatever public calls did to the objects.
#include "PointSetRecords.h"
#include "PortalWorlds.h"
#include "RandomPicks.h"
#include "SceneFixtures.h"
#include "SceneObjects.h"
#include "ZylAlphaState.h"
#include "ZylBezierCylinder2.h"
#include "ZylBezierMesh.h"
#include "ZylBezierTriangle2.h"
#include "ZylBspNode.h"
#include "ZylBumpMap.h"
#include "ZylCameraNode.h"
#include "ZylDlodNode.h"
#include "ZylGlossMap.h"
#include "ZylIKController.h"
#include "ZylIKGoal.h"
#include "ZylIKJoint.h"
#include "ZylImage.h"
#include "ZylKeyframeController.h"
#include "ZylLightNode.h"
#include "ZylMorphController.h"
#include "ZylNode.h"
#include "ZylParticleController.h"
#include "ZylParticles.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylPointController.h"
#include "ZylPointLight.h"
#include "ZylPolypoint.h"
#include "ZylPortal.h"
#include "ZylSkinController.h"
#include "ZylSwitchNode.h"
#include "ZylTerrainPage.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include "ZylVertexShader.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// The loaded stream's top-level objects.
std::vector<Object*> TopLevel (const Stream& rkStream)
{
    std::vector<Object*> kObjects;
    // Objects are taken in index order, so a save of the result keeps the loaded stream's order of
    // top-level objects.
    for (int i = 0; i < rkStream.GetObjectCount(); i++)
        kObjects.push_back(rkStream.GetObjectAt(i));
    return kObjects;
}

// Loads the bytes; when they load, saves, loads the saved bytes and saves
// again: both loads succeed and both saves give equal bytes.
void ExpectRoundTrip (const char* acBytes, int iSize, bool bLoads)
{
    // Only the two saves are compared with each other; the input bytes are never compared with
    // either save, so input that loads but is laid out differently still passes.
    Stream kLoaded;
    bool bLoaded = kLoaded.Load(acBytes, iSize);
    ASSERT_EQ(bLoads, bLoaded) << kLoaded.GetError();
    // A load that fails as expected ends the check here; nothing else is saved.
    if (!bLoaded)
        return;
    Stream kSaved;
    ASSERT_TRUE(kSaved.Save(TopLevel(kLoaded))) << kSaved.GetError();
    Stream kReloaded;
    ASSERT_TRUE(kReloaded.Load(kSaved.GetBuffer(), kSaved.BufferSize()))
        << kReloaded.GetError();
    // Copies the first save into a vector, so that it can be compared directly with the vector
    // that SaveToBytes returns for the reloaded objects.
    std::vector<char> kFirst(kSaved.GetBuffer(), kSaved.GetBuffer() + kSaved.BufferSize());
    EXPECT_EQ(kFirst, SaveToBytes(TopLevel(kReloaded)));
}

// A polypoint of n points at the origin.
Polypoint* MakePoints (int iQuantity)
{
    // The trailing parentheses value-initialize the array, so every point is at zero.
    return new Polypoint(iQuantity, new Vector3[iQuantity](), nullptr, nullptr);
}

// Gives the geometry n new points at the origin and no other arrays.
void ResetPoints (Geometry& rkGeometry, int iQuantity)
{
    // Replaces the geometry's vertex array and count while leaving any attached controllers as
    // they are, which lets a case leave a controller's arrays sized for the old count.
    rkGeometry.ResetData(iQuantity, new Vector3[iQuantity](), nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr);
}

// A node moved by inverse kinematics controllers, each of that many
// joints, goals (all empty) and iterations.
struct IKShape
{
    int iJoints;
    int iGoals;
    int iIterations;
};

// Each shape's joint and goal arrays are filled with default SmartPointers, that is null entries;
// a shape with zero joints or goals still gets an array of length zero.
SmartPointer<Object> NodeMovedByInverseKinematics (std::initializer_list<IKShape> kShapes)
{
    SmartPointer<Node> spkNode = new Node(1, 1);
    for (const IKShape& rkShape : kShapes)
    {
        IKController* pkController = new IKController;
        pkController->SetJoints(rkShape.iJoints,
            new SmartPointer<IKJoint>[(size_t)rkShape.iJoints]);
        pkController->SetGoals(rkShape.iGoals, new SmartPointer<IKGoal>[(size_t)rkShape.iGoals]);
        pkController->Iterations() = rkShape.iIterations;
        spkNode->AttachController(pkController);
    }
    return SmartPointer<Object>(spkNode);
}

// A mesh of that many vertices and as many triangles, each update of its
// skin controllers rewriting every vertex and every triangle's normal.
SmartPointer<TriMesh> MeshSkinnedTimes (int iVertices, int iSkins)
{
    // All 3n triangle indices are zero, so every triangle uses vertex 0; normals are allocated
    // too, with the colour and texture arrays left null.
    SmartPointer<TriMesh> spkMesh = new TriMesh(iVertices, new Vector3[(size_t)iVertices](),
        new Vector3[(size_t)iVertices](), nullptr, nullptr, iVertices,
        new int[3 * (size_t)iVertices]());
    // Every skin controller is attached to the same mesh, so their update steps add up when the
    // save totals them.
    for (int i = 0; i < iSkins; i++)
        spkMesh->AttachController(new SkinController);
    return spkMesh;
}

// A flat page of that size, given controllers at full detail, whose mesh
// a rebuild then made coarser than the full mesh that its record holds:
// with no block seen by a camera yet, the rebuild leaves no vertex.
SmartPointer<TerrainPage> MakeRebuiltPage (int iSize,
    const std::function<void(TerrainPage&)>& oControl)
{
    // The heights are zero, so the page is flat; iSize by iSize heights are allocated, and 129
    // still fits the unsigned short the constructor takes.
    SmartPointer<TerrainPage> spkPage = new TerrainPage((unsigned short)iSize,
        new unsigned short[(size_t)(iSize * iSize)](), Vector2(0.0f, 0.0f), 0.0f, 1.0f, 1.0f);
    // The controllers are attached before BuildMesh, so they are sized by the full mesh, not the
    // rebuilt one.
    oControl(*spkPage);
    spkPage->BuildMesh();
    // Checks that the rebuild really shrank the mesh; otherwise the case would not test a mesh
    // smaller than its record.
    EXPECT_LT(spkPage->VertexQuantity(), iSize * iSize);
    return spkPage;
}

// Saves the objects: a save either writes bytes that load and save again
// to the same bytes, or refuses them with a reason; a save refused for its
// links has written every record, and the load of those bytes refuses them
// for the same reason. The save's reason, empty when it saved.
std::string SaveAndLoadAgain (const std::vector<Object*>& rkTop)
{
    Stream kSaved;
    // On success the reason must be empty, and the saved bytes must survive a full round trip.
    if (kSaved.Save(rkTop))
    {
        EXPECT_EQ("", kSaved.GetError());
        ExpectRoundTrip(kSaved.GetBuffer(), kSaved.BufferSize(), true);
        return "";
    }
    EXPECT_FALSE(kSaved.GetError().empty());
    // The write position has reached the end of the buffer only when the save wrote every record
    // before refusing, which is when it was refused for its links. Only then are the bytes loaded,
    // and the load must give the same reason and leave the live-object count unchanged.
    if (kSaved.BufferNext() == kSaved.BufferSize())
    {
        int iLive = Object::ms_iLiveObjects;
        Stream kLoaded;
        EXPECT_FALSE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize()));
        EXPECT_EQ(kSaved.GetError(), kLoaded.GetError());
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
    }
    return kSaved.GetError();
}

// The control points of a quadratic triangle patch.
const Vector3 g_akTriangleNet[6] = {
    Vector3(0.0f, 0.0f, 0.0f), Vector3(0.5f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
    Vector3(0.0f, 0.5f, 0.0f), Vector3(0.5f, 0.5f, 0.0f), Vector3(0.0f, 1.0f, 0.0f) };

// The node's child in slot i as a T (null for none or another class).
template <class T>
T* ChildOf (Object* pkNode, int i)
{
    // The static_cast assumes the caller passes a Node; DynamicCast then returns null when the
    // child is absent or of another class.
    Spatial* pkChild = static_cast<Node*>(pkNode)->GetChildAt(i);
    return DynamicCast<T>(pkChild);
}

// One quadratic triangle patch whose six control indices name the six net points in order.
BezierMesh* MakeTriangleSheet ()
{
    return new BezierMesh(1, new SmartPointer<BezierPatch>[1] {
        new BezierTriangle2(new int[6] { 0, 1, 2, 3, 4, 5 }) }, g_akTriangleNet, nullptr,
        nullptr, false, 1);
}

// A random scene built through public calls, of every class that links:
// trees of nodes of every kind, meshes (Bezier meshes too), controllers of
// every kind (keyframes, morphs, skins on random bones, inverse kinematics
// with random joints and goals), effect nodes holding random objects, and
// rooms with doorways into random rooms. Most scenes now and then also do
// one thing that a program may do but a stream may not hold: a node takes
// a child of another node or its own ancestor, an effect node holds its
// ancestor or loses its objects node, a controller is set to control
// another object or to follow another controller, a joint gets a
// controller, a branch grows about as deep as a stream may build. Every
// object is kept until the scene ends, which lets go of the links that
// hold each other first.
class LinkedScene : private RandomPicks, private SceneObjects
{
public:
    // The misstep kind is chosen once per scene, so a scene repeats the same kind of misstep each
    // time; values above 7 fall to the default and make the scene's missteps ordinary steps.
    explicit LinkedScene (unsigned int uiSeed) : RandomPicks(uiSeed), m_iMisstep(Pick(9))
    {
        // A kept root comes first, so the steps that pick a node or spatial always have one to
        // pick.
        Keep(new Node(1, 1));
        for (int i = 0; i < 30; i++)
        {
            // Each of the 30 steps becomes a misstep when Pick(12) returns 0; all the others are
            // ordinary steps.
            if (Pick(12) == 0)
                Misstep();
            else
                Step();
        }
    }

    // One to three of the objects.
    std::vector<Object*> TopLevel ()
    {
        // The loop runs Pick(3) plus one times, and Any picks independently, so the same object
        // may appear twice in the top-level list.
        std::vector<Object*> kTop;
        for (int i = Pick(3); i >= 0; i--)
            kTop.push_back(Any(m_kAll));
        return kTop;
    }

private:
    void Step ()
    {
        // Cases 0 and 1 both add a mesh and cases 6 and 7 both fill an effect node; values from 10
        // on fall to the default and add a node, which weights these outcomes above the others.
        switch (Pick(12))
        {
        case 0: case 1: AddMesh(); break;
        case 2: AttachKeyframes(); break;
        case 3: AttachMorph(); break;
        case 4: AttachSkin(); break;
        case 5: AttachInverseKinematics(); break;
        case 6: case 7: HoldInEffectNode(); break;
        case 8: AddDoorway(); break;
        case 9: Any(m_kSpatials)->AttachRenderState(new AlphaState); break;
        default: AddNode(); break;
        }
    }

    // The scene's own kind of misstep, if it has one.
    void Misstep ()
    {
        switch (m_iMisstep)
        {
        // The spatial may already have a parent or be an ancestor of the node, giving the
        // child-of-two-nodes and own-ancestor refusals.
        case 0: Any(m_kNodes)->AddChild(Any(m_kSpatials)); break;
        case 1: HoldAny(); break;
        case 2: SetControllerObject(); break;
        case 3: SetControllerNext(); break;
        case 4: TakeObjectsOut(); break;
        case 5: ControlJoint(); break;
        case 6: GrowDeepBranch(); break;
        case 7: AdoptBezierMeshes(); break;
        default: Step(); break;
        }
    }

    Node* NewNode ()
    {
        // ConvexRegion has two cases and BumpMap has cases 2 and 10, so rooms and bump maps come
        // up more often than the other kinds of node.
        switch (Pick(12))
        {
        case 0: return new SwitchNode(1, 1);
        case 1: return new DlodNode(2, 1);
        case 2: case 10: return new BumpMap;
        case 3: return new GlossMap;
        case 4: return new PlanarReflection;
        case 5: return new PlanarShadow;
        case 6: case 7: return new ConvexRegion;
        // The camera and light nodes carry their own camera or light objects, so those links are
        // saved with the tree.
        case 8: return new CameraNode(MakeWideCamera(), 1, 1);
        case 9: return new LightNode(new PointLight, 1, 1);
        default: return new Node(1, 1);
        }
    }

    // A new node, the child of a node or a new root.
    void AddNode ()
    {
        Node* pkNode = NewNode();
        // When Pick(6) returns 0 the node stays unparented and becomes a new root.
        if (Pick(6) != 0)
            Any(m_kNodes)->AddChild(pkNode);
        Keep(pkNode);
    }

    void AddMesh ()
    {
        Geometry* pkMesh;
        switch (Pick(3))
        {
        case 0: pkMesh = MakeTriangleSheet(); break;
        case 1: pkMesh = MakePoints(3); break;
        default: pkMesh = MakeTriangleMesh(); break;
        }
        // Keep returns the mesh it keeps, so the mesh is kept and made a child in one expression.
        Any(m_kNodes)->AddChild(Keep(pkMesh));
    }

    void AttachKeyframes ()
    {
        Any(m_kSpatials)->AttachController(Keep(new KeyframeController));
    }

    void AttachMorph ()
    {
        // Morph and skin controllers need geometry; a scene that has none adds a mesh instead.
        if (m_kGeometry.empty())
            return AddMesh();
        Geometry* pkGeometry = Any(m_kGeometry);
        MorphController* pkMorph = Keep(new MorphController);
        // Attaching comes before SetTargetQuantity, so the target is sized by this geometry's
        // vertex count; the refused case with targets made before the controller was attached
        // shows that the other order does not save.
        pkGeometry->AttachController(pkMorph);
        pkMorph->SetTargetQuantity(1);
        pkMorph->SetTarget(0, new Vector3[(size_t)pkGeometry->VertexQuantity()]());
    }

    void AttachSkin ()
    {
        if (m_kGeometry.empty())
            return AddMesh();
        Geometry* pkGeometry = Any(m_kGeometry);
        SkinController* pkSkin = Keep(new SkinController);
        pkGeometry->AttachController(pkSkin);
        // One or two bones, each any node of the scene, unrelated to the mesh's position in the
        // tree.
        int iBones = 1 + Pick(2);
        Node** apkBone = new Node*[(size_t)iBones];
        int* aiInfluences = new int[(size_t)iBones];
        SkinInfluence** aakInfluence = new SkinInfluence*[(size_t)iBones];
        for (int b = 0; b < iBones; b++)
        {
            apkBone[b] = Any(m_kNodes);
            // A Bezier mesh's own arrays are empty.
            aiInfluences[b] = std::min(pkGeometry->VertexQuantity(), 1);
            // The one-entry influence array is allocated even when the count is zero.
            aakInfluence[b] = new SkinInfluence[1] { { 0, 1.0f, Vector3::ZERO } };
        }
        pkSkin->SetBones(iBones, apkBone, aiInfluences, aakInfluence);
    }

    void AttachInverseKinematics ()
    {
        IKController* pkController = Keep(new IKController);
        int iJoints = 1 + Pick(2);
        // Each joint wraps a random spatial, which may be the same spatial for both joints.
        SmartPointer<IKJoint>* aspkJoint = new SmartPointer<IKJoint>[(size_t)iJoints];
        for (int k = 0; k < iJoints; k++)
            aspkJoint[k] = Keep(new IKJoint(Any(m_kSpatials)));
        pkController->SetJoints(iJoints, aspkJoint);
        // The goal's target and effector are picked independently, so both may be the same
        // spatial.
        IKGoal* pkGoal = Keep(new IKGoal);
        pkGoal->SetTarget(Any(m_kSpatials));
        pkGoal->SetEffector(Any(m_kSpatials));
        pkController->SetGoals(1, new SmartPointer<IKGoal>[1] { pkGoal });
        Any(m_kSpatials)->AttachController(pkController);
    }

    // An effect node takes new objects.
    void HoldInEffectNode ()
    {
        // If the picked node is no effect node, none of the branches matches and the step does
        // nothing.
        Node* pkNode = Any(m_kNodes);
        if (BumpMap* pkBump = DynamicCast<BumpMap>(pkNode))
        {
            pkBump->SetObjects(Keep(new Node(1, 1)));
            // The extra object and the light are not passed to Keep, so no later step picks them
            // from the kept lists.
            pkBump->SetExtraObject(new AlphaState);
            pkBump->SetLight(new PointLight);
        }
        else if (GlossMap* pkGloss = DynamicCast<GlossMap>(pkNode))
        {
            pkGloss->SetObjects(Keep(new Node(1, 1)));
            pkGloss->SetTextureState(new TextureState);
        }
        else if (PlanarReflection* pkReflection = DynamicCast<PlanarReflection>(pkNode))
        {
            pkReflection->SetObject(Keep(new Node(1, 1)));
            // The reflecting plane is a new kept mesh with no parent of its own.
            pkReflection->SetPlane(Keep(MakeTriangleMesh()));
        }
        else if (PlanarShadow* pkShadow = DynamicCast<PlanarShadow>(pkNode))
        {
            pkShadow->SetCaster(Keep(new Node(1, 1)));
            pkShadow->SetPlane(Keep(MakeTriangleMesh()));
            pkShadow->SetLight(new PointLight);
        }
    }

    void AddDoorway ()
    {
        // A doorway needs a region on each side; the two Any calls are independent, so a room may
        // get a doorway into itself.
        if (m_kRegions.empty())
            return;
        Any(m_kRegions)->AddPortal(MakeDoorway(Vector3::ZERO, Vector3::UNIT_X,
            Vector3::UNIT_Z, Any(m_kRegions)));
    }

    // A bump map holds any object, or one of its ancestors.
    void HoldAny ()
    {
        // With no bump map in the scene this misstep does nothing.
        if (m_kBumpMaps.empty())
            return;
        BumpMap* pkBump = Any(m_kBumpMaps);
        std::vector<Object*> kAncestors;
        // Walks the parent chain up to the root, collecting every ancestor; holding one of these
        // closes an effect cycle, which the save refuses.
        for (Spatial* pkAt = pkBump->Parent(); pkAt; pkAt = pkAt->Parent())
            kAncestors.push_back(pkAt);
        if (kAncestors.empty() || Pick(2) == 0)
            pkBump->SetExtraObject(Any(m_kAll));
        else
            pkBump->SetExtraObject(Any(kAncestors));
    }

    void SetControllerObject ()
    {
        // The new object may be any kept object, even one that is not spatial or that holds no
        // controller list with this controller.
        if (!m_kControllers.empty())
            Any(m_kControllers)->SetObject(Any(m_kAll));
    }

    void SetControllerNext ()
    {
        // The picked next controller may be the controller itself, which closes a controller
        // cycle.
        if (!m_kControllers.empty())
            Any(m_kControllers)->SetNext(Any(m_kControllers));
    }

    // A node takes a Bezier mesh's own mesh as its child.
    void AdoptBezierMeshes ()
    {
        // Every Bezier mesh's own mesh is given to a node; const_cast is needed because GetMesh
        // returns a const pointer.
        for (Geometry* pkGeometry : m_kGeometry)
        {
            if (BezierMesh* pkSheet = DynamicCast<BezierMesh>(pkGeometry))
                Any(m_kNodes)->AddChild(const_cast<TriMesh*>(pkSheet->GetMesh()));
        }
    }

    // A bump map's objects node leaves its children, at times for another
    // node's.
    void TakeObjectsOut ()
    {
        BumpMap* pkBump = m_kBumpMaps.empty() ? nullptr : Any(m_kBumpMaps);
        Node* pkObjects = pkBump ? pkBump->GetObjects() : nullptr;
        if (!pkObjects)
            return;
        // Whether the objects node goes to another node or is left without a parent, it is no
        // longer the bump map's child, which the save refuses.
        pkBump->RemoveChild(pkObjects);
        if (Pick(2) == 0)
            Any(m_kNodes)->AddChild(pkObjects);
    }

    void ControlJoint ()
    {
        // A joint that has a controller of its own is refused by the save.
        IKJoint* pkJoint = Keep(new IKJoint(Any(m_kSpatials)));
        pkJoint->AttachController(Keep(new KeyframeController));
        IKController* pkController = Keep(new IKController);
        pkController->SetJoints(1, new SmartPointer<IKJoint>[1] { pkJoint });
        Any(m_kSpatials)->AttachController(pkController);
    }

    // A branch about as deep as a stream may build.
    void GrowDeepBranch ()
    {
        Node* pkAt = Any(m_kNodes);
        // The length is ten below the stream's depth limit plus Pick(20), so some branches fit the
        // limit and some pass it.
        for (int i = Node::MAX_STREAM_DEPTH - 10 + Pick(20); i > 0; i--)
        {
            Node* pkChild = new Node(1, 1);
            pkAt->AddChild(pkChild);
            pkAt = pkChild;
        }
        // Only the deepest node is kept; each node above it is held by its parent.
        Keep(pkAt);
    }

    // The kind of misstep this scene makes, fixed at construction.
    int m_iMisstep;
};

// Attaches a new controller to the object, gives its arrays a value and
// lets the object die: the controller keeps nothing sized by the object,
// and its bytes load again.
template <class TController>
void ExpectControllerOutlivesItsObject (Geometry* pkObject)
{
    // The smart pointer takes the object, so the assignment of nullptr below releases it; the
    // expectations show that it is then gone.
    SmartPointer<Geometry> spkObject = pkObject;
    SmartPointer<TController> spkController = new TController;
    ASSERT_TRUE(spkObject->AttachController(spkController));
    // Attaching sizes the controller's point arrays by the object's vertex count.
    ASSERT_EQ(spkObject->VertexQuantity(), spkController->PointQuantity());
    // A value is written into the array, so the array holds data when the object dies.
    spkController->PointLinearSpeed()[0] = 2.0f;

    spkObject = nullptr;
    EXPECT_EQ(nullptr, spkController->GetObject());
    EXPECT_EQ(0, spkController->PointQuantity());
    EXPECT_EQ(nullptr, spkController->PointLinearSpeed());
    // With no object and no arrays, an update reports no work done.
    EXPECT_FALSE(spkController->Update(1.0f));
    std::vector<char> kBytes = SaveToBytes({ spkController });
    ASSERT_FALSE(kBytes.empty());
    // The controller is saved on its own, and its bytes must load and save again to the same
    // bytes.
    ExpectRoundTrip(kBytes.data(), (int)kBytes.size(), true);
}

}

TEST(StreamRoundTrip, WhatLoadsSavesBytesThatLoadToTheSameBytes)
{
    // Each case builds raw stream bytes and says whether they should load.
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    const Case akCases[] = {
        { "point controller whose points only the stream holds", [] (StreamBytes& rkBytes) {
            // The top-level list names only the controller, so the points record it refers to is
            // held by the stream alone and dies with it, changing the controller as the load ends.
            rkBytes.Header().Top({ 2 }, 2);
            PolypointRecord(rkBytes, 1, 2, 3, 3);
            PointControllerRecord(rkBytes, 2, 1, 3);
        }, true },
        { "particle controller whose particles only the stream holds",
            [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 2, 2);
            ParticleControllerRecord(rkBytes, 2, 1, 2);
        }, true },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        // The live-object count is read before the round trip and must be the same afterwards, so
        // every object made by either load is freed.
        int iLive = Object::ms_iLiveObjects;
        ExpectRoundTrip(kBytes.Data(), kBytes.Size(), rkCase.bLoads);
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
    }
}

TEST(StreamRoundTrip, PointSetControllerOutlivingItsObjectKeepsNoArraysAndSavesBytesThatLoad)
{
    {
        SCOPED_TRACE("point controller");
        // Two points and three particles; each controller must drop arrays of that size when its
        // object is released.
        ExpectControllerOutlivesItsObject<PointController>(new Polypoint(2,
            new Vector3[2](), nullptr, nullptr));
    }
    {
        SCOPED_TRACE("particle controller");
        ExpectControllerOutlivesItsObject<ParticleController>(new Particles(3,
            new Vector3[3](), nullptr, nullptr, nullptr, false));
    }
}

TEST(StreamRoundTrip, SaveRefusesWhatALoadWouldRefuse)
{
    // Each case builds its objects through public calls and returns the one
    // to save, and the reason of a refusal (null for none); links that hold
    // each other are let go after the save.
    struct Case
    {
        const char* acLabel;
        std::function<SmartPointer<Object>()> oMake;
        const char* acRefused;
        // Defaults to doing nothing; only cases whose objects hold each other in a cycle break the
        // cycle, so the objects can be freed.
        std::function<void(Object*)> oLetGo = [] (Object*) {};
    };
    const Case akCases[] = {
        { "point controller over points reset to as many", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            spkPoints->AttachController(new PointController);
            ResetPoints(*spkPoints, 3);
            // A reset to the same count leaves the controller's arrays fitting, so this case
            // saves.
            return SmartPointer<Object>(spkPoints);
        }, nullptr },
        { "point controller over points reset to more", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            spkPoints->AttachController(new PointController);
            // The controller's arrays still hold 3 entries, but the points now number 4.
            ResetPoints(*spkPoints, 4);
            return SmartPointer<Object>(spkPoints);
        }, "point controller whose arrays do not fit its points" },
        { "particle controller over particles reset to fewer", [] {
            SmartPointer<Particles> spkParticles = new Particles(3, new Vector3[3](), nullptr,
                nullptr, nullptr, false);
            spkParticles->AttachController(new ParticleController);
            ResetPoints(*spkParticles, 2);
            return SmartPointer<Object>(spkParticles);
        }, "particle controller whose arrays do not fit its particles" },
        { "point controller over a node", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            spkNode->AttachController(new PointController);
            return SmartPointer<Object>(spkNode);
        }, "point controller over an object that is not a polypoint" },
        { "particle controller over points", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(2);
            spkPoints->AttachController(new ParticleController);
            return SmartPointer<Object>(spkPoints);
        }, "particle controller over an object that is not particles" },
        { "morph targets made before the controller was attached", [] {
            MorphController* pkMorph = new MorphController;
            // The target quantity is set while the controller has no object, so the targets do not
            // match the two points it is given later.
            pkMorph->SetTargetQuantity(1);
            SmartPointer<Polypoint> spkPoints = MakePoints(2);
            spkPoints->AttachController(pkMorph);
            return SmartPointer<Object>(spkPoints);
        }, "morph targets whose size is not the geometry's" },
        { "morph targets of points since reset to fewer", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            MorphController* pkMorph = new MorphController;
            spkPoints->AttachController(pkMorph);
            pkMorph->SetTargetQuantity(1);
            // The targets were made for 3 points; after the reset the geometry has 2.
            ResetPoints(*spkPoints, 2);
            return SmartPointer<Object>(spkPoints);
        }, "morph targets whose size is not the geometry's" },
        { "morph controller of no object with targets", [] {
            MorphController* pkMorph = new MorphController;
            // With no object there is no size for the targets to miss, so this saves.
            pkMorph->SetTargetQuantity(2);
            return SmartPointer<Object>(pkMorph);
        }, nullptr },
        { "morph controller with targets and keys over a Bezier mesh", [] {
            SmartPointer<BezierMesh> spkSheet = MakeTriangleSheet();
            MorphController* pkMorph = new MorphController;
            spkSheet->AttachController(pkMorph);
            // A Bezier mesh's own arrays are empty, so targets sized by it fit, and one key with
            // time 0 and weight 0.5 saves.
            pkMorph->SetTargetQuantity(2);
            pkMorph->SetKeyQuantity(1);
            pkMorph->SetTimes(new float[1] { 0.0f });
            pkMorph->SetWeights(0, new float[1] { 0.5f });
            return SmartPointer<Object>(spkSheet);
        }, nullptr },
        { "morph and skin controllers of a terrain page's full mesh, rebuilt coarser", [] {
            return SmartPointer<Object>(MakeRebuiltPage(3, [] (TerrainPage& rkPage) {
                MorphController* pkMorph = new MorphController;
                rkPage.AttachController(pkMorph);
                pkMorph->SetTargetQuantity(1);
                // The full 3 by 3 mesh has 9 vertices, so the 9-vector target and an influence on
                // vertex 8, the last one, fit the record even though the rebuilt mesh has fewer
                // vertices.
                pkMorph->SetTarget(0, new Vector3[9]());
                SkinController* pkSkin = new SkinController;
                rkPage.AttachController(pkSkin);
                pkSkin->SetBones(1, new Node*[1](), new int[1] { 1 }, new SkinInfluence*[1] {
                    new SkinInfluence[1] { { 8, 1.0f, Vector3::ZERO } } });
            }));
        }, nullptr },
        { "skin controllers of a terrain page rebuilt coarser, whose full mesh takes a skin's "
          "steps more than a stream may give", [] {
            // 129 x 129 vertices and 2 x 128 x 128 triangles a skin.
            return SmartPointer<Object>(MakeRebuiltPage(129, [] (TerrainPage& rkPage) {
                // Each skin takes 129 times 129 plus 2 times 128 times 128, that is 16641 plus
                // 32768, or 49409 steps; 85 skins make 4199765. That is over the 2^22 steps that
                // 64 skins of 2^16 steps make in the case that saves.
                for (int i = 0; i < 85; i++)
                    rkPage.AttachController(new SkinController);
            }));
        }, "controller updates longer than a stream may give" },
        { "morph controller over an image", [] {
            SmartPointer<Image> spkImage = new Image;
            spkImage->AttachController(new MorphController);
            return SmartPointer<Object>(spkImage);
        }, "morph controller over an object that is not geometry" },
        { "skin influence on a vertex the geometry no longer has", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            SkinController* pkSkin = new SkinController;
            spkPoints->AttachController(pkSkin);
            pkSkin->SetBones(1, new Node*[1](), new int[1] { 1 },
                new SkinInfluence*[1] { new SkinInfluence[1] { { 2, 1.0f, Vector3::ZERO } } });
            ResetPoints(*spkPoints, 2);
            return SmartPointer<Object>(spkPoints);
        }, "skin influence on a vertex the geometry does not have" },
        { "skin controller over an image", [] {
            SmartPointer<Image> spkImage = new Image;
            spkImage->AttachController(new SkinController);
            return SmartPointer<Object>(spkImage);
        }, "skin controller over an object that is not geometry" },
        { "keyframe controller over an image", [] {
            SmartPointer<Image> spkImage = new Image;
            spkImage->AttachController(new KeyframeController);
            return SmartPointer<Object>(spkImage);
        }, "keyframe controller over an object that is not spatial" },
        { "inverse kinematics joint with a controller", [] {
            SmartPointer<IKJoint> spkJoint = new IKJoint(nullptr);
            spkJoint->AttachController(new TestController);
            return SmartPointer<Object>(spkJoint);
        }, "inverse kinematics joint with controllers" },
        { "inverse kinematics goal with a controller", [] {
            SmartPointer<IKGoal> spkGoal = new IKGoal;
            spkGoal->AttachController(new TestController);
            return SmartPointer<Object>(spkGoal);
        }, "inverse kinematics goal with controllers" },
        { "bump map holding its own parent as its extra object", [] {
            SmartPointer<Node> spkParent = new Node(1, 1);
            BumpMap* pkBump = new BumpMap;
            spkParent->AddChild(pkBump);
            pkBump->SetExtraObject(spkParent);
            return SmartPointer<Object>(spkParent);
        }, "effect links that close a cycle", [] (Object* pkTop) {
            ChildOf<BumpMap>(pkTop, 0)->SetExtraObject(nullptr);
        } },
        { "node that is its own grandchild", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            Node* pkChild = new Node(1, 1);
            spkNode->AddChild(pkChild);
            pkChild->AddChild(spkNode);
            return SmartPointer<Object>(spkNode);
        }, "child that is its own ancestor", [] (Object* pkTop) {
            ChildOf<Node>(pkTop, 0)->RemoveChildAt(0);
        } },
        { "child of two nodes", [] {
            SmartPointer<Node> spkNode = new Node(2, 1);
            Node* pkChild = new Node(1, 1);
            spkNode->AddChild(pkChild);
            spkNode->AddChild(new Node(1, 1));
            ChildOf<Node>(spkNode, 1)->AddChild(pkChild);
            return SmartPointer<Object>(spkNode);
        }, "child that already has a parent" },
        { "bump map whose objects node was taken by another node", [] {
            SmartPointer<Node> spkNode = new Node(2, 1);
            BumpMap* pkBump = new BumpMap;
            Node* pkObjects = new Node(1, 1);
            pkBump->SetObjects(pkObjects);
            pkBump->RemoveChild(pkObjects);
            spkNode->AddChild(pkBump);
            spkNode->AddChild(pkObjects);
            return SmartPointer<Object>(spkNode);
        }, "effect object that is not a child of its node" },
        { "controller set to control another object", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            Node* pkOther = new Node(1, 1);
            spkNode->AddChild(pkOther);
            KeyframeController* pkController = new KeyframeController;
            spkNode->AttachController(pkController);
            pkController->SetObject(pkOther);
            return SmartPointer<Object>(spkNode);
        }, "controller in the list of an object it does not control" },
        { "controller that is its own next", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            KeyframeController* pkController = new KeyframeController;
            spkNode->AttachController(pkController);
            pkController->SetNext(pkController);
            return SmartPointer<Object>(spkNode);
        }, "controller links that close a cycle", [] (Object* pkTop) {
            pkTop->GetFirstController()->SetNext(nullptr);
        } },
        { "Bezier mesh whose mesh a node took as its child", [] {
            SmartPointer<Node> spkNode = new Node(2, 1);
            BezierMesh* pkSheet = MakeTriangleSheet();
            spkNode->AddChild(pkSheet);
            spkNode->AddChild(const_cast<TriMesh*>(pkSheet->GetMesh()));
            return SmartPointer<Object>(spkNode);
        }, "Bezier mesh whose mesh has a parent" },
        { "scene one level deeper than a stream may build", [] {
            SmartPointer<Node> spkRoot = new Node(1, 1);
            Node* pkAt = spkRoot;
            for (int iDepth = 1; iDepth <= Node::MAX_STREAM_DEPTH; iDepth++)
            {
                Node* pkChild = new Node(1, 1);
                pkAt->AddChild(pkChild);
                pkAt = pkChild;
            }
            return SmartPointer<Object>(spkRoot);
        }, "scene nested deeper than a stream may build" },
        { "node with a negative grow step", [] {
            return SmartPointer<Object>(new Node(1, -1));
        }, "node grow step outside what a stream may give" },
        { "node with a grow step beyond what a stream may give", [] {
            return SmartPointer<Object>(new Node(1, Node::MAX_STREAM_GROW_BY + 1));
        }, "node grow step outside what a stream may give" },
        { "inverse kinematics controller with negative iterations", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            IKController* pkController = new IKController;
            pkController->Iterations() = -1;
            spkNode->AttachController(pkController);
            return SmartPointer<Object>(spkNode);
        }, "negative inverse kinematics iterations" },
        { "inverse kinematics controller of 2^31 - 1 iterations", [] {
            // Even with one joint and one goal, INT_MAX iterations far pass the limit.
            return NodeMovedByInverseKinematics({ { 1, 1, INT_MAX } });
        }, "controller updates longer than a stream may give" },
        { "inverse kinematics controller whose update takes the most steps a stream may give",
          [] {
            // A joint and a goal take 1 + 1 x (1 + 1 + 1) steps a pass.
            return NodeMovedByInverseKinematics({ { 1, 1, (int)Stream::MAX_UPDATE_STEPS / 4 } });
        }, nullptr },
        { "inverse kinematics controllers whose updates take one step more together", [] {
            // The first controller takes MAX_UPDATE_STEPS / 4 passes of 4 steps, which is the
            // limit itself; the second, with no joints or goals, adds one pass of 1 step.
            return NodeMovedByInverseKinematics({ { 1, 1, (int)Stream::MAX_UPDATE_STEPS / 4 },
                { 0, 0, 1 } });
        }, "controller updates longer than a stream may give" },
        { "inverse kinematics chain whose every pass takes more steps than a stream may give",
          [] {
            // A single iteration with no goals is still refused, so the count grows with the
            // number of joints and not only with the iterations.
            return NodeMovedByInverseKinematics({ { 2048, 0, 1 } });
        }, "controller updates longer than a stream may give" },
        { "skin controllers of one mesh whose updates take the most steps a stream may give",
          [] {
            // 2^15 vertices and 2^15 triangles a skin.
            return SmartPointer<Object>(MeshSkinnedTimes(1 << 15, 64));
        }, nullptr },
        { "skin controllers of one mesh whose updates take a skin's steps more together", [] {
            // 65 skins of 2^15 vertices and 2^15 triangles take 65 times 65536 steps, one skin's
            // 65536 steps past the 64 that save.
            return SmartPointer<Object>(MeshSkinnedTimes(1 << 15, 65));
        }, "controller updates longer than a stream may give" },
        { "skin controller and inverse kinematics together one step more", [] {
            SmartPointer<TriMesh> spkMesh = MeshSkinnedTimes(1 << 15, 1);
            IKController* pkController = new IKController;
            // The skin takes 2^16 steps and each iteration of a controller with no joints takes 1,
            // so the total is MAX_UPDATE_STEPS - 2^16 + 1 + 2^16, one over the limit.
            pkController->Iterations() = (int)Stream::MAX_UPDATE_STEPS - (1 << 16) + 1;
            spkMesh->AttachController(pkController);
            return SmartPointer<Object>(spkMesh);
        }, "controller updates longer than a stream may give" },
        { "inverse kinematics controller over a render state that nodes hold", [] {
            SmartPointer<Node> spkNode = new Node(2, 1);
            AlphaState* pkState = new AlphaState;
            IKController* pkController = new IKController;
            pkController->Iterations() = 1;
            pkState->AttachController(pkController);
            // The same alpha state is attached to both child nodes, so the controlled state is
            // held by two nodes.
            for (int i = 0; i < 2; i++)
            {
                spkNode->AddChild(new Node(1, 1));
                ChildOf<Node>(spkNode, i)->AttachRenderState(pkState);
            }
            return SmartPointer<Object>(spkNode);
        }, "inverse kinematics controller over a render state" },
        { "keyframe controller with a repeat mode outside its table", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            KeyframeController* pkController = new KeyframeController;
            // The value 3 lies outside the repeat modes the stream accepts.
            pkController->Repeat() = (Controller::RepeatMode)3;
            spkNode->AttachController(pkController);
            return SmartPointer<Object>(spkNode);
        }, "enumeration value outside its table" },
        { "alpha state with a blend factor outside its table", [] {
            AlphaState* pkState = new AlphaState;
            // A negative value lies below every entry of the table.
            pkState->SrcBlendFactor() = (AlphaState::SrcBlend)(-1);
            return SmartPointer<Object>(pkState);
        }, "enumeration value outside its table" },
        { "texture with a filter outside its table", [] {
            Texture* pkTexture = new Texture;
            // FM_QUANTITY counts the filters and is not a filter itself.
            pkTexture->Filter() = Texture::FM_QUANTITY;
            return SmartPointer<Object>(pkTexture);
        }, "enumeration value outside its table" },
        { "keyframe scale times that go back", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            KeyframeController* pkController = new KeyframeController;
            // The first key time is 2 and the second is 1, so the times go back.
            pkController->SetScaleKeys(2, new float[2] { 2.0f, 1.0f }, new float[2] { 1.0f, 1.0f });
            spkNode->AttachController(pkController);
            return SmartPointer<Object>(spkNode);
        }, "key times that are not finite and ascending" },
        { "morph key time that is not a number", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(2);
            MorphController* pkMorph = new MorphController;
            spkPoints->AttachController(pkMorph);
            pkMorph->SetKeyQuantity(2);
            // The second key time is NaN, which is neither finite nor ascending.
            pkMorph->SetTimes(new float[2] { 0.0f, std::nanf("") });
            return SmartPointer<Object>(spkPoints);
        }, "key times that are not finite and ascending" },
        { "portal vertex that is not a number", [] {
            Portal* pkPortal = new Portal;
            // Only the first coordinate of the first vertex is NaN, and that alone is refused.
            const Vector3 akVertex[3] = { Vector3(std::nanf(""), 0.0f, 0.0f), Vector3::UNIT_X,
                Vector3::UNIT_Y };
            pkPortal->SetVertices(3, akVertex);
            return SmartPointer<Object>(pkPortal);
        }, "portal vertex that is not finite" },
        { "BSP plane that is infinite", [] {
            BspNode* pkNode = new BspNode;
            // Only the plane's constant is made infinite.
            pkNode->ModelPlane().SetConstant(INFINITY);
            return SmartPointer<Object>(pkNode);
        }, "BSP plane that is not finite" },
        { "triangle index outside the vertices", [] {
            // Three vertices allow indices 0 to 2; index 3 lies outside them.
            return SmartPointer<Object>(new TriMesh(3, new Vector3[3](), nullptr, nullptr,
                nullptr, 1, new int[3] { 0, 1, 3 }));
        }, "triangle index outside the vertices" },
        { "Bezier triangle with a negative control index", [] {
            // The last of the six control indices is -1.
            return SmartPointer<Object>(new BezierTriangle2(new int[6] { 0, 1, 2, 3, 4, -1 }));
        }, "Bezier patch with a negative control index" },
        { "Bezier cylinder beyond the deepest level", [] {
            // The level is one above BezierPatch::MAX_LEVEL.
            return SmartPointer<Object>(new BezierCylinder2(BezierPatch::MAX_LEVEL + 1,
                new int[6] { 0, 1, 2, 3, 4, 5 }));
        }, "Bezier cylinder level outside 0 to 14" },
        { "bump map holding a vertex shader, of a class no stream loads", [] {
            BumpMap* pkBump = new BumpMap;
            // The vertex shader is valid in the program, but its record cannot be loaded, so a
            // save that would write it is refused.
            pkBump->SetExtraObject(new VertexShader);
            return SmartPointer<Object>(pkBump);
        }, "record of an unknown or abstract class" },
        { "grow step, then a child of two nodes: the record's fault first", [] {
            SmartPointer<Node> spkNode = new Node(2, 1);
            Node* pkChild = new Node(1, 1);
            spkNode->AddChild(pkChild);
            Node* pkOther = new Node(1, -1);
            spkNode->AddChild(pkOther);
            // pkOther has grow step -1 and now also takes pkChild as a second child; the save
            // reports the faulty record, not the shared child, so record checks come before link
            // checks.
            pkOther->AddChild(pkChild);
            return SmartPointer<Object>(spkNode);
        }, "node grow step outside what a stream may give" },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Object> spkTop = rkCase.oMake();
        // A null reason stands for an expected save, which SaveAndLoadAgain reports as an empty
        // string.
        EXPECT_EQ(rkCase.acRefused ? rkCase.acRefused : "", SaveAndLoadAgain({ spkTop }));
        // Runs after the save so that cycles made for the case are broken before spkTop releases
        // its object.
        rkCase.oLetGo(spkTop);
    }
}

TEST(StreamRoundTrip, RandomScenesOfEveryLinkingClassSaveOnlyWhatLoads)
{
    int iSaved = 0, iRefused = 0;
    // Seeds 1 to 600 fix each scene, so any failing seed reproduces the same scene.
    for (unsigned int uiSeed = 1; uiSeed <= 600; uiSeed++)
    {
        SCOPED_TRACE("seed " + std::to_string(uiSeed));
        LinkedScene kScene(uiSeed);
        (SaveAndLoadAgain(kScene.TopLevel()).empty() ? iSaved : iRefused)++;
    }
    // The scenes reach both ways.
    EXPECT_GT(iSaved, 0);
    EXPECT_GT(iRefused, 0);
}
