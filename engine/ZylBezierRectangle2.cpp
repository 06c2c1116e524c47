/*
 * A rectangle patch with its degree fixed at DEGREE. It tessellates through
 * BezierRectangle::TessellateNet, and after each base load or save it checks the control net
 * against DEGREE and INDEX_QUANTITY.
 */
#include "ZylBezierRectangle2.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierRectangle2, BezierRectangle)
ZYL_IMPLEMENT_FACTORY(BezierRectangle2)

BezierRectangle2::BezierRectangle2 ()
{
}

// The index array passes to BezierPatch, which deletes it, and the base sets the count to (DEGREE
// + 1) squared.
BezierRectangle2::BezierRectangle2 (int* aiIndex)
    : BezierRectangle(DEGREE, aiIndex)
{
}

BezierRectangle2::~BezierRectangle2 ()
{
}

void BezierRectangle2::Tessellate (int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    // TessellateNet advances both starts past this patch's vertices and triangles.
    TessellateNet(DEGREE, iLevel, akControlPoint, akControlColor, akControlTexture, pkMesh,
        riVertexStart, riTriangleStart);
}

void BezierRectangle2::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierRectangle::StreamLoad(rkStream, pkLink);
    // A mismatch only records an error on the stream and does not undo the load.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

void BezierRectangle2::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierRectangle::StreamLink(rkStream, pkLink);
}

bool BezierRectangle2::StreamRegister (Stream& rkStream) const
{
    return BezierRectangle::StreamRegister(rkStream);
}

void BezierRectangle2::StreamSave (Stream& rkStream) const
{
    BezierRectangle::StreamSave(rkStream);
    // The check runs after the data is written, so it flags the record but does not stop the
    // write.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

int BezierRectangle2::GetMemorySize () const
{
    return BezierRectangle::GetMemorySize();
}

int BezierRectangle2::GetDiskSize () const
{
    return BezierRectangle::GetDiskSize();
}

TextTree* BezierRectangle2::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierRectangle::PrintTree());
    return pkTree;
}

}
