// Links that lead again and again to one object that the passes work on
// whole: a doorway a region lists many times, a mesh many objects hold, and
// nodes listed at the top level with the nodes above them. What a stream
// loads costs every pass over it a bounded multiple of its bytes, besides
// what the stream counts against its bounds; past a bound the save and the
// load refuse it.
#include "EveryPass.h"
#include "RecordingRenderer.h"
#include "SharedLinks.h"
#include "TestObjects.h"
#include "ZylAlphaState.h"
#include "ZylBezierMesh.h"
#include "ZylController.h"
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylPickRecord.h"
#include "ZylPointLight.h"
#include "ZylScreenPolygon.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

using namespace Zyl;

namespace
{

// What the passes over a scene do that a count shows: lines printed, pick
// records made and triangles handed to the renderer.
struct Work
{
    long long m_lLines = 0;
    long long m_lPicks = 0;
    long long m_lTriangles = 0;

    long long Total () const { return m_lLines + m_lPicks + m_lTriangles; }
};

long long CountLines (const TextTree* pkTree)
{
    long long lLines = pkTree->GetTextCount();
    for (int i = 0; i < pkTree->GetChildCount(); i++)
    {
        if (pkTree->GetChild(i))
            lLines += CountLines(pkTree->GetChild(i));
    }
    return lLines;
}

// Every pass of the harness over the roots of the list, the print, the pick
// and the draw counted.
Work RunAndCountEveryPass (const std::vector<Object*>& rkTop)
{
    RecordingRenderer kRenderer;
    kRenderer.SetCamera(MakeFarAndWideCamera());
    RunEveryPass(rkTop, kRenderer, "nowhere");
    Work kWork;
    for (const RecordingRenderer::Call& rkCall : kRenderer.m_kCalls)
    {
        if (rkCall.m_kSlot == "DrawTriMesh")
            kWork.m_lTriangles += static_cast<const TriMesh*>(rkCall.m_kPointers[0])
                ->TriangleQuantity();
    }
    for (Object* pkRoot : GetRoots(rkTop))
    {
        std::unique_ptr<TextTree> kTree(pkRoot->PrintTree());
        kWork.m_lLines += CountLines(kTree.get());
        if (Spatial* pkSpatial = DynamicCast<Spatial>(pkRoot))
        {
            std::vector<PickRecord*> kPicks;
            pkSpatial->PickRay(Vector3::ZERO, Vector3::UNIT_Z, kPicks);
            kWork.m_lPicks += (long long)kPicks.size();
            for (PickRecord* pkPick : kPicks)
                delete pkPick;
        }
    }
    return kWork;
}

// The vertices and triangles of a fan mesh of that many triangles, and of
// the mesh of a Bezier mesh at a level.
long long FanElements (int iTriangles)
{
    return 2LL * iTriangles + 2;
}

long long BezierElements (int iLevel)
{
    long long lSide = (1LL << iLevel) + 1;
    return lSide * lSide + 2 * (1LL << (2 * iLevel));
}

// How many holders of a mesh of that many vertices and triangles bring its
// places after the first to the bound.
int HoldersAtTheBound (long long lElements)
{
    return 1 + (int)(Stream::MAX_SHARED_MESH_ELEMENTS / lElements);
}

// What each root reaches of an object that roots share, carrying iChain
// controllers of iJoints joints each (MakeCarrierSharedByRoots).
Reached ReachedOf (Carrier eCarrier, int iChain, int iJoints)
{
    Reached kReached;
    MakeCarrierSharedByRoots(eCarrier, 1, iChain, iJoints, false, kReached);
    return kReached;
}

// What the stream counts for the roots after the first that reach what
// they share: the bytes of each record printed again, and one for each
// record searched again.
long long CountedAgain (const Reached& rkReached, long long lRoots)
{
    return (lRoots - 1) * (rkReached.m_lBytes + rkReached.m_lRecords);
}

// The bytes of a save of the objects.
long long SavedSize (const TopLevel& rkTop)
{
    Stream kStream;
    kStream.Save(std::vector<Object*>(rkTop.begin(), rkTop.end()));
    return kStream.BufferSize();
}

// How many roots of a scene (oBuild(roots)) bring that count to the bound,
// which grows with the stream by each root's own bytes.
int RootsAtTheBound (const Reached& rkReached, const std::function<TopLevel (int)>& oBuild)
{
    long long lOne = SavedSize(oBuild(1)), lPerRoot = SavedSize(oBuild(2)) - lOne;
    const long long PER_BYTE = Stream::SHARED_ROOT_BYTES_PER_BYTE;
    return 1 + (int)((Stream::MAX_SHARED_ROOT_BYTES + PER_BYTE * lOne)
        / (CountedAgain(rkReached, 2) - PER_BYTE * lPerRoot));
}

}

