#include "ZylParticleController.h"
#include "ZylFactoryMap.h"
#include "ZylParticles.h"
#include "ZylPointSet.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ParticleController, Controller)
ZYL_IMPLEMENT_FACTORY(ParticleController)

namespace
{

// Before this version the record held four bytes, unused, ahead of the
// per-particle size changes.
constexpr FormatVersion NO_GAP_VERSION(1, 4);

// Per particle: linear and angular speed, linear and angular axis, size
// change.
constexpr int POINT_BYTES = 3 * (int)sizeof(float) + 2 * (int)sizeof(Vector3);

}

ParticleController::ParticleController ()
    : m_fSystemLinearSpeed(0.0f), m_fSystemAngularSpeed(0.0f),
      m_kSystemLinearAxis(Vector3::UNIT_Z), m_kSystemAngularAxis(Vector3::UNIT_Z),
      m_afPointLinearSpeed(nullptr), m_afPointAngularSpeed(nullptr),
      m_akPointLinearAxis(nullptr), m_akPointAngularAxis(nullptr),
      m_fSystemSizeChange(0.0f), m_afPointSizeChange(nullptr), m_iPointQuantity(0)
{
}

ParticleController::~ParticleController ()
{
    FreePointArrays();
}

Particles* ParticleController::GetParticles () const
{
    return DynamicCast<Particles>(m_pkObject);
}

void ParticleController::SetObject (Object* pkObject)
{
    Controller::SetObject(pkObject);
    Particles* pkParticles = GetParticles();
    ResizePointArrays(pkParticles ? pkParticles->VertexQuantity() : 0);
}

void ParticleController::FreePointArrays ()
{
    delete[] m_afPointLinearSpeed;
    delete[] m_afPointAngularSpeed;
    delete[] m_akPointLinearAxis;
    delete[] m_akPointAngularAxis;
    delete[] m_afPointSizeChange;
    m_afPointLinearSpeed = nullptr;
    m_afPointAngularSpeed = nullptr;
    m_akPointLinearAxis = nullptr;
    m_akPointAngularAxis = nullptr;
    m_afPointSizeChange = nullptr;
    m_iPointQuantity = 0;
}

void ParticleController::AllocatePointArrays (int iQuantity)
{
    FreePointArrays();
    if (iQuantity < 1)
        return;
    m_afPointLinearSpeed = NewFilledArray(iQuantity, 0.0f);
    m_afPointAngularSpeed = NewFilledArray(iQuantity, 0.0f);
    m_akPointLinearAxis = NewFilledArray(iQuantity, Vector3::UNIT_Z);
    m_akPointAngularAxis = NewFilledArray(iQuantity, Vector3::UNIT_Z);
    m_afPointSizeChange = NewFilledArray(iQuantity, 0.0f);
    m_iPointQuantity = iQuantity;
}

void ParticleController::ResizePointArrays (int iQuantity)
{
    m_fSystemLinearSpeed = 0.0f;
    m_fSystemAngularSpeed = 0.0f;
    m_kSystemLinearAxis = Vector3::UNIT_Z;
    m_kSystemAngularAxis = Vector3::UNIT_Z;
    m_fSystemSizeChange = 0.0f;
    AllocatePointArrays(iQuantity);
}

bool ParticleController::Update (float fAppTime)
{
    if (m_bActive && GetParticles())
    {
        float fTime = MapTime(fAppTime);
        AdvanceSystem(fTime);
        AdvancePoints(fTime);
    }
    return false;
}

void ParticleController::AdvanceSystem (float fTime)
{
    Particles* pkParticles = GetParticles();
    if (!pkParticles)
        return;
    float& rfSizeAdjust = pkParticles->SizeAdjust();
    rfSizeAdjust += fTime * m_fSystemSizeChange;
    if (rfSizeAdjust < 0.0f)
        rfSizeAdjust = 0.0f;
    AdvanceSystemMotion(*pkParticles, m_fSystemLinearSpeed, m_fSystemAngularSpeed,
        m_kSystemLinearAxis, m_kSystemAngularAxis, fTime);
}

void ParticleController::AdvancePoints (float fTime)
{
    Particles* pkParticles = GetParticles();
    if (!pkParticles)
        return;
    // The object's vertices could have been replaced since the arrays were
    // sized; never step past either.
    int iQuantity = std::min({ pkParticles->ActiveQuantity(), pkParticles->VertexQuantity(),
        m_iPointQuantity });
    float* afSize = pkParticles->Sizes();
    for (int i = 0; i < iQuantity; i++)
        afSize[i] += fTime * m_afPointSizeChange[i];
    AdvancePointMotion(iQuantity, pkParticles->Vertices(), pkParticles->Normals(),
        m_afPointLinearSpeed, m_afPointAngularSpeed, m_akPointLinearAxis,
        m_akPointAngularAxis, fTime);
}

void ParticleController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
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

    rkStream.Read(m_fSystemSizeChange);
    if (rkStream.GetVersion() < NO_GAP_VERSION)
    {
        int iUnused = 0;
        rkStream.Read(iUnused);
    }
    rkStream.Read(m_iPointQuantity, m_afPointSizeChange);
}

void ParticleController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
    if (rkStream.HasError())
        return;
    Particles* pkParticles = GetParticles();
    if (m_pkObject && !pkParticles)
        rkStream.SetError("particle controller over an object that is not particles");
    else if (m_iPointQuantity != (pkParticles ? pkParticles->VertexQuantity() : 0))
        rkStream.SetError("particle controller whose arrays do not fit its particles");
}

bool ParticleController::StreamRegister (Stream& rkStream) const
{
    return Controller::StreamRegister(rkStream);
}

void ParticleController::StreamSave (Stream& rkStream) const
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
    rkStream.Write(m_fSystemSizeChange);
    rkStream.Write(m_iPointQuantity, m_afPointSizeChange);
}

int ParticleController::GetMemorySize () const
{
    return Controller::GetMemorySize()
        + (int)(sizeof(ParticleController) - sizeof(Controller))
        + m_iPointQuantity * POINT_BYTES;
}

int ParticleController::GetDiskSize () const
{
    // Two speeds, two axes, the count and the system size change.
    return Controller::GetDiskSize() + 2 * (int)sizeof(float) + 2 * (int)sizeof(Vector3)
        + (int)sizeof(int) + (int)sizeof(float) + m_iPointQuantity * POINT_BYTES;
}

TextTree* ParticleController::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Controller::PrintTree());
    return pkTree;
}

}
