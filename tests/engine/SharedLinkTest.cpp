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
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylPickRecord.h"
#include "ZylPointLight.h"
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

}

TEST(SharedLinks, EveryPassWorksWithinAMultipleOfTheBytesAndWhatTheStreamCounts)
{
    // A line, a pick record or a triangle handed over per byte at most, and
    // for each vertex and triangle of a mesh's places after its first,
    // which the stream counts (Stream::MAX_SHARED_MESH_ELEMENTS), a line, a
    // record and a triangle.
    const long long WORK_PER_BYTE = 1, WORK_PER_SHARED_ELEMENT = 3;
    const char* acDoorways = "doorways listed again, whose updates take longer than a stream "
        "may give";
    const char* acMeshes = "mesh held in more places than a stream may give";
    // A doorway of 4,096 vertices moved again 1,024 times reaches the
    // update bound.
    const int DOORWAY = 4096, DOORWAY_LINKS = 1 + (int)(Stream::MAX_UPDATE_STEPS / DOORWAY);
    const int FAN = 8191, FAN_HOLDERS = HoldersAtTheBound(FanElements(FAN));
    const int LEVEL = 6, BEZIER_HOLDERS = HoldersAtTheBound(BezierElements(LEVEL));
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
            EXPECT_LE(kWork.Total(), WORK_PER_BYTE * (long long)kBytes.size()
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
