/*
 * Sorts the samples once and returns the mean, the nearest-rank median and 95th percentile, the
 * minimum and the maximum. Times are read in milliseconds from POSIX clocks.
 */
#include "BenchFigures.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include <time.h>

namespace
{

double Milliseconds (clockid_t eClock)
{
    timespec kNow;
    clock_gettime(eClock, &kNow);
    // Converts both seconds and nanoseconds to milliseconds.
    return 1e3 * (double)kNow.tv_sec + 1e-6 * (double)kNow.tv_nsec;
}

double Percentile (const std::vector<double>& rkSorted, double dFraction)
{
    // Nearest rank is the ceiling of fraction times count, clamped to 1..count, then made
    // zero-based: 20 samples at 0.95 give rank 19, index 18.
    size_t uiRank = (size_t)std::ceil(dFraction * (double)rkSorted.size());
    return rkSorted[std::clamp<size_t>(uiRank, 1, rkSorted.size()) - 1];
}

}

Summary Summarise (std::vector<double> kSamples)
{
    // Empty input returns zeros, so Percentile never indexes an empty vector.
    if (kSamples.empty())
        return Summary{ 0.0, 0.0, 0.0, 0.0, 0.0 };
    std::sort(kSamples.begin(), kSamples.end());
    double dSum = std::accumulate(kSamples.begin(), kSamples.end(), 0.0);
    return Summary{ dSum / (double)kSamples.size(), Percentile(kSamples, 0.5),
        Percentile(kSamples, 0.95), kSamples.front(), kSamples.back() };
}

double WallMilliseconds ()
{
    return Milliseconds(CLOCK_MONOTONIC);
}

double ThreadCpuMilliseconds ()
{
    return Milliseconds(CLOCK_THREAD_CPUTIME_ID);
}
