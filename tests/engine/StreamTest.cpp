#include "AllocationFailure.h"
#include "TestObjects.h"
#include "UsedAtDeath.h"
#include "ZylNode.h"
#include "ZylThreadSpare.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace Zyl;

namespace
{

// An object with two controllers, the second of which it holds through the
// first: O -> C1 -> C2, both controlling O.
struct ControlledObject
{
    ControlledObject ()
    {
        spkObject = new TestObject;
        spkObject->SetName("object");
        spkObject->AttachController(new TestController);
        spkObject->AttachController(new TestController);
        spkObject->GetFirstController()->SetName("first");
        spkObject->GetFirstController()->Repeat() = Controller::BOUNCE;
        spkObject->GetFirstController()->MaxTime() = 2.5f;
    }
    SmartPointer<Object> spkObject;
};

// An object (link ID 1) and a run of controllers (IDs 2, 3, ...) from it:
// one list of the object's, or nested, each controller controlling the one
// before and heading that one's list. The records come from the object
// down, or from the far end up.
StreamBytes ControllerChain (int iLength, bool bNested, bool bFarEndFirst)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, iLength + 1);
    for (int i = 0; i <= iLength; i++)
    {
        int iID = bFarEndFirst ? iLength + 1 - i : i + 1;
        int iAfter = iID <= iLength ? iID + 1 : 0;
        if (iID == 1)
        {
            kBytes.ObjectPart("TavTestObject", 1, "", 2);
            continue;
        }
        kBytes.ObjectPart("TavTestController", iID, "", bNested ? iAfter : 0);
        kBytes.Int(0).Float(0.0f).Float(1.0f).Float(0.0f).Float(1.0f);
        kBytes.Int(bNested ? iID - 1 : 1).Int(bNested ? 0 : iAfter);
    }
    return kBytes;
}

// A scene saved and loaded again when the object dies, which ends the
// process with an error when that goes wrong, since it may die after the
// test's checks have ended.
class StreamedAtDeath
{
public:
    StreamedAtDeath () : m_spkScene(new Node(100, 1))
    {
        for (int i = 0; i < 100; i++)
            m_spkScene->AddChild(new Node(0, 1));
    }

    ~StreamedAtDeath ()
    {
        Use();
    }

    void Use ()
    {
        std::vector<char> kBytes = SaveToBytes({ m_spkScene });
        if (kBytes.empty() || !m_kStream.Load(kBytes.data(), (int)kBytes.size())
            || SaveToBytes({ m_kStream.GetObjectAt(0) }) != kBytes)
        {
            std::fputs("a save or load at death failed\n", stderr);
            std::_Exit(3);
        }
    }

private:
    SmartPointer<Node> m_spkScene;
    Stream m_kStream;
};

}

TEST(FormatVersion, ComparesByKey)
{
    EXPECT_TRUE(FormatVersion(1, 8) >= FormatVersion(1, 3));
    EXPECT_TRUE(FormatVersion(1, 0) == FormatVersion(1, 0));
    EXPECT_TRUE(FormatVersion(1, 4) < FormatVersion(1, 10));
    EXPECT_TRUE(FormatVersion(1, 2) <= FormatVersion(1, 2));
    EXPECT_FALSE(FormatVersion(1, 2) >= FormatVersion(1, 3));
    EXPECT_EQ(108, Stream::CURRENT.GetKey());
}

TEST(Stream, RecordBytesOfANamedObject)
{
    SmartPointer<Object> spkController = new TestController;
    spkController->SetName("abc");
    std::vector<char> kBytes = SaveToBytes({ spkController });
    StreamBytes kExpected;
    kExpected.Header().Top({ 1 }, 1).ObjectPart("TavTestController", 1, "abc")
        .Int(0).Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f).Int(0).Int(0);
    EXPECT_EQ(kExpected.Bytes(), kBytes);
}

