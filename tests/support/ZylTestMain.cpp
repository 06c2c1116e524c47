// The engine suites' main: every test must leave as many engine objects alive
// as it found, so a leak or a double release fails the run of the test that
// caused it (each test runs in its own process under CTest).
#include "ZylObject.h"
#include <gtest/gtest.h>
#include <cstdio>

namespace
{

class LiveObjectCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override
    {
        m_iLiveAtStart = Zyl::Object::ms_iLiveObjects;
    }

    void OnTestEnd (const ::testing::TestInfo& rkInfo) override
    {
        int iLive = Zyl::Object::ms_iLiveObjects;
        if (iLive != m_iLiveAtStart)
        {
            std::printf("[  LEAK    ] %s.%s: %d engine objects alive before, %d after\n",
                rkInfo.test_suite_name(), rkInfo.name(), m_iLiveAtStart, iLive);
            m_bFailed = true;
        }
    }

    bool Failed () const { return m_bFailed; }

private:
    int m_iLiveAtStart = 0;
    bool m_bFailed = false;
};

}

int main (int iArgc, char** apcArgv)
{
    ::testing::InitGoogleTest(&iArgc, apcArgv);
    LiveObjectCheck* pkCheck = new LiveObjectCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(pkCheck);
    int iResult = RUN_ALL_TESTS();
    return iResult != 0 || pkCheck->Failed() ? 1 : iResult;
}
