/*
 * Exercises TriMesh and CreateRectangleMesh. Stream samples named "TavTriMesh" build meshes with
 * all arrays, one triangle, none, or arrays taken away by ResetData. The tests cover ray picking
 * through a transformed node, area-weighted normals, which triangles ResetData keeps, the colour
 * array added for bump coordinates, render calls after UpdateStates, and print-tree text. They
 * also check rectangle grids, version 1.02 stream records, and malformed records that must fail to
 * load.
 */
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylCreateRectangleMesh.h"
#include "ZylNode.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMeshPickRecord.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Zyl;

namespace
{

// A mesh with every per-vertex array.
TriMesh* MakeFullMesh ()
{
    // Vertex i sits at (i & 1, i >> 1, 0.5 i), so vertex 1 is (1, 0, 0.5). Its colour red is 0.25
    // i, and texture set t holds (0.125 t, i).
    const int iQuantity = 4;
    Vector3* akVertex = new Vector3[iQuantity];
    Vector3* akNormal = new Vector3[iQuantity];
    ColorRGB* akColor = new ColorRGB[iQuantity];
    Vector2* aakTexture[5];
    for (Vector2*& rakTexture : aakTexture)
        rakTexture = new Vector2[iQuantity];
    for (int i = 0; i < iQuantity; i++)
    {
        akVertex[i] = Vector3((float)(i & 1), (float)(i >> 1), 0.5f * i);
        akNormal[i] = Vector3::UNIT_Z;
        akColor[i] = ColorRGB(0.25f * i, 0.5f, 1.0f);
        for (int t = 0; t < 5; t++)
            aakTexture[t][i] = Vector2(0.125f * t, (float)i);
    }
    // Two triangles, (0, 1, 3) and (0, 3, 2). The arrays are passed to the mesh and not freed
    // here.
    int* aiIndex = new int[6] { 0, 1, 3, 0, 3, 2 };
    return new TriMesh(iQuantity, akVertex, akNormal, akColor, aakTexture[0], 2, aiIndex,
        aakTexture[1], aakTexture[2], aakTexture[3], aakTexture[4]);
}

// The full mesh after a ResetData that keeps its counts but hands over no
// index array, and no per-vertex array either unless asked to keep them.
TriMesh* MakeMeshResetWithoutArrays (bool bKeepVertices)
{
    TriMesh* pkMesh = MakeFullMesh();
    if (bKeepVertices)
    {
        // The counts stay 4 and 2, but the index array is null. The test
        // ResetDataWithoutAnArrayLeavesNothingOfItToCount expects the triangle count to drop to 0.
        pkMesh->ResetData(4, pkMesh->Vertices(), pkMesh->Normals(), pkMesh->Colors(),
            pkMesh->Textures0(), 2, nullptr, pkMesh->Textures1(), pkMesh->Textures2(),
            pkMesh->Textures3(), pkMesh->TexturesBump());
    }
    else
    {
        pkMesh->ResetData(4, nullptr, nullptr, nullptr, nullptr, 2, nullptr, nullptr, nullptr,
            nullptr, nullptr);
    }
    return pkMesh;
}

// The hits of a pick ray, released with the helper.
struct Picks
{
    // Frees every record the pick appended, including when an assertion leaves the test early.
    ~Picks ()
    {
        for (PickRecord* pkRecord : m_kRecords)
            delete pkRecord;
    }
    std::vector<PickRecord*> m_kRecords;
};

}

ZYL_STREAM_SAMPLE("TavTriMesh", "every array", [] {
    SmartPointer<TriMesh> spkMesh = MakeFullMesh();
    spkMesh->SetName("full");
    spkMesh->LocalRotate() = Matrix3(Vector3::UNIT_X, 0.25f);
    return SmartPointer<Object>(spkMesh);
})

ZYL_STREAM_SAMPLE("TavTriMesh", "one triangle", [] {
    return SmartPointer<Object>(MakeTriangleMesh());
})

ZYL_STREAM_SAMPLE("TavTriMesh", "no vertices", [] {
    return SmartPointer<Object>(new TriMesh);
})

