#ifndef ZYLFRAMEPACER_H
#define ZYLFRAMEPACER_H

namespace Zyl
{

// Keeps the frames of the message loop at most one display refresh (60 Hz)
// apart, where the buffer swap does not already wait for the display: a
// program that takes one step per frame then moves at the same speed on any
// machine. A frame that took longer than the period is not delayed; one that
// started a little late keeps the cadence, and after a long stall the
// cadence starts afresh instead of running frames back to back to catch up.
class FramePacer
{
public:
    typedef double (*Clock) ();
    typedef void (*Sleep) (double dSeconds);

    static constexpr double DISPLAY_PERIOD = 1.0 / 60.0;

    FramePacer (Clock oClock, Sleep oSleep, double dPeriod = DISPLAY_PERIOD);

    // Returns when the next frame may start: at once for the first frame
    // and after a slow one, otherwise after waiting out the rest of the
    // period since the start of the previous frame.
    void AwaitFrame ();

private:
    Clock m_oClock;
    Sleep m_oSleep;
    double m_dPeriod;
    bool m_bStarted;
    double m_dFrameStart;
};

}

#endif
