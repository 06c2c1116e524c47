#ifndef ZYLPOLYGONOFFSETSTATE_H
#define ZYLPOLYGONOFFSETSTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// Depth offset, enabled separately for filled, line and point polygons,
// with one scale and one bias.
class PolygonOffsetState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Every offset off; scale -1, bias -2.
    PolygonOffsetState ();
    virtual ~PolygonOffsetState ();

    virtual StateKind GetStateKind () const override { return POLYGONOFFSET; }

    bool& FillEnabled () { return m_bFillEnabled; }
    bool FillEnabled () const { return m_bFillEnabled; }
    bool& LineEnabled () { return m_bLineEnabled; }
    bool LineEnabled () const { return m_bLineEnabled; }
    bool& PointEnabled () { return m_bPointEnabled; }
    bool PointEnabled () const { return m_bPointEnabled; }
    float& Scale () { return m_fScale; }
    float Scale () const { return m_fScale; }
    float& Bias () { return m_fBias; }
    float Bias () const { return m_fBias; }

protected:
    bool m_bFillEnabled;
    bool m_bLineEnabled;
    bool m_bPointEnabled;
    float m_fScale;
    float m_fBias;
};

}

#endif