TEST(Stream, EmptyAndNullTextsReadBackAsNull)
{
    // A named object whose name is "" saves as length 0 and comes back unnamed.
    SmartPointer<Object> spkController = new TestController;
    spkController->SetName("");
    std::vector<char> kBytes = SaveToBytes({ spkController });
    SmartPointer<Object> spkPlain = new TestController;
    EXPECT_EQ(kBytes.size(), SaveToBytes({ spkPlain }).size());
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size()));
    EXPECT_EQ(nullptr, kStream.GetObjectAt(0)->GetName());
}

TEST(Stream, SaveRegistersSharedObjectsOnceInOrder)
{
    ControlledObject kScene;
    Stream kStream;
    ASSERT_TRUE(kStream.Save({ kScene.spkObject, kScene.spkObject }));
    const std::vector<const Object*>& rkOrdered = kStream.GetOrdered();
    ASSERT_EQ(3u, rkOrdered.size());
    Controller* pkFirst = kScene.spkObject->GetFirstController();
    EXPECT_EQ(kScene.spkObject, rkOrdered[0]);
    EXPECT_EQ(pkFirst, rkOrdered[1]);
    EXPECT_EQ(pkFirst->GetNext(), rkOrdered[2]);
    EXPECT_EQ(1, kStream.GetLinkID(kScene.spkObject));
    EXPECT_EQ(3, kStream.GetLinkID(pkFirst->GetNext()));
}

TEST(Stream, SaveGivesEveryObjectTheIDOfItsPlaceInTheOrder)
{
    // Enough objects, made one after another, that the IDs' table grows
    // many times over nearby addresses.
    SmartPointer<Node> spkRoot = new Node(50000, 1);
    for (int i = 0; i < 50000; i++)
        spkRoot->AddChild(new Node(0, 1));
    SmartPointer<Node> spkStranger = new Node(0, 1);
    Stream kStream;
    ASSERT_TRUE(kStream.Save({ spkRoot, spkRoot->GetChildAt(7) }));
    const std::vector<const Object*>& rkOrdered = kStream.GetOrdered();
    ASSERT_EQ(50001u, rkOrdered.size());
    int iWrong = 0;
    for (size_t i = 0; i < rkOrdered.size(); i++)
        iWrong += kStream.GetLinkID(rkOrdered[i]) != (int)i + 1;
    EXPECT_EQ(0, iWrong);
    EXPECT_EQ(spkRoot, rkOrdered[0]);
    EXPECT_EQ(spkRoot->GetChildAt(7), rkOrdered[8]);
    EXPECT_EQ(0, kStream.GetLinkID(spkStranger));
    EXPECT_EQ(0, kStream.GetLinkID(nullptr));
}

TEST(StreamDeathTest, StreamsSaveLoadAndDieInStaticAndThreadLocalDestructors)
{
    // A thread keeps the arrays of its saves and loads for the next; a
    // stream that saves, loads or dies once the thread has let them go
    // must neither touch them nor leak.
    ExpectUseAtDeathToEndCleanly<StreamedAtDeath>();
}

TEST(Stream, AThreadKeepsNoMoreThanTheCapForItsNextSaveOrLoad)
{
    // On a thread of its own: the second save and load of a node of 1,000
    // children take the arrays the first left the thread instead of
    // allocating them. A save and a load of a node of 5,000,000 empty
    // slots, whose load reads their 20 MB of link IDs into an array, leave
    // it keeping no more than the cap, and the small node's saves and loads
    // after them keep again what they need.
    std::thread([] {
        // The allocations of a save and a load of the node.
        auto oAllocations = [] (Node* pkNode) {
            AllocationFailure kCount(AllocationFailure::ANY_SIZE, INT_MAX);
            Stream kSaved, kLoaded;
            EXPECT_TRUE(kSaved.Save({ pkNode }));
            EXPECT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferNext()));
            return kCount.Count();
        };
        SmartPointer<Node> spkSmall = new Node(1000, 1);
        for (int i = 0; i < 1000; i++)
            spkSmall->AddChild(new Node(0, 1));
        const int iFirst = oAllocations(spkSmall);
        const int iAgain = oAllocations(spkSmall);
        EXPECT_LT(iAgain, iFirst);
        EXPECT_GT(ThreadSpare::BytesKept(), 0u);

        oAllocations(SmartPointer<Node>(new Node(5000000, 1)));
        EXPECT_LE(ThreadSpare::BytesKept(), ThreadSpare::MOST_BYTES_KEPT);
        oAllocations(spkSmall);
        EXPECT_EQ(iAgain, oAllocations(spkSmall));
    }).join();
}

