/*
 * Tests the continuous level-of-detail mesh on the five-triangle fan from ClodFan.h. It covers
 * walking between collapse records, Draw, a target chosen by a derived class, refusal of records
 * or targets that do not fit, dropping the records when new arrays arrive, and saving and loading,
 * including checks on loaded records. SetTargetRecord only stores a target; ApplyTargetRecord or
 * Draw moves the mesh to it. ExpectAtRecord compares the counts with FAN_RECORDS and the whole
 * 15-entry index array with FAN_STATES, so it checks entries past the drawn triangles too.
 */
#include "ClodFan.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylClodMesh.h"
#include "ZylMorphController.h"
#include "ZylSkinController.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// The fan as it stands after the record, without records.
template <class T = ClodMesh>
SmartPointer<T> MakeFanMesh (int iAsRecord)
{
    SmartPointer<T> spkMesh = new T;
    // ResetToFan hands the mesh arrays cut to that record's counts; no collapse records are set.
    ResetToFan(*spkMesh, iAsRecord);
    return spkMesh;
}

// The full fan with its records.
template <class T = ClodMesh>
SmartPointer<T> MakeFan ()
{
    SmartPointer<T> spkMesh = MakeFanMesh<T>(0);
    // The mesh holds record 0's six vertices and five triangles, which the first record's counts
    // must match for SetRecords to accept the array MakeRecords builds.
    EXPECT_TRUE(spkMesh->SetRecords((int)FAN_RECORDS.size(), MakeRecords(FAN_RECORDS)));
    return spkMesh;
}

std::vector<int> Indices (const ClodMesh& rkMesh)
{
    // Reads the full fan's 15 entries even when fewer triangles are drawn; only meshes whose index
    // array holds the full fan are passed here.
    return std::vector<int>(rkMesh.TriangleIndices(), rkMesh.TriangleIndices() + 15);
}

// Every triangle still drawn has three different vertices among those
// still drawn.
void ExpectDrawnTrianglesSound (const ClodMesh& rkMesh)
{
    for (int t = 0; t < rkMesh.TriangleQuantity(); t++)
    {
        int i0, i1, i2;
        rkMesh.GetTriangle(t, i0, i1, i2);
        // A collapse that left a triangle drawn with a repeated vertex, or with a vertex past the
        // drawn vertices, would fail here.
        EXPECT_TRUE(i0 != i1 && i1 != i2 && i0 != i2) << "triangle " << t;
        for (int iIndex : { i0, i1, i2 })
        {
            EXPECT_GE(iIndex, 0) << "triangle " << t;
            EXPECT_LT(iIndex, rkMesh.VertexQuantity()) << "triangle " << t;
        }
    }
}

void ExpectAtRecord (const ClodMesh& rkMesh, int iRecord)
{
    EXPECT_EQ(iRecord, rkMesh.CurrentRecord());
    EXPECT_EQ(FAN_RECORDS[(size_t)iRecord].iVertices, rkMesh.VertexQuantity());
    EXPECT_EQ(FAN_RECORDS[(size_t)iRecord].iTriangles, rkMesh.TriangleQuantity());
    EXPECT_EQ(FAN_STATES[iRecord], Indices(rkMesh));
    ExpectDrawnTrianglesSound(rkMesh);
}

// A mesh whose derived class chooses the target itself.
class ChoosingMesh : public ClodMesh
{
public:
    int m_iChoice = 0;
    // ApplyTargetRecord takes this choice, clamped to 0 through the last record.
    virtual int ChooseTargetRecord () override { return m_iChoice; }
};

}

ZYL_STREAM_SAMPLE("TavClodMesh", "fan collapsed to record 2", [] {
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    spkMesh->SetName("fan");
    // After the mesh is collapsed to record 2, the target is set to 3, so the saved current and
    // target records differ.
    spkMesh->SetTargetRecord(2);
    spkMesh->ApplyTargetRecord();
    spkMesh->SetTargetRecord(3);
    return SmartPointer<Object>(spkMesh);
})

