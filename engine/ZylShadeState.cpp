/*
 * Render state holding one shading mode, flat or smooth, with smooth as the default. The mode is
 * streamed as a bounded enum and printed by name from gs_aacShadeMode. The static_assert keeps the
 * length of that table equal to ShadeMode::QUANTITY.
 */
#include "ZylShadeState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ShadeState, RenderState)
ZYL_IMPLEMENT_FACTORY(ShadeState)

namespace
{

const char* const gs_aacShadeMode[] = { "FLAT", "SMOOTH" };

static_assert(sizeof(gs_aacShadeMode) / sizeof(gs_aacShadeMode[0])
    == (size_t)ShadeState::ShadeMode::QUANTITY, "a name for every shade mode");

}

ShadeState::ShadeState ()
    : m_eShade(ShadeMode::SMOOTH)
{
}

ShadeState::~ShadeState ()
{
}

void ShadeState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // The bounds 0 to QUANTITY - 1 match those StreamSave writes with. They are also the valid
    // indices into the name table that PrintTree uses.
    rkStream.ReadEnum(m_eShade, 0, (int)ShadeMode::QUANTITY - 1);
}

void ShadeState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool ShadeState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void ShadeState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteEnum(m_eShade, 0, (int)ShadeMode::QUANTITY - 1);
}

int ShadeState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(ShadeState) - sizeof(RenderState));
}

int ShadeState::GetDiskSize () const
{
    // The mode takes one int on disk beyond the base record.
    return RenderState::GetDiskSize() + (int)sizeof(int);
}

TextTree* ShadeState::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatEnum("mode = ", gs_aacShadeMode, (int)ShadeMode::QUANTITY,
        (int)m_eShade));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
