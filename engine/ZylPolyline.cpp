/*
 * Stores a polyline as Geometry plus a closed flag, a contiguous flag, an active quantity and an
 * index array with one entry per vertex. Whenever the vertex count may have changed (construction,
 * FitToArrays, StreamLoad), the index array is rebuilt first and the active quantity is then
 * clamped to the new count, so it never exceeds the entries the array holds. Drawing passes the
 * polyline to the renderer after Geometry's own draw, and ComputeNormals sets each vertex normal
 * from the bend at that vertex. The stream record appends the flags and the active quantity to
 * Geometry's, and older records fall back to defaults.
 */
#include "ZylPolyline.h"
#include "ZylFactoryMap.h"
#include "ZylPointSet.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Polyline, Geometry)
ZYL_IMPLEMENT_FACTORY(Polyline)

namespace
{

// The record holds the active quantity from this version on, and the
// contiguous flag from the next.
constexpr FormatVersion ACTIVE_QUANTITY_VERSION(1, 6);
constexpr FormatVersion CONTIGUOUS_VERSION(1, 7);

// The normal at a vertex between two neighbours: away from the inside of
// the bend, zero where the neighbours lie in a straight line with it.
Vector3 BendNormal (const Vector3& rkPrevious, const Vector3& rkAt, const Vector3& rkNext)
{
    Vector3 kToPrevious = rkPrevious - rkAt;
    kToPrevious.Normalize();
    Vector3 kToNext = rkNext - rkAt;
    kToNext.Normalize();
    // Worked example: previous (-1,0,0), at the origin, next (0,1,0) gives the sum (-1,1,0), which
    // negates to (1,-1,0) and normalizes to about (0.707,-0.707,0).
    Vector3 kNormal = -(kToPrevious + kToNext);
    kNormal.Normalize();
    return kNormal;
}

}

Polyline::Polyline ()
    : m_bClosed(false), m_bContiguous(true), m_aiIndex(nullptr), m_iActiveQuantity(0)
{
}

Polyline::Polyline (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor, bool bClosed, bool bContiguous)
    : Geometry(iVertexQuantity, akVertex, akNormal, akColor, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr),
      m_bClosed(bClosed), m_bContiguous(bContiguous), m_aiIndex(nullptr),
      m_iActiveQuantity(iVertexQuantity)
{
    BuildIndices();
}

Polyline::~Polyline ()
{
    delete[] m_aiIndex;
}

void Polyline::SetActiveQuantity (int iQuantity)
{
    // With 10 vertices, a request of 12 becomes 10 and a request of -3 becomes 0.
    m_iActiveQuantity = std::clamp(iQuantity, 0, m_iVertexQuantity);
}

void Polyline::BuildIndices ()
{
    delete[] m_aiIndex;
    // The old array is freed first, so a rebuild after the count changes does not leak.
    m_aiIndex = NewIndexSequence(m_iVertexQuantity);
}

void Polyline::FitToArrays ()
{
    // Drawing reads the first active-quantity indices.
    BuildIndices();
    SetActiveQuantity(m_iActiveQuantity);
}

void Polyline::Draw (Renderer& rkRenderer)
{
    Geometry::Draw(rkRenderer);
    rkRenderer.DrawPolyline(this);
}

void Polyline::ComputeNormals ()
{
    int n = m_iVertexQuantity;
    if (!m_akNormal || n < 2)
        return;

    // This covers the interior vertices 1 to n-2, so with n == 2 the loop does not run.
    for (int i = 1; i + 1 < n; i++)
        m_akNormal[i] = BendNormal(m_akVertex[i - 1], m_akVertex[i], m_akVertex[i + 1]);

    if (m_bClosed)
    {
        // A closed line wraps its neighbours, so with n == 2 both neighbours of each end are the
        // other vertex.
        m_akNormal[0] = BendNormal(m_akVertex[n - 1], m_akVertex[0], m_akVertex[1]);
        m_akNormal[n - 1] = BendNormal(m_akVertex[n - 2], m_akVertex[n - 1], m_akVertex[0]);
    }
    else if (n == 2)
    {
        // One open segment has no bend to borrow a normal from.
        m_akNormal[0] = Vector3::ZERO;
        m_akNormal[1] = Vector3::ZERO;
    }
    else
    {
        // An open end copies its inner neighbour's normal, so with n == 3 both ends take vertex
        // 1's normal.
        m_akNormal[0] = m_akNormal[1];
        m_akNormal[n - 1] = m_akNormal[n - 2];
    }
}

void Polyline::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLoad(rkStream, pkLink);
    rkStream.ReadBool(m_bClosed);
    // Older records leave every vertex active and the line contiguous.
    int iActiveQuantity = m_iVertexQuantity;
    if (rkStream.GetVersion() >= ACTIVE_QUANTITY_VERSION)
        rkStream.Read(iActiveQuantity);
    m_bContiguous = true;
    if (rkStream.GetVersion() >= CONTIGUOUS_VERSION)
        rkStream.ReadBool(m_bContiguous);
    // Geometry::StreamLoad has just set the vertex count, so the indices are rebuilt for it before
    // the clamp.
    BuildIndices();
    SetActiveQuantity(iActiveQuantity);
}

void Polyline::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLink(rkStream, pkLink);
}

bool Polyline::StreamRegister (Stream& rkStream) const
{
    return Geometry::StreamRegister(rkStream);
}

void Polyline::StreamSave (Stream& rkStream) const
{
    Geometry::StreamSave(rkStream);
    rkStream.WriteBool(m_bClosed);
    // Saving always writes the newest layout, whatever version was loaded.
    rkStream.Write(m_iActiveQuantity);
    rkStream.WriteBool(m_bContiguous);
}

int Polyline::GetMemorySize () const
{
    return Geometry::GetMemorySize() + (int)(sizeof(Polyline) - sizeof(Geometry))
        + (m_aiIndex ? m_iVertexQuantity * (int)sizeof(int) : 0);
}

int Polyline::GetDiskSize () const
{
    // Two flag bytes and the active quantity.
    return Geometry::GetDiskSize() + 2 + (int)sizeof(int);
}

TextTree* Polyline::PrintTree () const
{
    // Four text lines for the type and fields, with Geometry's tree as the one child.
    TextTree* pkTree = new TextTree(4, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("closed =", m_bClosed));
    pkTree->SetText(2, FormatInt("active quantity =", m_iActiveQuantity));
    pkTree->SetText(3, FormatBool("contiguous =", m_bContiguous));
    pkTree->SetChild(0, Geometry::PrintTree());
    return pkTree;
}

}
