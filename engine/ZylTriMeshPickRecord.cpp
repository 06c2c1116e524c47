/*
 * Records a ray's hit on a TriMesh: the base keeps the mesh and t, this adds the triangle index
 * and its barycentric weights.
 */
#include "ZylTriMeshPickRecord.h"
#include "ZylTriMesh.h"

namespace Zyl
{

TriMeshPickRecord::TriMeshPickRecord (TriMesh* pkObject, float fT, int iTriangle,
    float fB0, float fB1, float fB2)
    : GeometryPickRecord(pkObject, fT), m_iTriangle(iTriangle), m_fB0(fB0),
      m_fB1(fB1), m_fB2(fB2)
{
}

}
