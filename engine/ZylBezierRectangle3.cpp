/*
 * The rectangle patch whose degree is fixed at DEGREE. It passes tessellation to
 * BezierRectangle::TessellateNet and checks the degree and the net size against its constants
 * whenever it is loaded or saved.
 */
#include "ZylBezierRectangle3.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierRectangle3, BezierRectangle)
ZYL_IMPLEMENT_FACTORY(BezierRectangle3)

BezierRectangle3::BezierRectangle3 ()
{
}

// Ownership of aiIndex moves to BezierPatch, which sizes the net as (DEGREE + 1) squared.
BezierRectangle3::BezierRectangle3 (int* aiIndex)
    : BezierRectangle(DEGREE, aiIndex)
{
}

BezierRectangle3::~BezierRectangle3 ()
{
}

void BezierRectangle3::Tessellate (int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    // Both start counters come back moved past the vertices and triangles written for iLevel.
    TessellateNet(DEGREE, iLevel, akControlPoint, akControlColor, akControlTexture, pkMesh,
        riVertexStart, riTriangleStart);
}

void BezierRectangle3::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierRectangle::StreamLoad(rkStream, pkLink);
    // Each mismatch is only recorded as a stream error, and the loaded data stays as read.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

void BezierRectangle3::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierRectangle::StreamLink(rkStream, pkLink);
}

bool BezierRectangle3::StreamRegister (Stream& rkStream) const
{
    return BezierRectangle::StreamRegister(rkStream);
}

void BezierRectangle3::StreamSave (Stream& rkStream) const
{
    BezierRectangle::StreamSave(rkStream);
    // This runs after the base write, so a bad net is reported but still written.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

int BezierRectangle3::GetMemorySize () const
{
    return BezierRectangle::GetMemorySize();
}

int BezierRectangle3::GetDiskSize () const
{
    return BezierRectangle::GetDiskSize();
}

TextTree* BezierRectangle3::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierRectangle::PrintTree());
    return pkTree;
}

}
