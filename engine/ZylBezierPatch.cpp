/*
 * Holds a patch's degree and its owned array of control indices, and provides helpers that its
 * triangle and rectangle subclasses share: the falling factorial that scales net differences into
 * derivatives, grid triangulation into a TriMesh, and Target, which points into the mesh's
 * per-vertex arrays for one patch's block of vertices. A tessellation builds a Target, sets the
 * corners with SetCorner, fills the interior and the tangent buffers, and then calls WriteNormals.
 * Streaming handles the Object part first, then the degree, the index count and the indices.
 */
#include "ZylBezierPatch.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BezierPatch, Object)
ZYL_IMPLEMENT_NULL_FACTORY(BezierPatch)

BezierPatch::BezierPatch ()
    : m_iDegree(0), m_iIndexQuantity(0), m_aiIndex(nullptr)
{
}

BezierPatch::BezierPatch (int iDegree, int iIndexQuantity, int* aiIndex)
    : m_iDegree(iDegree), m_iIndexQuantity(iIndexQuantity), m_aiIndex(aiIndex)
{
}

BezierPatch::~BezierPatch ()
{
    // The patch owns the index array given to its constructor or read by StreamLoad.
    delete[] m_aiIndex;
}

// Multiplies iDegree down through iOrder factors: degree 3 and order 2 give 3 * 2 = 6, order 0
// gives 1, and an order above the degree reaches the factor 0 and gives 0.
float BezierPatch::FallingFactorial (int iDegree, int iOrder)
{
    int iProduct = 1;
    for (int i = 0; i < iOrder; i++)
        iProduct *= iDegree - i;
    return iProduct > 0 ? (float)iProduct : 0.0f;
}

void BezierPatch::GenerateGridConnectivity (int iColumns, int iRows, TriMesh* pkMesh,
    int& riTriangleStart)
{
    // Writes two triangles per cell, row by row, starting at triangle riTriangleStart, with grid
    // points numbered row-major from 0 and iColumns + 1 per row; with 2 columns the first cell
    // gives (0, 1, 3) and (1, 4, 3). The index array must have room for 2 * iColumns * iRows more
    // triangles.
    int* aiTriangle = pkMesh->TriangleIndices() + 3 * riTriangleStart;
    for (int j = 0; j < iRows; j++)
    {
        for (int i = 0; i < iColumns; i++)
        {
            // Both triangles of the cell share its diagonal from (i + 1, j)
            // to (i, j + 1) and run counter-clockwise in (u, v).
            int a = j * (iColumns + 1) + i;
            int b = a + iColumns + 1;
            int aiCell[6] = { a, a + 1, b, a + 1, b + 1, b };
            for (int iIndex : aiCell)
                *aiTriangle++ = iIndex;
        }
    }
    riTriangleStart += 2 * iColumns * iRows;
}

// Colors and texture coordinates are written only when both the mesh and the control net have
// them, and a mesh with normals gets two tangent buffers of iVertexQuantity entries.
BezierPatch::Target::Target (TriMesh* pkMesh, int iVertexStart, int iVertexQuantity,
    const Vector3* akControlPoint, const ColorRGB* akControlColor,
    const Vector2* akControlTexture)
    : m_iVertexQuantity(iVertexQuantity),
      m_akVertex(pkMesh->Vertices() + iVertexStart),
      m_akNormal(pkMesh->Normals() ? pkMesh->Normals() + iVertexStart : nullptr),
      m_akColor(pkMesh->Colors() && akControlColor ? pkMesh->Colors() + iVertexStart : nullptr),
      m_akTexture(pkMesh->Textures0() && akControlTexture
          ? pkMesh->Textures0() + iVertexStart : nullptr),
      m_akControlPoint(akControlPoint), m_akControlColor(akControlColor),
      m_akControlTexture(akControlTexture)
{
    if (m_akNormal)
    {
        m_akTU.reset(new Vector3[(size_t)iVertexQuantity]);
        m_akTV.reset(new Vector3[(size_t)iVertexQuantity]);
    }
}

void BezierPatch::Target::SetCorner (const BezierPatch& rkPatch, int iLocal, int k) const
{
    ForEachQuantity([&] (const auto* akControl, auto* akValue) {
        akValue[iLocal] = rkPatch.ControlValue(akControl, k);
    });
}

void BezierPatch::Target::WriteNormals () const
{
    if (!m_akNormal)
        return;
    // Each normal is the normalized cross product TU x TV, so both tangent buffers must be filled
    // first.
    for (int k = 0; k < m_iVertexQuantity; k++)
        m_akNormal[k] = m_akTU[k].NormalizedCross(m_akTV[k]);
}

void BezierPatch::CheckControlNet (Stream& rkStream, int iDegree, int iIndexQuantity) const
{
    // A mismatch only records an error on the stream and checking goes on; each negative index
    // records one more.
    if (m_iDegree != iDegree)
        rkStream.SetRecordError("Bezier patch of a degree other than its class's");
    if (m_iIndexQuantity != iIndexQuantity)
        rkStream.SetRecordError("Bezier patch with a control net of the wrong size");
    for (int i = 0; i < m_iIndexQuantity; i++)
    {
        if (m_aiIndex[i] < 0)
            rkStream.SetRecordError("Bezier patch with a negative control index");
    }
}

void BezierPatch::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_iDegree);
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(int));
    m_aiIndex = rkStream.ReadNewArray<int>(iQuantity);
    // A null array leaves the count at 0, so the loops over m_iIndexQuantity skip it.
    m_iIndexQuantity = m_aiIndex ? iQuantity : 0;
}

void BezierPatch::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool BezierPatch::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void BezierPatch::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.Write(m_iDegree);
    rkStream.Write(m_iIndexQuantity);
    rkStream.Write(m_iIndexQuantity, m_aiIndex);
}

int BezierPatch::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(BezierPatch) - sizeof(Object))
        + m_iIndexQuantity * (int)sizeof(int);
}

int BezierPatch::GetDiskSize () const
{
    // Counts what StreamSave writes after Object: the degree, the count and the indices.
    return Object::GetDiskSize() + 2 * (int)sizeof(int) + m_iIndexQuantity * (int)sizeof(int);
}

TextTree* BezierPatch::PrintTree () const
{
    std::string kIndices;
    for (int i = 0; i < m_iIndexQuantity; i++)
        kIndices += std::to_string(m_aiIndex[i]);

    TextTree* pkTree = new TextTree(4, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("degree =", m_iDegree));
    pkTree->SetText(2, FormatInt("index quantity =", m_iIndexQuantity));
    pkTree->SetText(3, FormatString("indices =", kIndices.c_str()));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
