/*
 * Fixes a Bezier cylinder's degree at the class's DEGREE and hands tessellation to TessellateNet.
 * After loading, and after saving, it checks the control net against DEGREE and INDEX_QUANTITY. It
 * adds no fields, so its sizes equal the base's and its streaming otherwise defers to
 * BezierCylinder.
 */
#include "ZylBezierCylinder2.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierCylinder2, BezierCylinder)
ZYL_IMPLEMENT_FACTORY(BezierCylinder2)

BezierCylinder2::BezierCylinder2 ()
{
}

// With DEGREE, the net holds 2 * (DEGREE + 1) indices, one curve's points after the other.
BezierCylinder2::BezierCylinder2 (int iCylinderLevel, int* aiIndex)
    : BezierCylinder(DEGREE, iCylinderLevel, aiIndex)
{
}

BezierCylinder2::~BezierCylinder2 ()
{
}

void BezierCylinder2::Tessellate (int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    TessellateNet(DEGREE, iLevel, akControlPoint, akControlColor, akControlTexture, pkMesh,
        riVertexStart, riTriangleStart);
}

void BezierCylinder2::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierCylinder::StreamLoad(rkStream, pkLink);
    // Runs after the base has read the whole patch record, so the net being checked is the loaded
    // one.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

void BezierCylinder2::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierCylinder::StreamLink(rkStream, pkLink);
}

bool BezierCylinder2::StreamRegister (Stream& rkStream) const
{
    return BezierCylinder::StreamRegister(rkStream);
}

void BezierCylinder2::StreamSave (Stream& rkStream) const
{
    BezierCylinder::StreamSave(rkStream);
    // The same check on save records a net of the wrong shape in the stream.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

int BezierCylinder2::GetMemorySize () const
{
    return BezierCylinder::GetMemorySize();
}

int BezierCylinder2::GetDiskSize () const
{
    return BezierCylinder::GetDiskSize();
}

TextTree* BezierCylinder2::PrintTree () const
{
    // One type line, with the cylinder's tree as the only child.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierCylinder::PrintTree());
    return pkTree;
}

}
