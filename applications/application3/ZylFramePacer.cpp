#include "ZylFramePacer.h"

namespace Zyl
{

FramePacer::FramePacer (Clock oClock, Sleep oSleep, double dPeriod)
    :
    m_oClock(oClock),
    m_oSleep(oSleep),
    m_dPeriod(dPeriod),
    m_bStarted(false),
    m_dFrameStart(0.0)
{
}

void FramePacer::AwaitFrame ()
{
    double dNow = m_oClock();
    double dDue = m_dFrameStart + m_dPeriod;
    if (!m_bStarted || dNow >= dDue + m_dPeriod)
    {
        m_bStarted = true;
        m_dFrameStart = dNow;
        return;
    }
    if (dNow < dDue)
        m_oSleep(dDue - dNow);
    // Counting from the due time, not from when the sleep ended, keeps a
    // sleep that overshoots from slowing the cadence down.
    m_dFrameStart = dDue;
}

}