ZYL_STREAM_SAMPLE("TavClodMesh", "no records", [] {
    return SmartPointer<Object>(MakeFanMesh(0));
})

TEST(ClodMesh, WalksToEachTargetAndBack)
{
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    ExpectAtRecord(*spkMesh, 0);
    // The sequence walks forward and back, skips records, and repeats targets (0 to 0, 2 to 2),
    // where nothing should change.
    for (int iTarget : { 0, 3, 1, 4, 0, 2, 2, 4, 3, 0 })
    {
        SCOPED_TRACE(iTarget);
        ASSERT_TRUE(spkMesh->SetTargetRecord(iTarget));
        spkMesh->ApplyTargetRecord();
        ExpectAtRecord(*spkMesh, iTarget);
    }
}

TEST(ClodMesh, DrawAppliesTheTargetBeforeHandingOverTheMesh)
{
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    spkMesh->SetTargetRecord(3);
    spkMesh->Draw(*spkRenderer);
    ExpectAtRecord(*spkMesh, 3);
    // Draw collapses the mesh to the target and then hands the mesh itself to the renderer once.
    EXPECT_EQ(std::vector<const void*>{ spkMesh }, spkRenderer->PointersOf("DrawTriMesh"));
}

TEST(ClodMesh, ADerivedChoiceIsKeptWithinTheRecords)
{
    struct Case { int iChoice; int iApplied; };
    // Choices of 99 and -5 clamp to records 4 and 0.
    const Case akCases[] = { { 2, 2 }, { 99, 4 }, { -5, 0 }, { 4, 4 } };
    SmartPointer<ChoosingMesh> spkMesh = MakeFan<ChoosingMesh>();
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.iChoice);
        spkMesh->m_iChoice = rkCase.iChoice;
        spkMesh->ApplyTargetRecord();
        ExpectAtRecord(*spkMesh, rkCase.iApplied);
    }
}

TEST(ClodMesh, TargetOutsideTheRecordsIsRefused)
{
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    ASSERT_TRUE(spkMesh->SetTargetRecord(4));
    for (int iBad : { -1, 5, 1000 })
    {
        EXPECT_FALSE(spkMesh->SetTargetRecord(iBad)) << iBad;
        // A refused target leaves the previous target in place.
        EXPECT_EQ(4, spkMesh->TargetRecord()) << iBad;
    }
}

TEST(ClodMesh, WithoutRecordsItIsAPlainMesh)
{
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
    SmartPointer<ClodMesh> spkMesh = MakeFanMesh(0);
    // With no records only target 0 is accepted.
    EXPECT_FALSE(spkMesh->SetTargetRecord(1));
    EXPECT_TRUE(spkMesh->SetTargetRecord(0));
    spkMesh->Draw(*spkRenderer);
    EXPECT_EQ(0, spkMesh->CurrentRecord());
    EXPECT_EQ(0, spkMesh->TargetRecord());
    EXPECT_EQ(6, spkMesh->VertexQuantity());
    EXPECT_EQ(5, spkMesh->TriangleQuantity());
    EXPECT_EQ(FAN_STATES[0], Indices(*spkMesh));
    EXPECT_EQ(1, spkRenderer->Count("DrawTriMesh"));
}

