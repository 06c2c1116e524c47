/*
 * Exercises the keyframe controller through node rigs, stream samples and direct calls to its
 * static interval search. Key arrays are built with NewArray and handed to the Set*Keys calls.
 * Each behaviour test attaches a controller to the child node of a Rig and calls Update or
 * UpdateSpatial. It then reads the node's local or world transform, so the checks depend only on
 * what the controller writes into the node. The stream test builds raw records with StreamBytes
 * and checks only whether LoadsCleanly accepts them.
 */
#include "PointSetRecords.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylKeyframeController.h"
#include "ZylMath.h"
#include "ZylNode.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

using namespace Zyl;

namespace
{

// A quarter turn about Z, the rotation keys' second key.
const Quaternion QUARTER_TURN_Z(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f));

// Copies the listed values into a new[] array of the same length. Nothing here frees it; it is
// passed straight to a Set*Keys call. An empty list yields a zero-length array.
template <class T>
T* NewArray (std::initializer_list<T> kValues)
{
    T* akArray = new T[kValues.size()];
    std::copy(kValues.begin(), kValues.end(), akArray);
    return akArray;
}

// Times pass through the mapping unchanged between -100 and 100.
KeyframeController* MakeController ()
{
    KeyframeController* pkController = new KeyframeController;
    pkController->MinTime() = -100.0f;
    pkController->MaxTime() = 100.0f;
    return pkController;
}

// Translation keys at 0, 1, 3; rotation keys at 0 and 2 (identity, a
// quarter turn about Z); scale keys at 1 and 2 (1 and 3).
KeyframeController* MakeThreeChannels ()
{
    KeyframeController* pkController = MakeController();
    // Each channel keeps its own times, so the channels are interpolated independently. At time
    // 1.5 translation is a quarter of the way from key 1 to key 3, while scale is halfway from its
    // first key to its second.
    pkController->SetTranslateKeys(3, NewArray({ 0.0f, 1.0f, 3.0f }),
        NewArray({ Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 4, 0) }));
    pkController->SetRotateKeys(2, NewArray({ 0.0f, 2.0f }),
        NewArray({ Quaternion::IDENTITY, QUARTER_TURN_Z }));
    pkController->SetScaleKeys(2, NewArray({ 1.0f, 2.0f }), NewArray({ 1.0f, 3.0f }));
    return pkController;
}

// Compares the three components within 1e-5 and tags a failure with the time under test and the
// component index.
void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual, float fTime)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << "time " << fTime << " [" << i << "]";
}

// Compares all nine entries. Callers build the expected matrix as Matrix3(axis, angle), so a
// rotation key can be checked as an angle about Z.
void ExpectMatrixNear (const Matrix3& rkExpected, const Matrix3& rkActual, float fTime)
{
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(rkExpected(r, c), rkActual(r, c), 1e-5f) << "time " << fTime;
    }
}

// A node under a parent with the controller attached.
struct Rig
{
    // The parent gives the node a world transform to inherit, which the world-transform test
    // relies on.
    SmartPointer<Node> spkParent = new Node(1, 1);
    SmartPointer<Node> spkNode = new Node(1, 1);

    explicit Rig (KeyframeController* pkController)
    {
        spkParent->AddChild(spkNode);
        // The controller goes on the child, so Update writes the child's local transform.
        spkNode->AttachController(pkController);
    }
};

}

// Each sample pairs the stream class name with a label and a lambda that builds the object: three
// own-time channels, shared times, no keys, and a node carrying a controller.
ZYL_STREAM_SAMPLE("TavKeyframeController", "three channels of their own", [] {
    return SmartPointer<Object>(MakeThreeChannels());
})

ZYL_STREAM_SAMPLE("TavKeyframeController", "shared times", [] {
    KeyframeController* pkController = MakeController();
    pkController->SetSharedKeys(2, NewArray({ 0.5f, 1.5f }),
        NewArray({ Vector3(1, 2, 3), Vector3(4, 5, 6) }),
        NewArray({ Quaternion::IDENTITY, QUARTER_TURN_Z }), NewArray({ 2.0f, 0.5f }));
    return SmartPointer<Object>(pkController);
})

ZYL_STREAM_SAMPLE("TavKeyframeController", "no keys", [] {
    return SmartPointer<Object>(new KeyframeController);
})

