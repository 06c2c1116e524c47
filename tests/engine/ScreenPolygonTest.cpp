/*
 * Tests how ScreenPolygon streams, searches and prints. Old records (1.02 and 1.03) carry
 * vertices, optional normals, colours and texture coordinates inline, plus fixed state links, and
 * must load as a triangle-fan mesh holding those states. The current record only links a mesh.
 * Records are assembled by hand with StreamBytes, loaded through Stream and checked field by
 * field; malformed ones must fail and leave no live objects. Two samples give the stream harness a
 * polygon with a mesh and one without.
 */
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylAlphaState.h"
#include "ZylCullState.h"
#include "ZylScreenPolygon.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// The polygon's vertices, normals, colours and texture coordinates in the
// hand-made records below are recognisable by vertex.
Vector3 RecordVertex (int i)
{
    // Vertex i is (i, 10 + i, 20 + i); for example, vertex 2 is (2, 12, 22), so a misplaced vertex
    // shows up in the comparison.
    return Vector3((float)i, 10.0f + (float)i, 20.0f + (float)i);
}

Vector2 RecordTexture (int i)
{
    // Texture coordinate i is (0.5 i, 1); for example, vertex 3 gets (1.5, 1).
    return Vector2(0.5f * (float)i, 1.0f);
}

std::vector<float> Components (const Vector3& rkV)
{
    // Comparing as float vectors makes a failing EXPECT_EQ print every component.
    return { rkV[0], rkV[1], rkV[2] };
}

std::vector<float> Components (const Vector2& rkV)
{
    return { rkV[0], rkV[1] };
}

// A polygon record of the layouts that held the vertices (before 1.4); the
// normal and colour flags and the first two states exist only from 1.3 on.
struct OldPolygon
{
    // Selects the 1.3 layout: the normal and colour blocks are written, and the state list has six
    // slots instead of four.
    bool bVersion13;
    int iQuantity;
    bool bNormals, bColors, bTexture;
    std::vector<int> kStates;   // 6 link IDs for 1.3, 4 before
};

void OldPolygonRecord (StreamBytes& rkBytes, int iLinkID, const OldPolygon& rkPolygon)
{
    // Field order is vertex count and vertices; for 1.3, the normal flag and normals, then the
    // colour flag and colours; then the texture flag and coordinates; then the raw state link IDs.
    rkBytes.ObjectPart("TavScreenPolygon", iLinkID, "backdrop");
    rkBytes.Int(rkPolygon.iQuantity);
    for (int i = 0; i < rkPolygon.iQuantity; i++)
        rkBytes.Float(RecordVertex(i).X()).Float(RecordVertex(i).Y()).Float(RecordVertex(i).Z());
    if (rkPolygon.bVersion13)
    {
        rkBytes.Int(rkPolygon.bNormals ? 1 : 0);
        for (int i = 0; rkPolygon.bNormals && i < rkPolygon.iQuantity; i++)
            rkBytes.Float(0.0f).Float(0.0f).Float(1.0f);
        // Any nonzero colour flag counts as present, as the pentagon case shows by writing 7.
        rkBytes.Int(rkPolygon.bColors ? 7 : 0);
        for (int i = 0; rkPolygon.bColors && i < rkPolygon.iQuantity; i++)
            rkBytes.Float(1.0f).Float(0.5f).Float(0.25f);
    }
    rkBytes.Int(rkPolygon.bTexture ? 1 : 0);
    for (int i = 0; rkPolygon.bTexture && i < rkPolygon.iQuantity; i++)
        rkBytes.Float(RecordTexture(i).X()).Float(RecordTexture(i).Y());
    // No count precedes the IDs, so the list must hold exactly as many IDs as the version's layout
    // has slots; an ID of 0 leaves a slot empty.
    for (int iState : rkPolygon.kStates)
        rkBytes.Int(iState);
}