TEST(SharedLinks, EveryPassWorksWithinAMultipleOfTheBytesAndWhatTheStreamCounts)
{
    // A line, a pick record or a triangle handed over per byte at most, and
    // per byte of records that roots reach again, which the stream counts
    // (Stream::MAX_SHARED_ROOT_BYTES); for each vertex and triangle of a
    // mesh's places after its first, which the stream counts too
    // (Stream::MAX_SHARED_MESH_ELEMENTS), a line, a record and a triangle.
    const long long WORK_PER_BYTE = 1, WORK_PER_SHARED_ELEMENT = 3;
    const char* acDoorways = "doorways listed again, whose updates take longer than a stream "
        "may give";
    const char* acMeshes = "mesh held in more places than a stream may give";
    const char* acRoots = "objects shared by more top-level objects than a stream may give";
    // A doorway of 4,096 vertices moved again 1,024 times reaches the
    // update bound.
    const int DOORWAY = 4096, DOORWAY_LINKS = 1 + (int)(Stream::MAX_UPDATE_STEPS / DOORWAY);
    const int FAN = 8191, FAN_HOLDERS = HoldersAtTheBound(FanElements(FAN));
    const int LEVEL = 6, BEZIER_HOLDERS = HoldersAtTheBound(BezierElements(LEVEL));
    // Objects that roots share, carrying a controller of 100 joints, a
    // chain of as many controllers as a stream may build, or a controller
    // of 1,000 joints, with which some 150 to 230 roots reach the bound.
    const int JOINTS = 100, CHAIN = Controller::MAX_STREAM_CHAIN;
    const Reached kLight = ReachedOf(Carrier::LIGHT, 1, JOINTS);
    const Reached kChain = ReachedOf(Carrier::CAMERA, CHAIN, 0);
    const Reached kLightOfMore = ReachedOf(Carrier::LIGHT, 1, 1000);
    const Reached kMesh = ReachedOf(Carrier::SCREEN_POLYGONS, 1, 1000);
    auto oRootsOf = [] (Carrier eCarrier, int iChain, int iJoints) {
        return [=] (int iRoots) {
            Reached kReached;
            return MakeCarrierSharedByRoots(eCarrier, iRoots, iChain, iJoints, false, kReached);
        };
    };
    const int LIGHT_ROOTS = RootsAtTheBound(kLightOfMore, oRootsOf(Carrier::LIGHT, 1, 1000));
    const int CHAIN_ROOTS = RootsAtTheBound(kChain, oRootsOf(Carrier::CAMERA, CHAIN, 0));
    const int MESH_ROOTS = RootsAtTheBound(kMesh, oRootsOf(Carrier::SCREEN_POLYGONS, 1, 1000));
    // A tree searched from the roots that hold its root's controller: one
    // of 10,000 children reaches the bound from some 2,100 roots.
    Reached kTree, kLargeTree;
    MakeTreeHeldThroughItsController(100, 0, kTree);
    MakeTreeHeldThroughItsController(10000, 0, kLargeTree);
    const int TREE_ROOTS = RootsAtTheBound(kLargeTree, [] (int iRoots) {
        Reached kReached;
        return MakeTreeHeldThroughItsController(10000, iRoots - 1, kReached);
    });
    auto oShared = [] (Carrier eCarrier, int iRoots, int iChain, int iJoints,
        bool bCarrierOnTop = false) {
        return [=] {
            Reached kReached;
            return MakeCarrierSharedByRoots(eCarrier, iRoots, iChain, iJoints, bCarrierOnTop,
                kReached);
        };
    };
    struct Case
    {
        const char* m_acLabel;
        std::function<TopLevel ()> m_oBuild;
        // The vertices and triangles of the meshes' places after their
        // first, and what save and load refuse (empty: nothing). Passes run
        // over what loads where there are no more than a few thousand
        // shared elements, as a test must finish quickly.
        long long m_lShared;
        std::string m_kRefused;
        // What the stream counts for the records that roots reach again.
        long long m_lAgain = 0;
    };
    const Case akCase[] = {
        { "a doorway listed up to the update bound by one region",
          [=] { return MakeDoorwayLinkedAgain(DOORWAY, DOORWAY_LINKS, 1); }, 0, "" },
        { "a doorway listed once more by one region",
          [=] { return MakeDoorwayLinkedAgain(DOORWAY, DOORWAY_LINKS + 1, 1); }, 0, acDoorways },
        { "a doorway listed once more, by as many regions",
          [=] { return MakeDoorwayLinkedAgain(DOORWAY, DOORWAY_LINKS + 1, DOORWAY_LINKS + 1); },
          0, acDoorways },
        { "a doorway listed by a few regions, many times each",
          [=] { return MakeDoorwayLinkedAgain(16, 4000, 3); }, 0, "" },
        { "12 Bezier meshes holding one mesh, children of a node",
          [=] { return MakeBezierMeshesSharingAMesh(4, 12, false); }, 11 * BezierElements(4),
          "" },
        { "12 Bezier meshes holding one mesh, each at the top level",
          [=] { return MakeBezierMeshesSharingAMesh(4, 12, true); }, 11 * BezierElements(4),
          "" },
        { "Bezier meshes holding one mesh up to the bound",
          [=] { return MakeBezierMeshesSharingAMesh(LEVEL, BEZIER_HOLDERS, false); }, -1, "" },
        { "Bezier meshes holding one mesh, one past the bound",
          [=] { return MakeBezierMeshesSharingAMesh(LEVEL, BEZIER_HOLDERS + 1, true); }, -1,
          acMeshes },
        { "12 screen polygons holding one mesh",
          [=] { return MakeMeshHeldBy(MeshHolder::SCREEN_POLYGON, 500, 12, true); },
          11 * FanElements(500), "" },
        { "screen polygons holding one mesh up to the bound",
          [=] { return MakeMeshHeldBy(MeshHolder::SCREEN_POLYGON, FAN, FAN_HOLDERS, true); }, -1,
          "" },
        { "screen polygons holding one mesh with normals up to the bound: its places count it, "
          "its bytes do not", [=] {
              TopLevel kTop = MakeMeshHeldBy(MeshHolder::SCREEN_POLYGON, FAN, FAN_HOLDERS, true);
              DynamicCast<ScreenPolygon>(static_cast<Object*>(kTop[0]))->GetMesh()
                  ->ComputeNormals();
              return kTop;
          }, -1, "" },
        { "screen polygons holding one mesh, one past the bound",
          [=] { return MakeMeshHeldBy(MeshHolder::SCREEN_POLYGON, FAN, FAN_HOLDERS + 1, true); },
          -1, acMeshes },
        { "12 mirrors sharing their plane, which is a child too",
          [=] { return MakeMeshHeldBy(MeshHolder::MIRROR, 500, 12, false, true); },
          12 * FanElements(500), "" },
        { "mirrors sharing their plane, one past the bound",
          [=] { return MakeMeshHeldBy(MeshHolder::MIRROR, FAN, FAN_HOLDERS + 1, false); }, -1,
          acMeshes },
        { "shadows sharing their plane up to the bound, with the plane a child",
          [=] { return MakeMeshHeldBy(MeshHolder::SHADOW, FAN, FAN_HOLDERS - 1, false, true); },
          -1, "" },
        { "shadows sharing their plane, with the plane a child, one past the bound",
          [=] { return MakeMeshHeldBy(MeshHolder::SHADOW, FAN, FAN_HOLDERS, false, true); }, -1,
          acMeshes },
        { "a chain of 100 nodes each at the top level too, under an inverse kinematics "
          "controller", [] { return MakeNestedTopLevelChain(100, 400); }, 0, "" },
        { "a chain of 400 nodes each at the top level too, under an inverse kinematics "
          "controller at no iterations: one root", [] { return MakeNestedTopLevelChain(400, 0); },
          0, "" },
        { "200 light nodes holding a light of 1,000 joints, each at the top level and a "
          "grandchild of a node at the top level: one root", [] {
              Reached kReached;
              TopLevel kTop = MakeCarrierSharedByRoots(Carrier::LIGHT, 200, 1, 1000, false,
                  kReached);
              Node* pkChild = new Node((int)kTop.size(), 1);
              for (const SmartPointer<Object>& rspkLightNode : kTop)
                  pkChild->AddChild(DynamicCast<Spatial>(static_cast<Object*>(rspkLightNode)));
              Node* pkRoot = new Node(1, 1);
              pkRoot->AddChild(pkChild);
              kTop.insert(kTop.begin(), SmartPointer<Object>(pkRoot));
              return kTop;
          }, 0, "" },
        { "a light carrying a controller of 100 joints, held by 12 light nodes at the top level",
          oShared(Carrier::LIGHT, 12, 1, JOINTS), 0, "", CountedAgain(kLight, 12) },
        { "a light carrying a controller of 100 joints, held by 12 light nodes and at the top "
          "level itself", oShared(Carrier::LIGHT, 12, 1, JOINTS, true), 0, "",
          CountedAgain(kLight, 13) },
        { "light nodes at the top level holding a light of 1,000 joints up to the bound",
          oShared(Carrier::LIGHT, LIGHT_ROOTS, 1, 1000), -1, "" },
        { "light nodes at the top level holding a light of 1,000 joints, one past the bound",
          oShared(Carrier::LIGHT, LIGHT_ROOTS + 1, 1, 1000), 0, acRoots },
        { "a camera carrying a chain of controllers as long as a stream may build, held by 4 "
          "camera nodes", oShared(Carrier::CAMERA, 4, CHAIN, 0), 0, "", CountedAgain(kChain, 4) },
        { "camera nodes holding a camera of a chain of controllers up to the bound",
          oShared(Carrier::CAMERA, CHAIN_ROOTS, CHAIN, 0), -1, "" },
        { "camera nodes holding a camera of a chain of controllers, one past the bound",
          oShared(Carrier::CAMERA, CHAIN_ROOTS + 1, CHAIN, 0), -1, acRoots },
        { "a light state whose light carries a controller of 100 joints, held by 12 nodes",
          oShared(Carrier::LIGHT_STATE, 12, 1, JOINTS), 0, "",
          CountedAgain(ReachedOf(Carrier::LIGHT_STATE, 1, JOINTS), 12) },
        { "a texture state whose texture's image carries a controller of 100 joints, held by 12 "
          "nodes", oShared(Carrier::TEXTURE_STATE, 12, 1, JOINTS), 0, "",
          CountedAgain(ReachedOf(Carrier::TEXTURE_STATE, 1, JOINTS), 12) },
        { "a mesh without vertices carrying a controller of 100 joints, held by 12 Bezier meshes "
          "at the top level", oShared(Carrier::BEZIER_MESHES, 12, 1, JOINTS), 0, "",
          CountedAgain(ReachedOf(Carrier::BEZIER_MESHES, 1, JOINTS), 12) },
        { "a mesh without vertices carrying a controller of 100 joints, held by 12 screen "
          "polygons", oShared(Carrier::SCREEN_POLYGONS, 12, 1, JOINTS), 0, "",
          CountedAgain(ReachedOf(Carrier::SCREEN_POLYGONS, 1, JOINTS), 12) },
        { "screen polygons holding a mesh without vertices that carries a controller of 1,000 "
          "joints up to the bound",
          oShared(Carrier::SCREEN_POLYGONS, MESH_ROOTS, 1, 1000), -1, "" },
        { "screen polygons holding a mesh without vertices that carries a controller of 1,000 "
          "joints, one past the bound",
          oShared(Carrier::SCREEN_POLYGONS, MESH_ROOTS + 1, 1, 1000), -1, acRoots },
        { "64 nodes at the top level sharing a texture of an unnamed image of 1 MB: its print "
          "shows its size, not its pixels", [] { return MakeImageSharedByRoots(64, 512); }, 0,
          "" },
        { "a node of 100 children whose controller 12 bump maps at the top level hold",
          [] {
              Reached kReached;
              return MakeTreeHeldThroughItsController(100, 12, kReached);
          }, 0, "", CountedAgain(kTree, 13) },
        { "bump maps at the top level holding the controller of a node of 10,000 children up "
          "to the bound", [=] {
              Reached kReached;
              return MakeTreeHeldThroughItsController(10000, TREE_ROOTS - 1, kReached);
          }, -1, "" },
        { "bump maps at the top level holding the controller of a node of 10,000 children, one "
          "past the bound", [=] {
              Reached kReached;
              return MakeTreeHeldThroughItsController(10000, TREE_ROOTS, kReached);
          }, -1, acRoots },
        { "300 meshes of one node sharing an alpha state and a light state of 8 lights, each "
          "carrying a controller of 100 joints, beside 200 roots holding the alpha state",
          [] { return MakeTreeSharingStates(300, 8, 100, 200); }, 0, "",
          200 * (SmartPointer<AlphaState>(new AlphaState)->GetDiskSize() + 1LL) },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.m_acLabel);
        std::vector<char> kBytes;
        std::string kSaveError;
        {
            TopLevel kBuilt = rkCase.m_oBuild();
            Stream kSaved;
            kSaved.Save(std::vector<Object*>(kBuilt.begin(), kBuilt.end()));
            kSaveError = kSaved.GetError();
            kBytes.assign(kSaved.GetBuffer(), kSaved.GetBuffer() + kSaved.BufferSize());
        }
        EXPECT_EQ(rkCase.m_kRefused, kSaveError);
        int iLiveBefore = Object::ms_iLiveObjects;
        OnStack(PASS_STACK, [&] {
            Stream kStream;
            bool bLoaded = kStream.Load(kBytes.data(), (int)kBytes.size());
            EXPECT_EQ(rkCase.m_kRefused, kStream.GetError());
            if (!bLoaded || rkCase.m_lShared < 0)
                return;
            std::vector<Object*> kTop;
            for (int i = 0; i < kStream.GetObjectCount(); i++)
                kTop.push_back(kStream.GetObjectAt(i));
            Work kWork = RunAndCountEveryPass(kTop);
            EXPECT_LE(kWork.Total(), WORK_PER_BYTE * ((long long)kBytes.size() + rkCase.m_lAgain)
                + WORK_PER_SHARED_ELEMENT * rkCase.m_lShared)
                << kWork.m_lLines << " lines, " << kWork.m_lPicks << " picks, "
                << kWork.m_lTriangles << " triangles, " << kBytes.size() << " bytes";
        });
        EXPECT_EQ(iLiveBefore, Object::ms_iLiveObjects);
    }
}

