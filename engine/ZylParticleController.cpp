/*
 * Animates a Particles object on each update. The system step changes the size adjust by
 * m_fSystemSizeChange times the mapped time and moves the system through m_kMotion. The point step
 * then adds each particle's own size change and lets m_kMotion move the vertices and normals. The
 * per-particle arrays are sized to the object's vertex count whenever the object is set, but
 * loading sizes them from the motion's stored count instead, and GetObjectFault compares that
 * count with the object.
 */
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

}

ParticleController::ParticleController ()
    : m_fSystemSizeChange(0.0f), m_afPointSizeChange(nullptr)
{
}

ParticleController::~ParticleController ()
{
    delete[] m_afPointSizeChange;
}

Particles* ParticleController::GetParticles () const
{
    return DynamicCast<Particles>(m_pkObject);
}

// Attaching resets the arrays to the new object's vertex count, zero for an object that is not
// particles, and clears the system size change.
void ParticleController::SetObject (Object* pkObject)
{
    Controller::SetObject(pkObject);
    Particles* pkParticles = GetParticles();
    ResizePointArrays(pkParticles ? pkParticles->VertexQuantity() : 0);
}

void ParticleController::AllocateSizeChanges (int iQuantity)
{
    delete[] m_afPointSizeChange;
    m_afPointSizeChange = NewFilledArray(iQuantity, 0.0f);
}

void ParticleController::ResizePointArrays (int iQuantity)
{
    m_kMotion.Reset(iQuantity);
    m_fSystemSizeChange = 0.0f;
    AllocateSizeChanges(m_kMotion.Quantity());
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
    // The size adjust is clamped at zero, so a negative rate shrinks particles to nothing but
    // never turns them inside out.
    if (rfSizeAdjust < 0.0f)
        rfSizeAdjust = 0.0f;
    m_kMotion.AdvanceSystem(*pkParticles, fTime);
}

void ParticleController::AdvancePoints (float fTime)
{
    Particles* pkParticles = GetParticles();
    if (!pkParticles)
        return;
    // The object's vertices could have been replaced since the arrays were
    // sized; never step past either.
    int iQuantity = std::min({ pkParticles->ActiveQuantity(), pkParticles->VertexQuantity(),
        m_kMotion.Quantity() });
    float* afSize = pkParticles->Sizes();
    // With the mapped time at 2 and a change of 0.5, a particle's size grows by 1 on this update.
    for (int i = 0; i < iQuantity; i++)
        afSize[i] += fTime * m_afPointSizeChange[i];
    m_kMotion.AdvancePoints(iQuantity, pkParticles->Vertices(), pkParticles->Normals(), fTime);
}

void ParticleController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);
    // The motion reads its count and arrays first; the size changes are then allocated to that
    // count and read last, so this order matches the record.
    m_kMotion.StreamLoad(rkStream, (int)sizeof(float));
    AllocateSizeChanges(m_kMotion.Quantity());
    rkStream.Read(m_fSystemSizeChange);
    // Older records hold four unused bytes here, which are read and discarded.
    if (rkStream.GetVersion() < NO_GAP_VERSION)
    {
        int iUnused = 0;
        rkStream.Read(iUnused);
    }
    rkStream.Read(m_kMotion.Quantity(), m_afPointSizeChange);
}

const char* ParticleController::GetObjectFault () const
{
    Particles* pkParticles = GetParticles();
    if (m_pkObject && !pkParticles)
        return "particle controller over an object that is not particles";
    // Without an object the arrays must be empty; with one, their count must equal the particles'
    // vertex count.
    if (m_kMotion.Quantity() != (pkParticles ? pkParticles->VertexQuantity() : 0))
        return "particle controller whose arrays do not fit its particles";
    return nullptr;
}

void ParticleController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
}

bool ParticleController::StreamRegister (Stream& rkStream) const
{
    return Controller::StreamRegister(rkStream);
}

void ParticleController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    m_kMotion.StreamSave(rkStream);
    rkStream.Write(m_fSystemSizeChange);
    rkStream.Write(m_kMotion.Quantity(), m_afPointSizeChange);
}

int ParticleController::GetMemorySize () const
{
    return Controller::GetMemorySize()
        + (int)(sizeof(ParticleController) - sizeof(Controller))
        + m_kMotion.GetArrayMemorySize() + m_kMotion.Quantity() * (int)sizeof(float);
}

int ParticleController::GetDiskSize () const
{
    // The motion, then the system and per-particle size changes.
    return Controller::GetDiskSize() + m_kMotion.GetDiskSize()
        + (1 + m_kMotion.Quantity()) * (int)sizeof(float);
}

TextTree* ParticleController::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Controller::PrintTree());
    return pkTree;
}

}
