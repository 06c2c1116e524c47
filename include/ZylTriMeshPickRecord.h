#ifndef ZYLTRIMESHPICKRECORD_H
#define ZYLTRIMESHPICKRECORD_H

#include "ZylGeometryPickRecord.h"

namespace Zyl
{

class TriMesh;

// A triangle of a mesh that a pick ray hit: the hit point is
// m_fB0 V0 + m_fB1 V1 + m_fB2 V2 of the triangle's vertices.
class TriMeshPickRecord : public GeometryPickRecord
{
public:
    TriMeshPickRecord (TriMesh* pkObject, float fT, int iTriangle,
        float fB0, float fB1, float fB2);

    int m_iTriangle;
    float m_fB0;
    float m_fB1;
    float m_fB2;
};

}

#endif
