/*
 * Tests FramePacer::AwaitFrame against a fake clock and sleep. Each case gives the work time of
 * every frame and an overshoot added to each sleep. It then checks when each frame starts and how
 * many sleeps ran.
 */
#include "ZylFramePacer.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Zyl;

namespace
{

const double P = FramePacer::DISPLAY_PERIOD;

// A fake clock: a frame's work and every sleep move its time on; a sleep
// may overshoot, as a real one does.
double gs_dNow = 0.0;
double gs_dOvershoot = 0.0;
int gs_iSleeps = 0;

double Now ()
{
    return gs_dNow;
}

void Sleep (double dSeconds)
{
    // The pacer must never ask for a zero or negative sleep.
    ASSERT_GT(dSeconds, 0.0);
    gs_iSleeps++;
    // The overshoot makes each sleep end dOvershoot seconds late.
    gs_dNow += dSeconds + gs_dOvershoot;
}

}

TEST(FramePacer, FramesStartADisplayPeriodApartUnlessTheyRunLate)
{
    const struct
    {
        const char* acName;
        std::vector<double> kWork;       // seconds each frame takes
        double dOvershoot;
        std::vector<double> kStarts;     // when each frame starts
        int iSleeps;
    }
    // A late frame sleeps not at all, and the next still starts on the 3P grid; after a 1 s stall,
    // the next start is one period after the late one, with no catch-up burst.
    akCases[] =
    {
        { "quick frames wait out the period", { 0.004, 0.004, 0.0, 0.004 }, 0.0,
          { 0.0, P, 2 * P, 3 * P }, 3 },
        { "slow frames are not delayed", { 0.030, 0.030, 0.030 }, 0.0,
          { 0.0, 0.030, 0.060 }, 0 },
        { "a frame that starts late keeps the cadence", { 0.004, 0.020, 0.004, 0.004 }, 0.0,
          { 0.0, P, P + 0.020, 3 * P }, 2 },
        { "after a stall the cadence starts afresh, without a burst",
          { 0.004, 1.0, 0.004, 0.004 }, 0.0,
          { 0.0, P, P + 1.0, 2 * P + 1.0 }, 2 },
        { "a sleep that overshoots does not slow the cadence", { 0.004, 0.004, 0.004 }, 0.001,
          { 0.0, P + 0.001, 2 * P + 0.001 }, 2 },
    };
    for (const auto& rkCase : akCases)
    {
        // Starts are reported relative to 1000 s.
        gs_dNow = 1000.0;
        gs_dOvershoot = rkCase.dOvershoot;
        gs_iSleeps = 0;
        FramePacer kPacer(&Now, &Sleep);
        std::vector<double> kStarts;
        for (double dWork : rkCase.kWork)
        {
            // Called before each frame's work; the first call returns at once, so frame 0 starts
            // at 0.
            kPacer.AwaitFrame();
            kStarts.push_back(gs_dNow - 1000.0);
            gs_dNow += dWork;
        }
        ASSERT_EQ(rkCase.kStarts.size(), kStarts.size());
        for (size_t i = 0; i < kStarts.size(); i++)
            EXPECT_NEAR(rkCase.kStarts[i], kStarts[i], 1e-9) << rkCase.acName << ", frame " << i;
        EXPECT_EQ(rkCase.iSleeps, gs_iSleeps) << rkCase.acName;
    }
}
