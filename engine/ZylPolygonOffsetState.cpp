/*
 * A render state with three enable flags, for fills, lines and points, plus a scale and a bias.
 * The defaults are all flags off, scale -1 and bias -2. The stream methods append these five
 * fields after RenderState's, in the same order on load and on save.
 */
#include "ZylPolygonOffsetState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PolygonOffsetState, RenderState)
ZYL_IMPLEMENT_FACTORY(PolygonOffsetState)

namespace
{

// Bytes after the RenderState part: three bools and two floats.
constexpr int RECORD_SIZE = 3 * 1 + 2 * (int)sizeof(float);

}

PolygonOffsetState::PolygonOffsetState ()
    : m_bFillEnabled(false), m_bLineEnabled(false), m_bPointEnabled(false),
      m_fScale(-1.0f), m_fBias(-2.0f)
{
}

PolygonOffsetState::~PolygonOffsetState ()
{
}

void PolygonOffsetState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // Same order as StreamSave: the fill, line and point flags, then scale and bias.
    rkStream.ReadBool(m_bFillEnabled);
    rkStream.ReadBool(m_bLineEnabled);
    rkStream.ReadBool(m_bPointEnabled);
    rkStream.Read(m_fScale);
    rkStream.Read(m_fBias);
}

void PolygonOffsetState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool PolygonOffsetState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void PolygonOffsetState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bFillEnabled);
    rkStream.WriteBool(m_bLineEnabled);
    rkStream.WriteBool(m_bPointEnabled);
    rkStream.Write(m_fScale);
    rkStream.Write(m_fBias);
}

int PolygonOffsetState::GetMemorySize () const
{
    // Only the bytes beyond the RenderState part are added to its total.
    return RenderState::GetMemorySize()
        + (int)(sizeof(PolygonOffsetState) - sizeof(RenderState));
}

int PolygonOffsetState::GetDiskSize () const
{
    // With 4-byte floats, RECORD_SIZE is 3 + 8 = 11, each bool counted as one byte.
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* PolygonOffsetState::PrintTree () const
{
    // Six text lines, and one child for RenderState's tree.
    TextTree* pkTree = new TextTree(6, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("fill enabled =", m_bFillEnabled));
    pkTree->SetText(2, FormatBool("line enabled =", m_bLineEnabled));
    pkTree->SetText(3, FormatBool("point enabled =", m_bPointEnabled));
    pkTree->SetText(4, FormatFloat("scale =", m_fScale));
    pkTree->SetText(5, FormatFloat("bias =", m_fBias));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
