#ifndef WATCHDOG_H
#define WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a failure when the steps in its scope have not
// finished within the limit. A test of something that used to hang then
// fails, naming the step, instead of stalling the whole run.
class Watchdog
{
public:
    Watchdog (const std::string& rkSteps, std::chrono::seconds kLimit)
        : m_kSteps(rkSteps), m_kThread(&Watchdog::Watch, this, kLimit)
    {
        // The test goes on only once the watching thread rests in its wait:
        // a test that forks would otherwise meet the thread starting up,
        // perhaps holding a lock of the sanitizers' allocator, which the
        // child would then wait for forever.
        std::unique_lock<std::mutex> kLock(m_kMutex);
        m_kStarted.wait(kLock, [this] { return m_bWatching; });
    }

    ~Watchdog ()
    {
        {
            std::lock_guard<std::mutex> kLock(m_kMutex);
            m_bDone = true;
        }
        m_kDone.notify_one();
        m_kThread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    void Watch (std::chrono::seconds kLimit)
    {
        std::unique_lock<std::mutex> kLock(m_kMutex);
        m_bWatching = true;
        m_kStarted.notify_one();
        if (!m_kDone.wait_for(kLock, kLimit, [this] { return m_bDone; }))
        {
            std::fprintf(stderr, "Hung for %lld s: %s\n", (long long)kLimit.count(),
                m_kSteps.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }

    const std::string m_kSteps;
    std::mutex m_kMutex;
    std::condition_variable m_kDone, m_kStarted;
    bool m_bDone = false, m_bWatching = false;
    // Last: it starts watching once everything above is in place.
    std::thread m_kThread;
};

#endif
