#include "LinkRuns.h"
#include "PortalWorlds.h"
#include "SceneFixtures.h"
#include "TestObjects.h"
#include "ZylAlphaState.h"
#include "ZylBumpMap.h"
#include "ZylCameraNode.h"
#include "ZylConvexRegion.h"
#include "ZylGlossMap.h"
#include "ZylIKController.h"
#include "ZylIKGoal.h"
#include "ZylIKJoint.h"
#include "ZylKeyframeController.h"
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylPlanarShadow.h"
#include "ZylPointLight.h"
#include "ZylPortal.h"
#include "ZylSkinController.h"
#include "ZylSwitchNode.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include <random>

using namespace Zyl;

namespace
{

// A run of objects under construction, segment by segment from the node it
// has reached. Each segment counts the objects it adds to the run as the
// load counts them: the objects of a ring (an object and its controllers,
// regions and portals leading to each other) are all on any run through
// it. Objects off the run (states, lights, meshes to draw, inverse
// kinematics joints and goals) hang only where the run goes on at least as
// far beyond them. Joints, goals and skins lead back to nodes earlier on
// the run, which no run counts. Where the run leaves one tree for another,
// the new tree's root becomes a top-level object. The segments keep every
// tree within the depth a stream may build, and every run through children
// and effect nodes' links as well, with room left for a jump to a new
// tree. A run may favour one kind of segment, so that long runs of that
// kind alone come about.
class RunBuilder
{
public:
    enum Segment
    {
        HELD_CONTROLLER, HELD_NODE, PORTAL, JOINT, BONE, CONTROLLERS, CHILDREN,
        ROOMS, ANY
    };

    RunBuilder (unsigned int uiSeed, int iLength, Segment eFavourite)
        : m_kRandom(uiSeed), m_iTarget(iLength), m_eFavourite(eFavourite)
    {
        m_pkAt = new Node(1, 1);
        m_kTop.push_back(m_pkAt);
        m_kPassed.push_back(m_pkAt);
        m_iLength = 1;
        m_iDepth = 1;
        m_iHeldRun = 1;
        m_iPortalJumps = 0;
        m_iRoomGrids = 0;
        while (m_iLength < m_iTarget)
            AddSegment();
    }

    const std::vector<SmartPointer<Object>>& TopLevel () const { return m_kTop; }
    int Length () const { return m_iLength; }

private:
    static constexpr int LONGEST_BRANCH = 2;
    // The load follows a run through portals as far as the draw can go
    // through them, a jump taking the draw through three at most (with a
    // portal back, there and back again): a run keeps to fewer jumps, so
    // that the load counts it whole.
    static constexpr int MOST_PORTAL_JUMPS = ConvexRegion::MAX_DRAW_DEPTH / 3;
    // A grid of rooms hangs off the run: the draw goes from the grid's node
    // through a room and as many doorways as it may to a room's mesh.
    static constexpr int ROOMS_REACH = 3 + 2 * ConvexRegion::MAX_DRAW_DEPTH;
    static constexpr int MOST_ROOM_GRIDS = 3;

    // The levels of the jump that is always possible (see Jump).
    static constexpr int JUMP_LEVELS = 2;

    int Left () const { return m_iTarget - m_iLength; }
    bool Roll (int iChances) { return (int)(m_kRandom() % (unsigned int)iChances) == 0; }
    bool Fits (int iLevels) const
    {
        return m_iDepth + iLevels <= Node::MAX_STREAM_DEPTH
            && m_iHeldRun + iLevels <= Node::MAX_STREAM_DEPTH;
    }
    // Room for that many levels and a jump after them.
    bool TreeHasRoom (int iLevels) const { return Fits(iLevels + JUMP_LEVELS); }

    void AddSegment ()
    {
        // Segments add five objects at most, so the last few are children,
        // after a jump to a new tree when this one has no room for them.
        if (Left() <= 8)
        {
            if (TreeHasRoom(Left()))
                AddChild();
            else
                Jump();
            return;
        }
        // The favourite seven times in eight.
        Segment eSegment = m_eFavourite != ANY && !Roll(8) ? m_eFavourite
            : (Segment)(m_kRandom() % ANY);
        switch (eSegment)
        {
        case HELD_CONTROLLER: JumpThroughHeldController((int)(m_kRandom() % 3)); break;
        case HELD_NODE: JumpThroughHeldNode(); break;
        case PORTAL: JumpThroughPortal(Roll(2)); break;
        case ROOMS: AddRoomGrid(); break;
        case JOINT: AddJoint(); break;
        case BONE: AddSkinnedMesh(); break;
        case CONTROLLERS: AddControllers(1 + (int)(m_kRandom() % 3)); break;
        default:
            AddChildren(1 + (int)(m_kRandom() % 200));
            break;
        }
    }

