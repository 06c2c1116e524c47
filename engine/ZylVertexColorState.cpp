/*
 * Holds how vertex colours feed lighting: a source mode and a lighting mode, streamed after the
 * RenderState part, sized for memory and disk, and printed as a text tree. Each stream method
 * calls the RenderState version first, so the base data always comes before this class's two
 * enumerations, and loading must read them in the order saving writes them.
 */
#include "ZylVertexColorState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(VertexColorState, RenderState)
ZYL_IMPLEMENT_FACTORY(VertexColorState)

namespace
{

// Names are picked by each mode's integer value, so their order must follow the enumerations'
// order; the asserts below check only the counts, and a mode added without a name stops the build.
const char* const gs_aacSourceMode[] = { "IGNORE", "EMISSIVE", "DIFFUSE" };
const char* const gs_aacLightingMode[] = { "EMISSIVE", "DIFFUSE" };

static_assert(sizeof(gs_aacSourceMode) / sizeof(gs_aacSourceMode[0])
    == (size_t)VertexColorState::SourceMode::QUANTITY, "a name for every source");
static_assert(sizeof(gs_aacLightingMode) / sizeof(gs_aacLightingMode[0])
    == (size_t)VertexColorState::LightingMode::QUANTITY, "a name for every lighting mode");

// Bytes after the RenderState part: two enumerations.
constexpr int RECORD_SIZE = 2 * (int)sizeof(int);

}

VertexColorState::VertexColorState ()
    : m_eSource(SourceMode::IGNORE), m_eLighting(LightingMode::DIFFUSE)
{
}

VertexColorState::~VertexColorState ()
{
}

void VertexColorState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // Source comes before lighting, matching StreamSave; each read is given the range 0 to
    // QUANTITY - 1 of its enumeration.
    rkStream.ReadEnum(m_eSource, 0, (int)SourceMode::QUANTITY - 1);
    rkStream.ReadEnum(m_eLighting, 0, (int)LightingMode::QUANTITY - 1);
}

void VertexColorState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool VertexColorState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void VertexColorState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteEnum(m_eSource, 0, (int)SourceMode::QUANTITY - 1);
    rkStream.WriteEnum(m_eLighting, 0, (int)LightingMode::QUANTITY - 1);
}

int VertexColorState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(VertexColorState) - sizeof(RenderState));
}

int VertexColorState::GetDiskSize () const
{
    // Two enumerations of sizeof(int) each, 8 bytes for a 4-byte int, which must agree with what
    // the two WriteEnum calls store.
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* VertexColorState::PrintTree () const
{
    TextTree* pkTree = new TextTree(3, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatEnum("source = ", gs_aacSourceMode, (int)SourceMode::QUANTITY,
        (int)m_eSource));
    pkTree->SetText(2, FormatEnum("lighting = ", gs_aacLightingMode,
        (int)LightingMode::QUANTITY, (int)m_eLighting));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
