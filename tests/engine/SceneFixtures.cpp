/*
 * Builds small meshes and a camera for scene tests, and writes hand-made Node and TriMesh records
 * into a StreamBytes buffer. Each record is an object part, the shared Spatial part, then the
 * class's own fields.
 */
#include "SceneFixtures.h"
#include <gtest/gtest.h>

using namespace Zyl;

TriMesh* MakeTriangleMesh (const Vector3& rkA, const Vector3& rkB, const Vector3& rkC)
{
    Vector3* akVertex = new Vector3[3] { rkA, rkB, rkC };
    int* aiIndex = new int[3] { 0, 1, 2 };
    return new TriMesh(3, akVertex, nullptr, nullptr, nullptr, 1, aiIndex);
}

TriMesh* MakeMeshAround (const Vector3& rkCenter)
{
    // Two points on opposite sides of the centre: their box's centre is the
    // centre and half its diagonal is 1.
    return MakeTriangleMesh(rkCenter - Vector3(1.0f, 0.0f, 0.0f),
        rkCenter + Vector3(1.0f, 0.0f, 0.0f), rkCenter);
}

Camera* MakeWideCamera ()
{
    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, 100.0f, -1.0f, 1.0f, 1.0f, -1.0f);
    pkCamera->SetFrame(Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z);
    return pkCamera;
}

void SpatialPart (StreamBytes& rkBytes, std::initializer_list<int> kStates)
{
    // Nine floats with 1 at positions 0, 4 and 8 form an identity 3×3 rotation; the next four give
    // translation 0, 0, 0 and scale 1.
    for (int i = 0; i < 9; i++)
        rkBytes.Float(i % 4 == 0 ? 1.0f : 0.0f);
    rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    rkBytes.Int((int)kStates.size());
    for (int iState : kStates)
        rkBytes.Int(iState);
}

void NodeRecord (StreamBytes& rkBytes, int iLinkID, int iGrowBy,
    std::initializer_list<int> kChildren, std::initializer_list<int> kStates)
{
    rkBytes.ObjectPart("TavNode", iLinkID);
    SpatialPart(rkBytes, kStates);
    rkBytes.Int(iGrowBy).Int((int)kChildren.size());
    for (int iChild : kChildren)
        rkBytes.Int(iChild);
}

void TriMeshRecord (StreamBytes& rkBytes, int iLinkID, int iVertices,
    std::initializer_list<int> kIndices, std::initializer_list<int> kStates)
{
    rkBytes.ObjectPart("TavTriMesh", iLinkID);
    SpatialPart(rkBytes, kStates);
    rkBytes.Int(iVertices);
    // Since i % 3 cycles through the components, every vertex is written as (0, 1, 2).
    for (int i = 0; i < 3 * iVertices; i++)
        rkBytes.Float((float)(i % 3));
    for (int i = 0; i < 7; i++)
        rkBytes.Int(0);
    rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    // The triangle count is the index count over three, so { 0, 1, 2 } gives one triangle.
    rkBytes.Int((int)kIndices.size() / 3);
    for (int iIndex : kIndices)
        rkBytes.Int(iIndex);
}

bool LoadsCleanly (const StreamBytes& rkBytes)
{
    // The count is taken before the load, so a failed load must have freed every object it
    // created; the stream's error is printed when the count differs.
    int iLive = Object::ms_iLiveObjects;
    Stream kStream;
    bool bLoaded = kStream.Load(rkBytes.Data(), rkBytes.Size());
    if (!bLoaded)
    {
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << kStream.GetError();
    }
    return bLoaded;
}