ZYL_STREAM_SAMPLE("TavNode", "driven by a keyframe controller", [] {
    SmartPointer<Node> spkNode = new Node(1, 1);
    spkNode->AttachController(MakeThreeChannels());
    return SmartPointer<Object>(spkNode);
})

TEST(KeyframeController, ChannelsInterpolateAtBetweenAndOutsideTheirKeys)
{
    struct Case
    {
        float fTime;
        Vector3 kTranslate;
        float fAngle;   // about Z
        float fScale;
    };
    const float fQuarter = Math::HALF_PI;
    // Worked values: at 0.5 translation is halfway from (0,0,0) to (2,0,0), giving (1,0,0), and
    // rotation is a quarter of the way to the quarter turn. Scale lies before its first key, at 1,
    // and holds 1. At 1.5 translation is a quarter of the way from key 1 to key 3, giving (2,1,0),
    // and scale is halfway between 1 and 3. Times -2 and 7 lie outside every channel and clamp to
    // the nearest key.
    const Case akCases[] = {
        { -2.0f, Vector3(0, 0, 0), 0.0f, 1.0f },
        { 0.0f, Vector3(0, 0, 0), 0.0f, 1.0f },
        { 0.5f, Vector3(1, 0, 0), 0.25f * fQuarter, 1.0f },
        { 1.0f, Vector3(2, 0, 0), 0.5f * fQuarter, 1.0f },
        { 1.5f, Vector3(2, 1, 0), 0.75f * fQuarter, 2.0f },
        { 2.0f, Vector3(2, 2, 0), fQuarter, 3.0f },
        { 3.0f, Vector3(2, 4, 0), fQuarter, 3.0f },
        { 7.0f, Vector3(2, 4, 0), fQuarter, 3.0f },
    };
    for (const Case& rkCase : akCases)
    {
        // A fresh controller for each case, so no search position carries over from the previous
        // case.
        KeyframeController* pkController = MakeThreeChannels();
        Rig kRig(pkController);
        // The test expects Update to return false for every one of these times.
        EXPECT_FALSE(pkController->Update(rkCase.fTime));
        ExpectVectorNear(rkCase.kTranslate, kRig.spkNode->LocalTranslate(), rkCase.fTime);
        ExpectMatrixNear(Matrix3(Vector3::UNIT_Z, rkCase.fAngle), kRig.spkNode->LocalRotate(),
            rkCase.fTime);
        EXPECT_NEAR(rkCase.fScale, kRig.spkNode->LocalScale(), 1e-6f) << rkCase.fTime;
    }
}

TEST(KeyframeController, TheMappedTimeChoosesTheKeys)
{
    // Controller time 2 t + 1 wrapped into [0, 4].
    struct Case { float fAppTime; Vector3 kTranslate; };
    // Worked values: 0.25 maps to 1.5, a quarter of the way from key 1 to key 3, giving (2,1,0).
    // 1.5 maps to 4, which wraps to 0 and gives the first key. 1.75 maps to 4.5 and -0.25 maps to
    // 0.5; both end at 0.5, halfway to (2,0,0).
    const Case akCases[] = {
        { 0.25f, Vector3(2, 1, 0) },
        { 1.5f, Vector3(0, 0, 0) },
        { 1.75f, Vector3(1, 0, 0) },
        { -0.25f, Vector3(1, 0, 0) },
    };
    for (const Case& rkCase : akCases)
    {
        KeyframeController* pkController = MakeThreeChannels();
        Rig kRig(pkController);
        // Set after the Rig is built, replacing the -100 to 100 range from MakeController.
        pkController->Repeat() = Controller::WRAP;
        pkController->MinTime() = 0.0f;
        pkController->MaxTime() = 4.0f;
        pkController->Frequency() = 2.0f;
        pkController->Phase() = 1.0f;
        pkController->Update(rkCase.fAppTime);
        ExpectVectorNear(rkCase.kTranslate, kRig.spkNode->LocalTranslate(), rkCase.fAppTime);
    }
}

