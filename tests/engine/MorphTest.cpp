/*
 * Tests the morph controller: how Update blends weighted target offsets onto a geometry's
 * vertices, which setups leave the vertices alone, and how its records load and save. MorphRig
 * builds one controller over a two-point set whose weights and offsets are exact binary fractions,
 * so results can be compared with EXPECT_EQ. Each test makes a fresh rig or controller, sets it up
 * through the setters, calls Update and reads the vertices back. The stream tests write records by
 * hand with StreamBytes and check whether they load and what the loaded controller holds; two of
 * them also check that saving again reproduces the bytes.
 */
#include "AllocationFailure.h"
#include "PointSetRecords.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylBezierMesh.h"
#include "ZylBezierTriangle2.h"
#include "ZylMorphController.h"
#include "ZylParticles.h"
#include "ZylPolypoint.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// Copies the list into a fresh new[] array and returns it; every use here passes the array
// straight to a constructor or setter.
template <class T>
T* NewArray (std::initializer_list<T> kValues)
{
    T* akArray = new T[kValues.size()];
    std::copy(kValues.begin(), kValues.end(), akArray);
    return akArray;
}

// Two points driven by a morph of three targets: the base (0,0,0),
// (1,0,0); offset 1 lifts both points by 1 in y, offset 2 the first point
// by 2 in z. Keys at times 0 and 2 weigh the offsets (0, 1) and (1, 0).
struct MorphRig
{
    // Both points start at (7,7,7), so a test can see whether Update wrote them; the no-write
    // cases compare against this value.
    SmartPointer<Polypoint> spkPoints = new Polypoint(2,
        NewArray({ Vector3(7, 7, 7), Vector3(7, 7, 7) }), nullptr, nullptr);
    MorphController* pkController = new MorphController;

    MorphRig ()
    {
        spkPoints->AttachController(pkController);
        // The range from -100 to 100 holds every time the tests use, from -1 to 5.
        pkController->MinTime() = -100.0f;
        pkController->MaxTime() = 100.0f;
        // Target 0 is the base shape and targets 1 and 2 are offsets; each key carries one weight
        // per offset, two here.
        pkController->SetTargetQuantity(3);
        pkController->SetTarget(0, NewArray({ Vector3(0, 0, 0), Vector3(1, 0, 0) }));
        pkController->SetTarget(1, NewArray({ Vector3(0, 1, 0), Vector3(0, 1, 0) }));
        pkController->SetTarget(2, NewArray({ Vector3(0, 0, 2), Vector3(0, 0, 0) }));
        pkController->SetKeyQuantity(2);
        pkController->SetTimes(NewArray({ 0.0f, 2.0f }));
        // Key 0 weighs offset 2 fully, so at time 0 the first point is (0,0,0)+(0,0,2) = (0,0,2);
        // key 1 weighs offset 1 fully, giving (0,1,0) at time 2.
        pkController->SetWeights(0, NewArray({ 0.0f, 1.0f }));
        pkController->SetWeights(1, NewArray({ 1.0f, 0.0f }));
    }

    const Vector3* Vertices () const { return spkPoints->Vertices(); }
};

// Every weight and offset of the rig is a binary fraction, so the blends
// are exact.
void ExpectVertices (const Vector3& rkFirst, const Vector3& rkSecond, const Vector3* akVertex,
    float fTime)
{
    // Compares x, y and z of both points, tagging each failure with the time and the component.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(rkFirst[i], akVertex[0][i]) << "time " << fTime << " [" << i << "]";
        EXPECT_EQ(rkSecond[i], akVertex[1][i]) << "time " << fTime << " [" << i << "]";
    }
}

// The controller of a rig, no longer over its points, so that it can be
// saved on its own.
SmartPointer<Object> DetachedController ()
{
    MorphRig kRig;
    kRig.pkController->StoredFlag() = true;
    // Clearing the object detaches the controller from the points, so it can be saved as a record
    // of its own.
    kRig.pkController->SetObject(nullptr);
    // The returned pointer is built before kRig is destroyed, so it already refers to the
    // controller when the rig's points are released.
    return SmartPointer<Object>(kRig.pkController);
}

}

ZYL_STREAM_SAMPLE("TavMorphController", "three targets, two keys", DetachedController)

ZYL_STREAM_SAMPLE("TavMorphController", "no targets", [] {
    return SmartPointer<Object>(new MorphController);
})

ZYL_STREAM_SAMPLE("TavPolypoint", "morphed", [] {
    MorphRig kRig;
    return SmartPointer<Object>(kRig.spkPoints);
})