TEST(Stream, RoundTripRebuildsTheGraphAndSavesEqualBytes)
{
    ControlledObject kScene;
    std::vector<char> kFirst = SaveToBytes({ kScene.spkObject });
    ASSERT_FALSE(kFirst.empty());

    int iLive = Object::ms_iLiveObjects;
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kFirst.data(), (int)kFirst.size())) << kStream.GetError();
    EXPECT_EQ(iLive + 3, Object::ms_iLiveObjects);
    ASSERT_EQ(1, kStream.GetObjectCount());
    Object* pkObject = kStream.GetObjectAt(0);
    EXPECT_STREQ("object", pkObject->GetName());
    ASSERT_TRUE(DynamicCast<TestObject>(pkObject));
    Controller* pkFirst = pkObject->GetFirstController();
    ASSERT_TRUE(pkFirst && pkFirst->GetNext());
    EXPECT_STREQ("first", pkFirst->GetName());
    EXPECT_EQ(Controller::BOUNCE, pkFirst->Repeat());
    EXPECT_EQ(2.5f, pkFirst->MaxTime());
    EXPECT_EQ(pkObject, pkFirst->GetObject());
    EXPECT_EQ(pkObject, pkFirst->GetNext()->GetObject());
    EXPECT_EQ(nullptr, pkFirst->GetNext()->GetNext());

    EXPECT_EQ(kFirst, SaveToBytes({ pkObject }));
    kStream.RemoveAll();
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}

TEST(Stream, DiskSizeIsTheBytesWritten)
{
    ControlledObject kScene;
    Stream kStream;
    ASSERT_TRUE(kStream.Save({ kScene.spkObject }));
    int iRecords = 0;
    for (const Object* pkObject : kStream.GetOrdered())
        iRecords += pkObject->GetDiskSize();
    EXPECT_EQ(Stream::HEADER_SIZE + 12 + iRecords, kStream.BufferSize());
    EXPECT_EQ(std::string(Stream::HEADER), std::string(kStream.GetBuffer()));

    SmartPointer<Object> spkNamed = new TestController;
    SmartPointer<Object> spkUnnamed = new TestController;
    spkNamed->SetName("seven c");
    EXPECT_EQ(7, spkNamed->GetDiskSize() - spkUnnamed->GetDiskSize());
}

TEST(Stream, ShortVersionsAreAcceptedAndOthersRefused)
{
    struct Case { const char* acVersion; bool bAccepted; };
    const Case akCases[] = {
        { "1.08", true }, { "1.00", true }, { "1.03", true },
        { "1.09", false }, { "2.00", false }, { "0.99", false }, { "1x08", false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header(rkCase.acVersion).Top({ 1 }, 1);
        kBytes.ControllerRecord("TavTestController", 1, 0, 0);
        Stream kStream;
        EXPECT_EQ(rkCase.bAccepted, kStream.Load(kBytes.Data(), kBytes.Size()))
            << rkCase.acVersion << ": " << kStream.GetError();
        if (rkCase.bAccepted)
        {
            EXPECT_EQ(std::atoi(rkCase.acVersion + 2), kStream.GetVersion().GetMinor());
        }
    }
}

TEST(Stream, TruncationAtEveryOffsetFailsCleanly)
{
    ControlledObject kScene;
    std::vector<char> kBytes = SaveToBytes({ kScene.spkObject });
    int iLive = Object::ms_iLiveObjects;
    for (int iSize = 0; iSize < (int)kBytes.size(); iSize++)
    {
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), iSize)) << "size " << iSize;
        EXPECT_EQ(0, kStream.GetObjectCount());
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << "size " << iSize;
    }
}