TEST(ClodMesh, RecordsThatDoNotFitTheMeshAreRefused)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(std::vector<RecordSpec>&)> oSpoil;
    };
    const Case akCases[] = {
        { "first record short of the full vertices",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[0].iVertices = 5; } },
        { "first record short of the full triangles",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[0].iTriangles = 4; } },
        { "more vertices than the mesh",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[2].iVertices = 7; } },
        { "more triangles than the mesh",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[2].iTriangles = 6; } },
        { "negative triangle count",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[4].iTriangles = -1; } },
        { "kept vertex outside the mesh",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[1].iKeep = 6; } },
        { "thrown vertex outside the mesh",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[3].iThrow = -1; } },
        { "position past the index array",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[1].kPositions.push_back(15); } },
        { "negative position",
          [] (std::vector<RecordSpec>& rkSpecs) { rkSpecs[2].kPositions = { -1 }; } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // Set while collapsed: the mesh is back at full detail whatever the
        // outcome, and keeps its records when the new ones are refused.
        SmartPointer<ClodMesh> spkMesh = MakeFan();
        spkMesh->SetTargetRecord(3);
        spkMesh->ApplyTargetRecord();
        std::vector<RecordSpec> kSpecs = FAN_RECORDS;
        rkCase.oSpoil(kSpecs);
        EXPECT_FALSE(spkMesh->SetRecords((int)kSpecs.size(), MakeRecords(kSpecs)));
        ExpectAtRecord(*spkMesh, 0);
        // The refused records leave the old five in place; record 3 still throws vertex 3.
        EXPECT_EQ(5, spkMesh->RecordQuantity());
        EXPECT_EQ(3, spkMesh->Records()[3].Throw());
    }

    SmartPointer<ClodMesh> spkMesh = MakeFan();
    // A negative count is refused, while a count of zero with a null array clears the records.
    EXPECT_FALSE(spkMesh->SetRecords(-1, nullptr));
    EXPECT_TRUE(spkMesh->SetRecords(0, nullptr));
    EXPECT_EQ(0, spkMesh->RecordQuantity());
}

TEST(ClodMesh, NewArraysDropTheRecordsMadeForTheOldOnes)
{
    struct Case
    {
        const char* acLabel;
        int iWalkedTo;
        std::function<void(ClodMesh&)> oReset;
        int iVertices;
        std::vector<int> kIndices;
    };
    // Vertices handed over as a geometry meet the full fan's triangles, of
    // which those within the vertices stay; the old records would walk the
    // mesh back to record 1's 5 vertices and 4 triangles.
    auto AsGeometry = [] (int iVertices) {
        return [iVertices] (ClodMesh& rkMesh) {
            // Calls ResetData through a Geometry reference, the nine-argument form that passes
            // vertices only.
            Geometry& rkGeometry = rkMesh;
            rkGeometry.ResetData(iVertices, MakeFanVertices(iVertices), nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr);
        };
    };
    const std::vector<int> kFullFan = FAN_STATES[0];
    const Case akCases[] = {
        { "the fan cut to record 3", 3, [] (ClodMesh& rkMesh) { ResetToFan(rkMesh, 3); }, 3,
          { 0, 1, 2, 0, 2, 1 } },
        { "three vertices as a geometry, from record 3", 3, AsGeometry(3), 3, { 0, 1, 2 } },
        { "three vertices as a geometry, at full detail", 0, AsGeometry(3), 3, { 0, 1, 2 } },
        { "all six vertices as a geometry, from record 3", 3, AsGeometry(6), 6, kFullFan },
    };
    // Each case on its own, so that a failed assertion ends only that case.
    auto oCheck = [] (const Case& rkCase) {
        SmartPointer<ClodMesh> spkMesh = MakeFan();
        spkMesh->SetTargetRecord(rkCase.iWalkedTo);
        spkMesh->ApplyTargetRecord();
        // A nonzero target left over from the walk must also be cleared by the reset.
        spkMesh->SetTargetRecord(1);

        rkCase.oReset(*spkMesh);
        EXPECT_EQ(0, spkMesh->RecordQuantity());
        EXPECT_EQ(0, spkMesh->CurrentRecord());
        EXPECT_EQ(0, spkMesh->TargetRecord());

        SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
        spkMesh->Draw(*spkRenderer);
        EXPECT_EQ(rkCase.iVertices, spkMesh->VertexQuantity());
        // Asserts the count first, so the comparison below never reads past the drawn triangles.
        ASSERT_EQ((int)rkCase.kIndices.size() / 3, spkMesh->TriangleQuantity());
        EXPECT_EQ(rkCase.kIndices, std::vector<int>(spkMesh->TriangleIndices(),
            spkMesh->TriangleIndices() + rkCase.kIndices.size()));
        ExpectDrawnTrianglesSound(*spkMesh);
        EXPECT_EQ(1, spkRenderer->Count("DrawTriMesh"));
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        oCheck(rkCase);
    }
}