TEST(MorphController, WeightsBlendTheTargetsExactlyAtTheEndsAndLinearlyBetween)
{
    struct Case { float fTime; Vector3 kFirst, kSecond; };
    // At 0.5 the interval [0,2] gives u = 0.25: offset 1 weighs 0·0.75+1·0.25 = 0.25 and offset 2
    // weighs 0.75, so the first point is (0,0.25,1.5). Times -1 and 5 fall outside the keys and
    // give the end shapes.
    const Case akCases[] = {
        { -1.0f, Vector3(0, 0, 2), Vector3(1, 0, 0) },
        { 0.0f, Vector3(0, 0, 2), Vector3(1, 0, 0) },
        { 0.5f, Vector3(0, 0.25f, 1.5f), Vector3(1, 0.25f, 0) },
        { 1.0f, Vector3(0, 0.5f, 1), Vector3(1, 0.5f, 0) },
        { 2.0f, Vector3(0, 1, 0), Vector3(1, 1, 0) },
        { 5.0f, Vector3(0, 1, 0), Vector3(1, 1, 0) },
    };
    MorphRig kRig;
    // Played forward and back, so that the search starts from both sides.
    for (int iPass = 0; iPass < 2; iPass++)
    {
        for (int i = 0; i < 6; i++)
        {
            const Case& rkCase = akCases[iPass == 0 ? i : 5 - i];
            EXPECT_FALSE(kRig.pkController->Update(rkCase.fTime));
            ExpectVertices(rkCase.kFirst, rkCase.kSecond, kRig.Vertices(), rkCase.fTime);
        }
    }
}

TEST(MorphController, TheMappedTimeChoosesTheWeights)
{
    MorphRig kRig;
    // These carry application time 1 to 0.5 × 1 + 0.5 = 1, and the expected vertices are the time
    // 1 row of the blend test.
    kRig.pkController->Frequency() = 0.5f;
    kRig.pkController->Phase() = 0.5f;
    kRig.pkController->Update(1.0f);
    ExpectVertices(Vector3(0, 0.5f, 1), Vector3(1, 0.5f, 0), kRig.Vertices(), 1.0f);
}

TEST(MorphController, FindKeyIntervalGivesBothWeightsOfTheKeys)
{
    MorphRig kRig;
    struct Case { float fTime, fU, fOneMinusU; int iI0, iI1; };
    // Before the first key both indices are 0 with u = 0; at or after the last key both are 1. At
    // 0.5, u = 0.5/2 = 0.25.
    const Case akCases[] = {
        { -1.0f, 0.0f, 1.0f, 0, 0 },
        { 0.5f, 0.25f, 0.75f, 0, 1 },
        { 2.0f, 0.0f, 1.0f, 1, 1 },
    };
    for (const Case& rkCase : akCases)
    {
        float fU, fOneMinusU;
        int iI0, iI1;
        kRig.pkController->FindKeyInterval(rkCase.fTime, fU, fOneMinusU, iI0, iI1);
        EXPECT_FLOAT_EQ(rkCase.fU, fU) << rkCase.fTime;
        EXPECT_FLOAT_EQ(rkCase.fOneMinusU, fOneMinusU) << rkCase.fTime;
        EXPECT_EQ(rkCase.iI0, iI0) << rkCase.fTime;
        EXPECT_EQ(rkCase.iI1, iI1) << rkCase.fTime;
    }
}

TEST(MorphController, OneTargetOrNoKeysGiveTheBaseShape)
{
    MorphRig kRig;
    // With no keys the update gives target 0 alone, (0,0,0) and (1,0,0).
    kRig.pkController->SetKeyQuantity(0);
    kRig.pkController->Update(1.0f);
    ExpectVertices(Vector3(0, 0, 0), Vector3(1, 0, 0), kRig.Vertices(), 1.0f);

    MorphRig kSingle;
    // A single target is only a base shape, so every time gives it back unchanged.
    kSingle.pkController->SetTargetQuantity(1);
    kSingle.pkController->SetTarget(0, NewArray({ Vector3(3, 0, 0), Vector3(0, 3, 0) }));
    for (float fTime : { -1.0f, 1.0f, 4.0f })
    {
        kSingle.pkController->Update(fTime);
        ExpectVertices(Vector3(3, 0, 0), Vector3(0, 3, 0), kSingle.Vertices(), fTime);
    }
}

