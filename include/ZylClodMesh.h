#ifndef ZYLCLODMESH_H
#define ZYLCLODMESH_H

#include "ZylCollapseRecord.h"
#include "ZylTriMesh.h"

namespace Zyl
{

// A triangle mesh whose detail is lowered and raised one edge collapse at a
// time. Record 0 is the full mesh; record i applies one more collapse. The
// vertex and triangle arrays are ordered so that what a collapse removes
// lies past that record's counts: a collapse rewrites triangle indices and
// lowers the counts, and the arrays themselves always keep the full mesh.
// Before each draw the mesh walks to the record ChooseTargetRecord names.
// The owner builds the arrays with ResetData and then hands over records
// made for them with SetRecords. ResetData goes back to the full mesh and
// drops the records, which fit only the arrays they were made for: the mesh
// is then a plain triangle mesh until it gets new ones.
class ClodMesh : public TriMesh
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    ClodMesh ();
    virtual ~ClodMesh ();

    virtual void Draw (Renderer& rkRenderer) override;

    // Those of the full mesh (record 0), when there are records.
    virtual int GetSavedVertexQuantity () const override;
    virtual int GetSavedTriangleQuantity () const override;

    // Slot 18: the record to apply before the next draw.
    virtual int ChooseTargetRecord ();

    // Walks from the current record to the chosen one (kept within the
    // records).
    void ApplyTargetRecord ();

    // Takes the records (an array from new[]) in every case. They must fit
    // the full mesh: record 0 carries its vertex and triangle counts, and no
    // record names a vertex or a position outside it; records that do not
    // fit are freed, the mesh keeps the ones it had, and the result is
    // false. The mesh goes back to the full detail first; current and target
    // record are then 0.
    bool SetRecords (int iRecordQuantity, CollapseRecord* akRecord);

    // A record index; one outside the records is refused (false).
    bool SetTargetRecord (int iTargetRecord);
    int TargetRecord () const { return m_iTargetRecord; }
    int CurrentRecord () const { return m_iCurrentRecord; }
    int RecordQuantity () const { return m_iRecordQuantity; }
    const CollapseRecord* Records () const { return m_akRecord; }

protected:
    // The records were made for the arrays about to be replaced: undoes
    // their collapses and drops them.
    virtual void ForgetOldArrays () override;
    // Frees the records; current and target record are then 0.
    void DropRecords ();
    // Applies or undoes collapses until the record is the current one.
    void WalkTo (int iRecord);
    // The vertex and triangle counts of the current record.
    void TakeCurrentCounts ();
    // The first fault of a set of records against the full mesh, or null.
    static const char* FindFault (int iRecordQuantity, const CollapseRecord* akRecord,
        int iVertexQuantity, int iTriangleQuantity);
    // Runs a read-only operation on the mesh at full detail: saved and
    // measured so, a mesh keeps the vertices and triangles its collapses
    // have set aside. The current record is restored afterwards.
    template <class Operation>
    void AtFullDetail (Operation oOperation) const;

    int m_iCurrentRecord;
    int m_iTargetRecord;
    int m_iRecordQuantity;
    CollapseRecord* m_akRecord;
};

}

#endif
