#ifndef BENCHFIGURES_H
#define BENCHFIGURES_H

// Summaries of measured samples, and the clocks they are read from.
#include <vector>

struct Summary
{
    double m_dMean;
    double m_dMedian;
    double m_dP95;
    double m_dMin;
    double m_dMax;
};

// Nearest-rank percentiles; all zero for no samples.
Summary Summarise (std::vector<double> kSamples);

// Milliseconds of a monotonic wall clock, and of CPU time spent by the
// calling thread alone.
double WallMilliseconds ();
double ThreadCpuMilliseconds ();

#endif
