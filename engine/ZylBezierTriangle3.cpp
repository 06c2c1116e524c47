/*
 * Degree-3 Bezier triangle patch on the shared BezierTriangle base. Construction, tessellation and
 * streaming hand this class's DEGREE (and INDEX_QUANTITY for the net check) to the base, which
 * does the work. After the base has loaded or saved, the control net is checked against those two
 * constants.
 */
#include "ZylBezierTriangle3.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierTriangle3, BezierTriangle)
ZYL_IMPLEMENT_FACTORY(BezierTriangle3)

BezierTriangle3::BezierTriangle3 ()
{
}

// DEGREE goes to the base with the index array, which fixes the size of the control net.
BezierTriangle3::BezierTriangle3 (int* aiIndex)
    : BezierTriangle(DEGREE, aiIndex)
{
}

BezierTriangle3::~BezierTriangle3 ()
{
}

void BezierTriangle3::Tessellate (int iLevel, const Vector3* akControlPoint,
    const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
    int& riVertexStart, int& riTriangleStart) const
{
    // The vertex and triangle starts are references, so changes the base makes to them reach the
    // caller.
    TessellateNet(DEGREE, iLevel, akControlPoint, akControlColor, akControlTexture, pkMesh,
        riVertexStart, riTriangleStart);
}

void BezierTriangle3::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    BezierTriangle::StreamLoad(rkStream, pkLink);
    // The check follows the base's load, so it runs on the net that was just read.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

void BezierTriangle3::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    BezierTriangle::StreamLink(rkStream, pkLink);
}

bool BezierTriangle3::StreamRegister (Stream& rkStream) const
{
    return BezierTriangle::StreamRegister(rkStream);
}

void BezierTriangle3::StreamSave (Stream& rkStream) const
{
    BezierTriangle::StreamSave(rkStream);
    // Saving runs the same check after the base has written.
    CheckControlNet(rkStream, DEGREE, INDEX_QUANTITY);
}

int BezierTriangle3::GetMemorySize () const
{
    return BezierTriangle::GetMemorySize();
}

int BezierTriangle3::GetDiskSize () const
{
    return BezierTriangle::GetDiskSize();
}

TextTree* BezierTriangle3::PrintTree () const
{
    // One line for type and name, and one child for the base class's tree.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, BezierTriangle::PrintTree());
    return pkTree;
}

}
