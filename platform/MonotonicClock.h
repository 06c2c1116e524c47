#ifndef MONOTONICCLOCK_H
#define MONOTONICCLOCK_H

namespace Zyl
{

// Seconds since the clock was first read (early in the process), from a
// monotonic source: no wrap, and double precision keeps the fraction over
// days of running.
class MonotonicClock
{
public:
    static double Seconds ();
    static void Sleep (double dSeconds);
};

}

#endif
