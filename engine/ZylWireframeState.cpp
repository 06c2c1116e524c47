/*
 * Switches wireframe drawing through one flag, off by default, streamed as a bool after the
 * RenderState part and shown as one text line above the RenderState tree.
 */
#include "ZylWireframeState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(WireframeState, RenderState)
ZYL_IMPLEMENT_FACTORY(WireframeState)

WireframeState::WireframeState ()
    : m_bEnabled(false)
{
}

WireframeState::~WireframeState ()
{
}

void WireframeState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // Read at the same point StreamSave writes it, right after the base data.
    rkStream.ReadBool(m_bEnabled);
}

void WireframeState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool WireframeState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void WireframeState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bEnabled);
}

int WireframeState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(WireframeState) - sizeof(RenderState));
}

int WireframeState::GetDiskSize () const
{
    // One byte for the flag, which must match what WriteBool stores.
    return RenderState::GetDiskSize() + 1;
}

TextTree* WireframeState::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("enabled =", m_bEnabled));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