ZYL_STREAM_SAMPLE("TavTriMesh", "vertices and triangles taken away", [] {
    return SmartPointer<Object>(MakeMeshResetWithoutArrays(false));
})

ZYL_STREAM_SAMPLE("TavTriMesh", "triangles taken away", [] {
    return SmartPointer<Object>(MakeMeshResetWithoutArrays(true));
})

TEST(TriMesh, PickRayTable)
{
    struct Case
    {
        const char* acLabel;
        float fScale;
        float fTurn;            // about Z
        Vector3 kTranslate;
        Vector3 kOrigin, kDirection;
        bool bHit;
        float fT, fB0, fB1, fB2;
    };
    const Vector3 kShift(10.0f, -4.0f, 2.0f);
    const Case akCases[] = {
        { "hit from above", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(0.25f, 0.25f, 1.0f), Vector3(0.0f, 0.0f, -1.0f), true, 1.0f, 0.5f, 0.25f, 0.25f },
        { "reversed ray", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(0.25f, 0.25f, 1.0f), Vector3(0.0f, 0.0f, 1.0f), false, 0, 0, 0, 0 },
        { "back face from below", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(0.5f, 0.25f, -2.0f), Vector3(0.0f, 0.0f, 0.5f), true, 4.0f, 0.25f, 0.5f, 0.25f },
        { "triangle behind the origin", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(0.25f, 0.25f, -1.0f), Vector3(0.0f, 0.0f, -1.0f), false, 0, 0, 0, 0 },
        { "parallel above the plane", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(-1.0f, 0.25f, 0.5f), Vector3(1.0f, 0.0f, 0.0f), false, 0, 0, 0, 0 },
        { "parallel in the plane", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(-1.0f, 0.25f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), false, 0, 0, 0, 0 },
        { "beside the triangle", 1.0f, 0.0f, Vector3::ZERO,
          Vector3(0.75f, 0.75f, 1.0f), Vector3(0.0f, 0.0f, -1.0f), false, 0, 0, 0, 0 },
        { "transformed world keeps t", 2.0f, 0.5f * 3.14159265f, kShift,
          kShift + 2.0f * (Matrix3(Vector3::UNIT_Z, 0.5f * 3.14159265f)
              * Vector3(0.25f, 0.25f, 1.0f)),
          Vector3(0.0f, 0.0f, -1.0f), true, 2.0f, 0.5f, 0.25f, 0.25f },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Node> spkRoot = new Node(1, 1);
        SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
        spkRoot->AddChild(spkMesh);
        spkMesh->LocalScale() = rkCase.fScale;
        spkMesh->LocalRotate() = Matrix3(Vector3::UNIT_Z, rkCase.fTurn);
        spkMesh->LocalTranslate() = rkCase.kTranslate;
        // The update carries the local scale, turn and shift into the world transform that the
        // pick works in.
        spkRoot->UpdateSpatial(0.0f, true);

        Picks kPicks;
        spkRoot->PickRay(rkCase.kOrigin, rkCase.kDirection, kPicks.m_kRecords);
        // Back faces are picked: the "back face from below" case hits the same triangle from the
        // other side.
        ASSERT_EQ(rkCase.bHit ? 1u : 0u, kPicks.m_kRecords.size());
        if (!rkCase.bHit)
            continue;
        TriMeshPickRecord* pkRecord = dynamic_cast<TriMeshPickRecord*>(kPicks.m_kRecords[0]);
        ASSERT_NE(nullptr, pkRecord);
        EXPECT_EQ(spkMesh, pkRecord->m_spkObject);
        EXPECT_EQ(0, pkRecord->m_iTriangle);
        // t is counted in units of the direction vector, not of distance. From z = -2 with
        // direction (0, 0, 0.5), the plane z = 0 lies at t = 4. In the transformed case the scale
        // of 2 lifts the origin to two units above the plane, so t = 2.
        EXPECT_NEAR(rkCase.fT, pkRecord->m_fT, 1e-5f);
        EXPECT_NEAR(rkCase.fB0, pkRecord->m_fB0, 1e-5f);
        EXPECT_NEAR(rkCase.fB1, pkRecord->m_fB1, 1e-5f);
        EXPECT_NEAR(rkCase.fB2, pkRecord->m_fB2, 1e-5f);
    }
}