    // Counts the objects and, when there is room after them, hangs
    // objects off the run from the new element.
    void Count (int iObjects, Spatial* pkNew)
    {
        m_iLength += iObjects;
        if (pkNew && Left() >= LONGEST_BRANCH && Roll(3))
            HangStates(pkNew);
    }

    void HangStates (Spatial* pkSpatial)
    {
        pkSpatial->AttachRenderState(new AlphaState);
        if (Roll(2))
        {
            LightState* pkLights = new LightState;
            pkLights->AttachLight(new PointLight);
            pkSpatial->AttachRenderState(pkLights);
        }
        else
        {
            TextureState* pkTextures = new TextureState;
            pkTextures->SetTexture(0, new Texture);
            pkSpatial->AttachRenderState(pkTextures);
        }
    }

    // Something to draw beside the run, so that the draw walks the tree.
    void HangMesh ()
    {
        m_pkAt->AddChild(MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f)));
    }

    // Goes on to the root of a new tree.
    void MoveTo (Node* pkRoot, bool bTopLevel)
    {
        if (bTopLevel)
            m_kTop.push_back(pkRoot);
        m_pkAt = pkRoot;
        m_kPassed.push_back(pkRoot);
        m_iDepth = 1;
        m_iHeldRun = 1;
    }

    Node* EarlierNode ()
    {
        return m_kPassed[m_kRandom() % m_kPassed.size()];
    }

    Node* NewNodeOfSomeKind ()
    {
        // Some hold an object beside the child: a branch the tree and the
        // run must have room for.
        switch (Left() > LONGEST_BRANCH && TreeHasRoom(LONGEST_BRANCH) ? m_kRandom() % 7 : 0)
        {
        case 6:
            return new BumpMap;
        case 1:
            return new LightNode(new PointLight, 1, 1);
        case 2:
            return new CameraNode(MakeWideCamera(), 1, 1);
        case 3:
        {
            GlossMap* pkNode = new GlossMap;
            pkNode->SetTextureState(new TextureState);
            return pkNode;
        }
        case 4:
        {
            PlanarShadow* pkNode = new PlanarShadow;
            pkNode->SetPlane(MakeTriangleMesh());
            pkNode->SetLight(new PointLight);
            return pkNode;
        }
        case 5:
            return new SwitchNode(1, 1);
        default:
            return new Node(1, 1);
        }
    }

    // As many as the tree has room for, a jump when it has none.
    void AddChildren (int iQuantity)
    {
        if (!TreeHasRoom(1))
            return Jump();
        for (int i = 0; i < iQuantity && TreeHasRoom(1) && Left() > 8; i++)
            AddChild();
    }

    void AddChild ()
    {
        // Effect nodes nest through their objects nodes, which are their
        // children and links at once.
        Node* pkChild = NewNodeOfSomeKind();
        BumpMap* pkBump = DynamicCast<BumpMap>(m_pkAt);
        GlossMap* pkGloss = DynamicCast<GlossMap>(m_pkAt);
        if (pkBump && !pkBump->GetObjects())
            pkBump->SetObjects(pkChild);
        else if (pkGloss && !pkGloss->GetObjects())
            pkGloss->SetObjects(pkChild);
        else
            m_pkAt->AddChild(pkChild);
        m_pkAt = pkChild;
        m_kPassed.push_back(pkChild);
        m_iDepth++;
        m_iHeldRun++;
        Count(1, pkChild);
    }

    // The jump that the tree always has room for.
    void Jump ()
    {
        JumpThroughHeldController(0);
    }

    // A bump map's extra object is a controller of the next tree's root,
    // with iMore other controllers in the root's list, nested or not: the
    // root and its controllers form one ring.
    void JumpThroughHeldController (int iMore)
    {
        BumpMap* pkBump = new BumpMap;
        HangMesh();
        m_pkAt->AddChild(pkBump);
        Node* pkRoot = new Node(1, 1);
        KeyframeController* pkController = new KeyframeController;
        pkRoot->AttachController(pkController);
        pkBump->SetExtraObject(pkController);
        if (Roll(2))
            AttachControllers(pkRoot, iMore);
        else
            AttachControllers(pkController, iMore);
        Count(1, pkBump);
        MoveTo(pkRoot, true);
        Count(2 + iMore, pkRoot);
    }

    // A bump map holds the next tree's root itself; the run through
    // children and effect links goes on.
    void JumpThroughHeldNode ()
    {
        if (!TreeHasRoom(2))
            return Jump();
        BumpMap* pkBump = new BumpMap;
        m_pkAt->AddChild(pkBump);
        Node* pkRoot = new Node(1, 1);
        pkBump->SetExtraObject(pkRoot);
        int iHeldRun = m_iHeldRun + 2;
        Count(1, pkBump);
        MoveTo(pkRoot, false);
        m_iHeldRun = iHeldRun;
        Count(1, pkRoot);
    }

    // A region in the tree leads through a portal to the next tree's root,
    // a region too; with bBack a portal leads back, closing a ring.
    void JumpThroughPortal (bool bBack)
    {
        if (!TreeHasRoom(1) || m_iPortalJumps == MOST_PORTAL_JUMPS)
            return Jump();
        m_iPortalJumps++;
        ConvexRegion* pkRegion = new ConvexRegion;
        HangMesh();
        m_pkAt->AddChild(pkRegion);
        ConvexRegion* pkNext = new ConvexRegion;
        Portal* pkPortal = new Portal;
        pkPortal->SetAdjacentRegion(pkNext);
        pkRegion->AddPortal(pkPortal);
        if (bBack)
        {
            Portal* pkBack = new Portal;
            pkBack->SetAdjacentRegion(pkRegion);
            pkNext->AddPortal(pkBack);
        }
        Count(bBack ? 4 : 2, pkRegion);
        MoveTo(pkNext, true);
        Count(bBack ? 0 : 1, pkNext);
    }

    // The run goes on from a node holding a grid of rooms, some of them
    // leading to their neighbours one way, some both ways, some not at all:
    // the rooms and their doorways are one ring or many.
    void AddRoomGrid ()
    {
        if (m_iRoomGrids == MOST_ROOM_GRIDS || Left() <= ROOMS_REACH || !TreeHasRoom(3))
            return AddChildren(1 + (int)(m_kRandom() % 200));
        m_iRoomGrids++;
        int iColumns = 1 + (int)(m_kRandom() % 40), iRows = 1 + (int)(m_kRandom() % 40);
        unsigned int uiDoorways = m_kRandom() % 4;
        Node* pkRooms = MakeRoomGrid(iColumns, iRows,
            [&] (int, int) { return m_kRandom() % 4 <= uiDoorways; });
        m_pkAt->AddChild(pkRooms);
        m_pkAt = pkRooms;
        m_kPassed.push_back(pkRooms);
        m_iDepth++;
        m_iHeldRun++;
        Count(1, pkRooms);
    }

    // An inverse kinematics controller of the node moves a joint whose
    // object is an earlier node towards a goal between two others; the
    // controller joins the node's ring, the joint and the goal hang off it.
    void AddJoint ()
    {
        IKController* pkController = new IKController;
        pkController->SetJoints(1, new SmartPointer<IKJoint>[1] {
            new IKJoint(EarlierNode()) });
        IKGoal* pkGoal = new IKGoal;
        pkGoal->SetTarget(EarlierNode());
        pkGoal->SetEffector(EarlierNode());
        pkController->SetGoals(1, new SmartPointer<IKGoal>[1] { pkGoal });
        m_pkAt->AttachController(pkController);
        Count(1, nullptr);
    }

    // A mesh hung off the node is skinned to earlier nodes; the mesh and
    // its skin controller are a ring. The run goes on through a child.
    void AddSkinnedMesh ()
    {
        if (!TreeHasRoom(1))
            return Jump();
        TriMesh* pkMesh = MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f));
        m_pkAt->AddChild(pkMesh);
        const int iBones = 2;
        int iVertices = pkMesh->VertexQuantity();
        Node** apkBone = new Node*[iBones];
        int* aiInfluences = new int[iBones];
        SkinInfluence** aakInfluence = new SkinInfluence*[iBones];
        for (int b = 0; b < iBones; b++)
        {
            apkBone[b] = EarlierNode();
            aiInfluences[b] = iVertices;
            aakInfluence[b] = new SkinInfluence[(size_t)iVertices];
            for (int i = 0; i < iVertices; i++)
                aakInfluence[b][i] = SkinInfluence{ i, 0.5f, Vector3::ZERO };
        }
        SkinController* pkSkin = new SkinController;
        pkMesh->AttachController(pkSkin);
        pkSkin->SetBones(iBones, apkBone, aiInfluences, aakInfluence);
        AddChild();
    }

    // Controllers join the object's ring, in its list or controlling each
    // other.
    void AttachControllers (Object* pkObject, int iQuantity)
    {
        for (int i = 0; i < iQuantity; i++)
        {
            Controller* pkController = DynamicCast<Spatial>(pkObject)
                ? (Controller*)new KeyframeController : (Controller*)new TestController;
            pkObject->AttachController(pkController);
            if (Roll(2))
                pkObject = pkController;
        }
    }

    void AddControllers (int iQuantity)
    {
        AttachControllers(m_pkAt, iQuantity);
        Count(iQuantity, nullptr);
    }

    std::mt19937 m_kRandom;
    int m_iTarget;
    Segment m_eFavourite;
    std::vector<SmartPointer<Object>> m_kTop;
    // The nodes the run has passed, in order.
    std::vector<Node*> m_kPassed;
    Node* m_pkAt;
    int m_iLength;
    int m_iDepth;
    int m_iHeldRun;
    int m_iPortalJumps;
    int m_iRoomGrids;
};

