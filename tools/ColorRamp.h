#ifndef COLORRAMP_H
#define COLORRAMP_H

#include "RgbPicture.h"

#include <initializer_list>
#include <vector>

namespace Zyl
{

// Colours at positions along a line, blended between neighbours; before
// the first stop the first colour, after the last the last.
class ColorRamp
{
public:
    struct Stop
    {
        double m_dAt;
        Rgb m_kColor;
    };

    ColorRamp (std::initializer_list<Stop> kStops);

    Rgb At (double dAt) const;

private:
    std::vector<Stop> m_kStops;
};

// Each channel of the colour times dFactor, kept in 0..255.
Rgb Scale (const Rgb& rkColor, double dFactor);

}

#endif
