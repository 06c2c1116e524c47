#ifndef ZYLFOGSTATE_H
#define ZYLFOGSTATE_H

#include "ZylColorRGB.h"
#include "ZylRenderState.h"

namespace Zyl
{

// Fog: linear between a start and an end distance, or exponential with a
// density, in one colour, evaluated per vertex or per pixel. The renderer
// maps the values through tables in this order.
class FogState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum class DensityFunction : int
    {
        LINEAR = 0,
        EXP = 1,
        EXPSQR = 2,
        QUANTITY = 3
    };

    // Where the fog is evaluated: the quality of the fog.
    enum class ApplyFunction : int
    {
        VERTEX = 0,
        PIXEL = 1,
        QUANTITY = 2
    };

    // Fog off; linear from 0 to 1, density 1, black, per vertex.
    FogState ();
    virtual ~FogState ();

    virtual StateKind GetStateKind () const override { return FOG; }

    bool& Enabled () { return m_bEnabled; }
    bool Enabled () const { return m_bEnabled; }
    float& Start () { return m_fStart; }
    float Start () const { return m_fStart; }
    float& End () { return m_fEnd; }
    float End () const { return m_fEnd; }
    float& Density () { return m_fDensity; }
    float Density () const { return m_fDensity; }
    ColorRGB& Color () { return m_kColor; }
    const ColorRGB& Color () const { return m_kColor; }
    DensityFunction& DensityFunc () { return m_eDensityFunction; }
    DensityFunction DensityFunc () const { return m_eDensityFunction; }
    ApplyFunction& ApplyFunc () { return m_eApplyFunction; }
    ApplyFunction ApplyFunc () const { return m_eApplyFunction; }

protected:
    bool m_bEnabled;
    float m_fStart;
    float m_fEnd;
    float m_fDensity;
    ColorRGB m_kColor;
    DensityFunction m_eDensityFunction;
    ApplyFunction m_eApplyFunction;
};

}

#endif
