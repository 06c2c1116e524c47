/*
 * Exercises the Object base and SmartPointer: increasing IDs and the live-object count, reference
 * counts under self and chained reassignment, name searches that run through controllers, the
 * rules for attaching controllers, releasing while an allocation fails, type records and casts,
 * disk and memory sizes, and the text tree that PrintTree builds. TestObject and TestController
 * are the concrete types used throughout. Checks on Object::ms_iLiveObjects compare the count
 * before and after, so they do not depend on objects left alive elsewhere.
 */
#include "AllocationFailure.h"
#include "TestObjects.h"
#include "ZylBumpMap.h"
#include "ZylNode.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

using namespace Zyl;

TEST(Object, IdsIncreaseByOneAndLiveCountFollowsLifetime)
{
    // Counted from the starting value, so objects alive before the test do not matter.
    int iLive = Object::ms_iLiveObjects;
    SmartPointer<Object> spkA = new TestObject;
    SmartPointer<Object> spkB = new TestObject;
    EXPECT_EQ(spkA->GetID() + 1, spkB->GetID());
    EXPECT_EQ(iLive + 2, Object::ms_iLiveObjects);
    spkA = nullptr;
    EXPECT_EQ(iLive + 1, Object::ms_iLiveObjects);
    SmartPointer<Object> spkC = new TestObject;
    // C gets B's ID + 1, even though A's object has died.
    EXPECT_EQ(spkB->GetID() + 1, spkC->GetID()) << "IDs are never reused";
}

TEST(SmartPointer, SelfAndSameObjectAssignmentKeepTheObject)
{
    SmartPointer<Object> spkA = new TestObject;
    Object* pkRaw = spkA;
    // Self-assignment must add the reference before it lets go of one, or the count would reach 0
    // and destroy the object.
    spkA = spkA;
    EXPECT_EQ(1, spkA->GetReferences());
    // Assigning the raw pointer the handle already holds still leaves one reference.
    spkA = pkRaw;
    EXPECT_EQ(1, spkA->GetReferences());
    SmartPointer<Object> spkB = spkA;
    EXPECT_EQ(2, pkRaw->GetReferences());
    spkB = spkA;
    EXPECT_EQ(2, pkRaw->GetReferences());
    EXPECT_TRUE(spkA == pkRaw && spkB == spkA && spkA != nullptr);
}

TEST(SmartPointer, ReassignToAnObjectOnlyTheOldOneHolds)
{
    // The old object is the only holder of the new one: the new one must be
    // referenced before the old one is let go.
    SmartPointer<Controller> spkHead = new TestController;
    // The head's next link holds the only reference to the second controller.
    spkHead->SetNext(new TestController);
    Controller* pkSecond = spkHead->GetNext();
    spkHead = pkSecond;
    // The one reference is the head handle, since the old head died and let go of its next link.
    EXPECT_EQ(1, spkHead->GetReferences());
    EXPECT_EQ(pkSecond, (Controller*)spkHead);
}

TEST(Object, NameSearch)
{
    SmartPointer<Object> spkA = new TestObject;
    std::vector<Object*> kFound;
    EXPECT_EQ(nullptr, spkA->FindByName("a")) << "an unnamed object never matches";
    spkA->SetName("tree");
    // A null name never matches, even on a named object.
    EXPECT_EQ(nullptr, spkA->FindByName(nullptr));
    EXPECT_EQ(nullptr, spkA->FindByName("Tree")) << "case-sensitive";
    EXPECT_EQ(spkA, spkA->FindByName("tree"));
    spkA->CollectByName("tree", kFound);
    spkA->CollectByName("other", kFound);
    EXPECT_EQ(1u, kFound.size());

    spkA->SetName(spkA->GetName());
    EXPECT_STREQ("tree", spkA->GetName()) << "renaming to its own name keeps it";
    spkA->SetName(nullptr);
    EXPECT_EQ(nullptr, spkA->GetName());
}

TEST(Object, ControllerSearchReachesControlledObjectAndNext)
{
    SmartPointer<Object> spkA = new TestObject;
    SmartPointer<Controller> spkFirst = new TestController;
    SmartPointer<Controller> spkSecond = new TestController;
    // Attached in reverse, so spkFirst heads the list with spkSecond as its next.
    ASSERT_TRUE(spkA->AttachController(spkSecond));
    ASSERT_TRUE(spkA->AttachController(spkFirst));
    spkA->SetName("target");
    spkSecond->SetName("target");
    // The search from the first controller reaches the named controlled object before spkSecond.
    EXPECT_EQ(spkA, spkFirst->FindByName("target"));
    std::vector<Object*> kFound;
    spkFirst->CollectByName("target", kFound);
    // Each controller searches its object, which one search enters once.
    std::vector<Object*> kExpected = { spkA, spkSecond };
    EXPECT_EQ(kExpected, kFound);

    SmartPointer<Controller> spkLoose = new TestController;
    EXPECT_EQ(nullptr, spkLoose->FindByName("target")) << "no controlled object to search";
}