// Seeds favour each kind of segment in turn, or none.
RunBuilder::Segment FavouriteOf (unsigned int uiSeed)
{
    return (RunBuilder::Segment)(uiSeed % (RunBuilder::ANY + 1));
}

// Closes a row of rooms into a ring, with a doorway each way between the
// last room and the first, and moves all but the last iFree rooms each
// towards the next by an inverse kinematics controller: a joint whose
// object is the next room and a goal whose target is the next room. Runs
// through joints and goals would be far longer than a stream may build, if
// a pass other than registration followed them.
void LinkRoomsByInverseKinematics (Node* pkRooms, int iFree)
{
    int iRooms = pkRooms->GetQuantity();
    auto oRoom = [&] (int i) { return DynamicCast<ConvexRegion>(pkRooms->GetChildAt(i)); };
    Vector3 kWall(0.0f, 5.0f, 5.0f);
    oRoom(iRooms - 1)->AddPortal(MakeDoorway(kWall, Vector3::UNIT_X, Vector3::UNIT_Z, oRoom(0)));
    oRoom(0)->AddPortal(MakeDoorway(kWall, -Vector3::UNIT_X, Vector3::UNIT_Z,
        oRoom(iRooms - 1)));
    for (int i = 0; i + iFree < iRooms; i++)
    {
        IKController* pkController = new IKController;
        pkController->SetJoints(1, new SmartPointer<IKJoint>[1] {
            new IKJoint(oRoom(i + 1)) });
        IKGoal* pkGoal = new IKGoal;
        pkGoal->SetTarget(oRoom(i + 1));
        pkGoal->SetEffector(oRoom(i));
        pkController->SetGoals(1, new SmartPointer<IKGoal>[1] { pkGoal });
        oRoom(i)->AttachController(pkController);
    }
}

}