TEST(Stream, MalformedInputFailsCleanly)
{
    const char* acCtl = "TavTestController";
    struct Case { const char* acWhat; StreamBytes kBytes; };
    Case akCases[] = {
        { "own link ID 0", StreamBytes().Header().Top({ 1 }, 1)
            .ControllerRecord(acCtl, 0, 0, 0) },
        { "duplicate own IDs", StreamBytes().Header().Top({ 1 }, 2)
            .ControllerRecord(acCtl, 1, 0, 0).ControllerRecord(acCtl, 1, 0, 0) },
        { "negative name length", StreamBytes().Header().Top({ 1 }, 1)
            .Text(acCtl).Int(1).Int(-5).Int(0) },
        { "huge name length", StreamBytes().Header().Top({ 1 }, 1)
            .Text(acCtl).Int(1).Int(0x7fffffff).Int(0) },
        { "huge top-level count", StreamBytes().Header().Int(0x40000000) },
        { "negative top-level count", StreamBytes().Header().Int(-1) },
        { "record count beyond the records", StreamBytes().Header().Top({ 1 }, 2)
            .ControllerRecord(acCtl, 1, 0, 0) },
        { "bytes after the last record", StreamBytes().Header().Top({ 1 }, 1)
            .ControllerRecord(acCtl, 1, 0, 0).Int(0) },
        { "unknown class", StreamBytes().Header().Top({}, 1).ObjectPart("TavNothing", 1) },
        { "abstract class", StreamBytes().Header().Top({}, 1).ObjectPart("TavController", 1) },
        { "top level names no object", StreamBytes().Header().Top({ 9 }, 1)
            .ControllerRecord(acCtl, 1, 0, 0) },
        { "repeat mode outside its table", StreamBytes().Header().Top({ 1 }, 1)
            .ControllerRecord(acCtl, 1, 0, 0, 3) },
        { "next controller of the wrong class", StreamBytes().Header().Top({ 1 }, 2)
            .ControllerRecord(acCtl, 1, 0, 2).ObjectPart("TavTestObject", 2) },
        { "controller list closing on itself", StreamBytes().Header().Top({ 1 }, 3)
            .ObjectPart("TavTestObject", 1, "", 2)
            .ControllerRecord(acCtl, 2, 1, 3).ControllerRecord(acCtl, 3, 1, 2) },
        { "controller whose own list leads back to it", StreamBytes().Header().Top({ 1 }, 2)
            .ObjectPart(acCtl, 1, "", 2).Int(0).Float(0.0f).Float(1.0f).Float(0.0f)
            .Float(1.0f).Int(1).Int(0)
            .ControllerRecord(acCtl, 2, 1, 1) },
        { "controller in a list of an object it does not control",
            StreamBytes().Header().Top({ 1 }, 2)
            .ObjectPart("TavTestObject", 1, "", 2).ControllerRecord(acCtl, 2, 0, 0) },
        { "controller missing from its object's list",
            StreamBytes().Header().Top({ 1, 2 }, 2)
            .ObjectPart("TavTestObject", 1).ControllerRecord(acCtl, 2, 1, 0) },
        { "controller list shared by two objects", StreamBytes().Header().Top({ 1, 2 }, 3)
            .ObjectPart("TavTestObject", 1, "", 3).ObjectPart("TavTestObject", 2, "", 3)
            .ControllerRecord(acCtl, 3, 1, 0) },
    };
    int iLive = Object::ms_iLiveObjects;
    for (Case& rkCase : akCases)
    {
        Stream kStream;
        EXPECT_FALSE(kStream.Load(rkCase.kBytes.Data(), rkCase.kBytes.Size())) << rkCase.acWhat;
        EXPECT_FALSE(kStream.GetError().empty()) << rkCase.acWhat;
        EXPECT_EQ(0, kStream.GetObjectCount()) << rkCase.acWhat;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << rkCase.acWhat;
    }
}

