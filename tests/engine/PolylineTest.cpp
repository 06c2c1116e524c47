/*
 * Exercises polylines, point sets and the controller that moves point sets, and registers stream
 * samples of each. Small helpers build heap arrays of points or normals and pass them to the
 * constructors. The tests then check the results of several steps against worked values: computing
 * normals, clamping the active count, rebuilding the index arrays, loading hand-made records of
 * several stream versions, the renderer's call order, resetting the geometry data, printed trees
 * and controller steps. Stream tests build bytes with the record helpers, load them and read
 * object 0 back.
 */
#include "PointSetRecords.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylMath.h"
#include "ZylNode.h"
#include "ZylParticles.h"
#include "ZylPointController.h"
#include "ZylPolyline.h"
#include "ZylPolypoint.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// Compares each of the three components within 1e-5 and labels any failure with the component's
// index.
void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << acWhat << " [" << i << "]";
}

// An empty vector still yields a zero-length array from new[], not null.
Vector3* CopyPoints (const std::vector<Vector3>& rkPoints)
{
    Vector3* akPoint = new Vector3[rkPoints.size()];
    std::copy(rkPoints.begin(), rkPoints.end(), akPoint);
    return akPoint;
}

// Points i at (i, 0, 0), with normals UNIT_Z when asked.
Polypoint* MakePolypoint (int iQuantity, bool bNormals = false)
{
    std::vector<Vector3> kPoints;
    for (int i = 0; i < iQuantity; i++)
        kPoints.push_back(Vector3((float)i, 0.0f, 0.0f));
    // With normals, every point gets UNIT_Z. Without them the normal array is null, and later code
    // that writes normals must not be used.
    Vector3* akNormal = bNormals ? CopyPoints(std::vector<Vector3>((size_t)iQuantity,
        Vector3::UNIT_Z)) : nullptr;
    return new Polypoint(iQuantity, CopyPoints(kPoints), akNormal, nullptr);
}

PointController* MakePointController ()
{
    PointController* pkController = new PointController;
    // A MaxTime of 100 lies well above the update times 0.5 and 1.0 that the tests use.
    pkController->MaxTime() = 100.0f;
    return pkController;
}

// Checks that the index array is the identity 0 .. n-1. The first check requires the array to be
// null exactly when the count is 0, as for a fresh line or a reset to no vertices. Because it is
// an ASSERT, a mismatch returns from this helper only, and the caller's test goes on.
void ExpectSequence (int iQuantity, const int* aiIndex)
{
    ASSERT_EQ(iQuantity > 0, aiIndex != nullptr);
    for (int i = 0; i < iQuantity; i++)
        EXPECT_EQ(i, aiIndex[i]);
}

// Each component of a unit vector along a 45-degree diagonal.
const float H = 0.70710678f;

}

ZYL_STREAM_SAMPLE("TavPolyline", "closed, in pairs, partly active", [] {
    SmartPointer<Polyline> spkLine = new Polyline(4, CopyPoints({ Vector3::ZERO,
        Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z }), nullptr, nullptr, true, false);
    spkLine->SetName("outline");
    spkLine->SetActiveQuantity(3);
    return SmartPointer<Object>(spkLine);
})

ZYL_STREAM_SAMPLE("TavPolyline", "fresh", [] {
    return SmartPointer<Object>(new Polyline);
})

ZYL_STREAM_SAMPLE("TavPolypoint", "with normals, partly active", [] {
    SmartPointer<Polypoint> spkPoints = MakePolypoint(3, true);
    spkPoints->SetActiveQuantity(1);
    return SmartPointer<Object>(spkPoints);
})

// A controller holds its object by a plain pointer, so the points come first
// and carry the controller with them.
ZYL_STREAM_SAMPLE("TavPolypoint", "driven by a controller", [] {
    SmartPointer<Polypoint> spkPoints = MakePolypoint(2, true);
    PointController* pkController = new PointController;
    spkPoints->AttachController(pkController);
    // The values are set after the attach, as in the step test below. The point arrays are then
    // sized to both points, which index 1 needs.
    pkController->SystemAngularSpeed() = 0.5f;
    pkController->SystemLinearAxis() = Vector3::UNIT_Y;
    pkController->PointLinearSpeed()[1] = 2.0f;
    pkController->PointAngularAxis()[0] = Vector3::UNIT_X;
    return SmartPointer<Object>(spkPoints);
})

