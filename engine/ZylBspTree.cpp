/*
 * BSP node type that adds no data to BspNode: every stream and size call forwards to it, and
 * PrintTree places BspNode's tree under a line naming this type.
 */
#include "ZylBspTree.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BspTree, BspNode)
ZYL_IMPLEMENT_FACTORY(BspTree)

BspTree::BspTree ()
{
}

BspTree::~BspTree ()
{
}

void BspTree::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BspNode::StreamLoad(rkStream, pkLink);
}

void BspTree::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BspNode::StreamLink(rkStream, pkLink);
}

bool BspTree::StreamRegister (Stream& rkStream) const
{
    return BspNode::StreamRegister(rkStream);
}

void BspTree::StreamSave (Stream& rkStream) const
{
    BspNode::StreamSave(rkStream);
}

int BspTree::GetMemorySize () const
{
    return BspNode::GetMemorySize();
}

int BspTree::GetDiskSize () const
{
    return BspNode::GetDiskSize();
}

TextTree* BspTree::PrintTree () const
{
    // One line for this type and object name, with BspNode's tree as the only child.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BspNode::PrintTree());
    return pkTree;
}

}
