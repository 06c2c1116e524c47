#include "ZylMorphController.h"
#include "ZylFactoryMap.h"
#include "ZylGeometry.h"
#include "ZylKeyframeController.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(MorphController, Controller)
ZYL_IMPLEMENT_FACTORY(MorphController)

namespace
{

// Records of this version hold one weight fewer than keys per key, not one
// fewer than targets.
constexpr FormatVersion WEIGHTS_BY_KEY_VERSION(1, 0);

// The array, or zeros in its place when the owner has not supplied it.
template <class T>
void WriteArrayOrZeros (Stream& rkStream, int iQuantity, const T* akValue, const T& rkZero)
{
    if (akValue)
    {
        rkStream.Write(iQuantity, akValue);
        return;
    }
    for (int i = 0; i < iQuantity; i++)
        rkStream.Write(rkZero);
}

}

MorphController::MorphController ()
    : m_iTargetQuantity(0), m_aakTarget(nullptr), m_bStoredFlag(false), m_iKeyQuantity(0),
      m_afTime(nullptr), m_aafWeight(nullptr), m_iLastIndex(0), m_iVertexQuantity(0)
{
}

MorphController::~MorphController ()
{
    RemoveTargets();
    RemoveKeys();
}

Geometry* MorphController::GetGeometry () const
{
    return DynamicCast<Geometry>(m_pkObject);
}

void MorphController::RemoveTargets ()
{
    for (int i = 0; m_aakTarget && i < m_iTargetQuantity; i++)
        delete[] m_aakTarget[i];
    delete[] m_aakTarget;
    m_aakTarget = nullptr;
    m_iTargetQuantity = 0;
}

void MorphController::MakeTargets (int iQuantity, int iVertexQuantity)
{
    RemoveTargets();
    m_iVertexQuantity = iVertexQuantity;
    if (iQuantity <= 0)
        return;
    m_iTargetQuantity = iQuantity;
    // Targets without vertices hold nothing, and no bytes of a stream pay
    // for them: the controller keeps their count alone.
    if (HasTargetArrays())
        m_aakTarget = new Vector3*[iQuantity]();
}

void MorphController::RemoveKeys ()
{
    for (int i = 0; i < m_iKeyQuantity; i++)
        delete[] m_aafWeight[i];
    delete[] m_aafWeight;
    delete[] m_afTime;
    m_aafWeight = nullptr;
    m_afTime = nullptr;
    m_iKeyQuantity = 0;
    m_iLastIndex = 0;
}

void MorphController::SetTargetQuantity (int iQuantity)
{
    Geometry* pkGeometry = GetGeometry();
    MakeTargets(iQuantity, pkGeometry ? pkGeometry->VertexQuantity() : 0);
}

void MorphController::SetKeyQuantity (int iQuantity)
{
    RemoveKeys();
    if (iQuantity > 0)
    {
        m_aafWeight = new float*[iQuantity]();
        m_iKeyQuantity = iQuantity;
    }
}

void MorphController::SetTarget (int i, Vector3* akTarget)
{
    // The array is the controller's even where it has no place for it.
    if (i < 0 || i >= m_iTargetQuantity || !HasTargetArrays())
    {
        delete[] akTarget;
        return;
    }
    delete[] m_aakTarget[i];
    m_aakTarget[i] = akTarget;
}

void MorphController::SetTimes (float* afTime)
{
    delete[] m_afTime;
    m_afTime = afTime;
    m_iLastIndex = 0;
}

void MorphController::SetWeights (int iKey, float* afWeight)
{
    if (iKey < 0 || iKey >= m_iKeyQuantity)
    {
        delete[] afWeight;
        return;
    }
    delete[] m_aafWeight[iKey];
    m_aafWeight[iKey] = afWeight;
}

const Vector3* MorphController::GetTarget (int i) const
{
    return i >= 0 && i < m_iTargetQuantity && HasTargetArrays() ? m_aakTarget[i] : nullptr;
}

