/*
 * Tests of BezierMesh, which tessellates its patches into one inner TriMesh. The tests cover
 * vertex and triangle layout, a read-only mesh accessor, picking that reports the patch and the
 * patch's triangle, and the transform, bound and states handed to the inner mesh. They also cover
 * name searches that include states, patches and the mesh, printing, and save and load, with a
 * loader fed hand-built streams that break one rule at a time. MakeSheet builds the shared
 * two-patch flat sheet, Picks frees pick records, and MeshStream writes the byte records that the
 * loader tests vary.
 */
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylBezierCylinder3.h"
#include "ZylBezierMesh.h"
#include "ZylBezierMeshPickRecord.h"
#include "ZylBezierRectangle2.h"
#include "ZylBezierTriangle2.h"
#include "ZylCullState.h"
#include "ZylNode.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Zyl;

namespace
{

// A flat sheet in z = 0: a biquadratic rectangle over [0, 1] x [0, 1]
// (control points 0 to 8 at (i / 2, j / 2)) and, to its right, a quadratic
// triangle with corners (1, 0), (2, 0) and (1, 1) that shares the
// rectangle's right edge.
const Vector3 g_akSheet[12] = {
    Vector3(0.0f, 0.0f, 0.0f), Vector3(0.5f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
    Vector3(0.0f, 0.5f, 0.0f), Vector3(0.5f, 0.5f, 0.0f), Vector3(1.0f, 0.5f, 0.0f),
    Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f),
    Vector3(1.5f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), Vector3(1.5f, 0.5f, 0.0f) };

// A distinct colour for each control point, e.g. k = 10 gives (0.8, 0.2, 0.5), so a test can tell
// which point's colour reached a vertex.
ColorRGB SheetColor (int k)
{
    return ColorRGB(0.08f * k, 1.0f - 0.08f * k, 0.5f);
}

// The sheet at level 1: 9 + 6 vertices, 8 + 4 triangles.
BezierMesh* MakeSheet (bool bFull, int iLevel = 1)
{
    SmartPointer<BezierPatch>* aspkPatch = new SmartPointer<BezierPatch>[2];
    // The rectangle uses points 0 to 8. The triangle's corners are points 2 (1, 0), 10 (2, 0) and
    // 8 (1, 1), with 9, 5 and 11 between them, so its left edge 2, 5, 8 is the rectangle's right
    // edge.
    aspkPatch[0] = new BezierRectangle2(new int[9] { 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    aspkPatch[1] = new BezierTriangle2(new int[6] { 2, 9, 10, 5, 11, 8 });
    ColorRGB akColor[12];
    Vector2 akTexture[12];
    for (int k = 0; k < 12; k++)
    {
        akColor[k] = SheetColor(k);
        akTexture[k] = Vector2(g_akSheet[k].X(), g_akSheet[k].Y());
    }
    // Without bFull, no colours or textures are passed and the flag is false; the first test shows
    // the mesh then has no normals, colours or texture coordinates.
    return new BezierMesh(2, aspkPatch, g_akSheet, bFull ? akColor : nullptr,
        bFull ? akTexture : nullptr, bFull, iLevel);
}

// The hits of a pick ray, released with the helper.
struct Picks
{
    // Deletes every record PickRay appended, on any exit from a test, including failed assertions.
    ~Picks ()
    {
        for (PickRecord* pkRecord : m_kRecords)
            delete pkRecord;
    }
    std::vector<PickRecord*> m_kRecords;
};

// Hand-made records of a BezierMesh (link ID 1) over one quadratic triangle
// patch (2) and a mesh (3).
struct MeshStream
{
    // The defaults make one quadratic triangle patch at level 0 over a 3-vertex, 1-triangle mesh,
    // a stream the loader accepts.
    const char* acVersion = "1.08";
    // When set, three extra ints follow the patch count. The cases show a 1.01 stream needs them
    // and a 1.02 stream refuses them.
    bool bSkippedBytes = false;
    int iPatchQuantity = 1;
    int iLevel = 0;
    int iPatchID = 2;
    int iMeshID = 3;
    int iMeshVertices = 3;
    std::vector<int> kMeshIndices = { 0, 1, 2 };
    bool bNodeHoldsMesh = false;
    bool bNodeRecordLast = false;

    // Compares version text as strings, so "1.01" and "1.02" count as old and "1.08" does not.
    // This works while the minor number has two digits.
    bool OldGeometry () const { return std::string(acVersion) < "1.03"; }

    void SpatialAndBareGeometry (StreamBytes& rkBytes, int iVertices) const
    {
        SpatialPart(rkBytes);
        // Vertex count, three floats per vertex cycling through 0, 0.25, 0.5, 0.75 and 1.0, then
        // three zero ints for an old version or seven for a newer one, then four fixed floats.
        rkBytes.Int(iVertices);
        for (int i = 0; i < 3 * iVertices; i++)
            rkBytes.Float(0.25f * (float)(i % 5));
        for (int i = 0; i < (OldGeometry() ? 3 : 7); i++)
            rkBytes.Int(0);
        rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    }

    StreamBytes Bytes () const
    {
        StreamBytes kBytes;
        // Link 1 is named as the top object, and the record count is 3, or 4 when a node record is
        // added.
        kBytes.Header(acVersion).Top({ 1 }, bNodeHoldsMesh ? 4 : 3);
        if (bNodeHoldsMesh && !bNodeRecordLast)
            NodeRecord(kBytes, 4, 1, { 3 });

        kBytes.ObjectPart("TavBezierMesh", 1);
        SpatialAndBareGeometry(kBytes, 0);
        kBytes.Int(iPatchQuantity);
        if (bSkippedBytes)
            kBytes.Int(99).Int(-5).Int(7);
        kBytes.Int(iLevel);
        // A count beyond two is for the loader's count check only.
        for (int i = 0; i < std::min(iPatchQuantity, 2); i++)
            kBytes.Int(iPatchID);
        kBytes.Int(iMeshID);

        // The patch record carries its six control indices 0 to 5.
        kBytes.ObjectPart("TavBezierTriangle2", 2).Int(2).Int(6);
        for (int k = 0; k < 6; k++)
            kBytes.Int(k);

        kBytes.ObjectPart("TavTriMesh", 3);
        SpatialAndBareGeometry(kBytes, iMeshVertices);
        // The triangle count written is the index count divided by three.
        kBytes.Int((int)kMeshIndices.size() / 3);
        for (int iIndex : kMeshIndices)
            kBytes.Int(iIndex);
        if (bNodeHoldsMesh && bNodeRecordLast)
            NodeRecord(kBytes, 4, 1, { 3 });
        return kBytes;
    }
};

// Exact equality per component, not a float tolerance.
void ExpectSameVector (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(rkExpected[c], rkActual[c]) << acWhat << " [" << c << "]";
}

// Level-1 triangles of one quadratic triangle patch over its six grid points (0,0), (1,0), (2,0),
// (0,1), (1,1), (0,2), numbered 0 to 5.
const std::vector<int> g_kLevelOneTriangles = { 0, 1, 3, 1, 4, 3, 1, 2, 4, 3, 4, 5 };

// Whether a caller holding a T could replace the arrays of the mesh it
// points to.
template <class T, class = void>
struct CanResetData : std::false_type
{
};

// Chosen only when ->ResetData with these eleven arguments compiles on a T. That is the void_t
// detection idiom; otherwise the false primary template applies.
template <class T>
struct CanResetData<T, std::void_t<decltype(std::declval<T>()->ResetData(0, nullptr, nullptr,
    nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr))>> : std::true_type
{
};

}

TEST(BezierMesh, TessellatesItsPatchesOneAfterTheOther)
{
    SmartPointer<BezierMesh> spkSheet = MakeSheet(true);
    const TriMesh* pkMesh = spkSheet->GetMesh();
    // At level 1 the rectangle gives a 3 × 3 grid and 8 triangles, and the triangle gives 6 points
    // and 4 triangles: 9 + 6 = 15 vertices and 8 + 4 = 12 triangles.
    ASSERT_EQ(15, pkMesh->VertexQuantity());
    ASSERT_EQ(12, pkMesh->TriangleQuantity());
    ASSERT_NE(nullptr, pkMesh->Normals());
    EXPECT_EQ(nullptr, pkMesh->Parent());

    // The triangle patch's triangles name its own vertices, after the
    // rectangle's nine.
    const int* aiIndex = pkMesh->TriangleIndices();
    // The first 24 indices are the rectangle's 8 triangles and stay within its 9 vertices. The
    // next 12 are the level-one pattern shifted by 9.
    for (int i = 0; i < 24; i++)
        EXPECT_TRUE(aiIndex[i] >= 0 && aiIndex[i] < 9) << "index " << i;
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(9 + g_kLevelOneTriangles[(size_t)i], aiIndex[24 + i]) << "index " << 24 + i;

    // Grid point (i, j) of the triangle at (1 + i / 2, j / 2); the shared
    // edge is met by both patches at the same points.
    const Vector3 akTriangleGrid[6] = {
        Vector3(1.0f, 0.0f, 0.0f), Vector3(1.5f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f),
        Vector3(1.0f, 0.5f, 0.0f), Vector3(1.5f, 0.5f, 0.0f), Vector3(1.0f, 1.0f, 0.0f) };
    for (int i = 0; i < 6; i++)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_FLOAT_EQ(akTriangleGrid[i][c], pkMesh->Vertices()[9 + i][c]) << "vertex " << i;
        EXPECT_FLOAT_EQ(1.0f, pkMesh->Normals()[9 + i].Z());
        EXPECT_FLOAT_EQ(akTriangleGrid[i].X(), pkMesh->Textures0()[9 + i].X());
    }
    // The rectangle's right column, vertices 2, 5 and 8, must equal exactly the triangle's left
    // edge, vertices 9 + 0, 9 + 3 and 9 + 5, so the shared edge has no gap.
    for (int iRow = 0; iRow < 3; iRow++)
    {
        const Vector3& rkRectangle = pkMesh->Vertices()[3 * iRow + 2];
        const Vector3& rkTriangle = pkMesh->Vertices()[9 + (iRow == 2 ? 5 : 3 * iRow)];
        EXPECT_EQ(rkRectangle.Y(), rkTriangle.Y());
        EXPECT_EQ(rkRectangle.X(), rkTriangle.X());
    }
    // Triangle vertex 2 lies on corner control point 10 at (2, 0), so it carries SheetColor(10)
    // exactly.
    EXPECT_FLOAT_EQ(SheetColor(10).R(), pkMesh->Colors()[9 + 2].R());

    // The Bezier mesh's model bound is the inner mesh's.
    ExpectSameVector(pkMesh->ModelBound().Center(), spkSheet->ModelBound().Center(), "centre");
    EXPECT_EQ(pkMesh->ModelBound().Radius(), spkSheet->ModelBound().Radius());

    SmartPointer<BezierMesh> spkBare = MakeSheet(false);
    EXPECT_EQ(nullptr, spkBare->GetMesh()->Normals());
    EXPECT_EQ(nullptr, spkBare->GetMesh()->Colors());
    EXPECT_EQ(nullptr, spkBare->GetMesh()->Textures0());
}

TEST(BezierMesh, HandsOutItsMeshReadOnly)
{
    // Picking walks the mesh's triangles patch by patch: a caller that
    // could change their count would make it read past the patches.
    EXPECT_TRUE(CanResetData<TriMesh*>::value);
    // GetMesh's return type does not allow ResetData, while a plain TriMesh* does; the sheet's
    // triangle count therefore cannot be changed through it.
    EXPECT_FALSE(CanResetData<decltype(std::declval<BezierMesh&>().GetMesh())>::value);
}

TEST(BezierMesh, PickRayNamesThePatchAndItsTriangle)
{
    struct Case
    {
        const char* acLabel;
        Vector3 kOrigin, kDirection;
        bool bShrinkBound;
        int iHits, iPatch, iTriangle;
        float fT;
    };
    // Mesh triangle 10 is the triangle patch's third, (1.5, 0), (2, 0),
    // (1.5, 0.5); mesh triangle 5 is the rectangle's (0.5, 0.5), (0.5, 1),
    // (0, 1); both are picked at their centroids.
    const Vector3 kDown(0.0f, 0.0f, -1.0f);
    // Centroid of (1.5, 0), (2, 0), (1.5, 0.5) is (5/3, 1/6), and of (0.5, 0.5), (0.5, 1), (0, 1)
    // it is (1/3, 5/6). From z = 1 down, t = 1; from z = -2 up, t = 2, so the sheet is hit from
    // either side. Point (1.9, 0.9) lies past the triangle's hypotenuse, since 1.9 + 0.9 > 2. The
    // shrunken sphere around (0.25, 0.25) with radius 0.25 misses the ray at x = 5/3, so no hit is
    // reported though a triangle lies below it.
    const Case akCases[] = {
        { "mesh triangle 10", Vector3(5.0f / 3.0f, 1.0f / 6.0f, 1.0f), kDown, false, 1, 1, 2,
          1.0f },
        { "from below, twice as far", Vector3(5.0f / 3.0f, 1.0f / 6.0f, -2.0f),
          Vector3(0.0f, 0.0f, 1.0f), false, 1, 1, 2, 2.0f },
        { "rectangle triangle 5", Vector3(1.0f / 3.0f, 5.0f / 6.0f, 1.0f), kDown, false, 1, 0, 5,
          1.0f },
        { "beside the sheet", Vector3(1.9f, 0.9f, 1.0f), kDown, false, 0, 0, 0, 0.0f },
        { "inside a triangle but outside the bound", Vector3(5.0f / 3.0f, 1.0f / 6.0f, 1.0f),
          kDown, true, 0, 0, 0, 0.0f },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<BezierMesh> spkSheet = MakeSheet(false);
        if (rkCase.bShrinkBound)
            spkSheet->ModelBound() = BoundingSphere(Vector3(0.25f, 0.25f, 0.0f), 0.25f);
        // Sets the world bound that the pick ray is tested against.
        spkSheet->UpdateSpatial(0.0f, true);

        Picks kPicks;
        spkSheet->PickRay(rkCase.kOrigin, rkCase.kDirection, kPicks.m_kRecords);
        ASSERT_EQ((size_t)rkCase.iHits, kPicks.m_kRecords.size());
        if (rkCase.iHits == 0)
            continue;
        const BezierMeshPickRecord* pkRecord =
            dynamic_cast<const BezierMeshPickRecord*>(kPicks.m_kRecords[0]);
        ASSERT_NE(nullptr, pkRecord);
        EXPECT_EQ(spkSheet, pkRecord->m_spkObject);
        EXPECT_EQ(rkCase.iPatch, pkRecord->m_iPatch);
        EXPECT_EQ(rkCase.iTriangle, pkRecord->m_iTriangle);
        EXPECT_NEAR(rkCase.fT, pkRecord->m_fT, 1e-5f);
        // At a centroid each of the three barycentric weights is 1/3.
        for (float fWeight : { pkRecord->m_fB0, pkRecord->m_fB1, pkRecord->m_fB2 })
            EXPECT_NEAR(1.0f / 3.0f, fWeight, 1e-5f);
    }
}

TEST(BezierMesh, HandsItsTransformBoundAndStatesToTheMeshThatDraws)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    SmartPointer<BezierMesh> spkSheet = MakeSheet(false);
    spkRoot->AddChild(spkSheet);
    spkRoot->LocalScale() = 2.0f;
    spkRoot->LocalTranslate() = Vector3(1.0f, -3.0f, 0.5f);
    spkSheet->LocalRotate() = Matrix3(Vector3::UNIT_Z, 0.5f);
    SmartPointer<CullState> spkCull = new CullState;
    spkRoot->AttachRenderState(spkCull);
    spkRoot->UpdateSpatial(0.0f, true);
    spkRoot->UpdateStates(nullptr);