BuiltRun BuildRun (unsigned int uiSeed, int iLength)
{
    RunBuilder kRun(uiSeed, iLength, FavouriteOf(uiSeed));
    return { kRun.TopLevel(), kRun.Length() };
}

const std::vector<LinkedScene>& GetRoomWorlds ()
{
    auto oOneWay = [] (int iRoom, int iNeighbour) { return iRoom < iNeighbour; };
    auto oScene = [] (Node* pkRooms) {
        return std::vector<SmartPointer<Object>>(1, SmartPointer<Object>(pkRooms));
    };
    static const std::vector<LinkedScene> s_kWorlds = {
        { "60 x 60 rooms, a doorway each way between neighbours",
          [=] { return oScene(MakeRoomGrid(60, 60)); } },
        { "a corridor of 3,600 rooms with doorways one way",
          [=] { return oScene(MakeRoomGrid(3600, 1, oOneWay)); } },
        { "60 x 60 rooms, doorways at random", [=] {
            std::mt19937 kRandom(1);
            return oScene(MakeRoomGrid(60, 60, [&] (int, int) { return kRandom() % 3 != 0; }));
        } },
        { "a ring of 1,500 rooms, 1,300 in a run of inverse kinematics controllers", [=] {
            Node* pkRooms = MakeRoomGrid(1500, 1);
            LinkRoomsByInverseKinematics(pkRooms, 200);
            return oScene(pkRooms);
        } },
        { "a corridor of 2,001 empty rooms with doorways one way", [=] {
            Node* pkRooms = MakeRoomGrid(2001, 1, oOneWay);
            for (int i = 0; i < pkRooms->GetQuantity(); i++)
                DynamicCast<Node>(pkRooms->GetChildAt(i))->RemoveChildAt(1);
            return oScene(pkRooms);
        } },
    };
    return s_kWorlds;
}