TEST(KeyframeController, SearchFindsTheIntervalFromWhereTheLastOneEnded)
{
    // Key k at time k is (k squared, 0, 0): the value between keys tells
    // which interval was found.
    const float afTimes[] = { 0.5f, 4.5f, 2.0f, 1.5f, 5.5f, 3.0f, 0.0f, 4.0f, 3.25f };
    // Expected values are linear between the squares: 4.5 gives 16 + 0.5 × 9 = 20.5, 1.5 gives 1 +
    // 0.5 × 3 = 2.5, and 3.25 gives 9 + 0.25 × 7 = 10.75. 5.5 lies past the last key and holds 25.
    const float afExpected[] = { 0.5f, 20.5f, 4.0f, 2.5f, 25.0f, 9.0f, 0.0f, 16.0f, 10.75f };
    // One controller serves every time, so each search starts where the previous Update stopped.
    // The times jump forward and back by several intervals, testing both directions.
    KeyframeController* pkController = MakeController();
    Rig kRig(pkController);
    pkController->SetTranslateKeys(6, NewArray({ 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f }),
        NewArray({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(4, 0, 0), Vector3(9, 0, 0),
            Vector3(16, 0, 0), Vector3(25, 0, 0) }));
    for (int i = 0; i < (int)(sizeof(afTimes) / sizeof(afTimes[0])); i++)
    {
        pkController->Update(afTimes[i]);
        EXPECT_FLOAT_EQ(afExpected[i], kRig.spkNode->LocalTranslate().X()) << afTimes[i];
    }
}

TEST(KeyframeController, FindKeyIntervalReportsTheKeysAndTheFraction)
{
    // An inner key reached from above is the end of its interval (u = 1),
    // from below the start of none (both indices on it).
    const float afTime[] = { 0.0f, 1.0f, 1.0f, 3.0f };
    struct Case { float fTime; int iLastIn, iLastOut; float fU; int iI0, iI1; };
    // Each case gives the time, the starting iLast, the iLast left behind, u, and the two key
    // indices. Worked value: 2.0 lies between keys 2 and 3 at times 1 and 3, so u = (2 - 1) / (3 -
    // 1) = 0.5. Before the first key, and for NaN, both indices are 0 with u 0; past the last key
    // both are 3. A starting index of 9 is past the end, yet the search still finds keys 0 and 1
    // and leaves iLast at 1.
    const Case akCases[] = {
        { -1.0f, 2, 0, 0.0f, 0, 0 },
        { 9.0f, 0, 3, 0.0f, 3, 3 },
        { 0.5f, 0, 0, 0.5f, 0, 1 },
        { 2.0f, 0, 2, 0.5f, 2, 3 },
        { 1.0f, 3, 1, 1.0f, 0, 1 },
        { 1.0f, 2, 2, 0.0f, 2, 2 },
        { 0.5f, 9, 1, 0.5f, 0, 1 },
        { std::nanf(""), 2, 0, 0.0f, 0, 0 },
    };
    for (const Case& rkCase : akCases)
    {
        // iLast is both input and output. The other outputs start at -1, so an output left
        // unwritten fails its check.
        int iLast = rkCase.iLastIn, iI0 = -1, iI1 = -1;
        float fU = -1.0f;
        // Called on a bare array of four times, with no controller involved.
        KeyframeController::FindKeyInterval(rkCase.fTime, 4, afTime, iLast, fU, iI0, iI1);
        EXPECT_EQ(rkCase.iLastOut, iLast) << rkCase.fTime << " from " << rkCase.iLastIn;
        EXPECT_FLOAT_EQ(rkCase.fU, fU) << rkCase.fTime << " from " << rkCase.iLastIn;
        EXPECT_EQ(rkCase.iI0, iI0) << rkCase.fTime << " from " << rkCase.iLastIn;
        EXPECT_EQ(rkCase.iI1, iI1) << rkCase.fTime << " from " << rkCase.iLastIn;
    }
}

TEST(KeyframeController, SharedTimesMoveAllChannelsTogether)
{
    KeyframeController* pkController = MakeController();
    Rig kRig(pkController);
    pkController->SetSharedKeys(2, NewArray({ 1.0f, 3.0f }),
        NewArray({ Vector3(0, 0, 0), Vector3(4, 0, 8) }),
        NewArray({ Quaternion::IDENTITY, QUARTER_TURN_Z }), NewArray({ 1.0f, 2.0f }));
    // One shared key set reports the same count for all three channels.
    EXPECT_EQ(2, pkController->TranslateQuantity());
    EXPECT_EQ(2, pkController->RotateQuantity());
    EXPECT_EQ(2, pkController->ScaleQuantity());

    // 1.5 is a quarter of the way from time 1 to time 3, so every channel takes u = 0.25. That
    // gives translation (1,0,2), a quarter of the quarter turn, and scale 1 + 0.25 × (2 - 1) =
    // 1.25.
    pkController->Update(1.5f);
    ExpectVectorNear(Vector3(1, 0, 2), kRig.spkNode->LocalTranslate(), 1.5f);
    ExpectMatrixNear(Matrix3(Vector3::UNIT_Z, 0.25f * Math::HALF_PI),
        kRig.spkNode->LocalRotate(), 1.5f);
    EXPECT_FLOAT_EQ(1.25f, kRig.spkNode->LocalScale());
}