TEST(TriMesh, PickRecordsHoldTheirMesh)
{
    Picks kPicks;
    {
        SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
        spkMesh->UpdateSpatial(0.0f, true);
        spkMesh->PickRay(Vector3(0.25f, 0.25f, 1.0f), Vector3(0.0f, 0.0f, -1.0f),
            kPicks.m_kRecords);
    }
    ASSERT_EQ(1u, kPicks.m_kRecords.size());
    // The inner scope dropped the test's pointer. The count of 1 is the record's own reference,
    // which keeps the mesh alive.
    EXPECT_EQ(1, kPicks.m_kRecords[0]->m_spkObject->GetReferences());
}

TEST(TriMesh, ComputeNormalsWeighsByAreaAndZeroesUnusedVertices)
{
    // A unit right triangle in z = 0 and a larger one in x = 0 share the
    // edge from vertex 0 to vertex 2; vertex 4 is used by no triangle.
    Vector3* akVertex = new Vector3[5] {
        Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f),
        Vector3(0.0f, 0.0f, 3.0f), Vector3(5.0f, 5.0f, 5.0f) };
    int* aiIndex = new int[6] { 0, 1, 2, 0, 2, 3 };
    SmartPointer<TriMesh> spkMesh = new TriMesh(5, akVertex, nullptr, nullptr, nullptr, 2,
        aiIndex);

    // Each face normal is the unnormalised cross product of its edges, so larger faces weigh more.
    // (v1 - v0) x (v2 - v0) = (0, 0, 1) and (v2 - v0) x (v3 - v0) = (3, 0, 0). Vertices 0 and 2
    // sum to (3, 0, 1) and normalise to (3, 0, 1) / sqrt 10.
    spkMesh->ComputeNormals();

    // Face normals (0, 0, 1) and (3, 0, 0): the shared vertices lean to
    // the larger face.
    const float fInvLength = 1.0f / std::sqrt(10.0f);
    const Vector3 akExpected[5] = {
        Vector3(3.0f * fInvLength, 0.0f, fInvLength), Vector3::UNIT_Z,
        Vector3(3.0f * fInvLength, 0.0f, fInvLength), Vector3::UNIT_X, Vector3::ZERO };
    ASSERT_NE(nullptr, spkMesh->Normals());
    for (int i = 0; i < 5; i++)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(akExpected[i][c], spkMesh->Normals()[i][c], 1e-6f) << i << "," << c;
    }
}