void AlphaStateRecord (StreamBytes& rkBytes, int iLinkID, const char* acName = "")
{
    rkBytes.ObjectPart("TavAlphaState", iLinkID, acName);
    // The field values are fixed and only the name differs, which lets a test tell two alpha
    // states apart.
    rkBytes.Byte(0).Int(4).Int(5).Byte(0).Int(7).Float(0.0f);
}

void CullStateRecord (StreamBytes& rkBytes, int iLinkID)
{
    rkBytes.ObjectPart("TavCullState", iLinkID);
    rkBytes.Byte(1).Int(0).Int(0);
}

SmartPointer<TriMesh> MakeQuadMesh ()
{
    Vector3* akVertex = new Vector3[4] { Vector3(0.1f, 0.1f, 0.0f), Vector3(0.9f, 0.1f, 0.0f),
        Vector3(0.9f, 0.3f, 0.0f), Vector3(0.1f, 0.3f, 0.0f) };
    ColorRGB* akColor = new ColorRGB[4] { ColorRGB::BLACK, ColorRGB::WHITE, ColorRGB::WHITE,
        ColorRGB::BLACK };
    // Triangles 0-1-2 and 0-2-3 share the diagonal 0-2 and cover the bar from x 0.1 to 0.9 and y
    // 0.1 to 0.3. The colours run from black at the left edge to white at the right.
    return new TriMesh(4, akVertex, nullptr, akColor, nullptr, 2,
        new int[6] { 0, 1, 2, 0, 2, 3 });
}

}

ZYL_STREAM_SAMPLE("TavScreenPolygon", "a shaded bar with states on its mesh", [] {
    // A named polygon whose mesh, not the polygon itself, carries an alpha state and a cull state.
    SmartPointer<ScreenPolygon> spkPolygon = new ScreenPolygon;
    spkPolygon->SetName("health bar");
    SmartPointer<TriMesh> spkMesh = MakeQuadMesh();
    spkMesh->AttachRenderState(new AlphaState);
    spkMesh->AttachRenderState(new CullState);
    spkPolygon->SetMesh(spkMesh);
    return SmartPointer<Object>(spkPolygon);
})

ZYL_STREAM_SAMPLE("TavScreenPolygon", "without a mesh", [] {
    return SmartPointer<Object>(new ScreenPolygon);
})

