/*
 * Base class of render states. It adds no data of its own, so its streaming, size and print
 * methods defer to Object, and its print tree wraps Object's tree under a type line. Its stack
 * queries serve RenderStateStack, where each row holds states of one kind from entry 0 up to a
 * depth.
 */
#include "ZylRenderState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(RenderState, Object)
ZYL_IMPLEMENT_NULL_FACTORY(RenderState)

RenderState::RenderState ()
{
}

RenderState::~RenderState ()
{
}

RenderState* RenderState::SelectFromStack (int iDepth, RenderState* const* apkEntry) const
{
    return apkEntry[iDepth];
}

// The base never reports that a held state matches a row. For any class that does not override
// this, RenderStateStack::CopyTo therefore selects again on every pass.
bool RenderState::IsSelectionOf (int, RenderState* const*) const
{
    return false;
}

bool RenderState::IsEntryOf (int iDepth, RenderState* const* apkEntry) const
{
    for (int iEntry = 0; iEntry <= iDepth; iEntry++)
    {
        if (apkEntry[iEntry] == this)
            return true;
    }
    return false;
}

char* RenderState::FormatEnum (const char* acLabel, const char* const* aacNames, int iCount,
    int iValue)
{
    // A value outside the table, such as 3 with three names, gives an empty duplicated string
    // instead of reading past the end of the array.
    if (iValue < 0 || iValue >= iCount)
        return DuplicateText("");
    return DuplicateText((std::string(acLabel) + aacNames[iValue]).c_str());
}

void RenderState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
}

void RenderState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool RenderState::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void RenderState::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
}

int RenderState::GetMemorySize () const
{
    return Object::GetMemorySize();
}

int RenderState::GetDiskSize () const
{
    return Object::GetDiskSize();
}

TextTree* RenderState::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