    const TriMesh* pkMesh = spkSheet->GetMesh();
    EXPECT_EQ(nullptr, pkMesh->Parent());
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(spkSheet->WorldRotate()[r][c], pkMesh->WorldRotate()[r][c]);
    }
    ExpectSameVector(spkSheet->WorldTranslate(), pkMesh->WorldTranslate(), "translation");
    // The root's scale of 2 reaches the inner mesh although it has no parent.
    EXPECT_EQ(2.0f, pkMesh->WorldScale());
    ExpectSameVector(spkSheet->WorldBound().Center(), pkMesh->WorldBound().Center(), "centre");
    EXPECT_EQ(spkSheet->WorldBound().Radius(), pkMesh->WorldBound().Radius());
    // The world radius is twice the model radius because of the root's scale of 2.
    EXPECT_FLOAT_EQ(2.0f * spkSheet->ModelBound().Radius(), spkSheet->WorldBound().Radius());

    // A state attached above the sheet ends up in the inner mesh's slot, while the sheet's own
    // slot stays empty.
    EXPECT_EQ(spkCull, pkMesh->States()[RenderState::CULL]);
    EXPECT_EQ(nullptr, spkSheet->States()[RenderState::CULL]);

    RecordingRenderer kRenderer;
    spkSheet->Draw(kRenderer);
    // Drawing the sheet draws exactly one TriMesh, its inner mesh.
    EXPECT_EQ(std::vector<const void*>{ pkMesh }, kRenderer.PointersOf("DrawTriMesh"));
}

