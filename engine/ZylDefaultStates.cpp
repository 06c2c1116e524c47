#include "ZylDefaultStates.h"
#include "ZylAlphaState.h"
#include "ZylCullState.h"
#include "ZylDitherState.h"
#include "ZylFogState.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylPolygonOffsetState.h"
#include "ZylShadeState.h"
#include "ZylTextureState.h"
#include "ZylVertexColorState.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"

namespace Zyl
{

namespace
{

typedef RenderState* (*StateMaker) ();

template <class T>
RenderState* MakeDefault ()
{
    return new T;
}

// One maker per StateKind, in StateKind order.
constexpr StateMaker gs_aoMaker[RenderState::MAX_STATE] = {
    &MakeDefault<AlphaState>,           // ALPHA
    &MakeDefault<DitherState>,          // DITHER
    &MakeDefault<CullState>,            // CULL
    &MakeDefault<FogState>,             // FOG
    &MakeDefault<LightState>,           // LIGHT
    &MakeDefault<MaterialState>,        // MATERIAL
    &MakeDefault<PolygonOffsetState>,   // POLYGONOFFSET
    &MakeDefault<ShadeState>,           // SHADE
    &MakeDefault<TextureState>,         // TEXTURE
    &MakeDefault<VertexColorState>,     // VERTEXCOLOR
    &MakeDefault<WireframeState>,       // WIREFRAME
    &MakeDefault<ZBufferState>,         // ZBUFFER
};

struct DefaultTable
{
    DefaultTable ()
    {
        for (int iKind = 0; iKind < RenderState::MAX_STATE; iKind++)
            m_aspkState[iKind] = gs_aoMaker[iKind]();
    }

    SmartPointer<RenderState> m_aspkState[RenderState::MAX_STATE];
};

const DefaultTable& GetTable ()
{
    static const DefaultTable s_kTable;
    return s_kTable;
}

// The defaults exist before main, so no later first use changes the count
// of live objects.
[[maybe_unused]] const bool gs_bDefaultsBuilt = (GetTable(), true);

}

RenderState* DefaultStates::Get (int iKind)
{
    if (iKind < 0 || iKind >= RenderState::MAX_STATE)
        return nullptr;
    return GetTable().m_aspkState[iKind];
}

}
