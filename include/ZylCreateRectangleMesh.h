#ifndef ZYLCREATERECTANGLEMESH_H
#define ZYLCREATERECTANGLEMESH_H

#include "ZylVector3.h"

namespace Zyl
{

class TriMesh;

// A flat grid of xSamples x ySamples vertices centre + a0 axis0 + a1 axis1,
// a0 in [-extent0, extent0] and a1 in [-extent1, extent1], two triangles a
// cell, with the optional arrays asked for. A null mesh pointer receives a
// new mesh; a given mesh is rebuilt in place. Fewer than 2 samples along an
// axis, or a grid too large to index, is refused: false, nothing changed.
bool CreateRectangleMesh (TriMesh*& rpkMesh, const Vector3& rkCenter,
    const Vector3& rkAxis0, const Vector3& rkAxis1, const Vector3& rkNormal,
    float fExtent0, float fExtent1, bool bWantNormals, bool bWantColors,
    bool bWantTextures, int iXSamples, int iYSamples);

}

#endif
