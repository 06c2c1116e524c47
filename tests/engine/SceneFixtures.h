#ifndef SCENEFIXTURES_H
#define SCENEFIXTURES_H

// Small scene-graph pieces shared by the scene tests: meshes, a camera that
// sees a wide box in front of it, and hand-made stream records.
#include "TestObjects.h"
#include "ZylCamera.h"
#include "ZylTriMesh.h"
#include <initializer_list>

// A mesh of one triangle (A, B, C).
Zyl::TriMesh* MakeTriangleMesh (const Zyl::Vector3& rkA = Zyl::Vector3(0.0f, 0.0f, 0.0f),
    const Zyl::Vector3& rkB = Zyl::Vector3(1.0f, 0.0f, 0.0f),
    const Zyl::Vector3& rkC = Zyl::Vector3(0.0f, 1.0f, 0.0f));

// A mesh whose model bound is the sphere about rkCenter of radius 1.
Zyl::TriMesh* MakeMeshAround (const Zyl::Vector3& rkCenter);

// At the origin looking along +Z (left +X, up +Y), near 1, far 100, a 90
// degree view each way.
Zyl::Camera* MakeWideCamera ();

// The Spatial part of a record: identity rotation, zero translation, scale
// 1 and the given state link IDs.
void SpatialPart (StreamBytes& rkBytes, std::initializer_list<int> kStates = {});

// A whole Node record (current layout).
void NodeRecord (StreamBytes& rkBytes, int iLinkID, int iGrowBy,
    std::initializer_list<int> kChildren, std::initializer_list<int> kStates = {});

// A whole TriMesh record with vertices only (no optional arrays).
void TriMeshRecord (StreamBytes& rkBytes, int iLinkID, int iVertices,
    std::initializer_list<int> kIndices, std::initializer_list<int> kStates = {});

// Whether the buffer loads; the live-object count must be back where it
// was when it does not.
bool LoadsCleanly (const StreamBytes& rkBytes);

#endif