const float* MorphController::GetWeights (int iKey) const
{
    return iKey >= 0 && iKey < m_iKeyQuantity ? m_aafWeight[iKey] : nullptr;
}

int MorphController::GetWeightsPerKey () const
{
    return m_iTargetQuantity > 1 ? m_iTargetQuantity - 1 : 0;
}

void MorphController::FindKeyInterval (float fTime, float& rfU, float& rfOneMinusU,
    int& riI0, int& riI1)
{
    KeyframeController::FindKeyInterval(fTime, m_iKeyQuantity, m_afTime, m_iLastIndex,
        rfU, riI0, riI1);
    rfOneMinusU = 1.0f - rfU;
}

bool MorphController::IsReady (const Geometry* pkGeometry) const
{
    if (!pkGeometry || m_iTargetQuantity < 1 || m_iVertexQuantity < 1
        || pkGeometry->VertexQuantity() != m_iVertexQuantity || !pkGeometry->Vertices())
    {
        return false;
    }
    if (m_iKeyQuantity > 0 && !m_afTime)
        return false;
    for (int i = 0; i < m_iTargetQuantity; i++)
    {
        if (!m_aakTarget[i])
            return false;
    }
    for (int k = 0; k < m_iKeyQuantity && GetWeightsPerKey() > 0; k++)
    {
        if (!m_aafWeight[k])
            return false;
    }
    return true;
}

bool MorphController::Update (float fAppTime)
{
    Geometry* pkGeometry = GetGeometry();
    if (!m_bActive || !IsReady(pkGeometry))
        return false;

    Vector3* akVertex = pkGeometry->Vertices();
    std::copy(m_aakTarget[0], m_aakTarget[0] + m_iVertexQuantity, akVertex);
    if (m_iKeyQuantity == 0)
        return false;

    float fU, fOneMinusU;
    int iI0, iI1;
    FindKeyInterval(MapTime(fAppTime), fU, fOneMinusU, iI0, iI1);
    for (int i = 1; i < m_iTargetQuantity; i++)
    {
        float fWeight = fU * m_aafWeight[iI1][i - 1] + fOneMinusU * m_aafWeight[iI0][i - 1];
        const Vector3* akOffset = m_aakTarget[i];
        for (int j = 0; j < m_iVertexQuantity; j++)
            akVertex[j] += fWeight * akOffset[j];
    }
    return false;
}

void MorphController::LoadWeights (Stream& rkStream, int iStored)
{
    int iKept = GetWeightsPerKey();
    // In old records the kept weights are not the stored ones: the stream's
    // records together keep no more weights than they store by more than
    // the stream's size, and targets without vertices, which no bytes pay
    // for, keep no more weights than are stored.
    long long lUnstored = (long long)m_iKeyQuantity * std::max(iKept - iStored, 0)
        * (long long)sizeof(float);
    if (!rkStream.HasError()
        && ((long long)m_iKeyQuantity * iStored * (long long)sizeof(float) > rkStream.BytesLeft()
        || !rkStream.CountUnstoredBytes(lUnstored)
        || (!HasTargetArrays() && m_iKeyQuantity > 0 && iKept > iStored)))
    {
        rkStream.SetError("morph weights larger than the stream");
    }
    int iRead = std::min(iStored, iKept);
    for (int k = 0; k < m_iKeyQuantity && !rkStream.HasError(); k++)
    {
        if (iKept > 0)
        {
            m_aafWeight[k] = new float[iKept]();
            rkStream.Read(iRead, m_aafWeight[k]);
        }
        for (int i = iRead; i < iStored; i++)
        {
            float fSkipped;
            rkStream.Read(fSkipped);
        }
    }
}

