/*
 * Render state holding only a dithering flag, which is off by default. The flag is streamed after
 * the RenderState part and counted as one disk byte; PrintTree shows it above the base's tree.
 */
#include "ZylDitherState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(DitherState, RenderState)
ZYL_IMPLEMENT_FACTORY(DitherState)

DitherState::DitherState ()
    : m_bEnabled(false)
{
}

DitherState::~DitherState ()
{
}

void DitherState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // Read in the same position that StreamSave writes it.
    rkStream.ReadBool(m_bEnabled);
}

void DitherState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool DitherState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void DitherState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bEnabled);
}

int DitherState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(DitherState) - sizeof(RenderState));
}

int DitherState::GetDiskSize () const
{
    // One byte for the flag written by WriteBool, the same count CullState uses for its bool.
    return RenderState::GetDiskSize() + 1;
}

TextTree* DitherState::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("enabled =", m_bEnabled));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