TEST(BezierMesh, FindByNameSearchesItselfThenPatchesThenMesh)
{
    struct Case
    {
        const char* acLabel;
        const char* acSelf;
        const char* acState;
        const char* acPatch1;
        const char* acMesh;
        int iFound;             // 0 self, 1 state, 2 patch 1, 3 mesh, -1 none
    };
    // Each case names "x" on a later candidate only, then also on earlier ones, so the first hit
    // moves forward through self, state, patch 1 and mesh.
    const Case akCases[] = {
        { "only the mesh", "a", "b", "c", "x", 3 },
        { "a patch before the mesh", "a", "b", "x", "x", 2 },
        { "the state before the patches", "a", "x", "x", "x", 1 },
        { "the object itself first", "x", "x", "x", "x", 0 },
        { "nobody", "a", "b", "c", "d", -1 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<BezierMesh> spkSheet = MakeSheet(false);
        SmartPointer<CullState> spkCull = new CullState;
        spkSheet->AttachRenderState(spkCull);
        spkSheet->SetName(rkCase.acSelf);
        spkCull->SetName(rkCase.acState);
        spkSheet->GetPatch(1)->SetName(rkCase.acPatch1);
        // The mesh is handed out read-only; only its name is set here, to
        // place it in the search.
        TriMesh* pkMesh = const_cast<TriMesh*>(spkSheet->GetMesh());
        pkMesh->SetName(rkCase.acMesh);
        Object* apkCandidate[4] = { spkSheet, spkCull, spkSheet->GetPatch(1), pkMesh };
        EXPECT_EQ(rkCase.iFound < 0 ? nullptr : apkCandidate[rkCase.iFound],
            spkSheet->FindByName("x"));

        std::vector<Object*> kExpected;
        for (int i = 0; i < 4; i++)
        {
            // Expected order is the candidate order: the collection lists every match in the same
            // order that FindByName tries them.
            if (apkCandidate[i]->GetName() && std::string(apkCandidate[i]->GetName()) == "x")
                kExpected.push_back(apkCandidate[i]);
        }
        std::vector<Object*> kCollected;
        spkSheet->CollectByName("x", kCollected);
        EXPECT_EQ(kExpected, kCollected);
    }
}

TEST(BezierMesh, SearchesFromItAndFromItsParentAgree)
{
    // One state on the Bezier mesh and on its mesh: two links to it, and one
    // search must list it once, whichever object it starts from.
    SmartPointer<Node> spkParent = new Node(1, 1);
    SmartPointer<BezierMesh> spkSheet = MakeSheet(false);
    spkParent->AddChild(spkSheet);
    SmartPointer<CullState> spkCull = new CullState;
    spkCull->SetName("S");
    spkSheet->AttachRenderState(spkCull);
    const_cast<TriMesh*>(spkSheet->GetMesh())->AttachRenderState(spkCull);
    // A search from the parent reaches the state both through the sheet and through its mesh;
    // either start lists it once.
    for (Object* pkStart : { (Object*)spkSheet, (Object*)spkParent })
    {
        SCOPED_TRACE(pkStart == spkSheet ? "from the Bezier mesh" : "from its parent");
        EXPECT_EQ(spkCull, pkStart->FindByName("S"));
        std::vector<Object*> kCollected;
        pkStart->CollectByName("S", kCollected);
        EXPECT_EQ(std::vector<Object*>{ spkCull }, kCollected);
    }
}

TEST(BezierMesh, AMeshChangedThroughItsNameIsPickedOnlyWithinThePatchesAndNotSaved)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(TriMesh&, Node&)> oChange;
        int iHits;              // at mesh triangle 10, patch 1's triangle 2
        bool bSaves;
    };
    // The mesh's own triangles, repeated from the first up to the count.
    auto Triangles = [] (int iTriangles) {
        // The new index array repeats the mesh's 36 indices (12 triangles) from the start, so 24
        // triangles list each triangle twice and 6 keep only the rectangle's first six.
        return [iTriangles] (TriMesh& rkMesh, Node&) {
            int* aiIndex = new int[3 * (size_t)iTriangles];
            for (int i = 0; i < 3 * iTriangles; i++)
                aiIndex[i] = rkMesh.TriangleIndices()[i % 36];
            rkMesh.ResetData(rkMesh.VertexQuantity(), rkMesh.Vertices(), nullptr, nullptr,
                nullptr, iTriangles, aiIndex, nullptr, nullptr, nullptr, nullptr);
        };
    };
    // Picking walks only the patches' 12 triangles, so doubled triangles still give one hit, and
    // six triangles leave out patch 1's triangle 2 and give none. Only the unchanged count with no
    // parent is saved.
    const Case akCases[] = {
        { "its own triangles again", Triangles(12), 1, true },
        { "its triangles twice", Triangles(24), 1, false },
        { "its first six", Triangles(6), 0, false },
        { "a node's child", [] (TriMesh& rkMesh, Node& rkNode) { rkNode.AddChild(&rkMesh); },
          1, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // A stream may name the mesh, and the name search hands it out.
        SmartPointer<BezierMesh> spkSheet = MakeSheet(false);
        const_cast<TriMesh*>(spkSheet->GetMesh())->SetName("inner");
        // The mesh is taken from a loaded stream so that it is reached through its name, the way
        // code with only a stream would reach it.
        std::vector<char> kBytes = SaveToBytes({ spkSheet });
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
        BezierMesh* pkLoaded = DynamicCast<BezierMesh>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkLoaded);
        TriMesh* pkMesh = DynamicCast<TriMesh>(pkLoaded->FindByName("inner"));
        ASSERT_EQ(pkLoaded->GetMesh(), pkMesh);
        std::vector<Object*> kCollected;
        pkLoaded->CollectByName("inner", kCollected);
        EXPECT_EQ(std::vector<Object*>{ pkMesh }, kCollected);

        SmartPointer<Node> spkNode = new Node(1, 1);
        rkCase.oChange(*pkMesh, *spkNode);
        pkLoaded->UpdateSpatial(0.0f, true);
        Picks kPicks;
        pkLoaded->PickRay(Vector3(5.0f / 3.0f, 1.0f / 6.0f, 1.0f), Vector3(0.0f, 0.0f, -1.0f),
            kPicks.m_kRecords);
        ASSERT_EQ((size_t)rkCase.iHits, kPicks.m_kRecords.size());
        for (PickRecord* pkRecord : kPicks.m_kRecords)
        {
            EXPECT_EQ(1, static_cast<BezierMeshPickRecord*>(pkRecord)->m_iPatch);
            EXPECT_EQ(2, static_cast<BezierMeshPickRecord*>(pkRecord)->m_iTriangle);
        }

        // What the loader would refuse is not saved: with the node, which
        // may have taken the mesh as its child.
        Stream kSaved;
        // The node is saved with the sheet so its child link to the mesh is part of what the save
        // checks.
        EXPECT_EQ(rkCase.bSaves, kSaved.Save({ pkLoaded, spkNode })) << kSaved.GetError();
    }
}

