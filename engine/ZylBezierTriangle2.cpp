/*
 * Degree-2 Bezier triangle patch built on the shared BezierTriangle base. Construction,
 * tessellation and streaming all pass this class's DEGREE (and INDEX_QUANTITY for the net check)
 * to the base, which does the work. Loading and saving each end with a control-net check after the
 * base has read or written its data.
 */
#include "ZylBezierTriangle2.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierTriangle2, BezierTriangle)
ZYL_IMPLEMENT_FACTORY(BezierTriangle2)

BezierTriangle2::BezierTriangle2 ()
{
}

// The index array goes to the base together with DEGREE, so the base knows how many control points
// the net holds.
BezierTriangle2::BezierTriangle2 (int* aiIndex)
    : BezierTriangle(DEGREE, aiIndex)
{
}

BezierTriangle2::~BezierTriangle2 ()
{
}

void BezierTriangle2::Tessellate (int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    // The start counters are passed on by reference, so whatever the base does to them reaches the
    // caller.
    TessellateNet(DEGREE, iLevel, akControlPoint, akControlColor, akControlTexture, pkMesh,
        riVertexStart, riTriangleStart);
}

void BezierTriangle2::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierTriangle::StreamLoad(rkStream, pkLink);
    // Runs after the base has read its data, so the check sees the net as it was loaded.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

void BezierTriangle2::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierTriangle::StreamLink(rkStream, pkLink);
}

bool BezierTriangle2::StreamRegister (Stream& rkStream) const
{
    return BezierTriangle::StreamRegister(rkStream);
}

void BezierTriangle2::StreamSave (Stream& rkStream) const
{
    BezierTriangle::StreamSave(rkStream);
    // The same check on save, run after the base has written its data.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

int BezierTriangle2::GetMemorySize () const
{
    return BezierTriangle::GetMemorySize();
}

int BezierTriangle2::GetDiskSize () const
{
    return BezierTriangle::GetDiskSize();
}

TextTree* BezierTriangle2::PrintTree () const
{
    // One text line naming the type and object, with one child holding the base class's tree.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierTriangle::PrintTree());
    return pkTree;
}

}
