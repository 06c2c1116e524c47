#ifndef ZYLBEZIERMESHPICKRECORD_H
#define ZYLBEZIERMESHPICKRECORD_H

#include "ZylGeometryPickRecord.h"

namespace Zyl
{

class BezierMesh;

// A triangle of a Bezier mesh that a pick ray hit: the patch (its place in
// the mesh's patch array), the triangle counted within that patch, and the
// barycentric weights of the triangle's three vertices at the hit.
class BezierMeshPickRecord : public GeometryPickRecord
{
public:
    BezierMeshPickRecord (BezierMesh* pkObject, float fT, int iPatch, int iTriangle,
        float fB0, float fB1, float fB2);

    int m_iPatch;
    int m_iTriangle;
    float m_fB0;
    float m_fB1;
    float m_fB2;
};

}

#endif