TEST(KeyframeController, ChannelsWithoutKeysKeepTheirPartAndOneKeyHoldsEverywhere)
{
    KeyframeController* pkController = MakeController();
    Rig kRig(pkController);
    // Rotation and scale are set on the node before any Update. Those channels have no keys, so
    // the controller must leave them as set. The single translation key at time 2 holds before, at
    // and after its time.
    Matrix3 kRotate(Vector3::UNIT_X, 0.3f);
    kRig.spkNode->LocalRotate() = kRotate;
    kRig.spkNode->LocalScale() = 4.0f;
    pkController->SetTranslateKeys(1, NewArray({ 2.0f }), NewArray({ Vector3(5, 6, 7) }));
    for (float fTime : { -3.0f, 2.0f, 9.0f })
    {
        pkController->Update(fTime);
        ExpectVectorNear(Vector3(5, 6, 7), kRig.spkNode->LocalTranslate(), fTime);
        ExpectMatrixNear(kRotate, kRig.spkNode->LocalRotate(), fTime);
        // An exact comparison: the untouched scale must come back as exactly 4.
        EXPECT_EQ(4.0f, kRig.spkNode->LocalScale());
    }
}

TEST(KeyframeController, WorldFollowsTheParentAndAnInactiveControllerChangesNothing)
{
    KeyframeController* pkController = MakeThreeChannels();
    Rig kRig(pkController);
    kRig.spkParent->LocalTranslate() = Vector3(10, 0, 0);
    kRig.spkParent->LocalScale() = 2.0f;
    // At 0.5 the local translation is (1,0,0). Scaled by 2 and moved by (10,0,0) it gives the
    // world (12,0,0). Local scale is 1, before the first scale key, so the world scale is 2.
    kRig.spkParent->UpdateSpatial(0.5f, true);
    ExpectVectorNear(Vector3(12, 0, 0), kRig.spkNode->WorldTranslate(), 0.5f);
    EXPECT_FLOAT_EQ(2.0f, kRig.spkNode->WorldScale());

    // While inactive, the controller leaves the local translation at its value from time 0.5
    // instead of moving it to (2,4,0) at time 3.
    pkController->Active() = false;
    kRig.spkParent->UpdateSpatial(3.0f, true);
    ExpectVectorNear(Vector3(1, 0, 0), kRig.spkNode->LocalTranslate(), 3.0f);
}

TEST(KeyframeController, SwitchingBetweenSharedAndOwnTimesDropsTheOtherKeys)
{
    SmartPointer<KeyframeController> spkController = MakeThreeChannels();
    // Setting shared keys clears the own translation times. Setting own scale keys afterwards
    // clears the shared set, leaving only the scale channel with a key.
    spkController->SetSharedKeys(1, NewArray({ 0.0f }), NewArray({ Vector3(1, 1, 1) }),
        NewArray({ Quaternion::IDENTITY }), NewArray({ 1.0f }));
    EXPECT_EQ(nullptr, spkController->TranslateTimes());
    spkController->SetScaleKeys(1, NewArray({ 0.0f }), NewArray({ 5.0f }));
    EXPECT_EQ(0, spkController->SharedQuantity());
    EXPECT_EQ(0, spkController->TranslateQuantity());
    EXPECT_EQ(0, spkController->RotateQuantity());
    EXPECT_EQ(1, spkController->ScaleQuantity());
}

