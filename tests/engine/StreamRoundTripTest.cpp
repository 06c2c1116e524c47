// Streams that load must save bytes that load again, to the same bytes:
// streams whose loaded objects change as the load ends (objects only the
// stream held die with it), reduced from inputs that once broke this.
#include "PointSetRecords.h"
#include "ZylParticleController.h"
#include "ZylParticles.h"
#include "ZylPointController.h"
#include "ZylPolypoint.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace Zyl;

namespace
{

// The loaded stream's top-level objects.
std::vector<Object*> TopLevel (const Stream& rkStream)
{
    std::vector<Object*> kObjects;
    for (int i = 0; i < rkStream.GetObjectCount(); i++)
        kObjects.push_back(rkStream.GetObjectAt(i));
    return kObjects;
}

// Loads the bytes; when they load, saves, loads the saved bytes and saves
// again: both loads succeed and both saves give equal bytes.
void ExpectRoundTrip (const char* acBytes, int iSize, bool bLoads)
{
    Stream kLoaded;
    bool bLoaded = kLoaded.Load(acBytes, iSize);
    ASSERT_EQ(bLoads, bLoaded) << kLoaded.GetError();
    if (!bLoaded)
        return;
    Stream kSaved;
    ASSERT_TRUE(kSaved.Save(TopLevel(kLoaded))) << kSaved.GetError();
    Stream kReloaded;
    ASSERT_TRUE(kReloaded.Load(kSaved.GetBuffer(), kSaved.BufferSize()))
        << kReloaded.GetError();
    std::vector<char> kFirst(kSaved.GetBuffer(), kSaved.GetBuffer() + kSaved.BufferSize());
    EXPECT_EQ(kFirst, SaveToBytes(TopLevel(kReloaded)));
}

// Attaches a new controller to the object, gives its arrays a value and
// lets the object die: the controller keeps nothing sized by the object,
// and its bytes load again.
template <class TController>
void ExpectControllerOutlivesItsObject (Geometry* pkObject)
{
    SmartPointer<Geometry> spkObject = pkObject;
    SmartPointer<TController> spkController = new TController;
    ASSERT_TRUE(spkObject->AttachController(spkController));
    ASSERT_EQ(spkObject->VertexQuantity(), spkController->PointQuantity());
    spkController->PointLinearSpeed()[0] = 2.0f;

    spkObject = nullptr;
    EXPECT_EQ(nullptr, spkController->GetObject());
    EXPECT_EQ(0, spkController->PointQuantity());
    EXPECT_EQ(nullptr, spkController->PointLinearSpeed());
    EXPECT_FALSE(spkController->Update(1.0f));
    std::vector<char> kBytes = SaveToBytes({ spkController });
    ASSERT_FALSE(kBytes.empty());
    ExpectRoundTrip(kBytes.data(), (int)kBytes.size(), true);
}

}

TEST(StreamRoundTrip, WhatLoadsSavesBytesThatLoadToTheSameBytes)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    const Case akCases[] = {
        { "point controller whose points only the stream holds", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 2);
            PolypointRecord(rkBytes, 1, 2, 3, 3);
            PointControllerRecord(rkBytes, 2, 1, 3);
        }, true },
        { "particle controller whose particles only the stream holds",
            [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 2, 2);
            ParticleControllerRecord(rkBytes, 2, 1, 2);
        }, true },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        int iLive = Object::ms_iLiveObjects;
        ExpectRoundTrip(kBytes.Data(), kBytes.Size(), rkCase.bLoads);
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
    }
}

TEST(StreamRoundTrip, PointSetControllerOutlivingItsObjectKeepsNoArraysAndSavesBytesThatLoad)
{
    {
        SCOPED_TRACE("point controller");
        ExpectControllerOutlivesItsObject<PointController>(new Polypoint(2,
            new Vector3[2](), nullptr, nullptr));
    }
    {
        SCOPED_TRACE("particle controller");
        ExpectControllerOutlivesItsObject<ParticleController>(new Particles(3,
            new Vector3[3](), nullptr, nullptr, nullptr, false));
    }
}