ZYL_STREAM_SAMPLE("TavPointController", "without points", [] {
    SmartPointer<PointController> spkController = new PointController;
    // There is no object, so no point arrays exist; only a system value can be given.
    spkController->SystemLinearSpeed() = -1.0f;
    return SmartPointer<Object>(spkController);
})

TEST(Polyline, NormalsPointAwayFromTheInsideOfEachBend)
{
    struct Case
    {
        const char* acLabel;
        std::vector<Vector3> kPoints;
        bool bClosed;
        std::vector<Vector3> kNormals;
    };
    // In the L, the turn at (1, 0, 0) has its inside towards (0, 1, 0), so the normal points the
    // other way, along (1, -1)/sqrt 2. Both open ends take the same normal as the bend. Straight
    // runs and a single segment have no bend and get zero normals.
    const Vector3 kBend(H, -H, 0.0f);
    const std::vector<Case> kCases = {
        { "open L bend", { Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
            Vector3(1.0f, 1.0f, 0.0f) }, false, { kBend, kBend, kBend } },
        { "collinear", { Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
            Vector3(2.0f, 0.0f, 0.0f) }, false, { Vector3::ZERO, Vector3::ZERO, Vector3::ZERO } },
        { "closed square", { Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
            Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f) }, true,
            { Vector3(-H, -H, 0.0f), Vector3(H, -H, 0.0f), Vector3(H, H, 0.0f),
              Vector3(-H, H, 0.0f) } },
        { "one open segment", { Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 3.0f, 0.0f) }, false,
            { Vector3::ZERO, Vector3::ZERO } },
    };
    for (const Case& rkCase : kCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        int iQuantity = (int)rkCase.kPoints.size();
        // Values the computation must overwrite.
        Vector3* akNormal = CopyPoints(std::vector<Vector3>((size_t)iQuantity,
            Vector3(9.0f, 9.0f, 9.0f)));
        // The normal array is filled with 9s, so a normal the computation skips shows up as a
        // failure.
        SmartPointer<Polyline> spkLine = new Polyline(iQuantity, CopyPoints(rkCase.kPoints),
            akNormal, nullptr, rkCase.bClosed, true);
        // For the closed square, the corner (1, 1, 0) joins an edge along +y with one along -x,
        // and gets (H, H, 0), pointing out of the square.
        spkLine->ComputeNormals();
        for (int i = 0; i < iQuantity; i++)
            ExpectVectorNear(rkCase.kNormals[i], spkLine->Normals()[i], "normal");
    }
}

TEST(Polyline, NormalsNeedANormalArray)
{
    SmartPointer<Polyline> spkLine = new Polyline(3, CopyPoints({ Vector3::ZERO,
        Vector3::UNIT_X, Vector3::UNIT_Y }), nullptr, nullptr, false, true);
    // With no normal array, the computation leaves none behind; it does not create one.
    spkLine->ComputeNormals();
    EXPECT_EQ(nullptr, spkLine->Normals());
}

TEST(Polyline, ConstructionSetsTheIndicesAndTheActiveQuantity)
{
    // A default line has no points, so its active count is 0, its index array is null, and it is
    // open and contiguous.
    SmartPointer<Polyline> spkFresh = new Polyline;
    EXPECT_EQ(0, spkFresh->ActiveQuantity());
    EXPECT_EQ(nullptr, spkFresh->Indices());
    EXPECT_FALSE(spkFresh->Closed());
    EXPECT_TRUE(spkFresh->Contiguous());

    SmartPointer<Polyline> spkLine = new Polyline(3, CopyPoints({ Vector3::ZERO,
        Vector3::UNIT_X, Vector3::UNIT_Y }), nullptr, nullptr, true, false);
    EXPECT_EQ(3, spkLine->ActiveQuantity());
    ExpectSequence(3, spkLine->Indices());
    SmartPointer<Polypoint> spkPoints = MakePolypoint(3);
    EXPECT_EQ(3, spkPoints->ActiveQuantity());
    ExpectSequence(3, spkPoints->Indices());

    // Each pair is the value set and the value read back on three points: values are clamped to 0
    // .. 3, so -1 reads 0 and 4 reads 3.
    const int aaiCases[][2] = { { 1, 1 }, { -1, 0 }, { 4, 3 }, { 3, 3 } };
    for (const int* aiCase : aaiCases)
    {
        spkLine->SetActiveQuantity(aiCase[0]);
        spkPoints->SetActiveQuantity(aiCase[0]);
        EXPECT_EQ(aiCase[1], spkLine->ActiveQuantity()) << "set to " << aiCase[0];
        EXPECT_EQ(aiCase[1], spkPoints->ActiveQuantity()) << "set to " << aiCase[0];
    }
    // With no vertices, the clamp's upper end is 0.
    spkFresh->SetActiveQuantity(2);
    EXPECT_EQ(0, spkFresh->ActiveQuantity());
}