TEST(BezierMesh, PrintTreeHoldsGeometryMeshAndPatches)
{
    SmartPointer<BezierMesh> spkSheet = MakeSheet(false);
    spkSheet->SetName("sheet");
    std::unique_ptr<TextTree> pkTree(spkSheet->PrintTree());
    // Three lines for the mesh itself, and three children: the Geometry part under the same name,
    // the inner mesh, and a list of the two patches in order.
    ASSERT_EQ(3, pkTree->GetTextCount());
    EXPECT_STREQ("TavBezierMesh <sheet>", pkTree->GetText(0));
    EXPECT_STREQ("patch quantity = 2", pkTree->GetText(1));
    EXPECT_STREQ("tessellation level = 1", pkTree->GetText(2));
    ASSERT_EQ(3, pkTree->GetChildCount());
    EXPECT_STREQ("TavGeometry <sheet>", pkTree->GetChild(0)->GetText(0));
    EXPECT_STREQ("TavTriMesh", pkTree->GetChild(1)->GetText(0));
    const TextTree* pkPatches = pkTree->GetChild(2);
    EXPECT_STREQ("patches", pkPatches->GetText(0));
    ASSERT_EQ(2, pkPatches->GetChildCount());
    EXPECT_STREQ("TavBezierRectangle2", pkPatches->GetChild(0)->GetText(0));
    EXPECT_STREQ("TavBezierTriangle2", pkPatches->GetChild(1)->GetText(0));
}

