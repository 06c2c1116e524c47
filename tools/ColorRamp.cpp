/*
 * Blends colours between ramp stops and scales colours. Channel rounds each channel to the nearest
 * integer and clamps it to 0..255.
 */
#include "ColorRamp.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Zyl
{

namespace
{

std::uint8_t Channel (double dValue)
{
    return (std::uint8_t)std::clamp(std::lround(dValue), 0L, 255L);
}

}

ColorRamp::ColorRamp (std::initializer_list<Stop> kStops)
    :
    m_kStops(kStops)
{
    assert(!m_kStops.empty());
}

Rgb ColorRamp::At (double dAt) const
{
    if (dAt <= m_kStops.front().m_dAt)
        return m_kStops.front().m_kColor;
    // The stops are walked in order, so they are expected in rising position; the first stop above
    // dAt and the stop before it bracket the value.
    for (std::size_t i = 1; i < m_kStops.size(); i++)
    {
        const Stop& rkHigh = m_kStops[i];
        if (dAt < rkHigh.m_dAt)
        {
            const Stop& rkLow = m_kStops[i - 1];
            // dT runs from 0 at the low stop to 1 at the high stop. For example, between red 0 at
            // 0.0 and red 200 at 1.0, At(0.25) gives red 50.
            double dT = (dAt - rkLow.m_dAt) / (rkHigh.m_dAt - rkLow.m_dAt);
            auto oMix = [dT] (std::uint8_t ucA, std::uint8_t ucB)
            {
                return Channel(ucA + dT * (ucB - ucA));
            };
            return { oMix(rkLow.m_kColor.m_ucRed, rkHigh.m_kColor.m_ucRed),
                oMix(rkLow.m_kColor.m_ucGreen, rkHigh.m_kColor.m_ucGreen),
                oMix(rkLow.m_kColor.m_ucBlue, rkHigh.m_kColor.m_ucBlue) };
        }
    }
    return m_kStops.back().m_kColor;
}

Rgb Scale (const Rgb& rkColor, double dFactor)
{
    return { Channel(rkColor.m_ucRed * dFactor), Channel(rkColor.m_ucGreen * dFactor),
        Channel(rkColor.m_ucBlue * dFactor) };
}

}
