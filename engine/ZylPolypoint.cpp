/*
 * Stores a point set as Geometry plus an active quantity and an index array with one entry per
 * vertex, keeping Polyline's order: the indices are rebuilt for the current vertex count before
 * the active quantity is clamped to it. Its stream record is Geometry's followed by the active
 * quantity alone, read without any version check.
 */
#include "ZylPolypoint.h"
#include "ZylFactoryMap.h"
#include "ZylPointSet.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Polypoint, Geometry)
ZYL_IMPLEMENT_FACTORY(Polypoint)

Polypoint::Polypoint ()
    : m_iActiveQuantity(0), m_aiIndex(nullptr)
{
}

Polypoint::Polypoint (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor)
    : Geometry(iVertexQuantity, akVertex, akNormal, akColor, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr),
      m_iActiveQuantity(iVertexQuantity), m_aiIndex(nullptr)
{
    BuildIndices();
}

Polypoint::~Polypoint ()
{
    delete[] m_aiIndex;
}

void Polypoint::SetActiveQuantity (int iQuantity)
{
    // The value is clamped into [0, vertex quantity], so 7 on a five-vertex set becomes 5.
    m_iActiveQuantity = std::clamp(iQuantity, 0, m_iVertexQuantity);
}

void Polypoint::BuildIndices ()
{
    delete[] m_aiIndex;
    m_aiIndex = NewIndexSequence(m_iVertexQuantity);
}

void Polypoint::FitToArrays ()
{
    // Drawing reads the first active-quantity indices.
    BuildIndices();
    SetActiveQuantity(m_iActiveQuantity);
}

void Polypoint::Draw (Renderer& rkRenderer)
{
    Geometry::Draw(rkRenderer);
    rkRenderer.DrawPolypoint(this);
}

void Polypoint::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLoad(rkStream, pkLink);
    int iActiveQuantity = 0;
    // Every record holds the count here, so the zero above is only a starting value.
    rkStream.Read(iActiveQuantity);
    // This runs after Geometry::StreamLoad has set the vertex count the indices and the clamp
    // depend on.
    BuildIndices();
    SetActiveQuantity(iActiveQuantity);
}

void Polypoint::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLink(rkStream, pkLink);
}

bool Polypoint::StreamRegister (Stream& rkStream) const
{
    return Geometry::StreamRegister(rkStream);
}

void Polypoint::StreamSave (Stream& rkStream) const
{
    Geometry::StreamSave(rkStream);
    rkStream.Write(m_iActiveQuantity);
}

int Polypoint::GetMemorySize () const
{
    // The index array adds one int per vertex, but only once it has been built.
    return Geometry::GetMemorySize() + (int)(sizeof(Polypoint) - sizeof(Geometry))
        + (m_aiIndex ? m_iVertexQuantity * (int)sizeof(int) : 0);
}

int Polypoint::GetDiskSize () const
{
    return Geometry::GetDiskSize() + (int)sizeof(int);
}

TextTree* Polypoint::PrintTree () const
{
    // Two text lines, the type and the active quantity, with Geometry's tree as the one child.
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    // The label ends in a blank of its own.
    pkTree->SetText(1, FormatInt("active = ", m_iActiveQuantity));
    pkTree->SetChild(0, Geometry::PrintTree());
    return pkTree;
}

}
