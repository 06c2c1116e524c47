// What a stream loads must save bytes that load again, to the same bytes,
// also when loaded objects change as the load ends (objects only the stream
// held die with it); and a save refuses what a load would refuse, whatever
// public calls did to the objects.
#include "PointSetRecords.h"
#include "ZylIKGoal.h"
#include "ZylIKJoint.h"
#include "ZylImage.h"
#include "ZylKeyframeController.h"
#include "ZylMorphController.h"
#include "ZylNode.h"
#include "ZylParticleController.h"
#include "ZylParticles.h"
#include "ZylPointController.h"
#include "ZylPolypoint.h"
#include "ZylSkinController.h"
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

// A polypoint of n points at the origin.
Polypoint* MakePoints (int iQuantity)
{
    return new Polypoint(iQuantity, new Vector3[iQuantity](), nullptr, nullptr);
}

// Gives the geometry n new points at the origin and no other arrays.
void ResetPoints (Geometry& rkGeometry, int iQuantity)
{
    rkGeometry.ResetData(iQuantity, new Vector3[iQuantity](), nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr);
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

TEST(StreamRoundTrip, SaveRefusesWhatALoadWouldRefuse)
{
    // Each case builds its objects through public calls and returns the one
    // to save; a save either fails with an error or its bytes load.
    struct Case
    {
        const char* acLabel;
        std::function<SmartPointer<Object>()> oMake;
        bool bSaves;
    };
    const Case akCases[] = {
        { "point controller over points reset to as many", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            spkPoints->AttachController(new PointController);
            ResetPoints(*spkPoints, 3);
            return SmartPointer<Object>(spkPoints);
        }, true },
        { "point controller over points reset to more", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            spkPoints->AttachController(new PointController);
            ResetPoints(*spkPoints, 4);
            return SmartPointer<Object>(spkPoints);
        }, false },
        { "particle controller over particles reset to fewer", [] {
            SmartPointer<Particles> spkParticles = new Particles(3, new Vector3[3](), nullptr,
                nullptr, nullptr, false);
            spkParticles->AttachController(new ParticleController);
            ResetPoints(*spkParticles, 2);
            return SmartPointer<Object>(spkParticles);
        }, false },
        { "point controller over a node", [] {
            SmartPointer<Node> spkNode = new Node(1, 1);
            spkNode->AttachController(new PointController);
            return SmartPointer<Object>(spkNode);
        }, false },
        { "particle controller over points", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(2);
            spkPoints->AttachController(new ParticleController);
            return SmartPointer<Object>(spkPoints);
        }, false },
        { "morph targets made before the controller was attached", [] {
            MorphController* pkMorph = new MorphController;
            pkMorph->SetTargetQuantity(1);
            SmartPointer<Polypoint> spkPoints = MakePoints(2);
            spkPoints->AttachController(pkMorph);
            return SmartPointer<Object>(spkPoints);
        }, false },
        { "morph controller over an image", [] {
            SmartPointer<Image> spkImage = new Image;
            spkImage->AttachController(new MorphController);
            return SmartPointer<Object>(spkImage);
        }, false },
        { "skin influence on a vertex the geometry no longer has", [] {
            SmartPointer<Polypoint> spkPoints = MakePoints(3);
            SkinController* pkSkin = new SkinController;
            spkPoints->AttachController(pkSkin);
            pkSkin->SetBones(1, new Node*[1](), new int[1] { 1 },
                new SkinInfluence*[1] { new SkinInfluence[1] { { 2, 1.0f, Vector3::ZERO } } });
            ResetPoints(*spkPoints, 2);
            return SmartPointer<Object>(spkPoints);
        }, false },
        { "skin controller over an image", [] {
            SmartPointer<Image> spkImage = new Image;
            spkImage->AttachController(new SkinController);
            return SmartPointer<Object>(spkImage);
        }, false },
        { "keyframe controller over an image", [] {
            SmartPointer<Image> spkImage = new Image;
            spkImage->AttachController(new KeyframeController);
            return SmartPointer<Object>(spkImage);
        }, false },
        { "inverse kinematics joint with a controller", [] {
            SmartPointer<IKJoint> spkJoint = new IKJoint(nullptr);
            spkJoint->AttachController(new TestController);
            return SmartPointer<Object>(spkJoint);
        }, false },
        { "inverse kinematics goal with a controller", [] {
            SmartPointer<IKGoal> spkGoal = new IKGoal;
            spkGoal->AttachController(new TestController);
            return SmartPointer<Object>(spkGoal);
        }, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        Stream kSaved;
        bool bSaved = kSaved.Save({ rkCase.oMake() });
        EXPECT_EQ(rkCase.bSaves, bSaved);
        if (bSaved)
            ExpectRoundTrip(kSaved.GetBuffer(), kSaved.BufferSize(), true);
        else
            EXPECT_FALSE(kSaved.GetError().empty());
    }
}
