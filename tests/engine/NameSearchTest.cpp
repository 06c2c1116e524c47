#include "TestObjects.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using namespace Zyl;

namespace
{

// A controller on a named object: its searches follow the link to the
// object. Searches again when it dies, and ends the process with an error
// when a search goes wrong, since it may die after the test's checks have
// ended.
class SearchedAtDeath
{
public:
    SearchedAtDeath () : m_spkTarget(new TestObject), m_spkController(new TestController)
    {
        m_spkTarget->SetName("target");
        m_spkTarget->AttachController(m_spkController);
    }

    ~SearchedAtDeath ()
    {
        Search();
    }

    void Search ()
    {
        std::vector<Object*> kFound;
        m_spkController->CollectByName("target", kFound);
        if (m_spkController->FindByName("target") != m_spkTarget
            || kFound != std::vector<Object*>{ m_spkTarget })
        {
            std::fputs("a search found something else\n", stderr);
            std::_Exit(3);
        }
    }

private:
    SmartPointer<Object> m_spkTarget;
    SmartPointer<Controller> m_spkController;
};

}

TEST(NameSearchDeathTest, SearchesRunInStaticAndThreadLocalDestructors)
{
    struct Case
    {
        const char* acLabel;
        std::function<void()> oRun;
    };
    const Case akCases[] = {
        // Statics die after the thread's thread_local objects.
        { "static, after the thread searched", [] {
            static SearchedAtDeath s_kAtExit;
            s_kAtExit.Search();
            std::exit(0);
        } },
        // Made before the thread's first search, so it dies after whatever
        // that search left on the thread.
        { "thread_local, after its thread searched", [] {
            std::thread kThread([] {
                thread_local SearchedAtDeath tl_kAtThreadEnd;
                tl_kAtThreadEnd.Search();
            });
            kThread.join();
            std::exit(0);
        } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        EXPECT_EXIT(rkCase.oRun(), ::testing::ExitedWithCode(0), "");
    }
}