TEST(Stream, LinkIDsOfAnyValueLinkTheirObjectsAndATakenOneIsRefused)
{
    // A save gives the IDs 1 up to the number of records, but any other
    // value links as well: beyond the count, negative, the largest.
    const char* acCtl = "TavTestController";
    struct Case { int iObject, iFirst, iSecond; };
    for (const Case& rkCase : { Case{ 1, 2, 3 }, Case{ 3, 1, 2 }, Case{ 4, 9, 2 },
        Case{ -7, 2147483647, 3 }, Case{ 2, -1, 1000000 } })
    {
        SCOPED_TRACE(std::to_string(rkCase.iObject) + ", " + std::to_string(rkCase.iFirst)
            + ", " + std::to_string(rkCase.iSecond));
        StreamBytes kBytes;
        kBytes.Header().Top({ rkCase.iObject }, 3)
            .ControllerRecord(acCtl, rkCase.iSecond, rkCase.iObject, 0)
            .ObjectPart("TavTestObject", rkCase.iObject, "object", rkCase.iFirst)
            .ControllerRecord(acCtl, rkCase.iFirst, rkCase.iObject, rkCase.iSecond);
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        Object* pkObject = kStream.GetObjectAt(0);
        EXPECT_STREQ("object", pkObject->GetName());
        Controller* pkFirst = pkObject->GetFirstController();
        ASSERT_NE(nullptr, pkFirst);
        ASSERT_NE(nullptr, pkFirst->GetNext());
        EXPECT_EQ(nullptr, pkFirst->GetNext()->GetNext());
    }

    int iLive = Object::ms_iLiveObjects;
    for (int iTaken : { 2, 3, 5, -4 })
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 3).ControllerRecord(acCtl, 1, 0, 0)
            .ControllerRecord(acCtl, iTaken, 0, 0).ControllerRecord(acCtl, iTaken, 0, 0);
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.Data(), kBytes.Size())) << iTaken;
        EXPECT_EQ("object link ID that is zero or taken", kStream.GetError()) << iTaken;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << iTaken;
    }
}

TEST(Stream, ControllerChainsUpToTheBoundLoadAndLongerOnesAreRefused)
{
    for (bool bNested : { false, true })
    {
        for (bool bFarEndFirst : { false, true })
        {
            SCOPED_TRACE(std::string(bNested ? "nested" : "one list")
                + (bFarEndFirst ? ", far end first" : ", object first"));
            int iLive = Object::ms_iLiveObjects;
            StreamBytes kBound = ControllerChain(Controller::MAX_STREAM_CHAIN, bNested,
                bFarEndFirst);
            SmartPointer<Object> spkObject;
            {
                Stream kStream;
                ASSERT_TRUE(kStream.Load(kBound.Data(), kBound.Size())) << kStream.GetError();
                spkObject = kStream.GetObjectAt(0);
            }
            // The object alone holds the chain now; it saves as the records
            // from the object down.
            EXPECT_EQ(ControllerChain(Controller::MAX_STREAM_CHAIN, bNested, false).Bytes(),
                SaveToBytes({ spkObject }));
            spkObject = nullptr;
            EXPECT_EQ(iLive, Object::ms_iLiveObjects);

            StreamBytes kLonger = ControllerChain(Controller::MAX_STREAM_CHAIN + 1, bNested,
                bFarEndFirst);
            Stream kStream;
            EXPECT_FALSE(kStream.Load(kLonger.Data(), kLonger.Size()));
            EXPECT_FALSE(kStream.GetError().empty());
            EXPECT_EQ(iLive, Object::ms_iLiveObjects);
        }
    }
}

TEST(Stream, AListOfAnyLengthIsWrittenRefusedAndReleasedWithoutNesting)
{
    // Far longer than a stream may load, as a program may build it: the
    // save writes every record and refuses them as the load would.
    const int iLength = 20000;
    int iLive = Object::ms_iLiveObjects;
    OnSmallStack([iLength] {
        SmartPointer<Object> spkObject = new TestObject;
        for (int i = 0; i < iLength; i++)
            spkObject->AttachController(new TestController);
        Stream kStream;
        EXPECT_FALSE(kStream.Save({ spkObject }));
        EXPECT_EQ("controllers chained longer than a stream may build", kStream.GetError());
        EXPECT_EQ(kStream.BufferSize(), kStream.BufferNext());
        EXPECT_EQ(iLength + 1, (int)kStream.GetOrdered().size());
        EXPECT_EQ(spkObject->GetFirstController()->GetNext(), kStream.GetOrdered()[2]);
    });
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}

