/*
 * Holds the alpha blending and alpha test settings of a render state. These are whether blending
 * is on, the source and destination factors, whether the test is on, its comparison function and
 * its reference value. StreamLoad and StreamSave move these six fields after the RenderState part,
 * in one fixed order that the two methods must share. The size methods and PrintTree report the
 * same fields, with the name tables below giving each enumeration value its text.
 */
#include "ZylAlphaState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(AlphaState, RenderState)
ZYL_IMPLEMENT_FACTORY(AlphaState)

namespace
{

// Indexed by the enumeration's integer value when PrintTree formats it, so the names must stay in
// the enumerators' order.
const char* const gs_aacSrcBlend[] = {
    "ZERO", "ONE", "DST_COLOR", "ONE_MINUS_DST_COLOR", "SRC_ALPHA",
    "ONE_MINUS_SRC_ALPHA", "DST_ALPHA", "ONE_MINUS_DST_ALPHA", "SRC_ALPHA_SATURATE"
};
const char* const gs_aacDstBlend[] = {
    "ZERO", "ONE", "SRC_COLOR", "ONE_MINUS_SRC_COLOR", "SRC_ALPHA",
    "ONE_MINUS_SRC_ALPHA", "DST_ALPHA", "ONE_MINUS_DST_ALPHA"
};
const char* const gs_aacTestFunction[] = {
    "NEVER", "LESS", "EQUAL", "LEQUAL", "GREATER", "NOTEQUAL", "GEQUAL", "ALWAYS"
};

// Adding an enumerator without a name here stops the build instead of printing past the table's
// end.
static_assert(sizeof(gs_aacSrcBlend) / sizeof(gs_aacSrcBlend[0])
    == (size_t)AlphaState::SrcBlend::QUANTITY, "a name for every source factor");
static_assert(sizeof(gs_aacDstBlend) / sizeof(gs_aacDstBlend[0])
    == (size_t)AlphaState::DstBlend::QUANTITY, "a name for every destination factor");
static_assert(sizeof(gs_aacTestFunction) / sizeof(gs_aacTestFunction[0])
    == (size_t)AlphaState::TestFunction::QUANTITY, "a name for every test function");

// Bytes after the RenderState part: two bools, three enumerations, a float.
constexpr int RECORD_SIZE = 2 * 1 + 3 * (int)sizeof(int) + (int)sizeof(float);

}

// By default nothing is blended or tested; the factors are set for ordinary transparency, source
// alpha over one minus source alpha. The test function ALWAYS, with reference 0, passes every
// fragment once the test is turned on.
AlphaState::AlphaState ()
    : m_bBlend(false), m_eSrcBlend(SrcBlend::SRC_ALPHA),
      m_eDstBlend(DstBlend::ONE_MINUS_SRC_ALPHA), m_bTest(false),
      m_eTestFunc(TestFunction::ALWAYS), m_fTestRef(0.0f)
{
}

AlphaState::~AlphaState ()
{
}

void AlphaState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // The reads mirror StreamSave field for field; a change to one order must be made in the
    // other, or every later field shifts.
    rkStream.ReadBool(m_bBlend);
    // Each enumeration is read with its allowed range 0 to QUANTITY - 1, the same range the save
    // passes.
    rkStream.ReadEnum(m_eSrcBlend, 0, (int)SrcBlend::QUANTITY - 1);
    rkStream.ReadEnum(m_eDstBlend, 0, (int)DstBlend::QUANTITY - 1);
    rkStream.ReadBool(m_bTest);
    rkStream.ReadEnum(m_eTestFunc, 0, (int)TestFunction::QUANTITY - 1);
    rkStream.Read(m_fTestRef);
}

void AlphaState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool AlphaState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void AlphaState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bBlend);
    rkStream.WriteEnum(m_eSrcBlend, 0, (int)SrcBlend::QUANTITY - 1);
    rkStream.WriteEnum(m_eDstBlend, 0, (int)DstBlend::QUANTITY - 1);
    rkStream.WriteBool(m_bTest);
    rkStream.WriteEnum(m_eTestFunc, 0, (int)TestFunction::QUANTITY - 1);
    rkStream.Write(m_fTestRef);
}

int AlphaState::GetMemorySize () const
{
    // Adds only the bytes this class puts beyond RenderState to the base's own count.
    return RenderState::GetMemorySize() + (int)(sizeof(AlphaState) - sizeof(RenderState));
}

int AlphaState::GetDiskSize () const
{
    // With 4-byte int and float, the added record is 2 + 3 * 4 + 4 = 18 bytes.
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* AlphaState::PrintTree () const
{
    // Seven lines of text, the type line and the six fields, with the RenderState tree as the one
    // child.
    TextTree* pkTree = new TextTree(7, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("blend =", m_bBlend));
    pkTree->SetText(2, FormatEnum("src blend = ", gs_aacSrcBlend,
        (int)SrcBlend::QUANTITY, (int)m_eSrcBlend));
    pkTree->SetText(3, FormatEnum("dst blend = ", gs_aacDstBlend,
        (int)DstBlend::QUANTITY, (int)m_eDstBlend));
    pkTree->SetText(4, FormatBool("test =", m_bTest));
    pkTree->SetText(5, FormatEnum("test func = ", gs_aacTestFunction,
        (int)TestFunction::QUANTITY, (int)m_eTestFunc));
    pkTree->SetText(6, FormatFloat("test ref =", m_fTestRef));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