TEST(TriMesh, ResetDataRecomputesTheBoundOnlyForNewVertices)
{
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    spkMesh->ModelBound() = BoundingSphere(Vector3(9.0f, 9.0f, 9.0f), 9.0f);
    Vector3* akSame = spkMesh->Vertices();
    // Passing the same vertex pointer keeps the old bound, so the radius stays 9.
    spkMesh->ResetData(3, akSame, nullptr, nullptr, nullptr, 1, spkMesh->TriangleIndices(),
        nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(9.0f, spkMesh->ModelBound().Radius());

    Vector3* akNew = new Vector3[3] { Vector3(0.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f),
        Vector3(1.0f, 0.0f, 0.0f) };
    spkMesh->ResetData(3, akNew, nullptr, nullptr, nullptr, 1, spkMesh->TriangleIndices(),
        nullptr, nullptr, nullptr, nullptr);
    // The new points span x from 0 to 2, giving a sphere centred at x = 1 with radius 1.
    EXPECT_FLOAT_EQ(1.0f, spkMesh->ModelBound().Radius());
    EXPECT_FLOAT_EQ(1.0f, spkMesh->ModelBound().Center().X());
}

TEST(TriMesh, ResetDataWithoutAnArrayLeavesNothingOfItToCount)
{
    for (bool bKeepVertices : { false, true })
    {
        SCOPED_TRACE(bKeepVertices ? "vertices kept" : "no vertex array");
        SmartPointer<TriMesh> spkMesh = MakeMeshResetWithoutArrays(bKeepVertices);
        // Saving, printing and picking read as many elements as counted.
        ASSERT_EQ(bKeepVertices ? 4 : 0, spkMesh->VertexQuantity());
        ASSERT_EQ(0, spkMesh->TriangleQuantity());

        std::unique_ptr<TextTree> pkTree(spkMesh->PrintTree());
        // The triangles child holds only its heading once the count is 0. The vertices child holds
        // its heading plus one line for each vertex still counted.
        EXPECT_EQ(1, pkTree->GetChild(1)->GetTextCount());
        const TextTree* pkVertices = pkTree->GetChild(0)->GetChild(1);
        EXPECT_EQ(bKeepVertices ? 5 : 1, pkVertices->GetTextCount());
    }
}

namespace
{

// The first iQuantity corners of a unit square, then a point off it, in a
// new array.
Vector3* MakeSquareVertices (int iQuantity)
{
    // iQuantity must be at most 5, the size of this table.
    static const Vector3 s_akCorner[5] = { Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
        Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), Vector3(2.0f, 2.0f, 0.0f) };
    Vector3* akVertex = new Vector3[(size_t)iQuantity];
    std::copy_n(s_akCorner, iQuantity, akVertex);
    return akVertex;
}

int* NewIndices (std::initializer_list<int> kIndices)
{
    int* aiIndex = new int[kIndices.size()];
    std::copy(kIndices.begin(), kIndices.end(), aiIndex);
    return aiIndex;
}

}

TEST(TriMesh, ResetDataKeepsOnlyTheTrianglesWithinTheVertices)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(TriMesh&)> oReset;
        int iVertices;
        std::vector<int> kIndices;
    };
    // The square starts as (0, 1, 2) and (1, 3, 2): a ray at (0.25, 0.25)
    // meets the first, one at (0.75, 0.75) the second.
    const Case akCases[] = {
        { "indices without vertices", [] (TriMesh& rkMesh) {
              rkMesh.ResetData(3, nullptr, nullptr, nullptr, nullptr, 1, NewIndices({ 0, 1, 2 }),
                  nullptr, nullptr, nullptr, nullptr); }, 0, {} },
        { "fewer vertices, as a geometry", [] (TriMesh& rkMesh) {
              Geometry& rkGeometry = rkMesh;
              // The Geometry overload takes no triangle arguments. Cutting to 3 vertices leaves
              // (1, 3, 2) with an index past the end, so only (0, 1, 2) stays.
              rkGeometry.ResetData(3, MakeSquareVertices(3), nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr); }, 3, { 0, 1, 2 } },
        { "an index at the vertex count", [] (TriMesh& rkMesh) {
              rkMesh.ResetData(3, MakeSquareVertices(3), nullptr, nullptr, nullptr, 2,
                  NewIndices({ 1, 3, 2, 0, 1, 2 }), nullptr, nullptr, nullptr, nullptr); },
          3, { 0, 1, 2 } },
        { "a negative index between two that fit", [] (TriMesh& rkMesh) {
              // Of the 3 triangles, the middle one holds -1 and is dropped. The two on either side
              // keep their order.
              rkMesh.ResetData(5, MakeSquareVertices(5), nullptr, nullptr, nullptr, 3,
                  NewIndices({ 0, 1, 2, 1, -1, 2, 1, 3, 2 }), nullptr, nullptr, nullptr,
                  nullptr); }, 5, { 0, 1, 2, 1, 3, 2 } },
        { "the same arrays", [] (TriMesh& rkMesh) {
              rkMesh.ResetData(4, rkMesh.Vertices(), nullptr, nullptr, nullptr, 2,
                  rkMesh.TriangleIndices(), nullptr, nullptr, nullptr, nullptr); },
          4, { 0, 1, 2, 1, 3, 2 } },
    };
    // Each case on its own, so that a failed assertion ends only that case.
    auto oCheck = [] (const Case& rkCase) {
        SmartPointer<TriMesh> spkMesh = new TriMesh(4, MakeSquareVertices(4), nullptr, nullptr,
            nullptr, 2, NewIndices({ 0, 1, 2, 1, 3, 2 }));
        rkCase.oReset(*spkMesh);
        ASSERT_EQ(rkCase.iVertices, spkMesh->VertexQuantity());
        ASSERT_EQ((int)rkCase.kIndices.size() / 3, spkMesh->TriangleQuantity());
        EXPECT_EQ(rkCase.kIndices, std::vector<int>(spkMesh->TriangleIndices(),
            spkMesh->TriangleIndices() + rkCase.kIndices.size()));

        // Picking meets what is left; saving gives bytes that load.
        spkMesh->UpdateSpatial(0.0f, true);
        for (float fAt : { 0.25f, 0.75f })
        {
            Picks kPicks;
            spkMesh->PickRay(Vector3(fAt, fAt, 1.0f), Vector3(0.0f, 0.0f, -1.0f),
                kPicks.m_kRecords);
            size_t uiTriangle = fAt < 0.5f ? 0 : 1;
            // Triangle 1 is hit at 0.75 only if at least 6 indices survive. Triangle 0 is hit at
            // 0.25 if any survive.
            bool bKept = rkCase.kIndices.size() > 3 * uiTriangle;
            EXPECT_EQ(bKept ? 1u : 0u, kPicks.m_kRecords.size()) << "at " << fAt;
        }
        // After ResetData, saving must still write bytes that a fresh Stream loads.
        std::vector<char> kBytes = SaveToBytes({ spkMesh });
        ASSERT_FALSE(kBytes.empty());
        Stream kLoaded;
        EXPECT_TRUE(kLoaded.Load(kBytes.data(), (int)kBytes.size())) << kLoaded.GetError();
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        oCheck(rkCase);
    }
}

