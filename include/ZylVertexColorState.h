#ifndef ZYLVERTEXCOLORSTATE_H
#define ZYLVERTEXCOLORSTATE_H

#include "ZylRenderState.h"

namespace Zyl
{

// How vertex colours would take part in lighting. The values are held,
// printed and streamed; no renderer acts on them.
class VertexColorState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum class SourceMode : int
    {
        IGNORE = 0,
        EMISSIVE = 1,
        DIFFUSE = 2,
        QUANTITY = 3
    };

    enum class LightingMode : int
    {
        EMISSIVE = 0,
        DIFFUSE = 1,
        QUANTITY = 2
    };

    // Vertex colours ignored; diffuse lighting.
    VertexColorState ();
    virtual ~VertexColorState ();

    virtual StateKind GetStateKind () const override { return VERTEXCOLOR; }

    SourceMode& Source () { return m_eSource; }
    SourceMode Source () const { return m_eSource; }
    LightingMode& Lighting () { return m_eLighting; }
    LightingMode Lighting () const { return m_eLighting; }

protected:
    SourceMode m_eSource;
    LightingMode m_eLighting;
};

}

#endif
