#include "TestObjects.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

using namespace Zyl;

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