TEST(ClodMeshStream, ACollapsedMeshKeepsWhatItSetAside)
{
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    spkMesh->SetTargetRecord(3);
    spkMesh->ApplyTargetRecord();
    spkMesh->SetTargetRecord(4);

    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ spkMesh }));
    // Saving and measuring leave the mesh as it was.
    ExpectAtRecord(*spkMesh, 3);
    EXPECT_EQ(4, spkMesh->TargetRecord());

    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    ClodMesh* pkLoaded = DynamicCast<ClodMesh>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    // The loaded mesh is back at full detail, with six vertices and the full fan's indices, while
    // the target is kept.
    ExpectAtRecord(*pkLoaded, 0);
    EXPECT_EQ(4, pkLoaded->TargetRecord());
    // Compares the y values (i * i % 7) of all six vertices, including those a collapse to record
    // 3 no longer draws, so the set-aside vertices must be in the record.
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(spkMesh->Vertices()[i][1], pkLoaded->Vertices()[i][1]) << i;

    pkLoaded->ApplyTargetRecord();
    ExpectAtRecord(*pkLoaded, 4);
    pkLoaded->SetTargetRecord(0);
    pkLoaded->ApplyTargetRecord();
    ExpectAtRecord(*pkLoaded, 0);
}

TEST(ClodMeshStream, ControllersOfTheFullMeshSaveAfterADrawCollapsedIt)
{
    // The record holds the full mesh, which the controllers' records fit:
    // a morph's targets of its six vertices, a skin's influence on vertex 5.
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    MorphController* pkMorph = new MorphController;
    spkMesh->AttachController(pkMorph);
    pkMorph->SetTargetQuantity(1);
    pkMorph->SetTarget(0, MakeFanVertices(6));
    SkinController* pkSkin = new SkinController;
    spkMesh->AttachController(pkSkin);
    // One bone, with weight 1 on vertex 5, which only the full mesh has.
    pkSkin->SetBones(1, new Node*[1](), new int[1] { 1 },
        new SkinInfluence*[1] { new SkinInfluence[1] { { 5, 1.0f, Vector3::ZERO } } });
    spkMesh->SetTargetRecord(4);
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
    spkMesh->Draw(*spkRenderer);
    ExpectAtRecord(*spkMesh, 4);

    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ spkMesh })) << kSaved.GetError();
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    std::vector<char> kFirst(kSaved.GetBuffer(), kSaved.GetBuffer() + kSaved.BufferSize());
    // Saving the loaded mesh again must give the same bytes as the first save.
    EXPECT_EQ(kFirst, SaveToBytes({ kLoaded.GetObjectAt(0) }));
}

