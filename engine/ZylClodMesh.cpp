/*
 * A triangle mesh whose detail changes by walking through an array of collapse records. Each step
 * rewrites some positions in the index array to a single vertex and takes the record's vertex and
 * triangle counts. Record 0 stands for the full mesh, and m_iCurrentRecord says how far the index
 * array is collapsed. Draw walks toward the target from ChooseTargetRecord before drawing. Saving
 * and sizing walk back to record 0 for the duration, so they see the full mesh. Replacing the
 * records or the arrays walks to record 0 first.
 */
#include "ZylClodMesh.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ClodMesh, TriMesh)
ZYL_IMPLEMENT_FACTORY(ClodMesh)

ClodMesh::ClodMesh ()
    : m_iCurrentRecord(0), m_iTargetRecord(0), m_iRecordQuantity(0), m_akRecord(nullptr)
{
}

ClodMesh::~ClodMesh ()
{
    delete[] m_akRecord;
}

// ApplyTargetRecord takes the record to walk to from here.
int ClodMesh::ChooseTargetRecord ()
{
    return m_iTargetRecord;
}

bool ClodMesh::SetTargetRecord (int iTargetRecord)
{
    // With no records the only accepted target is 0; with 5 records the accepted targets are 0
    // through 4.
    if (iTargetRecord < 0 || iTargetRecord >= std::max(m_iRecordQuantity, 1))
        return false;
    m_iTargetRecord = iTargetRecord;
    return true;
}

void ClodMesh::DropRecords ()
{
    // Frees the records and resets both record numbers without touching the index array, so
    // callers walk to 0 first if the array is collapsed.
    delete[] m_akRecord;
    m_akRecord = nullptr;
    m_iRecordQuantity = 0;
    m_iCurrentRecord = 0;
    m_iTargetRecord = 0;
}

void ClodMesh::ForgetOldArrays ()
{
    // Walking the records on the new arrays would write past the index
    // array. They are undone first, while the arrays they were made for are
    // held, so that the full mesh is what the new arrays meet.
    if (m_iRecordQuantity > 0)
        WalkTo(0);
    DropRecords();
}

void ClodMesh::TakeCurrentCounts ()
{
    // The current record's counts become the mesh's vertex and triangle quantities.
    const CollapseRecord& rkRecord = m_akRecord[m_iCurrentRecord];
    m_iVertexQuantity = rkRecord.VertexQuantity();
    m_iTriangleQuantity = rkRecord.TriangleQuantity();
}

void ClodMesh::WalkTo (int iRecord)
{
    // Going forward, each record entered writes its kept vertex into its positions. Going back,
    // the record being left writes its thrown vertex back, restoring what it replaced. Walking
    // from 1 to 3 applies records 2 and 3, and walking back undoes 3 and then 2. Record 0 is never
    // applied.
    while (m_iCurrentRecord < iRecord)
    {
        m_iCurrentRecord++;
        const CollapseRecord& rkRecord = m_akRecord[m_iCurrentRecord];
        rkRecord.WriteVertex(m_aiIndex, rkRecord.Keep());
        TakeCurrentCounts();
    }
    while (m_iCurrentRecord > iRecord)
    {
        const CollapseRecord& rkRecord = m_akRecord[m_iCurrentRecord];
        rkRecord.WriteVertex(m_aiIndex, rkRecord.Throw());
        m_iCurrentRecord--;
        TakeCurrentCounts();
    }
}

void ClodMesh::ApplyTargetRecord ()
{
    // The target is clamped, so with 5 records a target of 7 walks to 4 and a target of -1 walks
    // to 0.
    int iTarget = ChooseTargetRecord();
    if (m_iRecordQuantity > 0)
        WalkTo(std::clamp(iTarget, 0, m_iRecordQuantity - 1));
}

void ClodMesh::Draw (Renderer& rkRenderer)
{
    ApplyTargetRecord();
    TriMesh::Draw(rkRenderer);
}

int ClodMesh::GetSavedVertexQuantity () const
{
    // Record 0 holds the full counts, so these give the uncollapsed size even while the mesh is
    // collapsed.
    return m_iRecordQuantity > 0 ? m_akRecord[0].VertexQuantity() : m_iVertexQuantity;
}

int ClodMesh::GetSavedTriangleQuantity () const
{
    return m_iRecordQuantity > 0 ? m_akRecord[0].TriangleQuantity() : m_iTriangleQuantity;
}

const char* ClodMesh::FindFault (int iRecordQuantity, const CollapseRecord* akRecord,
    int iVertexQuantity, int iTriangleQuantity)
{
    if (iRecordQuantity <= 0)
        return nullptr;
    // Record 0 must carry exactly the mesh's own counts, since walking to 0 takes the counts from
    // it.
    if (akRecord[0].VertexQuantity() != iVertexQuantity
        || akRecord[0].TriangleQuantity() != iTriangleQuantity)
    {
        return "first collapse record that is not the full mesh";
    }
    for (int i = 0; i < iRecordQuantity; i++)
    {
        // Record 0 is exempt from the keep and throw check because a walk never applies it.
        const char* acFault = akRecord[i].FindFault(iVertexQuantity, iTriangleQuantity, i == 0);
        if (acFault)
            return acFault;
    }
    return nullptr;
}