TEST(Stream, ControllersOfControllersToAnyDepthAreWrittenRefusedAndReleasedWithoutNesting)
{
    // Each controller controls the one before and heads that one's list,
    // far deeper than a stream may load, as a program may build it. A save
    // from the object registers down through every level, a save from the
    // deepest controller up through every level; both write every record
    // and refuse them as the load would.
    const int iDepth = 20000;
    int iLive = Object::ms_iLiveObjects;
    OnSmallStack([iDepth] {
        SmartPointer<Object> spkObject = new TestObject;
        std::vector<const Object*> kDown = { spkObject };
        Object* pkAt = spkObject;
        for (int i = 0; i < iDepth; i++)
        {
            Controller* pkController = new TestController;
            ASSERT_TRUE(pkAt->AttachController(pkController));
            kDown.push_back(pkController);
            pkAt = pkController;
        }
        const char* acChain = "controllers chained longer than a stream may build";
        Stream kStream;
        EXPECT_FALSE(kStream.Save({ spkObject }));
        EXPECT_EQ(acChain, kStream.GetError());
        EXPECT_EQ(kDown, kStream.GetOrdered());
        EXPECT_FALSE(kStream.Save({ pkAt }));
        EXPECT_EQ(acChain, kStream.GetError());
        EXPECT_EQ(std::vector<const Object*>(kDown.rbegin(), kDown.rend()),
            kStream.GetOrdered());
    });
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}

TEST(Stream, SaveRefusesANullTopLevelEntry)
{
    SmartPointer<Object> spkObject = new TestObject;
    Stream kStream;
    EXPECT_FALSE(kStream.Save({ spkObject, nullptr }));
    EXPECT_FALSE(kStream.GetError().empty());
}

TEST(Stream, AControllerOutlivingItsObjectForgetsIt)
{
    // Only the stream holds the object: it dies with the load, while the
    // top-level controller lives on.
    StreamBytes kBytes;
    kBytes.Header().Top({ 2 }, 2).ObjectPart("TavTestObject", 1, "", 2)
        .ControllerRecord("TavTestController", 2, 1, 0);
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    Controller* pkController = DynamicCast<Controller>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkController);
    EXPECT_EQ(nullptr, pkController->GetObject());
    EXPECT_FALSE(pkController->Update(1.0f));
}

TEST(Stream, UnknownLinkIdsResolveToNull)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 1).ObjectPart("TavTestObject", 1, "", 77);
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    EXPECT_EQ(nullptr, kStream.GetObjectAt(0)->GetFirstController());
}

TEST(Stream, SaveRegistersTheObjectOfAController)
{
    SmartPointer<Controller> spkController = new TestController;
    SmartPointer<Object> spkObject = new TestObject;
    spkObject->AttachController(spkController);
    Stream kStream;
    EXPECT_TRUE(kStream.Save({ spkController }));
    ASSERT_EQ(2u, kStream.GetOrdered().size());
    EXPECT_EQ(spkObject, kStream.GetOrdered()[1]);
}

namespace
{

class WrongSizeObject : public TestObject
{
public:
    explicit WrongSizeObject (int iError) : m_iError(iError) {}
    int GetDiskSize () const override { return TestObject::GetDiskSize() + m_iError; }
private:
    int m_iError;
};

}

TEST(Stream, SaveFailsWhenADiskSizeDisagreesWithTheRecord)
{
    for (int iError : { -1, 1 })
    {
        SmartPointer<Object> spkObject = new WrongSizeObject(iError);
        Stream kStream;
        EXPECT_FALSE(kStream.Save({ spkObject })) << iError;
    }
}