TEST(MorphController, NothingIsWrittenWithoutEveryArrayOrWhenTheSizesDiffer)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(MorphRig&)> oBreak;
    };
    // Each case breaks exactly one thing in an otherwise complete rig, and each gets a rig of its
    // own.
    const Case akCases[] = {
        { "inactive", [] (MorphRig& rkRig) { rkRig.pkController->Active() = false; } },
        { "a target missing", [] (MorphRig& rkRig) {
            rkRig.pkController->SetTarget(1, nullptr);
        } },
        { "a key's weights missing", [] (MorphRig& rkRig) {
            rkRig.pkController->SetWeights(1, nullptr);
        } },
        { "the times missing", [] (MorphRig& rkRig) { rkRig.pkController->SetTimes(nullptr); } },
        { "the points grown", [] (MorphRig& rkRig) {
            // Three points against targets of two vertices: the sizes no longer match.
            rkRig.spkPoints->ResetData(3, NewArray({ Vector3(7, 7, 7), Vector3(7, 7, 7),
                Vector3(7, 7, 7) }), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr);
        } },
    };
    for (const Case& rkCase : akCases)
    {
        MorphRig kRig;
        rkCase.oBreak(kRig);
        EXPECT_FALSE(kRig.pkController->Update(1.0f));
        ExpectVertices(Vector3(7, 7, 7), Vector3(7, 7, 7), kRig.Vertices(), 1.0f);
    }
}

// The setters own what they are handed: an array for a place outside the
// controller's is freed (the leak check of a sanitizer build sees one that
// is not), and the update blends as before.
TEST(MorphController, ASetterForAPlaceOutsideItsArraysFreesTheArrayAndChangesNothing)
{
    MorphRig kRig;
    // Valid target places are 0 to 2 and valid keys 0 to 1, so -1, 3 and 2 all lie outside.
    for (int i : { -1, 3 })
        kRig.pkController->SetTarget(i, NewArray({ Vector3(5, 5, 5), Vector3(5, 5, 5) }));
    for (int iKey : { -1, 2 })
        kRig.pkController->SetWeights(iKey, NewArray({ 5.0f, 5.0f }));
    kRig.pkController->Update(1.0f);
    ExpectVertices(Vector3(0, 0.5f, 1), Vector3(1, 0.5f, 0), kRig.Vertices(), 1.0f);
}

TEST(MorphController, OverAGeometryWithoutVerticesKeepsItsCountsAloneAndChangesNothing)
{
    // Six control points, which the one patch indexes 0 to 5.
    const Vector3 akNet[6] = { Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0),
        Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(0, 2, 0) };
    struct Case
    {
        const char* acLabel;
        std::function<Geometry*()> oMake;
    };
    const Case akCases[] = {
        { "Bezier mesh", [&] {
            return new BezierMesh(1, new SmartPointer<BezierPatch>[1] {
                new BezierTriangle2(new int[6] { 0, 1, 2, 3, 4, 5 }) }, akNet, nullptr, nullptr,
                false, 1);
        } },
        { "empty point set", [] { return new Polypoint; } },
        { "empty particles", [] { return new Particles; } },
        { "mesh without vertices", [] { return new TriMesh; } },
        { "no geometry", [] { return nullptr; } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Geometry> spkGeometry = rkCase.oMake();
        SmartPointer<MorphController> spkMorph = new MorphController;
        if (spkGeometry)
            spkGeometry->AttachController(spkMorph);
        // The same targets, keys and weights as the rig, but over geometry the controller finds no
        // vertices in.
        spkMorph->SetTargetQuantity(3);
        // A target without vertices frees what it is given.
        spkMorph->SetTarget(1, NewArray({ Vector3(1, 1, 1) }));
        spkMorph->SetKeyQuantity(2);
        spkMorph->SetTimes(NewArray({ 0.0f, 2.0f }));
        spkMorph->SetWeights(0, NewArray({ 0.0f, 1.0f }));
        spkMorph->SetWeights(1, NewArray({ 1.0f, 0.0f }));
        // For every case the controller counts no vertices, so the target it was handed is not
        // kept and place 1 reads null.
        EXPECT_EQ(0, spkMorph->GetVertexQuantity());
        EXPECT_EQ(nullptr, spkMorph->GetTarget(1));
        // A Bezier mesh's own mesh keeps its vertices.
        BezierMesh* pkSheet = DynamicCast<BezierMesh>(spkGeometry);
        // Flattens the vertices of the Bezier mesh's own mesh; for the other cases it returns an
        // empty vector, so the comparison below holds trivially.
        auto HeldVertices = [&] {
            std::vector<float> kCoordinates;
            const TriMesh* pkHeld = pkSheet ? pkSheet->GetMesh() : nullptr;
            for (int i = 0; pkHeld && i < pkHeld->VertexQuantity(); i++)
            {
                for (int j = 0; j < 3; j++)
                    kCoordinates.push_back(pkHeld->Vertices()[i][j]);
            }
            return kCoordinates;
        };
        std::vector<float> kHeld = HeldVertices();
        EXPECT_FALSE(spkMorph->Update(1.0f));
        EXPECT_EQ(kHeld, HeldVertices());

        // With a geometry the controller is saved through it; without one the controller is the
        // top-level object itself.
        Object* pkTop = spkGeometry ? (Object*)spkGeometry : (Object*)spkMorph;
        std::vector<char> kBytes = SaveToBytes({ pkTop });
        ASSERT_FALSE(kBytes.empty());
        Stream kLoaded;
        ASSERT_TRUE(kLoaded.Load(kBytes.data(), (int)kBytes.size())) << kLoaded.GetError();
        Object* pkLoaded = kLoaded.GetObjectAt(0);
        // Finds the loaded controller the way it was saved: under the geometry, or as the top
        // object.
        MorphController* pkMorph = DynamicCast<MorphController>(spkGeometry
            ? pkLoaded->GetFirstController() : pkLoaded);
        ASSERT_NE(nullptr, pkMorph);
        EXPECT_EQ(3, pkMorph->GetTargetQuantity());
        EXPECT_EQ(0, pkMorph->GetVertexQuantity());
        // Key 0's weight of offset 2 must survive the round trip.
        EXPECT_EQ(1.0f, pkMorph->GetWeights(0)[1]);
        EXPECT_FALSE(pkMorph->Update(1.0f));
        // Saving the loaded objects must give back the bytes that were loaded.
        EXPECT_EQ(kBytes, SaveToBytes({ pkLoaded }));
    }
}