TEST(KeyframeController, PrintTreeListsEveryKey)
{
    SmartPointer<KeyframeController> spkController = MakeThreeChannels();
    std::unique_ptr<TextTree> pkTree(spkController->PrintTree());
    // The text lines are the title, then the translate, rotate and scale quantities. Child 0 comes
    // before the six key listings, which give times then keys for each channel.
    ASSERT_EQ(4, pkTree->GetTextCount());
    EXPECT_STREQ("translate quantity = 3", pkTree->GetText(1));
    EXPECT_STREQ("scale quantity = 2", pkTree->GetText(3));
    ASSERT_EQ(7, pkTree->GetChildCount());
    const char* aacTitles[] = { "translate times", "translate keys", "rotate times",
        "rotate keys", "scale times", "scale keys" };
    for (int i = 0; i < 6; i++)
        EXPECT_STREQ(aacTitles[i], pkTree->GetChild(1 + i)->GetText(0));
    EXPECT_STREQ("1: 1.000000", pkTree->GetChild(1)->GetText(2));
    EXPECT_STREQ("1: (w: 0.707, x: 0.000, y: 0.000, z: 0.707)", pkTree->GetChild(4)->GetText(2));

    // After the switch to shared keys, the tree has one quantity line and four listings after
    // child 0; the first is titled times.
    spkController->SetSharedKeys(1, NewArray({ 0.0f }), NewArray({ Vector3(1, 1, 1) }),
        NewArray({ Quaternion::IDENTITY }), NewArray({ 1.0f }));
    pkTree.reset(spkController->PrintTree());
    ASSERT_EQ(2, pkTree->GetTextCount());
    EXPECT_STREQ("quantity = 1", pkTree->GetText(1));
    ASSERT_EQ(5, pkTree->GetChildCount());
    EXPECT_STREQ("times", pkTree->GetChild(1)->GetText(0));
}

TEST(KeyframeStream, MalformedRecordsFailCleanly)
{
    // The controller (ID 2) over object 1; the channels follow.
    auto oOwnTimes = [] (StreamBytes& rkBytes, std::initializer_list<float> kTimes) {
        rkBytes.Byte(0).Int((int)kTimes.size());
        for (float fTime : kTimes)
            rkBytes.Float(fTime);
        for (size_t i = 0; i < 3 * kTimes.size(); i++)
            rkBytes.Float(1.0f);
        rkBytes.Int(0).Int(0);
    };
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    // As expected here, key times may repeat but not decrease and must be finite, and the
    // controlled object must be spatial.
    const Case akCases[] = {
        { "ascending times over points", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 1, 0);
            oOwnTimes(rkBytes, { 0.0f, 1.0f, 1.0f });
        }, true },
        { "descending times", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 1, 0);
            oOwnTimes(rkBytes, { 0.0f, 2.0f, 1.0f });
        }, false },
        { "a time that is not a number", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 1, 0);
            oOwnTimes(rkBytes, { 0.0f, std::nanf(""), 1.0f });
        }, false },
        { "an infinite time", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 2, 2);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 1, 0);
            oOwnTimes(rkBytes, { 0.0f, INFINITY });
        }, false },
        { "over an object that is not spatial", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            rkBytes.ObjectPart("TavTestObject", 1, "", 2);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 1, 0);
            oOwnTimes(rkBytes, { 0.0f });
        }, false },
        { "count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 0, 0);
            // A count of 0x10000000 followed by a single float; the test expects the load to fail.
            rkBytes.Byte(0).Int(0x10000000).Float(0.0f).Int(0).Int(0);
        }, false },
        { "negative count", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 0, 0);
            // Translation count 0, then -1 where the rotation count is read.
            rkBytes.Byte(0).Int(0).Int(-1).Int(0);
        }, false },
        { "shared times in order", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 0, 0);
            // Byte 1 selects shared times: two times, then eight floats per key (three for
            // translation, four for the quaternion, one for scale).
            rkBytes.Byte(1).Int(2).Float(0.0f).Float(1.0f);
            for (int i = 0; i < 2 * 8; i++)
                rkBytes.Float(1.0f);
        }, true },
        { "shared times out of order", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 0, 0);
            rkBytes.Byte(1).Int(2).Float(1.0f).Float(0.0f);
            for (int i = 0; i < 2 * 8; i++)
                rkBytes.Float(1.0f);
        }, false },
        { "shared count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavKeyframeController", 2, 0, 0);
            rkBytes.Byte(1).Int(3);
            // Three shared keys need 3 times plus 3 × 8 floats, 27 in all; only 26 are written.
            for (int i = 0; i < 3 * 9 - 1; i++)
                rkBytes.Float(1.0f);
        }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}