bool ClodMesh::SetRecords (int iRecordQuantity, CollapseRecord* akRecord)
{
    // An empty set is freed here; the check below then accepts it and the mesh is left with no
    // records.
    if (iRecordQuantity <= 0)
    {
        delete[] akRecord;
        akRecord = nullptr;
    }
    // The old records are undone before validation, so the counts the new records are checked
    // against are the full ones.
    if (m_iRecordQuantity > 0)
        WalkTo(0);
    // The array is owned from the call on: it is freed on failure and replaces the old records on
    // success.
    if (iRecordQuantity < 0 || (iRecordQuantity > 0 && !akRecord)
        || FindFault(iRecordQuantity, akRecord, m_iVertexQuantity, m_iTriangleQuantity))
    {
        delete[] akRecord;
        return false;
    }
    DropRecords();
    m_akRecord = akRecord;
    m_iRecordQuantity = akRecord ? iRecordQuantity : 0;
    return true;
}

template <class Operation>
void ClodMesh::AtFullDetail (Operation oOperation) const
{
    // For records that describe the indices, walking there and back leaves
    // the indices and counts as they were.
    ClodMesh* pkMesh = const_cast<ClodMesh*>(this);
    // The current record is remembered so the mesh returns to the same detail afterwards.
    int iCurrent = m_iCurrentRecord;
    if (m_iRecordQuantity > 0)
        pkMesh->WalkTo(0);
    oOperation();
    if (m_iRecordQuantity > 0)
        pkMesh->WalkTo(iCurrent);
}

void ClodMesh::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    TriMesh::StreamLoad(rkStream, pkLink);
    int iCurrent = 0, iTarget = 0, iQuantity = 0;
    rkStream.Read(iCurrent);
    rkStream.Read(iTarget);
    // Each record takes at least five ints on disk, the size passed with the count.
    rkStream.ReadCount(iQuantity, 5 * (int)sizeof(int));
    if (rkStream.HasError())
        return;

    // The records are built in a local array, so a failed read does not install them.
    CollapseRecord* akRecord = iQuantity > 0 ? new CollapseRecord[(size_t)iQuantity] : nullptr;
    for (int i = 0; i < iQuantity; i++)
        akRecord[i].Load(rkStream);
    if (rkStream.HasError())
    {
        delete[] akRecord;
        return;
    }

    // The stored indices are those of the current record; the arrays hold
    // the full mesh, whose counts record 0 must carry.
    const char* acFault = FindFault(iQuantity, akRecord, m_iVertexQuantity, m_iTriangleQuantity);
    // With no records iLast is 0, so the current and target records must both be 0.
    int iLast = std::max(iQuantity, 1) - 1;
    if (!acFault && (iCurrent < 0 || iCurrent > iLast || iTarget < 0 || iTarget > iLast))
        acFault = "current or target record outside the records";
    if (acFault)
    {
        rkStream.SetError(acFault);
        delete[] akRecord;
        return;
    }
    m_akRecord = akRecord;
    m_iRecordQuantity = iQuantity;
    m_iCurrentRecord = iCurrent;
    m_iTargetRecord = iTarget;
    // Counts come from the current record because the loaded indices are at that detail.
    if (m_akRecord)
        TakeCurrentCounts();
}

void ClodMesh::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    TriMesh::StreamLink(rkStream, pkLink);
}

bool ClodMesh::StreamRegister (Stream& rkStream) const
{
    return TriMesh::StreamRegister(rkStream);
}

void ClodMesh::StreamSave (Stream& rkStream) const
{
    // Saved at full detail, so the stored indices are those of record 0;
    // the next draw walks to the target again.
    AtFullDetail([&] { TriMesh::StreamSave(rkStream); });
    // The current record is stored as 0 because the indices were just written at full detail.
    rkStream.Write(0);
    rkStream.Write(m_iTargetRecord);
    rkStream.Write(m_iRecordQuantity);
    for (int i = 0; i < m_iRecordQuantity; i++)
        m_akRecord[i].Save(rkStream);
}

int ClodMesh::GetMemorySize () const
{
    int iSize = 0;
    AtFullDetail([&] { iSize = TriMesh::GetMemorySize(); });
    iSize += (int)(sizeof(ClodMesh) - sizeof(TriMesh));
    for (int i = 0; i < m_iRecordQuantity; i++)
        iSize += m_akRecord[i].GetMemorySize();
    return iSize;
}

int ClodMesh::GetDiskSize () const
{
    int iSize = 0;
    AtFullDetail([&] { iSize = TriMesh::GetDiskSize(); });
    // Three ints: the current record, the target and the record count.
    iSize += 3 * (int)sizeof(int);
    for (int i = 0; i < m_iRecordQuantity; i++)
        iSize += m_akRecord[i].GetDiskSize();
    return iSize;
}

TextTree* ClodMesh::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, TriMesh::PrintTree());
    return pkTree;
}

}