namespace
{

// The trees in the print whose type line is the given one: how many show
// the object in full, and how many are short ("printed above").
void CountTrees (const TextTree* pkTree, const std::string& rkTypeLine, int& riFull,
    int& riShort)
{
    if (pkTree->GetTextCount() > 0 && pkTree->GetText(0) && rkTypeLine == pkTree->GetText(0))
    {
        bool bShort = pkTree->GetTextCount() == 2 && pkTree->GetChildCount() == 0
            && std::string("printed above") == pkTree->GetText(1);
        (bShort ? riShort : riFull)++;
    }
    for (int i = 0; i < pkTree->GetChildCount(); i++)
    {
        if (pkTree->GetChild(i))
            CountTrees(pkTree->GetChild(i), rkTypeLine, riFull, riShort);
    }
}

}

TEST(SharedLinks, APrintShowsEachObjectInFullOnceHoweverManyLinksLeadToIt)
{
    // Each of the scene's links but the first gets a short tree.
    struct Case
    {
        const char* m_acLabel;
        // The scene, and the object that many of its links lead to.
        std::function<SmartPointer<Node> (Object*&)> m_oBuild;
        const char* m_acTypeLine;
        int m_iLinks;
    };
    const Case akCase[] = {
        { "a mesh of 12 Bezier meshes, children of one node", [] (Object*& rpkShared) {
            TopLevel kTop = MakeBezierMeshesSharingAMesh(2, 12, false);
            SmartPointer<Node> spkNode = DynamicCast<Node>(static_cast<Object*>(kTop[0]));
            rpkShared = const_cast<TriMesh*>(DynamicCast<BezierMesh>(spkNode->GetChildAt(0))
                ->GetMesh());
            return spkNode;
        }, "TavTriMesh <shared>", 12 },
        { "a render state of 5 children", [] (Object*& rpkShared) {
            SmartPointer<Node> spkNode = new Node(5, 1);
            rpkShared = new AlphaState;
            for (int i = 0; i < 5; i++)
            {
                Node* pkChild = new Node(1, 1);
                pkChild->AttachRenderState(static_cast<RenderState*>(rpkShared));
                spkNode->AddChild(pkChild);
            }
            return spkNode;
        }, "TavAlphaState <shared>", 5 },
        { "a light of 3 light nodes and their node's light state", [] (Object*& rpkShared) {
            SmartPointer<Node> spkNode = new Node(3, 1);
            Light* pkLight = new PointLight;
            rpkShared = pkLight;
            LightState* pkState = new LightState;
            pkState->AttachLight(pkLight);
            spkNode->AttachRenderState(pkState);
            for (int i = 0; i < 3; i++)
                spkNode->AddChild(new LightNode(pkLight, 1, 1));
            return spkNode;
        }, "TavPointLight <shared>", 4 },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.m_acLabel);
        Object* pkShared = nullptr;
        SmartPointer<Node> spkScene = rkCase.m_oBuild(pkShared);
        pkShared->SetName("shared");
        std::unique_ptr<TextTree> kTree(spkScene->PrintTree());
        int iFull = 0, iShort = 0;
        CountTrees(kTree.get(), rkCase.m_acTypeLine, iFull, iShort);
        EXPECT_EQ(1, iFull);
        EXPECT_EQ(rkCase.m_iLinks - 1, iShort);
    }
}