ZYL_STREAM_SAMPLE("TavBezierMesh", "sheet with every array", [] {
    // A sample with colours, texture coordinates, the full flag and a cull state, so every
    // optional part is written.
    SmartPointer<BezierMesh> spkSheet = MakeSheet(true);
    spkSheet->SetName("sheet");
    spkSheet->AttachRenderState(new CullState);
    return SmartPointer<Object>(spkSheet);
})

ZYL_STREAM_SAMPLE("TavBezierMesh", "cylinder at level 0", [] {
    SmartPointer<BezierPatch>* aspkPatch = new SmartPointer<BezierPatch>[1];
    // A single cylinder patch at level 0 over eight of the sheet's points, 0, 1, 2, 9, 3, 4, 5 and
    // 11.
    aspkPatch[0] = new BezierCylinder3(1, new int[8] { 0, 1, 2, 9, 3, 4, 5, 11 });
    return SmartPointer<Object>(new BezierMesh(1, aspkPatch, g_akSheet, nullptr, nullptr,
        true, 0));
})

TEST(BezierMesh, LoadedMeshPicksLikeTheSavedOne)
{
    SmartPointer<BezierMesh> spkSheet = MakeSheet(true);
    std::vector<char> kBytes = SaveToBytes({ spkSheet });
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    BezierMesh* pkLoaded = DynamicCast<BezierMesh>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(1, pkLoaded->Level());
    ASSERT_EQ(2, pkLoaded->PatchQuantity());
    // Comparing type record addresses checks that patch 1 was loaded as a BezierTriangle2 and not
    // as another patch type.
    EXPECT_EQ(&BezierTriangle2::ms_kTypeRecord, &pkLoaded->GetPatch(1)->GetTypeRecord());
    EXPECT_EQ(12, pkLoaded->GetMesh()->TriangleQuantity());

    pkLoaded->UpdateSpatial(0.0f, true);
    Picks kPicks;
    pkLoaded->PickRay(Vector3(5.0f / 3.0f, 1.0f / 6.0f, 1.0f), Vector3(0.0f, 0.0f, -1.0f),
        kPicks.m_kRecords);
    ASSERT_EQ(1u, kPicks.m_kRecords.size());
    EXPECT_EQ(1, static_cast<BezierMeshPickRecord*>(kPicks.m_kRecords[0])->m_iPatch);
    EXPECT_EQ(2, static_cast<BezierMeshPickRecord*>(kPicks.m_kRecords[0])->m_iTriangle);
}