TEST(Polyline, RecordsOfEachVersionLoad)
{
    struct Case
    {
        const char* acVersion;
        // -100 stands outside any value a case stores, so it can mark the field as absent.
        int iStoredActive;      // -100: not in the record
        int iStoredContiguous;  // -1: not in the record
        int iActive;
        bool bContiguous;
    };
    // Worked cases: 1.05 stores no active count, so all 3 points are active. 1.06 stores no
    // contiguous byte, so the line loads as contiguous. Any nonzero byte (7) reads as contiguous.
    // Stored counts are clamped to the 3 vertices: 9 gives 3 and -4 gives 0.
    const Case akCases[] = {
        { "1.05", -100, -1, 3, true },
        { "1.06", 2, -1, 2, true },
        { "1.07", 1, 0, 1, false },
        { "1.08", 2, 7, 2, true },
        { "1.08", 9, 0, 3, false },
        { "1.08", -4, 1, 0, true },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << rkCase.acVersion << " active "
            << rkCase.iStoredActive);
        StreamBytes kBytes;
        kBytes.Header(rkCase.acVersion).Top({ 1 }, 1);
        GeometryRecordPart(kBytes, "TavPolyline", 1, 0, 3);
        // The closed byte; the test expects 5 to load as closed.
        kBytes.Byte(5);
        if (rkCase.iStoredActive != -100)
            kBytes.Int(rkCase.iStoredActive);
        if (rkCase.iStoredContiguous >= 0)
            kBytes.Byte((unsigned char)rkCase.iStoredContiguous);

        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        Polyline* pkLine = DynamicCast<Polyline>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkLine);
        EXPECT_TRUE(pkLine->Closed());
        EXPECT_EQ(rkCase.iActive, pkLine->ActiveQuantity());
        EXPECT_EQ(rkCase.bContiguous, pkLine->Contiguous());
        // Whatever active count is stored, the indices come back as the identity over all 3
        // vertices.
        ExpectSequence(3, pkLine->Indices());
    }
}

TEST(Polypoint, RecordsLoadWithTheActiveQuantityClamped)
{
    // Four vertices are stored, so 5 is clamped to 4 and -1 to 0.
    const int aaiCases[][2] = { { 2, 2 }, { 5, 4 }, { -1, 0 } };
    for (const int* aiCase : aaiCases)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1);
        PolypointRecord(kBytes, 1, 0, 4, aiCase[0]);
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        Polypoint* pkPoints = DynamicCast<Polypoint>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkPoints);
        EXPECT_EQ(aiCase[1], pkPoints->ActiveQuantity()) << "stored " << aiCase[0];
        ExpectSequence(4, pkPoints->Indices());
    }
}

