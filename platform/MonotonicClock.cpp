#include "MonotonicClock.h"
#include <chrono>

namespace Zyl
{

double MonotonicClock::Seconds ()
{
    typedef std::chrono::steady_clock Clock;
    static const Clock::time_point s_kStart = Clock::now();
    return std::chrono::duration<double>(Clock::now() - s_kStart).count();
}

}
