/*
 * Forces each colour channel into [0, 1], sending NaN and negatives to 0.
 */
#include "ZylColorRGB.h"
#include <cmath>

namespace Zyl
{

void ColorRGB::Clamp ()
{
    for (float& rfValue : m_afTuple)
    {
        if (std::isnan(rfValue) || rfValue < 0.0f)
            rfValue = 0.0f;
        else if (rfValue > 1.0f)
            rfValue = 1.0f;
    }
}

}