void MorphController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);

    // The count is checked against the bytes the targets' vertices take
    // once the vertex count is known. Targets without vertices take none
    // and keep nothing, and their count is not bounded by the bytes after
    // the record, which a save, putting the record elsewhere, changes.
    int iTargets = 0, iVertices = 0;
    rkStream.ReadCount(iTargets, 0);
    rkStream.Read(iVertices);
    long long lTargetBytes = (long long)sizeof(Vector3) * iVertices;
    if (!rkStream.HasError() && (iVertices < 0
        || (iTargets > 0 && lTargetBytes > rkStream.BytesLeft())
        || iTargets * lTargetBytes > rkStream.BytesLeft()))
    {
        rkStream.SetError("morph targets larger than the stream");
    }
    if (rkStream.HasError())
        return;
    MakeTargets(iTargets, iVertices);
    for (int i = 0; HasTargetArrays() && i < iTargets; i++)
        m_aakTarget[i] = rkStream.ReadNewArray<Vector3>(iVertices);

    rkStream.ReadBool(m_bStoredFlag);
    int iKeys = 0;
    rkStream.ReadCount(iKeys, (int)sizeof(float));
    SetKeyQuantity(iKeys);
    m_afTime = rkStream.ReadNewArray<float>(iKeys);
    if (!rkStream.HasError())
        KeyframeController::CheckKeyTimes(rkStream, iKeys, m_afTime);

    bool bWeightsByKey = rkStream.GetVersion() == WEIGHTS_BY_KEY_VERSION;
    LoadWeights(rkStream, bWeightsByKey ? std::max(iKeys - 1, 0) : GetWeightsPerKey());
}

const char* MorphController::GetObjectFault () const
{
    if (!m_pkObject)
        return nullptr;
    Geometry* pkGeometry = GetGeometry();
    if (!pkGeometry)
        return "morph controller over an object that is not geometry";
    if (m_iTargetQuantity > 0 && m_iVertexQuantity != pkGeometry->GetSavedVertexQuantity())
        return "morph targets whose size is not the geometry's";
    return nullptr;
}

void MorphController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
}

bool MorphController::StreamRegister (Stream& rkStream) const
{
    return Controller::StreamRegister(rkStream);
}

void MorphController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    rkStream.Write(m_iTargetQuantity);
    rkStream.Write(m_iVertexQuantity);
    for (int i = 0; HasTargetArrays() && i < m_iTargetQuantity; i++)
        WriteArrayOrZeros(rkStream, m_iVertexQuantity, m_aakTarget[i], Vector3::ZERO);
    rkStream.WriteBool(m_bStoredFlag);
    rkStream.Write(m_iKeyQuantity);
    // Times never set are written as zeros, which are ascending.
    if (m_afTime)
        KeyframeController::CheckKeyTimes(rkStream, m_iKeyQuantity, m_afTime);
    WriteArrayOrZeros(rkStream, m_iKeyQuantity, m_afTime, 0.0f);
    for (int k = 0; k < m_iKeyQuantity; k++)
        WriteArrayOrZeros(rkStream, GetWeightsPerKey(), m_aafWeight[k], 0.0f);
}

int MorphController::GetMemorySize () const
{
    int iTargets = HasTargetArrays() ? m_iTargetQuantity
        * (int)(sizeof(Vector3*) + m_iVertexQuantity * sizeof(Vector3)) : 0;
    int iKeys = m_iKeyQuantity
        * (int)(sizeof(float) + sizeof(float*) + GetWeightsPerKey() * sizeof(float));
    return Controller::GetMemorySize()
        + (int)(sizeof(MorphController) - sizeof(Controller)) + iTargets + iKeys;
}

int MorphController::GetDiskSize () const
{
    // Target and vertex counts, targets, flag, key count, times, weights.
    // Either count may be far larger than the stream when the other is 0.
    return Controller::GetDiskSize() + 13
        + (int)(12LL * m_iTargetQuantity * m_iVertexQuantity)
        + 4 * m_iKeyQuantity * (1 + GetWeightsPerKey());
}

TextTree* MorphController::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Controller::PrintTree());
    return pkTree;
}

}
