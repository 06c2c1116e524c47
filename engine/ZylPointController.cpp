#include "ZylPointController.h"
#include "ZylFactoryMap.h"
#include "ZylPointSet.h"
#include "ZylPolypoint.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PointController, Controller)
ZYL_IMPLEMENT_FACTORY(PointController)

namespace
{

// Per point: linear and angular speed, linear and angular axis.
constexpr int POINT_BYTES = 2 * (int)sizeof(float) + 2 * (int)sizeof(Vector3);

}

PointController::PointController ()
    : m_fSystemLinearSpeed(0.0f), m_fSystemAngularSpeed(0.0f),
      m_kSystemLinearAxis(Vector3::UNIT_Z), m_kSystemAngularAxis(Vector3::UNIT_Z),
      m_afPointLinearSpeed(nullptr), m_afPointAngularSpeed(nullptr),
      m_akPointLinearAxis(nullptr), m_akPointAngularAxis(nullptr), m_iPointQuantity(0)
{
}

PointController::~PointController ()
{
    FreePointArrays();
}

Polypoint* PointController::GetPolypoint () const
{
    return DynamicCast<Polypoint>(m_pkObject);
}

void PointController::SetObject (Object* pkObject)
{
    Controller::SetObject(pkObject);
    Polypoint* pkPolypoint = GetPolypoint();
    ResizePointArrays(pkPolypoint ? pkPolypoint->VertexQuantity() : 0);
}

void PointController::FreePointArrays ()
{
    delete[] m_afPointLinearSpeed;
    delete[] m_afPointAngularSpeed;
    delete[] m_akPointLinearAxis;
    delete[] m_akPointAngularAxis;
    m_afPointLinearSpeed = nullptr;
    m_afPointAngularSpeed = nullptr;
    m_akPointLinearAxis = nullptr;
    m_akPointAngularAxis = nullptr;
    m_iPointQuantity = 0;
}

void PointController::AllocatePointArrays (int iQuantity)
{
    FreePointArrays();
    if (iQuantity < 1)
        return;
    m_afPointLinearSpeed = NewFilledArray(iQuantity, 0.0f);
    m_afPointAngularSpeed = NewFilledArray(iQuantity, 0.0f);
    m_akPointLinearAxis = NewFilledArray(iQuantity, Vector3::UNIT_Z);
    m_akPointAngularAxis = NewFilledArray(iQuantity, Vector3::UNIT_Z);
    m_iPointQuantity = iQuantity;
}

void PointController::ResizePointArrays (int iQuantity)
{
    m_fSystemLinearSpeed = 0.0f;
    m_fSystemAngularSpeed = 0.0f;
    m_kSystemLinearAxis = Vector3::UNIT_Z;
    m_kSystemAngularAxis = Vector3::UNIT_Z;
    AllocatePointArrays(iQuantity);
}

bool PointController::Update (float fAppTime)
{
    if (m_bActive && GetPolypoint())
    {
        float fTime = MapTime(fAppTime);
        AdvanceSystem(fTime);
        AdvancePoints(fTime);
    }
    return false;
}

void PointController::AdvanceSystem (float fTime)
{
    Polypoint* pkPolypoint = GetPolypoint();
    if (pkPolypoint)
    {
        AdvanceSystemMotion(*pkPolypoint, m_fSystemLinearSpeed, m_fSystemAngularSpeed,
            m_kSystemLinearAxis, m_kSystemAngularAxis, fTime);
    }
}

void PointController::AdvancePoints (float fTime)
{
    Polypoint* pkPolypoint = GetPolypoint();
    if (!pkPolypoint)
        return;
    // The object's vertices could have been replaced since the arrays were
    // sized; never step past either.
    int iQuantity = std::min({ pkPolypoint->ActiveQuantity(), pkPolypoint->VertexQuantity(),
        m_iPointQuantity });
    AdvancePointMotion(iQuantity, pkPolypoint->Vertices(), pkPolypoint->Normals(),
        m_afPointLinearSpeed, m_afPointAngularSpeed, m_akPointLinearAxis,
        m_akPointAngularAxis, fTime);
}

void PointController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_fSystemLinearSpeed);
    rkStream.Read(m_fSystemAngularSpeed);
    rkStream.Read(m_kSystemLinearAxis);
    rkStream.Read(m_kSystemAngularAxis);

    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, POINT_BYTES);
    AllocatePointArrays(iQuantity);
    rkStream.Read(m_iPointQuantity, m_afPointLinearSpeed);
    rkStream.Read(m_iPointQuantity, m_afPointAngularSpeed);
    rkStream.Read(m_iPointQuantity, m_akPointLinearAxis);
    rkStream.Read(m_iPointQuantity, m_akPointAngularAxis);
}

void PointController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
    if (rkStream.HasError())
        return;
    Polypoint* pkPolypoint = GetPolypoint();
    if (m_pkObject && !pkPolypoint)
        rkStream.SetError("point controller over an object that is not a polypoint");
    else if (m_iPointQuantity != (pkPolypoint ? pkPolypoint->VertexQuantity() : 0))
        rkStream.SetError("point controller whose arrays do not fit its points");
}

bool PointController::StreamRegister (Stream& rkStream) const
{
    return Controller::StreamRegister(rkStream);
}

void PointController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    rkStream.Write(m_fSystemLinearSpeed);
    rkStream.Write(m_fSystemAngularSpeed);
    rkStream.Write(m_kSystemLinearAxis);
    rkStream.Write(m_kSystemAngularAxis);
    rkStream.Write(m_iPointQuantity);
    rkStream.Write(m_iPointQuantity, m_afPointLinearSpeed);
    rkStream.Write(m_iPointQuantity, m_afPointAngularSpeed);
    rkStream.Write(m_iPointQuantity, m_akPointLinearAxis);
    rkStream.Write(m_iPointQuantity, m_akPointAngularAxis);
}

int PointController::GetMemorySize () const
{
    return Controller::GetMemorySize() + (int)(sizeof(PointController) - sizeof(Controller))
        + m_iPointQuantity * POINT_BYTES;
}

int PointController::GetDiskSize () const
{
    // Two speeds, two axes and the count.
    return Controller::GetDiskSize() + 2 * (int)sizeof(float) + 2 * (int)sizeof(Vector3)
        + (int)sizeof(int) + m_iPointQuantity * POINT_BYTES;
}

TextTree* PointController::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Controller::PrintTree());
    return pkTree;
}

}
