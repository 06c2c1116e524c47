#ifndef CLODFAN_H
#define CLODFAN_H

// A closed fan of triangles with the collapse records that take it apart,
// for the continuous level-of-detail mesh's tests and the random scenes
// that hold one.
#include "ZylCollapseRecord.h"
#include "ZylTriMesh.h"
#include <algorithm>
#include <vector>

struct RecordSpec
{
    int iKeep, iThrow, iVertices, iTriangles;
    std::vector<int> kPositions;
};

inline Zyl::CollapseRecord* MakeRecords (const std::vector<RecordSpec>& rkSpecs)
{
    Zyl::CollapseRecord* akRecord = new Zyl::CollapseRecord[rkSpecs.size()];
    for (size_t i = 0; i < rkSpecs.size(); i++)
    {
        const RecordSpec& rkSpec = rkSpecs[i];
        akRecord[i].Keep() = rkSpec.iKeep;
        akRecord[i].Throw() = rkSpec.iThrow;
        akRecord[i].VertexQuantity() = rkSpec.iVertices;
        akRecord[i].TriangleQuantity() = rkSpec.iTriangles;
        int iQuantity = (int)rkSpec.kPositions.size();
        int* aiIndex = iQuantity > 0 ? new int[(size_t)iQuantity] : nullptr;
        std::copy(rkSpec.kPositions.begin(), rkSpec.kPositions.end(), aiIndex);
        akRecord[i].SetIndex(iQuantity, aiIndex);
    }
    return akRecord;
}

// A closed fan: centre 0 and rim 1-5, triangles ordered so that each
// collapse drops the last one still drawn. Record 1 throws 5 onto 4, record
// 2 throws 4 onto 1, record 3 throws 3 onto 1, record 4 throws 2 onto 1,
// which leaves no triangle.
inline const std::vector<RecordSpec> FAN_RECORDS = {
    { -1, -1, 6, 5, {} },
    { 4, 5, 5, 4, { 10 } },
    { 1, 4, 4, 3, { 8 } },
    { 1, 3, 3, 2, { 5 } },
    { 1, 2, 2, 0, {} },
};

// The whole index array with each record applied.
inline const std::vector<int> FAN_STATES[] = {
    { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 5, 1, 0, 4, 5 },
    { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 0, 4, 5 },
    { 0, 1, 2, 0, 2, 3, 0, 3, 1, 0, 4, 1, 0, 4, 5 },
    { 0, 1, 2, 0, 2, 1, 0, 3, 1, 0, 4, 1, 0, 4, 5 },
    { 0, 1, 2, 0, 2, 1, 0, 3, 1, 0, 4, 1, 0, 4, 5 },
};

// The fan's vertices 0 to iQuantity - 1, in a new array.
inline Zyl::Vector3* MakeFanVertices (int iQuantity)
{
    Zyl::Vector3* akVertex = new Zyl::Vector3[(size_t)iQuantity];
    for (int i = 0; i < iQuantity; i++)
        akVertex[i] = Zyl::Vector3((float)i, (float)(i * i % 7), 1.0f);
    return akVertex;
}

// Hands the mesh the fan as it stands after the record: its vertex and
// triangle arrays cut to that record's counts.
inline void ResetToFan (Zyl::TriMesh& rkMesh, int iAsRecord)
{
    const RecordSpec& rkSpec = FAN_RECORDS[(size_t)iAsRecord];
    int* aiIndex = new int[(size_t)(3 * rkSpec.iTriangles)];
    std::copy_n(FAN_STATES[iAsRecord].begin(), 3 * rkSpec.iTriangles, aiIndex);
    rkMesh.ResetData(rkSpec.iVertices, MakeFanVertices(rkSpec.iVertices), nullptr, nullptr,
        nullptr, rkSpec.iTriangles, aiIndex, nullptr, nullptr, nullptr, nullptr);
}

#endif