TEST(Polyline, DrawHandsTheRendererStatesThenTheLineOrPoints)
{
    SmartPointer<Node> spkRoot = new Node(2, 1);
    SmartPointer<Polyline> spkLine = new Polyline(2, CopyPoints({ Vector3(0.0f, 0.0f, 10.0f),
        Vector3(1.0f, 0.0f, 10.0f) }), nullptr, nullptr, false, true);
    SmartPointer<Polypoint> spkPoints = new Polypoint(1,
        CopyPoints({ Vector3(0.0f, 1.0f, 10.0f) }), nullptr, nullptr);
    spkRoot->AddChild(spkLine);
    spkRoot->AddChild(spkPoints);
    // The spatial and state updates run before the draw so that bounds and render states exist
    // when the renderer culls and sets states.
    spkRoot->UpdateSpatial(0.0f, true);
    spkRoot->UpdateStates(nullptr);

    RecordingRenderer kRenderer;
    kRenderer.SetCamera(MakeWideCamera());
    kRenderer.DrawScene(spkRoot);

    std::vector<std::string> kExpected;
    for (const char* acDraw : { "DrawPolyline", "DrawPolypoint" })
    {
        // Each object's draw call follows 12 state-setter calls, the line's before the points' in
        // child order.
        kExpected.insert(kExpected.end(), 12, "Set");
        kExpected.push_back(acDraw);
    }
    // The state setters by kind and the draw calls, in call order.
    std::vector<std::string> kSlots;
    for (const std::string& rkSlot : kRenderer.Slots())
    {
        // Setters are folded to "Set" so that only their count and place are compared. Slots that
        // neither set nor draw are dropped.
        if (rkSlot.compare(0, 3, "Set") == 0)
            kSlots.push_back("Set");
        else if (rkSlot.compare(0, 4, "Draw") == 0)
            kSlots.push_back(rkSlot);
    }
    EXPECT_EQ(kExpected, kSlots);
    // Each smart pointer is cast to its own class before the cast to void, so the address compared
    // is that of the Polyline or Polypoint object.
    const void* pvLine = (Polyline*)spkLine;
    const void* pvPoints = (Polypoint*)spkPoints;
    EXPECT_EQ(std::vector<const void*>{ pvLine }, kRenderer.PointersOf("DrawPolyline"));
    EXPECT_EQ(std::vector<const void*>{ pvPoints }, kRenderer.PointersOf("DrawPolypoint"));
}

namespace
{

// Points i at (i, 0, 0), in a new array.
Vector3* NewPointsAlongX (int iQuantity)
{
    Vector3* akPoint = new Vector3[(size_t)iQuantity];
    for (int i = 0; i < iQuantity; i++)
        akPoint[i] = Vector3((float)i, 0.0f, 0.0f);
    return akPoint;
}

// New points handed to a line or a point set as a geometry, from iActive
// of iVertices active to iNewVertices (none: no vertex array).
struct PointResetCase
{
    const char* acLabel;
    int iVertices;
    int iActive;
    int iNewVertices;
    int iNewActive;
};

// The new active count is the lesser of the old one and the new vertex count. For example, 4
// active of 6 reset to 3 points gives 3, while 2 active reset to 8 stays 2.
const PointResetCase POINT_RESET_CASES[] = {
    { "all 6 active, to 2", 6, 6, 2, 2 },
    { "4 of 6 active, to 3", 6, 4, 3, 3 },
    { "2 of 6 active, to 8", 6, 2, 8, 2 },
    { "all 2 active, to 8", 2, 2, 8, 2 },
    { "all 6 active, to none", 6, 6, 0, 0 },
};

// The reset keeps at most the new points active and indexes every one of
// them; drawing, and saving what then loads again, see the new points.
template <class T>
void ExpectResetFitsThePoints (const PointResetCase& rkCase, T* pkFresh,
    const char* acDrawSlot)
{
    SmartPointer<T> spkPoints = pkFresh;
    spkPoints->SetActiveQuantity(rkCase.iActive);
    // ResetData is called through a Geometry reference, handing new points to the object as a
    // geometry.
    Geometry& rkGeometry = *spkPoints;
    // Only vertices are given; every other array is null. A reset to zero vertices passes no
    // vertex array at all.
    rkGeometry.ResetData(rkCase.iNewVertices,
        rkCase.iNewVertices > 0 ? NewPointsAlongX(rkCase.iNewVertices) : nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(rkCase.iNewVertices, spkPoints->VertexQuantity());
    EXPECT_EQ(rkCase.iNewActive, spkPoints->ActiveQuantity());
    ExpectSequence(rkCase.iNewVertices, spkPoints->Indices());

    RecordingRenderer kRenderer;
    kRenderer.SetCamera(MakeWideCamera());
    // Even with zero vertices, the draw reaches the renderer's draw slot exactly once.
    spkPoints->Draw(kRenderer);
    EXPECT_EQ(1, kRenderer.Count(acDrawSlot));

    // A save, a load and a second save must give identical bytes, so the loaded object keeps every
    // field that the first save wrote.
    std::vector<char> kBytes = SaveToBytes({ spkPoints });
    ASSERT_FALSE(kBytes.empty());
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kBytes.data(), (int)kBytes.size())) << kLoaded.GetError();
    T* pkLoaded = DynamicCast<T>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(rkCase.iNewActive, pkLoaded->ActiveQuantity());
    EXPECT_TRUE(kBytes == SaveToBytes({ pkLoaded })) << "saved again differs";
}

}