TEST(TriMesh, BumpCoordinatesWithoutColoursGetAColourArray)
{
    Vector3* akVertex = new Vector3[3] { Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y };
    Vector2* akBump = new Vector2[3] { Vector2::ZERO, Vector2::UNIT_X, Vector2::UNIT_Y };
    SmartPointer<TriMesh> spkMesh = new TriMesh(3, akVertex, nullptr, nullptr, nullptr, 1,
        new int[3] { 0, 1, 2 }, nullptr, nullptr, nullptr, akBump);
    // Giving bump coordinates without colours makes the mesh create a colour array, filled with
    // black here.
    ASSERT_NE(nullptr, spkMesh->Colors());
    EXPECT_EQ(ColorRGB::BLACK, spkMesh->Colors()[2]);
}

TEST(TriMesh, DrawHandsOverShadersAndStatesOnlyOnceTheyAreResolved)
{
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
    spkRenderer->SetCamera(MakeWideCamera());
    SmartPointer<TriMesh> spkMesh = MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f));
    spkMesh->UpdateSpatial(0.0f, true);

    // Before UpdateStates, the draw records only DrawTriMesh, with no shader binds or state calls.
    spkRenderer->DrawScene(spkMesh);
    EXPECT_EQ(std::vector<std::string>{ "DrawTriMesh" }, spkRenderer->Slots());

    spkMesh->UpdateStates(nullptr);
    spkRenderer->Clear();
    spkRenderer->DrawScene(spkMesh);
    std::vector<std::string> kSlots = spkRenderer->Slots();
    ASSERT_GE(kSlots.size(), 4u);
    EXPECT_EQ("BindVertexShader", kSlots[0]);
    EXPECT_EQ("BindPixelShader", kSlots[1]);
    EXPECT_EQ("SetAlphaState", kSlots[2]);
    EXPECT_EQ("DrawTriMesh", kSlots.back());
    // The alpha state handed to the renderer is the very object held in the mesh's state array.
    EXPECT_EQ(std::vector<const void*>{ spkMesh->States()[RenderState::ALPHA] },
        spkRenderer->PointersOf("SetAlphaState"));
}