TEST(ClodMeshStream, LoadedRecordsAreChecked)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oEnding;    // after the TriMesh part
        bool bLoads;
        // The stored mesh is the fan cut to this record's counts; cases whose current record is 0
        // use the full fan.
        int iStoredAs = 0;      // the record whose counts the stored arrays have
    };
    // The fan's own ending: current, target, record count, then records.
    auto oFan = [] (int iCurrent, int iTarget, std::function<void(StreamBytes&, int)> oRecord) {
        return [=] (StreamBytes& rkBytes) {
            rkBytes.Int(iCurrent).Int(iTarget).Int((int)FAN_RECORDS.size());
            for (int i = 0; i < (int)FAN_RECORDS.size(); i++)
                oRecord(rkBytes, i);
        };
    };
    auto oAsIs = [] (StreamBytes& rkBytes, int i) {
        const RecordSpec& rkSpec = FAN_RECORDS[(size_t)i];
        rkBytes.Int(rkSpec.iKeep).Int(rkSpec.iThrow).Int(rkSpec.iVertices)
            .Int(rkSpec.iTriangles).Int((int)rkSpec.kPositions.size());
        for (int iPosition : rkSpec.kPositions)
            rkBytes.Int(iPosition);
    };
    // Record 2 replaced by the given five ints and positions.
    auto oRecordTwoIs = [=] (std::vector<int> kRecord) {
        return [=] (StreamBytes& rkBytes, int i) {
            if (i != 2)
                return oAsIs(rkBytes, i);
            for (int iValue : kRecord)
                rkBytes.Int(iValue);
        };
    };
    // A negative position count loads as no positions; record 2 then has none.
    const Case akCases[] = {
        { "the records as saved", oFan(0, 4, oAsIs), true },
        { "no records", [] (StreamBytes& rkBytes) { rkBytes.Int(0).Int(0).Int(0); }, true },
        { "a negative position count means none", oFan(0, 0, oRecordTwoIs({ 1, 4, 4, 3, -3 })),
          true },
        { "current record past the records", oFan(5, 0, oAsIs), false },
        { "negative current record", oFan(-1, 0, oAsIs), false },
        { "target record past the records", oFan(0, 5, oAsIs), false },
        { "current record without records",
          [] (StreamBytes& rkBytes) { rkBytes.Int(1).Int(0).Int(0); }, false },
        { "negative record count",
          [] (StreamBytes& rkBytes) { rkBytes.Int(0).Int(0).Int(-1); }, false },
        { "record count beyond the stream",
          [] (StreamBytes& rkBytes) { rkBytes.Int(0).Int(0).Int(0x10000000).Int(0); }, false },
        { "position count beyond the stream",
          oFan(0, 0, oRecordTwoIs({ 1, 4, 4, 3, 0x40000000, 8 })), false },
        { "position past the index array", oFan(0, 0, oRecordTwoIs({ 1, 4, 4, 3, 1, 15 })), false },
        { "kept vertex past the vertices", oFan(0, 0, oRecordTwoIs({ 6, 4, 4, 3, 1, 8 })), false },
        { "thrown vertex below 0", oFan(0, 0, oRecordTwoIs({ 1, -1, 4, 3, 1, 8 })), false },
        { "more triangles than stored", oFan(0, 0, oRecordTwoIs({ 1, 4, 4, 6, 1, 8 })), false },
        { "more vertices than stored", oFan(0, 0, oRecordTwoIs({ 1, 4, 7, 3, 1, 8 })), false },
        // A mesh stored collapsed, with only the triangles of record 3:
        // going back to record 0 would write past its index array.
        { "first record larger than the stored mesh", oFan(3, 3, oAsIs), false, 3 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<ClodMesh> spkFan = MakeFanMesh(rkCase.iStoredAs);
        StreamBytes kBytes;
        // A mesh without records ends in three ints (current, target and a record count of 0);
        // cutting them off lets the case write its own ending.
        kBytes.Bytes() = SaveToBytes({ spkFan });
        kBytes.Bytes().resize(kBytes.Bytes().size() - 3 * sizeof(int));
        rkCase.oEnding(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes));
    }
}

TEST(ClodMesh, PrintTreeWrapsTheMeshTree)
{
    SmartPointer<ClodMesh> spkMesh = MakeFan();
    std::unique_ptr<TextTree> pkTree(spkMesh->PrintTree());
    // The ClodMesh tree holds only its name line, with the TriMesh tree as its single child.
    EXPECT_STREQ("TavClodMesh", pkTree->GetText(0));
    EXPECT_EQ(1, pkTree->GetTextCount());
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ("TavTriMesh", pkTree->GetChild(0)->GetText(0));
}