TEST(Polyline, NewPointsAsAGeometryKeepTheActivePrefixWithinThem)
{
    for (const PointResetCase& rkCase : POINT_RESET_CASES)
    {
        SCOPED_TRACE(rkCase.acLabel);
        ExpectResetFitsThePoints(rkCase, new Polyline(rkCase.iVertices,
            NewPointsAlongX(rkCase.iVertices), nullptr, nullptr, true, true), "DrawPolyline");
        ExpectResetFitsThePoints(rkCase, new Polypoint(rkCase.iVertices,
            NewPointsAlongX(rkCase.iVertices), nullptr, nullptr), "DrawPolypoint");
    }
}

TEST(Polyline, PrintTreesShowTheirFields)
{
    SmartPointer<Polyline> spkLine = new Polyline;
    spkLine->Closed() = true;
    // The caller deletes the returned tree; the unique_ptr does this at scope end.
    std::unique_ptr<TextTree> pkLineTree(spkLine->PrintTree());
    ASSERT_EQ(4, pkLineTree->GetTextCount());
    ASSERT_EQ(1, pkLineTree->GetChildCount());
    EXPECT_STREQ("TavPolyline", pkLineTree->GetText(0));
    EXPECT_STREQ("closed = true", pkLineTree->GetText(1));
    EXPECT_STREQ("active quantity = 0", pkLineTree->GetText(2));
    EXPECT_STREQ("contiguous = true", pkLineTree->GetText(3));
    EXPECT_STREQ("TavGeometry", pkLineTree->GetChild(0)->GetText(0));

    SmartPointer<Polypoint> spkPoints = MakePolypoint(3);
    spkPoints->SetName("dots");
    std::unique_ptr<TextTree> pkPointTree(spkPoints->PrintTree());
    ASSERT_EQ(2, pkPointTree->GetTextCount());
    ASSERT_EQ(1, pkPointTree->GetChildCount());
    EXPECT_STREQ("TavPolypoint <dots>", pkPointTree->GetText(0));
    // The expected strings are kept exactly, including the spacing.
    EXPECT_STREQ("active =  3", pkPointTree->GetText(1));
}