TEST(TriMesh, PrintTreeDescribesVerticesAndTriangles)
{
    SmartPointer<TriMesh> spkMesh = MakeFullMesh();
    std::unique_ptr<TextTree> pkTree(spkMesh->PrintTree());
    EXPECT_STREQ("TavTriMesh", pkTree->GetText(0));
    EXPECT_STREQ("triangle quantity = 2", pkTree->GetText(1));
    const TextTree* pkTriangles = pkTree->GetChild(1);
    ASSERT_EQ(3, pkTriangles->GetTextCount());
    EXPECT_STREQ("triangles", pkTriangles->GetText(0));
    // Text 0 is the heading, so text 2 is the second triangle, (0, 3, 2).
    EXPECT_STREQ("<    0,    3,    2>", pkTriangles->GetText(2));

    const TextTree* pkGeometry = pkTree->GetChild(0);
    EXPECT_STREQ("vertex quantity = 4", pkGeometry->GetText(2));
    const TextTree* pkVertices = pkGeometry->GetChild(1);
    ASSERT_EQ(5, pkVertices->GetTextCount());
    // Text 2 is vertex 1: position (1, 0, 0.5), red 0.25, and texture set t at (0.125 t, 1).
    EXPECT_STREQ("(x: 1.000000, y: 0.000000, z: 0.500000)"
        "(nx: 0.000000, ny: 0.000000, nz: 1.000000)"
        "(r: 0.250000, g: 0.500000, b: 1.000000)"
        "(tx: 0.000000, ty: 1.000000)(tx: 0.125000, ty: 1.000000)"
        "(tx: 0.250000, ty: 1.000000)(tx: 0.375000, ty: 1.000000)"
        "(tx: 0.500000, ty: 1.000000)", pkVertices->GetText(2));
}

TEST(CreateRectangleMesh, TheGamesBillboardPicture)
{
    TriMesh* pkMesh = nullptr;
    // The flags false, false, true leave normals and colours out and keep the first texture
    // coordinates. A 2 x 2 grid gives the four corners at plus or minus the extents.
    ASSERT_TRUE(CreateRectangleMesh(pkMesh, Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y,
        Vector3::UNIT_Z, 3.5f, 5.0f, false, false, true, 2, 2));
    SmartPointer<TriMesh> spkMesh = pkMesh;

    ASSERT_EQ(4, spkMesh->VertexQuantity());
    EXPECT_EQ(nullptr, spkMesh->Normals());
    EXPECT_EQ(nullptr, spkMesh->Colors());
    EXPECT_EQ(nullptr, spkMesh->Textures1());
    const Vector3 akVertex[4] = { Vector3(-3.5f, -5.0f, 0.0f), Vector3(3.5f, -5.0f, 0.0f),
        Vector3(-3.5f, 5.0f, 0.0f), Vector3(3.5f, 5.0f, 0.0f) };
    const Vector2 akTexture[4] = { Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f),
        Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f) };
    for (int i = 0; i < 4; i++)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_FLOAT_EQ(akVertex[i][c], spkMesh->Vertices()[i][c]) << i;
        EXPECT_FLOAT_EQ(akTexture[i].X(), spkMesh->Textures0()[i].X()) << i;
        EXPECT_FLOAT_EQ(akTexture[i].Y(), spkMesh->Textures0()[i].Y()) << i;
    }
    ASSERT_EQ(2, spkMesh->TriangleQuantity());
    EXPECT_EQ((std::vector<int>{ 0, 1, 3, 0, 3, 2 }),
        std::vector<int>(spkMesh->TriangleIndices(), spkMesh->TriangleIndices() + 6));
    EXPECT_FLOAT_EQ(0.0f, spkMesh->ModelBound().Center().Length());
    // The bound is centred at the origin, with its radius reaching a corner: sqrt(3.5^2 + 5^2).
    EXPECT_FLOAT_EQ(std::sqrt(3.5f * 3.5f + 5.0f * 5.0f), spkMesh->ModelBound().Radius());
}

