/*
 * Records a ray hit on a Bezier mesh: the ray parameter, the patch index, the triangle within that
 * patch and the three values fB0 to fB2 that BezierMesh::PickRay passes on from the triangle
 * mesh's hit.
 */
#include "ZylBezierMeshPickRecord.h"
#include "ZylBezierMesh.h"

namespace Zyl
{

BezierMeshPickRecord::BezierMeshPickRecord (BezierMesh* pkObject, float fT, int iPatch,
    int iTriangle, float fB0, float fB1, float fB2)
    : GeometryPickRecord(pkObject, fT), m_iPatch(iPatch), m_iTriangle(iTriangle), m_fB0(fB0),
      m_fB1(fB1), m_fB2(fB2)
{
}

}
