/*
 * One step of a mesh collapse: a kept vertex, a thrown vertex, the counts the mesh takes while
 * this record is current, and an owned array of positions in the triangle index array that the
 * step rewrites. ClodMesh writes the kept vertex into those positions to apply the step and the
 * thrown vertex to undo it. It checks each record with FindFault against the full mesh counts
 * first.
 */
#include "ZylCollapseRecord.h"
#include "ZylStream.h"

namespace Zyl
{

CollapseRecord::CollapseRecord ()
    : m_iKeep(-1), m_iThrow(-1), m_iVertexQuantity(0), m_iTriangleQuantity(0),
      m_iIndexQuantity(0), m_aiIndex(nullptr)
{
}

CollapseRecord::~CollapseRecord ()
{
    delete[] m_aiIndex;
}

void CollapseRecord::SetIndex (int iIndexQuantity, int* aiIndex)
{
    // The record takes ownership of aiIndex. Passing its own array back keeps it; any other array
    // replaces the old one, which is freed.
    if (aiIndex != m_aiIndex)
        delete[] m_aiIndex;
    if (iIndexQuantity > 0 && aiIndex)
    {
        m_iIndexQuantity = iIndexQuantity;
        m_aiIndex = aiIndex;
    }
    else
    {
        // An empty count or a null array frees what was given and leaves no positions.
        delete[] aiIndex;
        m_iIndexQuantity = 0;
        m_aiIndex = nullptr;
    }
}

void CollapseRecord::WriteVertex (int* aiTriangleIndex, int iVertex) const
{
    // Each stored position is a slot in the triangle index array; for example, 7 is the second
    // corner of triangle 2.
    for (int j = 0; j < m_iIndexQuantity; j++)
        aiTriangleIndex[m_aiIndex[j]] = iVertex;
}

const char* CollapseRecord::FindFault (int iVertexQuantity, int iTriangleQuantity,
    bool bFirst) const
{
    if (m_iVertexQuantity < 0 || m_iVertexQuantity > iVertexQuantity)
        return "collapse record with more vertices than the mesh";
    if (m_iTriangleQuantity < 0 || m_iTriangleQuantity > iTriangleQuantity)
        return "collapse record with more triangles than the mesh";
    if (!bFirst && (m_iKeep < 0 || m_iKeep >= iVertexQuantity
            || m_iThrow < 0 || m_iThrow >= iVertexQuantity))
    {
        return "collapse record with a vertex outside the mesh";
    }
    for (int j = 0; j < m_iIndexQuantity; j++)
    {
        // There are three slots per triangle, so 10 triangles allow positions 0 through 29.
        if (m_aiIndex[j] < 0 || m_aiIndex[j] >= 3 * iTriangleQuantity)
            return "collapse record with a position outside the triangles";
    }
    return nullptr;
}

void CollapseRecord::Load (Stream& rkStream)
{
    rkStream.Read(m_iKeep);
    rkStream.Read(m_iThrow);
    rkStream.Read(m_iVertexQuantity);
    rkStream.Read(m_iTriangleQuantity);
    // A count of 0 or less stands for no positions.
    int iIndexQuantity = 0;
    rkStream.Read(iIndexQuantity);
    if (iIndexQuantity > 0)
        SetIndex(iIndexQuantity, rkStream.ReadNewArray<int>(iIndexQuantity));
}

void CollapseRecord::Save (Stream& rkStream) const
{
    rkStream.Write(m_iKeep);
    rkStream.Write(m_iThrow);
    rkStream.Write(m_iVertexQuantity);
    rkStream.Write(m_iTriangleQuantity);
    rkStream.Write(m_iIndexQuantity);
    rkStream.Write(m_iIndexQuantity, m_aiIndex);
}

int CollapseRecord::GetDiskSize () const
{
    // The five header ints written by Save, plus one int per position.
    return 5 * (int)sizeof(int) + m_iIndexQuantity * (int)sizeof(int);
}

int CollapseRecord::GetMemorySize () const
{
    return (int)sizeof(CollapseRecord) + m_iIndexQuantity * (int)sizeof(int);
}

}
