/*
 * Render state for face culling: an enable flag (on by default), the front winding (CCW by
 * default) and the culled side (BACK by default). Loading and saving each handle the RenderState
 * part first and then the bool and the two enumerations in the same order. Each enumeration is
 * read and written within 0 to QUANTITY-1. The disk size adds RECORD_SIZE for those three fields,
 * and PrintTree shows the enumerations by name from the two tables.
 */
#include "ZylCullState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(CullState, RenderState)
ZYL_IMPLEMENT_FACTORY(CullState)

namespace
{

const char* const gs_aacFrontFace[] = { "CCW", "CW" };
const char* const gs_aacCullFace[] = { "FRONT", "BACK" };

// Adding an enumerator without adding its name stops the build here, so FormatEnum always has a
// name for each value.
static_assert(sizeof(gs_aacFrontFace) / sizeof(gs_aacFrontFace[0])
    == (size_t)CullState::FrontFace::QUANTITY, "a name for every winding");
static_assert(sizeof(gs_aacCullFace) / sizeof(gs_aacCullFace[0])
    == (size_t)CullState::CullFace::QUANTITY, "a name for every side");

// Bytes after the RenderState part: a bool and two enumerations.
constexpr int RECORD_SIZE = 1 + 2 * (int)sizeof(int);

}

CullState::CullState ()
    : m_bEnabled(true), m_eFrontFace(FrontFace::CCW), m_eCullFace(CullFace::BACK)
{
}

CullState::~CullState ()
{
}

void CullState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    rkStream.ReadBool(m_bEnabled);
    // The field order must match StreamSave. Both ends pass the same bounds, 0 to QUANTITY-1.
    rkStream.ReadEnum(m_eFrontFace, 0, (int)FrontFace::QUANTITY - 1);
    rkStream.ReadEnum(m_eCullFace, 0, (int)CullFace::QUANTITY - 1);
}

void CullState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool CullState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void CullState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.WriteBool(m_bEnabled);
    rkStream.WriteEnum(m_eFrontFace, 0, (int)FrontFace::QUANTITY - 1);
    rkStream.WriteEnum(m_eCullFace, 0, (int)CullFace::QUANTITY - 1);
}

int CullState::GetMemorySize () const
{
    // Adds only the bytes this class takes beyond its RenderState base, so the base is not counted
    // twice.
    return RenderState::GetMemorySize() + (int)(sizeof(CullState) - sizeof(RenderState));
}

int CullState::GetDiskSize () const
{
    // With a 4-byte int, RECORD_SIZE is 1 + 8 = 9: one byte for the flag and one int per
    // enumeration.
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* CullState::PrintTree () const
{
    TextTree* pkTree = new TextTree(4, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("enabled =", m_bEnabled));
    pkTree->SetText(2, FormatEnum("front face = ", gs_aacFrontFace,
        (int)FrontFace::QUANTITY, (int)m_eFrontFace));
    pkTree->SetText(3, FormatEnum("cull face = ", gs_aacCullFace,
        (int)CullFace::QUANTITY, (int)m_eCullFace));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
