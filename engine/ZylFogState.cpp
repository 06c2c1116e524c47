/*
 * Fog render state: an on flag, start, end, density, colour, and choices of density and apply
 * function. StreamSave and StreamLoad handle the fields after the RenderState part in one fixed
 * order. GetDiskSize counts the same bytes through RECORD_SIZE, so a field added to one of the
 * three must be added to all of them. The name tables feed PrintTree, and the static_asserts stop
 * the build if an enumeration gains a value without a name.
 */
#include "ZylFogState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(FogState, RenderState)
ZYL_IMPLEMENT_FACTORY(FogState)

namespace
{

const char* const gs_aacDensityFunction[] = { "LINEAR", "EXP", "EXPSQR" };
const char* const gs_aacApplyFunction[] = { "VERTEX", "PIXEL" };

static_assert(sizeof(gs_aacDensityFunction) / sizeof(gs_aacDensityFunction[0])
    == (size_t)FogState::DensityFunction::QUANTITY, "a name for every density function");
static_assert(sizeof(gs_aacApplyFunction) / sizeof(gs_aacApplyFunction[0])
    == (size_t)FogState::ApplyFunction::QUANTITY, "a name for every apply function");

// Bytes after the RenderState part: a bool, three floats, a colour and two
// enumerations.
constexpr int RECORD_SIZE = 1 + 3 * (int)sizeof(float) + (int)sizeof(ColorRGB)
    + 2 * (int)sizeof(int);

}

// Defaults: fog off, linear from 0 to 1, density 1, black, applied per vertex.
FogState::FogState ()
    : m_bEnabled(false), m_fStart(0.0f), m_fEnd(1.0f), m_fDensity(1.0f),
      m_kColor(ColorRGB::BLACK), m_eDensityFunction(DensityFunction::LINEAR),
      m_eApplyFunction(ApplyFunction::VERTEX)
{
}

FogState::~FogState ()
{
}

void FogState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    rkStream.ReadBool(m_bEnabled);
    rkStream.Read(m_fStart);
    rkStream.Read(m_fEnd);
    rkStream.Read(m_fDensity);
    rkStream.Read(m_kColor);
    // The enumerations are read with the same bounds that WriteEnum is given below.
    rkStream.ReadEnum(m_eDensityFunction, 0, (int)DensityFunction::QUANTITY - 1);
    rkStream.ReadEnum(m_eApplyFunction, 0, (int)ApplyFunction::QUANTITY - 1);
}

// FogState holds no links, so linking and registering only pass the call to RenderState.
void FogState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool FogState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void FogState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bEnabled);
    rkStream.Write(m_fStart);
    rkStream.Write(m_fEnd);
    rkStream.Write(m_fDensity);
    rkStream.Write(m_kColor);
    rkStream.WriteEnum(m_eDensityFunction, 0, (int)DensityFunction::QUANTITY - 1);
    rkStream.WriteEnum(m_eApplyFunction, 0, (int)ApplyFunction::QUANTITY - 1);
}

int FogState::GetMemorySize () const
{
    // Adds the bytes that FogState's own members add to the RenderState part.
    return RenderState::GetMemorySize() + (int)(sizeof(FogState) - sizeof(RenderState));
}

int FogState::GetDiskSize () const
{
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* FogState::PrintTree () const
{
    // Sized for the eight lines and the one child set below; the RenderState tree becomes the only
    // child.
    TextTree* pkTree = new TextTree(8, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("enabled =", m_bEnabled));
    pkTree->SetText(2, FormatFloat("start =", m_fStart));
    pkTree->SetText(3, FormatFloat("end =", m_fEnd));
    pkTree->SetText(4, FormatFloat("density =", m_fDensity));
    pkTree->SetText(5, FormatColor("color =", m_kColor));
    pkTree->SetText(6, FormatEnum("density func = ", gs_aacDensityFunction,
        (int)DensityFunction::QUANTITY, (int)m_eDensityFunction));
    pkTree->SetText(7, FormatEnum("apply func = ", gs_aacApplyFunction,
        (int)ApplyFunction::QUANTITY, (int)m_eApplyFunction));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