TEST(Object, AttachControllerRules)
{
    SmartPointer<Object> spkA = new TestObject;
    SmartPointer<Object> spkB = new TestObject;
    SmartPointer<Controller> spkFirst = new TestController;
    SmartPointer<Controller> spkSecond = new TestController;

    // A null controller is refused.
    EXPECT_FALSE(spkA->AttachController(nullptr));
    EXPECT_TRUE(spkA->AttachController(spkFirst));
    EXPECT_EQ(spkA, spkFirst->GetObject());
    EXPECT_FALSE(spkB->AttachController(spkFirst)) << "already controls an object";
    EXPECT_TRUE(spkA->AttachController(spkSecond));
    EXPECT_EQ(spkSecond, spkA->GetFirstController()) << "the newest comes first";
    EXPECT_EQ(spkFirst, spkSecond->GetNext());

    SmartPointer<Controller> spkChained = new TestController;
    spkChained->SetNext(new TestController);
    EXPECT_FALSE(spkB->AttachController(spkChained)) << "already has a next controller";
    EXPECT_EQ(nullptr, spkB->GetFirstController());
}

TEST(ObjectDeathTest, ReleaseWhileMemoryIsOutLetsTheErrorReachItsHandler)
{
    // Each holder lets go of what it holds through the release list.
    struct Case
    {
        const char* acLabel;
        std::function<Object*()> oMake;
    };
    const Case akCases[] = {
        { "a node holding two controllers", [] {
            Node* pkNode = new Node(1, 1);
            pkNode->AttachController(new TestController);
            pkNode->AttachController(new TestController);
            return (Object*)pkNode;
        } },
        { "a bump map holding another", [] {
            BumpMap* pkBump = new BumpMap;
            pkBump->SetExtraObject(new BumpMap);
            return (Object*)pkBump;
        } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // EXPECT_EXIT runs the body in a child process, so the failing allocator and the exit code
        // stay out of the test process. Exit 1 means the bad_alloc never reached the handler, and
        // exit 2 means objects were left alive.
        EXPECT_EXIT({
            int iLive = Object::ms_iLiveObjects;
            Object* pkHolder = rkCase.oMake();
            try
            {
                // Memory has run out: the next allocation fails. The error
                // unwinds through the holder's last handle.
                AllocationFailure kOutOfMemory(AllocationFailure::ANY_SIZE, 1);
                SmartPointer<Object> spkHolder = pkHolder;
                throw std::bad_alloc();
            }
            catch (const std::bad_alloc&)
            {
                // Exits with 0 only if unwinding freed the holder and everything it held.
                std::exit(Object::ms_iLiveObjects == iLive ? 0 : 2);
            }
            std::exit(1);
        }, ::testing::ExitedWithCode(0), "");
    }
}

TEST(Object, TypeTests)
{
    SmartPointer<Object> spkController = new TestController;
    EXPECT_TRUE(spkController->IsDerivedFrom(Object::ms_kTypeRecord));
    EXPECT_TRUE(spkController->IsDerivedFrom(Controller::ms_kTypeRecord));
    EXPECT_FALSE(spkController->IsDerivedFrom(TestObject::ms_kTypeRecord));
    EXPECT_EQ(spkController, spkController->DynamicCastTo(Controller::ms_kTypeRecord));
    EXPECT_EQ(nullptr, spkController->DynamicCastTo(TestObject::ms_kTypeRecord));
    // DynamicCast gives null for a type on another branch.
    EXPECT_EQ(nullptr, DynamicCast<TestObject>(spkController));
    EXPECT_STREQ("TavController", Controller::ms_kTypeRecord.GetName());
    EXPECT_EQ(&Object::ms_kTypeRecord, Controller::ms_kTypeRecord.GetBase());
    EXPECT_EQ(nullptr, Object::ms_kTypeRecord.GetBase());
}

TEST(Object, Sizes)
{
    std::unique_ptr<Object> pkObject(new Object);
    // 25 bytes on disk for an unnamed object; naming it "abc" adds its 3 characters on disk, and 4
    // in memory for the characters and the terminator.
    EXPECT_EQ(25, pkObject->GetDiskSize());
    EXPECT_EQ((int)sizeof(Object), pkObject->GetMemorySize());
    pkObject->SetName("abc");
    EXPECT_EQ(28, pkObject->GetDiskSize());
    EXPECT_EQ((int)sizeof(Object) + 4, pkObject->GetMemorySize());
}

TEST(Object, PrintTreeListsControllersInOrder)
{
    SmartPointer<Object> spkA = new TestObject;
    std::unique_ptr<TextTree> pkPlain(spkA->PrintTree());
    // Four text lines: the type with any name at 0, the ID at 2 and the reference count at 3.
    ASSERT_EQ(4, pkPlain->GetTextCount());
    EXPECT_STREQ("TavObject", pkPlain->GetText(0));
    EXPECT_EQ(0, pkPlain->GetChildCount());
    EXPECT_EQ(std::string("ID   = ") + std::to_string(spkA->GetID()), pkPlain->GetText(2));

    SmartPointer<Controller> spkFirst = new TestController;
    SmartPointer<Controller> spkSecond = new TestController;
    spkFirst->SetName("one");
    spkA->AttachController(spkSecond);
    spkA->AttachController(spkFirst);
    spkA->SetName("holder");
    std::unique_ptr<TextTree> pkTree(spkA->PrintTree());
    EXPECT_STREQ("TavObject <holder>", pkTree->GetText(0));
    EXPECT_STREQ("refs = 1", pkTree->GetText(3));
    ASSERT_EQ(1, pkTree->GetChildCount());
    TextTree* pkList = pkTree->GetChild(0);
    EXPECT_STREQ("controllers", pkList->GetText(0));
    ASSERT_EQ(2, pkList->GetChildCount());
    // The list follows the controller chain, so spkFirst, attached last, comes first.
    EXPECT_STREQ("TavController <one>", pkList->GetChild(0)->GetText(0));
    EXPECT_STREQ("TavController", pkList->GetChild(1)->GetText(0));
}
