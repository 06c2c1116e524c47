#include "TestObjects.h"
#include "Watchdog.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

using namespace Zyl;

namespace
{

// A comb of controllers: the root object's list holds two controllers that
// control it, the first of which holds such a list of its own, and so on
// for each level. The second controller of each level, the tooth, is named
// "tooth" and the root "root". From the deepest first controller a search
// reaches each level's object through both controllers of the level below,
// so there are two paths to the level above, four to the next, and so on.
struct Comb
{
    SmartPointer<Object> m_spkRoot;
    Controller* m_pkDeepest;
    // From the root's level down.
    std::vector<Object*> m_kTeeth;
};

void FindTeeth (Comb& rkComb)
{
    for (Controller* pkAt = rkComb.m_spkRoot->GetFirstController(); pkAt;
         pkAt = pkAt->GetFirstController())
    {
        rkComb.m_kTeeth.push_back(pkAt->GetNext());
        rkComb.m_pkDeepest = pkAt;
    }
}

Comb BuildComb (int iLevels)
{
    Comb kComb;
    kComb.m_spkRoot = new TestObject;
    kComb.m_spkRoot->SetName("root");
    Object* pkAt = kComb.m_spkRoot;
    for (int i = 0; i < iLevels; i++)
    {
        Controller* pkTooth = new TestController;
        pkTooth->SetName("tooth");
        Controller* pkFirst = new TestController;
        pkAt->AttachController(pkTooth);
        pkAt->AttachController(pkFirst);
        pkAt = pkFirst;
    }
    FindTeeth(kComb);
    return kComb;
}

// The same comb from a stream whose top-level objects are the root and the
// deepest first controller. The root is link ID 1; level i (from 1) has its
// first controller at 2i and its tooth at 2i + 1.
Comb LoadComb (int iLevels)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1, 2 * iLevels }, 1 + 2 * iLevels);
    kBytes.ObjectPart("TavTestObject", 1, "root", 2);
    for (int i = 1; i <= iLevels; i++)
    {
        int iObject = i == 1 ? 1 : 2 * (i - 1);
        kBytes.ObjectPart("TavTestController", 2 * i, "", i < iLevels ? 2 * (i + 1) : 0);
        kBytes.Int(0).Float(0.0f).Float(1.0f).Float(0.0f).Float(1.0f);
        kBytes.Int(iObject).Int(2 * i + 1);
        kBytes.ObjectPart("TavTestController", 2 * i + 1, "tooth");
        kBytes.Int(0).Float(0.0f).Float(1.0f).Float(0.0f).Float(1.0f);
        kBytes.Int(iObject).Int(0);
    }
    Comb kComb;
    Stream kStream;
    if (kStream.Load(kBytes.Data(), kBytes.Size()))
    {
        kComb.m_spkRoot = kStream.GetObjectAt(0);
        FindTeeth(kComb);
        EXPECT_EQ(kComb.m_pkDeepest, kStream.GetObjectAt(1));
    }
    else
    {
        ADD_FAILURE() << kStream.GetError();
    }
    return kComb;
}

}

TEST(Controller, MapTime)
{
    struct Case
    {
        Controller::RepeatMode eMode;
        float fMin, fMax, fFrequency, fPhase, fTime, fExpected;
    };
    const float fInf = std::numeric_limits<float>::infinity();
    const Case akCases[] = {
        { Controller::CLAMP, 0, 2, 1, 0, 3.0f, 2.0f },
        { Controller::CLAMP, 0, 2, 1, 0, -1.0f, 0.0f },
        { Controller::CLAMP, 0, 2, 1, 0, 1.25f, 1.25f },
        { Controller::WRAP, 0, 2, 1, 0, 3.0f, 1.0f },
        { Controller::WRAP, 0, 2, 1, 0, -0.5f, 1.5f },
        { Controller::BOUNCE, 0, 2, 1, 0, 3.0f, 1.0f },
        { Controller::BOUNCE, 0, 2, 1, 0, 5.0f, 1.0f },
        { Controller::BOUNCE, 0, 2, 1, 0, 2.5f, 1.5f },
        { Controller::BOUNCE, 0, 2, 1, 0, -0.5f, 0.5f },
        { Controller::BOUNCE, 0, 2, 1, 0, -2.5f, 1.5f },
        { Controller::BOUNCE, 0, 2, 1, 0, 4.0e9f, 0.0f },
        { Controller::BOUNCE, 0, 2, 1, 0, -6.0e9f, 0.0f },
        { Controller::WRAP, 3, 3, 1, 0, 7.0f, 3.0f },
        { Controller::BOUNCE, 3, 3, 1, 0, 7.0f, 3.0f },
        { Controller::CLAMP, 3, 3, 1, 0, 7.0f, 3.0f },
        { Controller::WRAP, 0, 10, 2, 1, 1.0f, 3.0f },
        { Controller::CLAMP, 0, 10, 2, 1, 1.0f, 3.0f },
        { Controller::WRAP, 0, 2, 1, 0, fInf, 0.0f },
        { Controller::CLAMP, 0, 2, 1, 0, fInf, 2.0f },
        { Controller::CLAMP, 0, 2, 1, 0, -fInf, 0.0f },
        { Controller::CLAMP, 0, 2, 1, 0, std::nanf(""), 0.0f },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<Controller> spkController = new TestController;
        spkController->Repeat() = rkCase.eMode;
        spkController->MinTime() = rkCase.fMin;
        spkController->MaxTime() = rkCase.fMax;
        spkController->Frequency() = rkCase.fFrequency;
        spkController->Phase() = rkCase.fPhase;
        EXPECT_FLOAT_EQ(rkCase.fExpected, spkController->MapTime(rkCase.fTime))
            << "mode " << rkCase.eMode << " time " << rkCase.fTime;
    }
}

TEST(Controller, PrintTree)
{
    SmartPointer<Controller> spkController = new TestController;
    spkController->Phase() = 0.5f;
    std::unique_ptr<TextTree> pkTree(spkController->PrintTree());
    ASSERT_EQ(5, pkTree->GetTextCount());
    EXPECT_STREQ("TavController", pkTree->GetText(0));
    EXPECT_STREQ("phase = 0.500000", pkTree->GetText(3));
    EXPECT_STREQ("frequency = 1.000000", pkTree->GetText(4));
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ("TavObject", pkTree->GetChild(0)->GetText(0));
}

TEST(Controller, NameSearchesEnterEachObjectOnce)
{
    // 2^60 paths: a search along each of them would never end.
    const int iLevels = 60;
    Watchdog kWatchdog("name searches over a comb of controllers", std::chrono::seconds(60));
    for (bool bLoaded : { false, true })
    {
        SCOPED_TRACE(bLoaded ? "loaded" : "built");
        Comb kComb = bLoaded ? LoadComb(iLevels) : BuildComb(iLevels);
        ASSERT_EQ(iLevels, (int)kComb.m_kTeeth.size());
        Controller* pkDeepest = kComb.m_pkDeepest;
        EXPECT_EQ(kComb.m_spkRoot, pkDeepest->FindByName("root"));
        EXPECT_EQ(nullptr, pkDeepest->FindByName("missing"));
        // Up to the root first, then each level's tooth on the way back down.
        EXPECT_EQ(kComb.m_kTeeth.front(), pkDeepest->FindByName("tooth"));
        std::vector<Object*> kFound;
        pkDeepest->CollectByName("tooth", kFound);
        EXPECT_EQ(kComb.m_kTeeth, kFound);
    }
}