namespace
{

// Bump maps nested through their objects nodes, from the given one, until
// the tree is as deep as a stream may build with one more link below; the
// deepest.
BumpMap* NestBumpMaps (BumpMap* pkAt)
{
    for (int iDepth = 2; iDepth < Node::MAX_STREAM_DEPTH; iDepth++)
    {
        BumpMap* pkNext = new BumpMap;
        pkAt->SetObjects(pkNext);
        pkAt = pkNext;
    }
    return pkAt;
}

// As many trees as fit on a run as long as a stream may build, each as
// deep as a stream may build: the searches and the draw go from one to
// the next.
constexpr int DEEP_TREES = Stream::MAX_LINK_RUN / Node::MAX_STREAM_DEPTH;

}

const std::vector<LinkedScene>& GetDeepestScenes ()
{
    static const std::vector<LinkedScene> s_kScenes = {
        // An effect node's search and print take more stack than any other
        // node's; a search goes on from a held controller to the object it
        // controls.
        { "nested bump maps, trees that held controllers lead from one to the next", [] {
            std::vector<SmartPointer<Object>> kTop = { new BumpMap };
            BumpMap* pkAt = NestBumpMaps(DynamicCast<BumpMap>(kTop[0]));
            for (int iTree = 1; iTree < DEEP_TREES; iTree++)
            {
                BumpMap* pkRoot = new BumpMap;
                IKController* pkController = new IKController;
                pkRoot->AttachController(pkController);
                pkAt->SetExtraObject(pkController);
                kTop.push_back(pkRoot);
                pkAt = NestBumpMaps(pkRoot);
            }
            pkAt->SetObjects(new Node(1, 1));
            return kTop;
        } },
        // A print goes on through controllers of controllers.
        { "nested bump maps, the deepest heading a chain of controllers", [] {
            SmartPointer<BumpMap> spkRoot = new BumpMap;
            Object* pkAt = NestBumpMaps(spkRoot);
            for (int i = 0; i < Controller::MAX_STREAM_CHAIN; i++)
            {
                IKController* pkController = new IKController;
                pkAt->AttachController(pkController);
                pkAt = pkController;
            }
            return std::vector<SmartPointer<Object>>(1, SmartPointer<Object>(spkRoot));
        } },
        // The draw goes on from a region through a doorway in view.
        { "chains of nodes in regions, each leading to the next through a doorway", [] {
            std::vector<SmartPointer<Object>> kTop;
            std::vector<ConvexRegion*> kRegions;
            for (int iTree = 0; iTree < DEEP_TREES; iTree++)
            {
                kRegions.push_back(new ConvexRegion);
                kTop.push_back(kRegions.back());
            }
            for (int iTree = 0; iTree < DEEP_TREES; iTree++)
            {
                Node* pkAt = kRegions[(size_t)iTree];
                for (int iDepth = 2; iDepth < Node::MAX_STREAM_DEPTH - 1; iDepth++)
                {
                    Node* pkNext = new Node(1, 1);
                    pkAt->AddChild(pkNext);
                    pkAt = pkNext;
                }
                ConvexRegion* pkLast = new ConvexRegion;
                pkAt->AddChild(pkLast);
                pkLast->AddChild(MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f)));
                if (iTree + 1 < DEEP_TREES)
                {
                    pkLast->AddPortal(MakeDoorway(Vector3(0.0f, 0.0f, 5.0f), Vector3::UNIT_Z,
                        Vector3::UNIT_Y, kRegions[(size_t)iTree + 1], 8.0f));
                }
            }
            return kTop;
        } },
        // A light node's update takes more stack than any other node's.
        { "nested light nodes", [] {
            SmartPointer<Node> spkRoot = new LightNode(new PointLight, 1, 1);
            Node* pkAt = spkRoot;
            for (int iDepth = 2; iDepth < Node::MAX_STREAM_DEPTH; iDepth++)
            {
                Node* pkNext = new LightNode(new PointLight, 1, 1);
                pkAt->AddChild(pkNext);
                pkAt = pkNext;
            }
            pkAt->AddChild(MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f)));
            return std::vector<SmartPointer<Object>>(1, SmartPointer<Object>(spkRoot));
        } },
    };
    return s_kScenes;
}

Camera* MakeRoomWorldCamera ()
{
    Camera* pkCamera = MakeWideCamera();
    pkCamera->SetFrame(Vector3(5.0f, 5.0f, 5.0f), Vector3::UNIT_Y, Vector3::UNIT_Z,
        Vector3::UNIT_X);
    return pkCamera;
}