TEST(CreateRectangleMesh, GridsDivideInFloatingPoint)
{
    TriMesh* pkMesh = nullptr;
    ASSERT_TRUE(CreateRectangleMesh(pkMesh, Vector3(0.0f, 0.0f, 1.0f), Vector3::UNIT_X,
        Vector3(0.0f, 2.0f, 0.0f), Vector3::UNIT_Z, 3.0f, 1.0f, true, true, true, 4, 2));
    SmartPointer<TriMesh> spkMesh = pkMesh;

    // A 4 x 2 grid gives 8 vertices and (4 - 1)(2 - 1) cells of two triangles each, 6 in all.
    // Indices run row by row with 4 per row, so the first cell is 0, 1, 5 and 0, 5, 4.
    ASSERT_EQ(8, spkMesh->VertexQuantity());
    ASSERT_EQ(6, spkMesh->TriangleQuantity());
    EXPECT_EQ((std::vector<int>{ 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5 }),
        std::vector<int>(spkMesh->TriangleIndices(), spkMesh->TriangleIndices() + 12));
    // Column 1 of 4 sits a third of the way: x = (2/3 - 1) 3.
    EXPECT_FLOAT_EQ(-1.0f, spkMesh->Vertices()[1].X());
    EXPECT_FLOAT_EQ(1.0f / 3.0f, spkMesh->Textures0()[1].X());
    // The axes are not normalised: row 1 lies at +extent1 along (0, 2, 0).
    EXPECT_FLOAT_EQ(2.0f, spkMesh->Vertices()[5].Y());
    EXPECT_FLOAT_EQ(1.0f, spkMesh->Vertices()[5].Z());
    EXPECT_EQ(Vector3::UNIT_Z.Z(), spkMesh->Normals()[7].Z());
    EXPECT_EQ(ColorRGB::BLACK, spkMesh->Colors()[7]);
}

TEST(CreateRectangleMesh, RebuildingReplacesEveryArray)
{
    Vector3* akVertex = new Vector3[3] { Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y };
    Vector2* akBump = new Vector2[3] { Vector2::ZERO, Vector2::UNIT_X, Vector2::UNIT_Y };
    TriMesh* pkMesh = new TriMesh(3, akVertex, nullptr, nullptr, nullptr, 1,
        new int[3] { 0, 1, 2 }, nullptr, nullptr, nullptr, akBump);
    SmartPointer<TriMesh> spkMesh = pkMesh;

    // The call is given the existing mesh pointer and rebuilds that same object. A 3 x 2 grid
    // gives 6 vertices and 4 triangles, and the bump and colour arrays are gone.
    ASSERT_TRUE(CreateRectangleMesh(pkMesh, Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y,
        Vector3::UNIT_Z, 1.0f, 1.0f, false, false, true, 3, 2));

    EXPECT_EQ(spkMesh, pkMesh);
    EXPECT_EQ(6, spkMesh->VertexQuantity());
    EXPECT_EQ(4, spkMesh->TriangleQuantity());
    EXPECT_EQ(nullptr, spkMesh->TexturesBump());
    EXPECT_EQ(nullptr, spkMesh->Colors());
    // Unit extents put the corners at distance sqrt 2 from the centre.
    EXPECT_FLOAT_EQ(std::sqrt(2.0f), spkMesh->ModelBound().Radius());
}

TEST(CreateRectangleMesh, RefusesFewerThanTwoSamples)
{
    const int aaiSamples[][2] = { { 1, 2 }, { 2, 1 }, { 0, 5 }, { -3, 2 }, { 2, -1 } };
    SmartPointer<TriMesh> spkExisting = MakeTriangleMesh();
    for (const int* aiSamples : aaiSamples)
    {
        TriMesh* pkNone = nullptr;
        EXPECT_FALSE(CreateRectangleMesh(pkNone, Vector3::ZERO, Vector3::UNIT_X,
            Vector3::UNIT_Y, Vector3::UNIT_Z, 1.0f, 1.0f, true, true, true,
            aiSamples[0], aiSamples[1]));
        // A refused call leaves a null pointer null.
        EXPECT_EQ(nullptr, pkNone);

        TriMesh* pkMesh = spkExisting;
        EXPECT_FALSE(CreateRectangleMesh(pkMesh, Vector3::ZERO, Vector3::UNIT_X,
            Vector3::UNIT_Y, Vector3::UNIT_Z, 1.0f, 1.0f, true, true, true,
            aiSamples[0], aiSamples[1]));
        // A refused rebuild leaves the existing mesh at its 3 vertices.
        EXPECT_EQ(3, spkExisting->VertexQuantity());
    }
}