TEST(ScreenPolygonStream, OldRecordsBuildAFanWithTheirStates)
{
    struct Case
    {
        const char* acLabel;
        OldPolygon kPolygon;
        // Link ID 2 is an alpha state, 3 a cull state.
        bool bAlpha, bCull;
    };
    // In the 1.2 case, link 9 names no record and 0 is empty, so only alpha (2) and cull (3)
    // attach. The 1.3 cases show a state is taken from the first or the sixth slot alike.
    const Case akCases[] = {
        { "1.2, four vertices with texture coordinates",
          { false, 4, false, false, true, { 2, 0, 9, 3 } }, true, true },
        { "1.3, both flags zero, the state in the sixth link",
          { true, 3, false, false, false, { 0, 0, 0, 0, 0, 3 } }, false, true },
        { "1.3, a pentagon with normals and colours",
          { true, 5, true, true, false, { 2, 0, 0, 0, 0, 0 } }, true, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        const OldPolygon& rkPolygon = rkCase.kPolygon;
        StreamBytes kBytes;
        // Both state records follow in every case, so the expected flags show which links the
        // polygon actually used.
        kBytes.Header(rkPolygon.bVersion13 ? "1.03" : "1.02").Top({ 1 }, 3);
        OldPolygonRecord(kBytes, 1, rkPolygon);
        AlphaStateRecord(kBytes, 2);
        CullStateRecord(kBytes, 3);

        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        ScreenPolygon* pkPolygon = DynamicCast<ScreenPolygon>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkPolygon);
        EXPECT_STREQ("backdrop", pkPolygon->GetName());
        SmartPointer<TriMesh> spkMesh = pkPolygon->GetMesh();
        ASSERT_NE(nullptr, spkMesh);

        const int iQuantity = rkPolygon.iQuantity;
        ASSERT_EQ(iQuantity, spkMesh->VertexQuantity());
        for (int i = 0; i < iQuantity; i++)
        {
            EXPECT_EQ(Components(RecordVertex(i)), Components(spkMesh->Vertices()[i])) << "vertex " << i;
            if (rkPolygon.bTexture)
            {
                EXPECT_EQ(Components(RecordTexture(i)), Components(spkMesh->Textures0()[i]))
                    << "texture " << i;
            }
            if (rkPolygon.bNormals)
            {
                EXPECT_EQ(Components(Vector3::UNIT_Z), Components(spkMesh->Normals()[i]))
                    << "normal " << i;
            }
            if (rkPolygon.bColors)
            {
                EXPECT_EQ(ColorRGB(1.0f, 0.5f, 0.25f), spkMesh->Colors()[i])
                    << "colour " << i;
            }
        }
        EXPECT_EQ(rkPolygon.bTexture, spkMesh->Textures0() != nullptr);
        EXPECT_EQ(rkPolygon.bNormals, spkMesh->Normals() != nullptr);
        EXPECT_EQ(rkPolygon.bColors, spkMesh->Colors() != nullptr);

        // A fan over n vertices has n − 2 triangles, each (0, k + 1, k + 2); the pentagon gives
        // (0,1,2), (0,2,3) and (0,3,4).
        ASSERT_EQ(iQuantity - 2, spkMesh->TriangleQuantity());
        for (int k = 0; k < iQuantity - 2; k++)
        {
            int i0, i1, i2;
            spkMesh->GetTriangle(k, i0, i1, i2);
            EXPECT_EQ((std::vector<int>{ 0, k + 1, k + 2 }), (std::vector<int>{ i0, i1, i2 }))
                << "triangle " << k;
        }
        EXPECT_EQ(rkCase.bAlpha, spkMesh->FindRenderState(RenderState::ALPHA) != nullptr);
        EXPECT_EQ(rkCase.bCull, spkMesh->FindRenderState(RenderState::CULL) != nullptr);
        // bool + bool gives the expected count; for example, 2 when both states are present.
        EXPECT_EQ(rkCase.bAlpha + rkCase.bCull, spkMesh->GetRenderStateQuantity());
    }
}

TEST(ScreenPolygonStream, ALaterStateOfAKindReplacesTheEarlierOne)
{
    StreamBytes kBytes;
    kBytes.Header("1.02").Top({ 1 }, 3);
    // Links 2 and 3 are both alpha states, placed in the first two slots.
    OldPolygonRecord(kBytes, 1, { false, 3, false, false, false, { 2, 3, 0, 0 } });
    AlphaStateRecord(kBytes, 2, "first");
    AlphaStateRecord(kBytes, 3, "second");

    int iLive = Object::ms_iLiveObjects;
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    ScreenPolygon* pkPolygon = DynamicCast<ScreenPolygon>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkPolygon);
    SmartPointer<RenderState> spkAlpha =
        pkPolygon->GetMesh()->FindRenderState(RenderState::ALPHA);
    ASSERT_NE(nullptr, spkAlpha);
    EXPECT_STREQ("second", spkAlpha->GetName());
    EXPECT_EQ(1, pkPolygon->GetMesh()->GetRenderStateQuantity());
    // The polygon, its mesh and the second state: the first one is gone.
    EXPECT_EQ(iLive + 3, Object::ms_iLiveObjects);
}

TEST(ScreenPolygonStream, TheCurrentRecordLinksItsMesh)
{
    struct Case
    {
        const char* acLabel;
        int iMeshLink;
        bool bMesh;
    };
    // ID 9 names no record, yet the load succeeds with no mesh. The mesh record is written in
    // every case, so only the link decides.
    const Case akCases[] = {
        { "a mesh in the stream", 2, true },
        { "an ID under which the stream holds nothing", 9, false },
        { "no mesh", 0, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 2);
        // The current record's own part is just the mesh link ID after the object part.
        kBytes.ObjectPart("TavScreenPolygon", 1).Int(rkCase.iMeshLink);
        TriMeshRecord(kBytes, 2, 3, { 0, 1, 2 });

        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        ScreenPolygon* pkPolygon = DynamicCast<ScreenPolygon>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkPolygon);
        EXPECT_EQ(rkCase.bMesh, pkPolygon->GetMesh() != nullptr);
    }
}

