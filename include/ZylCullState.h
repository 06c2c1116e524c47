#ifndef ZYLCULLSTATE_H
#define ZYLCULLSTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// Face culling: which winding counts as front and which side is removed.
// The renderer maps the values through tables in this order.
class CullState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum class FrontFace : int
    {
        CCW = 0,
        CW = 1,
        QUANTITY = 2
    };

    enum class CullFace : int
    {
        FRONT = 0,
        BACK = 1,
        QUANTITY = 2
    };

    // Culling on, counter-clockwise front faces, back faces removed.
    CullState ();
    virtual ~CullState ();

    virtual StateKind GetStateKind () const override { return CULL; }

    bool& Enabled () { return m_bEnabled; }
    bool Enabled () const { return m_bEnabled; }
    FrontFace& FrontFaceMode () { return m_eFrontFace; }
    FrontFace FrontFaceMode () const { return m_eFrontFace; }
    CullFace& CullFaceMode () { return m_eCullFace; }
    CullFace CullFaceMode () const { return m_eCullFace; }

protected:
    bool m_bEnabled;
    FrontFace m_eFrontFace;
    CullFace m_eCullFace;
};

}

#endif
