/*
 * Carries the depth-buffer settings: whether the test is enabled, whether depth is written and the
 * comparison used. Defaults are off, not written and ALWAYS. The three values are streamed after
 * the RenderState part in the order enabled, writable, compare, and printed one per line with the
 * RenderState tree as child.
 */
#include "ZylZBufferState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ZBufferState, RenderState)
ZYL_IMPLEMENT_FACTORY(ZBufferState)

namespace
{

// Picked by the comparison's integer value, so the names must keep the enumeration's order; the
// assert checks only the count.
const char* const gs_aacCompareFunction[] = {
    "NEVER", "LESS", "EQUAL", "LEQUAL", "GREATER", "NOTEQUAL", "GEQUAL", "ALWAYS"
};

static_assert(sizeof(gs_aacCompareFunction) / sizeof(gs_aacCompareFunction[0])
    == (size_t)ZBufferState::CompareFunction::QUANTITY, "a name for every comparison");

// Bytes after the RenderState part: two bools and an enumeration.
constexpr int RECORD_SIZE = 2 * 1 + (int)sizeof(int);

}

ZBufferState::ZBufferState ()
    : m_bEnabled(false), m_bWritable(false), m_eCompare(CompareFunction::ALWAYS)
{
}

ZBufferState::~ZBufferState ()
{
}

void ZBufferState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    rkStream.ReadBool(m_bEnabled);
    rkStream.ReadBool(m_bWritable);
    // Each field is read in the order StreamSave writes it; the comparison is given the range 0 to
    // QUANTITY - 1.
    rkStream.ReadEnum(m_eCompare, 0, (int)CompareFunction::QUANTITY - 1);
}

void ZBufferState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool ZBufferState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void ZBufferState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bEnabled);
    rkStream.WriteBool(m_bWritable);
    rkStream.WriteEnum(m_eCompare, 0, (int)CompareFunction::QUANTITY - 1);
}

int ZBufferState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(ZBufferState) - sizeof(RenderState));
}

int ZBufferState::GetDiskSize () const
{
    // Two one-byte flags and one int, 6 bytes for a 4-byte int.
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* ZBufferState::PrintTree () const
{
    TextTree* pkTree = new TextTree(4, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("enabled =", m_bEnabled));
    pkTree->SetText(2, FormatBool("write =", m_bWritable));
    pkTree->SetText(3, FormatEnum("compare func = ", gs_aacCompareFunction,
        (int)CompareFunction::QUANTITY, (int)m_eCompare));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