TEST(MorphController, PrintTreeShowsTheControllerPartOnly)
{
    MorphRig kRig;
    std::unique_ptr<TextTree> pkTree(kRig.pkController->PrintTree());
    // One line for the morph controller and one child for the base controller part, and nothing
    // for the targets or keys.
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ("TavMorphController", pkTree->GetText(0));
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ("TavController", pkTree->GetChild(0)->GetText(0));
}

namespace
{

// A morph controller record: iTargets targets of iVertices (1, 2, 3),
// the stored flag, the given key times and iWeights weights of 0.5 per key.
void MorphRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iTargets,
    int iVertices, std::initializer_list<float> kTimes, int iWeights)
{
    // Layout written: target count, vertex count, targets × vertices vectors, the stored flag, key
    // count, times, then keys × iWeights floats. iWeights does not depend on the target count, so
    // a case can store too few or too many weights.
    rkBytes.ControllerRecord("TavMorphController", iLinkID, iObject, 0);
    rkBytes.Int(iTargets).Int(iVertices);
    for (int i = 0; i < iTargets * iVertices; i++)
        rkBytes.Float(1.0f).Float(2.0f).Float(3.0f);
    rkBytes.Byte(1).Int((int)kTimes.size());
    for (float fTime : kTimes)
        rkBytes.Float(fTime);
    for (size_t i = 0; i < kTimes.size() * (size_t)iWeights; i++)
        rkBytes.Float(0.5f);
}

}