TEST(TriMeshStream, VersionOneTwoCarriesOnlyTheFirstCoordinates)
{
    StreamBytes kBytes;
    // The record is written by hand in the version 1.02 layout.
    kBytes.Header("1.02").Top({ 1 }, 1).ObjectPart("TavTriMesh", 1);
    SpatialPart(kBytes);
    kBytes.Int(3);
    for (float fValue : { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f })
        kBytes.Float(fValue);
    // In this layout only the first coordinate array follows. Its six floats make (0, 0.5), (1,
    // 1.5) and (2, 2.5), so vertex 2 reads 2.5.
    kBytes.Int(0).Int(0).Int(1);
    for (int i = 0; i < 6; i++)
        kBytes.Float(0.5f * i);
    kBytes.Float(0.5f).Float(0.5f).Float(0.0f).Float(1.0f);
    kBytes.Int(1).Int(0).Int(1).Int(2);

    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    TriMesh* pkMesh = DynamicCast<TriMesh>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkMesh);
    ASSERT_NE(nullptr, pkMesh->Textures0());
    EXPECT_FLOAT_EQ(2.5f, pkMesh->Textures0()[2].Y());
    EXPECT_EQ(nullptr, pkMesh->Textures1());
    EXPECT_EQ(nullptr, pkMesh->Textures2());
    EXPECT_EQ(nullptr, pkMesh->Textures3());
    EXPECT_EQ(nullptr, pkMesh->TexturesBump());
    EXPECT_EQ(1, pkMesh->TriangleQuantity());
}

TEST(TriMeshStream, MalformedRecordsFailCleanly)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oWrite;
    };
    const Case akCases[] = {
        { "triangle index at the vertex count", [] (StreamBytes& rkBytes) {
            TriMeshRecord(rkBytes, 1, 3, { 0, 1, 3 }); } },
        { "negative triangle index", [] (StreamBytes& rkBytes) {
            TriMeshRecord(rkBytes, 1, 3, { 0, -1, 2 }); } },
        { "huge vertex count", [] (StreamBytes& rkBytes) {
            rkBytes.ObjectPart("TavTriMesh", 1);
            SpatialPart(rkBytes);
            // The vertex count is 0x7fffffff, with no data behind it.
            rkBytes.Int(0x7fffffff).Int(0); } },
        { "negative vertex count", [] (StreamBytes& rkBytes) {
            rkBytes.ObjectPart("TavTriMesh", 1);
            SpatialPart(rkBytes);
            rkBytes.Int(-3).Int(0); } },
        { "present normals past the end", [] (StreamBytes& rkBytes) {
            rkBytes.ObjectPart("TavTriMesh", 1);
            SpatialPart(rkBytes);
            // One vertex, then a 1 that announces normals, then only one float of the three a
            // normal needs.
            rkBytes.Int(1).Float(0.0f).Float(0.0f).Float(0.0f).Int(1).Float(0.0f); } },
        { "negative triangle count", [] (StreamBytes& rkBytes) {
            rkBytes.ObjectPart("TavTriMesh", 1);
            SpatialPart(rkBytes);
            rkBytes.Int(0);
            for (int i = 0; i < 7; i++)
                rkBytes.Int(0);
            // Vertex count 0, seven zero ints and four floats bring the reader to the triangle
            // count, which is -1.
            rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Int(-1); } },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1);
        rkCase.oWrite(kBytes);
        EXPECT_FALSE(LoadsCleanly(kBytes)) << rkCase.acLabel;
    }

    // The same record with good indices loads.
    StreamBytes kGood;
    kGood.Header().Top({ 1 }, 1);
    // The same record with indices 0, 1, 2, all below the vertex count of 3, must load, so the
    // failures above come from the bad values alone.
    TriMeshRecord(kGood, 1, 3, { 0, 1, 2 });
    EXPECT_TRUE(LoadsCleanly(kGood));
}