TEST(BezierMesh, LoaderChecksPatchesMeshAndLevel)
{
    struct Case
    {
        const char* acLabel;
        MeshStream kStream;
        bool bLoads;
    };
    // Starts from the default stream, which loads, and applies one change, so each case breaks a
    // single rule.
    auto Make = [] (auto oChange) {
        MeshStream kStream;
        oChange(kStream);
        return kStream;
    };
    // Level 1 over one quadratic triangle needs 6 vertices and 4 triangles in the mesh.
    auto LevelOne = [] (MeshStream& rkStream) {
        rkStream.iLevel = 1;
        rkStream.iMeshVertices = 6;
        rkStream.kMeshIndices = g_kLevelOneTriangles;
    };
    const Case akCases[] = {
        { "one patch at level 0", MeshStream(), true },
        { "one patch at level 1", Make(LevelOne), true },
        { "the same patch twice", Make([] (MeshStream& rkS) {
              // Two links to the same patch are accepted; at level 0 each gives 3 vertices and 1
              // triangle, hence 6 vertices and 2 triangles.
              rkS.iPatchQuantity = 2;
              rkS.iMeshVertices = 6;
              rkS.kMeshIndices = { 0, 1, 2, 3, 4, 5 }; }), true },
        { "negative level", Make([] (MeshStream& rkS) { rkS.iLevel = -1; }), false },
        { "level 15", Make([] (MeshStream& rkS) { rkS.iLevel = 15; }), false },
        { "missing patch", Make([] (MeshStream& rkS) { rkS.iPatchID = 0; }), false },
        { "the mesh as a patch", Make([] (MeshStream& rkS) { rkS.iPatchID = 3; }), false },
        { "missing mesh", Make([] (MeshStream& rkS) { rkS.iMeshID = 0; }), false },
        { "the patch as the mesh", Make([] (MeshStream& rkS) { rkS.iMeshID = 2; }), false },
        { "mesh with a vertex too many", Make([] (MeshStream& rkS) {
              rkS.iMeshVertices = 4; }), false },
        { "mesh with a triangle too many", Make([] (MeshStream& rkS) {
              rkS.kMeshIndices = { 0, 1, 2, 2, 1, 0 }; }), false },
        { "level 1 over a level-0 mesh", Make([] (MeshStream& rkS) { rkS.iLevel = 1; }), false },
        { "mesh that is a node's child", Make([] (MeshStream& rkS) {
              rkS.bNodeHoldsMesh = true; }), false },
        { "mesh that is the child of a node recorded after it", Make([] (MeshStream& rkS) {
              rkS.bNodeHoldsMesh = true;
              rkS.bNodeRecordLast = true; }), false },
        { "negative patch count", Make([] (MeshStream& rkS) { rkS.iPatchQuantity = -1; }), false },
        { "huge patch count", Make([] (MeshStream& rkS) {
              rkS.iPatchQuantity = 1 << 28; }), false },
        { "1.01 with the skipped bytes", Make([&] (MeshStream& rkS) {
              LevelOne(rkS);
              rkS.acVersion = "1.01";
              rkS.bSkippedBytes = true; }), true },
        { "1.02 without them", Make([&] (MeshStream& rkS) {
              LevelOne(rkS);
              rkS.acVersion = "1.02"; }), true },
        { "1.01 without them", Make([&] (MeshStream& rkS) {
              LevelOne(rkS);
              rkS.acVersion = "1.01"; }), false },
        { "1.02 with them", Make([&] (MeshStream& rkS) {
              LevelOne(rkS);
              rkS.acVersion = "1.02";
              rkS.bSkippedBytes = true; }), false },
    };
    for (const Case& rkCase : akCases)
    {
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(rkCase.kStream.Bytes())) << rkCase.acLabel;
    }

    // The level read after the skipped bytes of an old stream.
    MeshStream kOld = Make(LevelOne);
    kOld.acVersion = "1.01";
    kOld.bSkippedBytes = true;
    StreamBytes kBytes = kOld.Bytes();
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    EXPECT_EQ(1, static_cast<BezierMesh*>(kStream.GetObjectAt(0))->Level());
}