TEST(MorphStream, MalformedRecordsFailCleanly)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    // bLoads tells whether the record must load; every other case must fail without crashing.
    const Case akCases[] = {
        { "targets as long as the points", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            // Two targets of two vertices match the two points.
            MorphRecord(rkBytes, 2, 1, 2, 2, { 0.0f, 1.0f }, 1);
        }, true },
        { "targets longer than the points", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            // Targets of three vertices over two points.
            MorphRecord(rkBytes, 2, 1, 2, 3, { 0.0f, 1.0f }, 1);
        }, false },
        { "over an object that is not geometry", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            rkBytes.ObjectPart("TavTestObject", 1, "", 2);
            MorphRecord(rkBytes, 2, 1, 2, 2, { 0.0f }, 1);
        }, false },
        { "times out of order", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            MorphRecord(rkBytes, 2, 0, 2, 1, { 1.0f, 0.0f }, 1);
        }, false },
        { "target count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavMorphController", 2, 0, 0);
            // 2^30 targets of one 12-byte vertex would need 12 GiB, far past the end of the
            // record.
            rkBytes.Int(0x40000000).Int(1).Byte(0).Int(0);
        }, false },
        { "negative target count", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavMorphController", 2, 0, 0);
            // A negative count with nothing after it must fail.
            rkBytes.Int(-1).Int(0).Byte(0).Int(0);
        }, false },
        { "targets times vertices past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavMorphController", 2, 0, 0);
            // 4 × 0x7fffffff overflows a 32-bit int, so the load must fail rather than wrap to a
            // small size.
            rkBytes.Int(4).Int(0x7fffffff).Byte(0).Int(0);
        }, false },
        { "negative vertex count", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavMorphController", 2, 0, 0);
            rkBytes.Int(1).Int(-1).Byte(0).Int(0);
        }, false },
        { "key count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavMorphController", 2, 0, 0);
            // 2^29 keys while only one time follows.
            rkBytes.Int(0).Int(0).Byte(0).Int(0x20000000).Float(0.0f);
        }, false },
        { "a thousand targets without vertices, which keep nothing, ahead of 200 points",
          [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2, 1 }, 2);
            // Targets without vertices take no bytes, so even a thousand ahead of 2,400 bytes of
            // points load.
            MorphRecord(rkBytes, 2, 0, 1000, 0, {}, 0);
            PolypointRecord(rkBytes, 1, 0, 200, 200);
        }, true },
        { "2^30 targets without vertices, which keep nothing", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            MorphRecord(rkBytes, 2, 0, 0x40000000, 0, {}, 0);
        }, true },
        { "2^30 targets without vertices weighed by a key", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            // With one key, 2^30 targets need 2^30 − 1 weights, about 4 GiB of floats, and none
            // follow.
            MorphRecord(rkBytes, 2, 0, 0x40000000, 0, { 0.0f }, 0);
        }, false },
        { "weights past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            // Three targets want two weights per key, four floats in all, but only two are
            // written.
            MorphRecord(rkBytes, 2, 0, 3, 1, { 0.0f, 1.0f }, 1);
        }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}

TEST(MorphStream, OnlyVersionOneZeroStoresOneWeightFewerThanKeys)
{
    // Three targets, two keys: one weight per key in the old layout, two in
    // the current one. The weight that the old record lacks is 0.
    struct Case { const char* acVersion; int iWeights; bool bLoads; };
    // 1.00 stores one weight per key here, while 1.01 and 1.08 store two; a count that does not
    // match the version fails.
    const Case akCases[] = {
        { "1.00", 1, true },
        { "1.00", 2, false },
        { "1.01", 1, false },
        { "1.01", 2, true },
        { "1.08", 1, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header(rkCase.acVersion).Top({ 2 }, 1);
        MorphRecord(kBytes, 2, 0, 3, 1, { 0.0f, 1.0f }, rkCase.iWeights);
        Stream kStream;
        bool bLoaded = kStream.Load(kBytes.Data(), kBytes.Size());
        EXPECT_EQ(rkCase.bLoads, bLoaded) << rkCase.acVersion << " " << rkCase.iWeights;
        // Only the old-layout loads are inspected, for the weight that was filled in.
        if (!bLoaded || rkCase.iWeights != 1)
            continue;
        MorphController* pkLoaded = DynamicCast<MorphController>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkLoaded);
        // Loading widens each key back to one weight per offset, two for three targets.
        ASSERT_EQ(2, pkLoaded->GetWeightsPerKey());
        for (int k = 0; k < 2; k++)
        {
            EXPECT_EQ(0.5f, pkLoaded->GetWeights(k)[0]);
            EXPECT_EQ(0.0f, pkLoaded->GetWeights(k)[1]);
        }
    }
}

