/*
 * Measures elapsed seconds on a steady clock and sleeps for fractional seconds.
 */
#include "MonotonicClock.h"
#include <chrono>
#include <thread>

namespace Zyl
{

double MonotonicClock::Seconds ()
{
    typedef std::chrono::steady_clock Clock;
    // Set on the first call, so that call returns 0 and later ones count from it.
    static const Clock::time_point s_kStart = Clock::now();
    return std::chrono::duration<double>(Clock::now() - s_kStart).count();
}

void MonotonicClock::Sleep (double dSeconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(dSeconds));
}

}