TEST(PointController, StepsMoveTheSetAndOnlyTheActivePoints)
{
    // The points lie on the x axis, which is also the spin axis of the points, so spinning leaves
    // positions alone and shows only in the normals.
    SmartPointer<Polypoint> spkPoints = MakePolypoint(3, true);
    // A non-unit normal; after the step it reads (0, 0.6, 0.8), which is (0, 3, 4) divided by its
    // length 5.
    spkPoints->Normals()[1] = Vector3(0.0f, 3.0f, 4.0f);
    // Point 2 is inactive, so the step leaves its position (2, 0, 0) and normal UNIT_Z unchanged.
    spkPoints->SetActiveQuantity(2);
    SmartPointer<PointController> spkController = MakePointController();
    spkPoints->AttachController(spkController);
    spkController->SystemLinearSpeed() = 2.0f;
    spkController->SystemLinearAxis() = Vector3::UNIT_Y;
    spkController->SystemAngularSpeed() = Math::PI;
    spkController->SystemAngularAxis() = Vector3::UNIT_X;
    for (int i = 0; i < 3; i++)
    {
        spkController->PointLinearSpeed()[i] = 4.0f;
        spkController->PointAngularAxis()[i] = Vector3::UNIT_X;
        spkController->PointAngularSpeed()[i] = i == 1 ? 0.0f : Math::PI;
    }

    EXPECT_FALSE(spkController->Update(0.5f));

    // System motion over 0.5: speed 2 along y moves the set to (0, 1, 0), and speed pi about x
    // turns it by half pi.
    ExpectVectorNear(Vector3(0.0f, 1.0f, 0.0f), spkPoints->LocalTranslate(), "system");
    Matrix3 kQuarter(Vector3::UNIT_X, Math::HALF_PI);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(kQuarter(i / 3, i % 3), spkPoints->LocalRotate()(i / 3, i % 3), 1e-6f);
    // Each active point moves at speed 4 along its linear axis, which defaults to UNIT_Z, for 0.5,
    // so it rises by 2. Point 0 spins at pi for 0.5 about x, a quarter turn that takes its normal
    // from UNIT_Z to (0, -1, 0).
    const Vector3 akPoint[3] = { Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f, 0.0f, 2.0f),
        Vector3(2.0f, 0.0f, 0.0f) };
    const Vector3 akNormal[3] = { Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.6f, 0.8f),
        Vector3::UNIT_Z };
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(testing::Message() << "point " << i);
        ExpectVectorNear(akPoint[i], spkPoints->Vertices()[i], "position");
        ExpectVectorNear(akNormal[i], spkPoints->Normals()[i], "normal");
    }
}

TEST(PointController, ObjectSetsTheArraysAndPutsTheSystemAtRest)
{
    SmartPointer<Polypoint> spkPoints = MakePolypoint(2);
    SmartPointer<Particles> spkParticles = new Particles(1, CopyPoints({ Vector3::ZERO }),
        nullptr, nullptr, nullptr, false);
    struct Case { const char* acLabel; Object* pkObject; int iQuantity; };
    const Case akCases[] = {
        { "polypoint", spkPoints, 2 },
        { "null", nullptr, 0 },
        { "not a polypoint", spkParticles, 0 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<PointController> spkController = MakePointController();
        // A first object, with system and point values changed, shows that the next SetObject
        // resets them.
        spkController->SetObject(spkPoints);
        spkController->SystemAngularSpeed() = 3.0f;
        spkController->PointLinearSpeed()[1] = 5.0f;

        // Null and the particles object both leave no points: the count is 0 and the point arrays
        // are null.
        spkController->SetObject(rkCase.pkObject);
        EXPECT_EQ(rkCase.iQuantity, spkController->PointQuantity());
        EXPECT_EQ(0.0f, spkController->SystemAngularSpeed());
        EXPECT_EQ(rkCase.iQuantity == 0, spkController->PointLinearSpeed() == nullptr);
        for (int i = 0; i < rkCase.iQuantity; i++)
        {
            EXPECT_EQ(0.0f, spkController->PointLinearSpeed()[i]);
            // Each point is reset to speed 0 along the default axis UNIT_Z.
            ExpectVectorNear(Vector3::UNIT_Z, spkController->PointLinearAxis()[i], "axis");
        }
        EXPECT_FALSE(spkController->Update(1.0f));
    }
}

TEST(PointController, RecordsMustFitTheirPoints)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    // A record loads only when its point count matches the points of a Polypoint it is attached
    // to. A count of 4 on 3 points, a Particles object, no object at all, or a count that overruns
    // the stream all fail.
    const Case akCases[] = {
        { "arrays as long as the points", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 3, 3);
            PointControllerRecord(rkBytes, 2, 1, 3);
        }, true },
        { "arrays longer than the points", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 3, 3);
            PointControllerRecord(rkBytes, 2, 1, 4);
        }, false },
        { "over particles", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 3, 3);
            PointControllerRecord(rkBytes, 2, 1, 3);
        }, false },
        { "arrays without points", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            PointControllerRecord(rkBytes, 2, 0, 2);
        }, false },
        { "count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavPointController", 2, 0, 0);
            // The fields before the point count, followed by a count of 0x7fffffff with no bytes
            // behind it.
            rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
            rkBytes.Float(0.0f).Float(0.0f).Float(1.0f).Int(0x7fffffff);
        }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        // The label names the failing case, since the cases share one loop.
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}