TEST(MorphStream, OldWeightsMayNotOutgrowTheStream)
{
    // A target of one vertex costs 12 bytes, but each of eight keys keeps a
    // weight per target, of which the old record stores seven.
    for (int iTargets : { 2, 200 })
    {
        StreamBytes kBytes;
        kBytes.Header("1.00").Top({ 2 }, 1);
        // Eight keys, each with seven stored weights.
        MorphRecord(kBytes, 2, 0, iTargets, 1, { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f,
            7.0f }, 7);
        EXPECT_EQ(iTargets == 2, LoadsCleanly(kBytes)) << iTargets << " targets";
    }
    // Eight such records, each keeping less than the stream's size but all
    // together more than it: 16 keys of 199 weights where 15 are stored.
    for (int iTargets : { 16, 200 })
    {
        constexpr int RECORDS = 8;
        StreamBytes kBytes;
        // Eight top-level records sharing one stream.
        kBytes.Header("1.00").Top({ 1, 2, 3, 4, 5, 6, 7, 8 }, RECORDS);
        for (int i = 1; i <= RECORDS; i++)
        {
            MorphRecord(kBytes, i, 0, iTargets, 1, { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f,
                7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f }, 15);
        }
        EXPECT_EQ(iTargets == 16, LoadsCleanly(kBytes)) << RECORDS << " records of "
            << iTargets << " targets";
    }
    // Targets without vertices cost no bytes: they keep no more weights
    // than the old record stores, one per key.
    for (int iTargets : { 2, 3 })
    {
        StreamBytes kBytes;
        kBytes.Header("1.00").Top({ 2 }, 1);
        // Two targets keep one weight per key, as stored; three would keep two.
        MorphRecord(kBytes, 2, 0, iTargets, 0, { 0.0f, 1.0f }, 1);
        EXPECT_EQ(iTargets == 2, LoadsCleanly(kBytes)) << iTargets << " targets without vertices";
    }
}

TEST(MorphStream, TargetsWithoutVerticesLoadAgainWhereverTheSavePutsTheirRecord)
{
    // A thousand targets ahead of the 2,400 bytes of 200 points, and 2^30
    // anywhere: the save writes the points first, as the top-level list has
    // them, and nothing after the controllers' counts.
    StreamBytes kBytes;
    // The top-level list starts with the points, although their record comes last in the bytes.
    kBytes.Header().Top({ 1, 2, 3 }, 3);
    MorphRecord(kBytes, 2, 0, 1000, 0, {}, 0);
    MorphRecord(kBytes, 3, 0, 0x40000000, 0, {}, 0);
    PolypointRecord(kBytes, 1, 0, 200, 200);
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kBytes.Data(), kBytes.Size())) << kLoaded.GetError();
    // Saved in top-level order, so the points now come ahead of both morph records.
    std::vector<char> kSaved = SaveToBytes({ kLoaded.GetObjectAt(0), kLoaded.GetObjectAt(1),
        kLoaded.GetObjectAt(2) });
    Stream kReloaded;
    EXPECT_TRUE(kReloaded.Load(kSaved.data(), (int)kSaved.size())) << kReloaded.GetError();
}

TEST(MorphStream, RecordsOfTargetsWithoutVerticesKeepNothingOfThem)
{
    // Each record claims 900,000 targets, no more than there are bytes after
    // it, for its own 70 bytes: arrays of them would take 7 GB, and a save
    // that went through each target a billion steps.
    constexpr int RECORDS = 1000, TARGETS = 900000, POINTS = 80000;
    StreamBytes kBytes;
    // Writes the top-level list by hand: its length, the link IDs 1 to 1001, then the count.
    kBytes.Header().Int(RECORDS + 1);
    for (int i = 1; i <= RECORDS + 1; i++)
        kBytes.Int(i);
    kBytes.Int(RECORDS + 1);
    for (int i = 1; i <= RECORDS; i++)
        MorphRecord(kBytes, i, 0, TARGETS, 0, {}, 0);
    // 80,000 points of 12 bytes put 960,000 bytes after every morph record, more than the 900,000
    // targets each one claims.
    PolypointRecord(kBytes, RECORDS + 1, 0, POINTS, POINTS);

    Stream kLoaded;
    {
        // The guard watches allocations of one pointer per target; a count of 0 means no load made
        // one.
        AllocationFailure kTargetArrays(TARGETS * sizeof(Vector3*), INT_MAX);
        ASSERT_TRUE(kLoaded.Load(kBytes.Data(), kBytes.Size())) << kLoaded.GetError();
        EXPECT_EQ(0, kTargetArrays.Count());
    }
    MorphController* pkMorph = DynamicCast<MorphController>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkMorph);
    EXPECT_EQ(TARGETS, pkMorph->GetTargetQuantity());
    std::vector<Object*> kTop;
    for (int i = 0; i < kLoaded.GetObjectCount(); i++)
        kTop.push_back(kLoaded.GetObjectAt(i));
    // Resaving must reproduce every byte, the 900,000-target counts included, without arrays for
    // them.
    EXPECT_EQ(std::vector<char>(kBytes.Data(), kBytes.Data() + kBytes.Size()),
        SaveToBytes(kTop));
}