TEST(ScreenPolygonStream, MalformedRecordsFailCleanly)
{
    struct Case
    {
        const char* acLabel;
        const char* acVersion;
        std::function<void(StreamBytes&)> oWrite;
    };
    // Two vertices cannot form a fan triangle and zero form none. A million vertices need far more
    // floats than follow. A link to a Node where a state or a mesh belongs has the wrong type.
    const Case akCases[] = {
        { "an old polygon of two vertices", "1.02", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            OldPolygonRecord(rkBytes, 1, { false, 2, false, false, false, { 0, 0, 0, 0 } });
        } },
        { "an old polygon of no vertices", "1.03", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            OldPolygonRecord(rkBytes, 1, { true, 0, false, false, false, { 0, 0, 0, 0, 0, 0 } });
        } },
        { "a negative vertex count", "1.02", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            rkBytes.ObjectPart("TavScreenPolygon", 1).Int(-3).Int(0).Int(0).Int(0).Int(0).Int(0);
        } },
        { "a vertex count beyond the stream", "1.02", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            rkBytes.ObjectPart("TavScreenPolygon", 1).Int(1000000).Int(0).Int(0).Int(0).Int(0);
        } },
        { "an old state link to a node", "1.02", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            OldPolygonRecord(rkBytes, 1, { false, 3, false, false, false, { 0, 2, 0, 0 } });
            NodeRecord(rkBytes, 2, 1, {});
        } },
        { "a mesh link to a node", "1.08", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            rkBytes.ObjectPart("TavScreenPolygon", 1).Int(2);
            NodeRecord(rkBytes, 2, 1, {});
        } },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header(rkCase.acVersion);
        rkCase.oWrite(kBytes);
        // LoadsCleanly also checks that the failed load left the live-object count unchanged.
        EXPECT_FALSE(LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}

TEST(ScreenPolygon, SearchesAndPrintTreeReachTheMeshWhenThereIsOne)
{
    SmartPointer<ScreenPolygon> spkPolygon = new ScreenPolygon;
    spkPolygon->SetName("frame");
    // With no mesh, searches see only the polygon itself.
    EXPECT_EQ(spkPolygon, spkPolygon->FindByName("frame"));
    EXPECT_EQ(nullptr, spkPolygon->FindByName("quad"));
    std::unique_ptr<TextTree> pkBare(spkPolygon->PrintTree());
    // The tree holds the polygon's own line, with the Object part as its only child.
    EXPECT_STREQ("TavScreenPolygon <frame>", pkBare->GetText(0));
    ASSERT_EQ(1, pkBare->GetChildCount());
    EXPECT_STREQ("TavObject <frame>", pkBare->GetChild(0)->GetText(0));

    SmartPointer<TriMesh> spkMesh = MakeQuadMesh();
    // The mesh is renamed after SetMesh, showing that searches read its current name.
    spkMesh->SetName("frame");
    spkPolygon->SetMesh(spkMesh);
    spkMesh->SetName("quad");
    EXPECT_EQ(spkMesh, spkPolygon->FindByName("quad"));
    spkMesh->SetName("frame");
    // With both named "frame", FindByName returns the polygon, which is checked before its mesh,
    // while CollectByName gathers both in that order.
    EXPECT_EQ(spkPolygon, spkPolygon->FindByName("frame"));
    std::vector<Object*> kFound;
    spkPolygon->CollectByName("frame", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkPolygon, spkMesh }), kFound);

    std::unique_ptr<TextTree> pkTree(spkPolygon->PrintTree());
    // Once a mesh is set, the tree gains a second child for the mesh, after the Object part.
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ("TavTriMesh <frame>", pkTree->GetChild(1)->GetText(0));
}
