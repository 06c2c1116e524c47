/*
 * A controller that moves a Polypoint over time, using a PointMotion to move the whole object and
 * each vertex with its normal. SetObject sizes the motion arrays to the vertex count. Update
 * advances the system first and then the points. GetObjectFault reports an object of the wrong
 * type or arrays that do not match its vertices. Only the motion data is streamed beyond
 * Controller's record.
 */
#include "ZylPointController.h"
#include "ZylFactoryMap.h"
#include "ZylPolypoint.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PointController, Controller)
ZYL_IMPLEMENT_FACTORY(PointController)

PointController::PointController ()
{
}

PointController::~PointController ()
{
}

Polypoint* PointController::GetPolypoint () const
{
    // Null when no object is set or when the object is not a Polypoint.
    return DynamicCast<Polypoint>(m_pkObject);
}

void PointController::SetObject (Object* pkObject)
{
    Controller::SetObject(pkObject);
    Polypoint* pkPolypoint = GetPolypoint();
    // An object that is not a polypoint, or no object at all, leaves zero-length arrays.
    ResizePointArrays(pkPolypoint ? pkPolypoint->VertexQuantity() : 0);
}

void PointController::ResizePointArrays (int iQuantity)
{
    m_kMotion.Reset(iQuantity);
}

bool PointController::Update (float fAppTime)
{
    if (m_bActive && GetPolypoint())
    {
        float fTime = MapTime(fAppTime);
        AdvanceSystem(fTime);
        AdvancePoints(fTime);
    }
    // False is returned in every case, whether or not anything moved.
    return false;
}

void PointController::AdvanceSystem (float fTime)
{
    Polypoint* pkPolypoint = GetPolypoint();
    if (pkPolypoint)
        m_kMotion.AdvanceSystem(*pkPolypoint, fTime);
}

void PointController::AdvancePoints (float fTime)
{
    Polypoint* pkPolypoint = GetPolypoint();
    if (!pkPolypoint)
        return;
    // The object's vertices could have been replaced since the arrays were
    // sized; never step past either.
    int iQuantity = std::min({ pkPolypoint->ActiveQuantity(), pkPolypoint->VertexQuantity(),
        m_kMotion.Quantity() });
    // The count is the smallest of the three; for example, 100 vertices with 60 active and arrays
    // of 80 move 60 points.
    m_kMotion.AdvancePoints(iQuantity, pkPolypoint->Vertices(), pkPolypoint->Normals(), fTime);
}

void PointController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);
    // Zero extra bytes per point. The arrays are sized from the stream's count, not from the
    // polypoint, and GetObjectFault compares the two afterwards.
    m_kMotion.StreamLoad(rkStream, 0);
}

const char* PointController::GetObjectFault () const
{
    Polypoint* pkPolypoint = GetPolypoint();
    if (m_pkObject && !pkPolypoint)
        return "point controller over an object that is not a polypoint";
    // A null object passes only when the arrays are empty.
    if (m_kMotion.Quantity() != (pkPolypoint ? pkPolypoint->VertexQuantity() : 0))
        return "point controller whose arrays do not fit its points";
    return nullptr;
}

void PointController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
}

bool PointController::StreamRegister (Stream& rkStream) const
{
    return Controller::StreamRegister(rkStream);
}

void PointController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    m_kMotion.StreamSave(rkStream);
}

int PointController::GetMemorySize () const
{
    // Includes the bytes held by the motion's per-point arrays.
    return Controller::GetMemorySize() + (int)(sizeof(PointController) - sizeof(Controller))
        + m_kMotion.GetArrayMemorySize();
}

int PointController::GetDiskSize () const
{
    return Controller::GetDiskSize() + m_kMotion.GetDiskSize();
}

TextTree* PointController::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Controller::PrintTree());
    return pkTree;
}

}
