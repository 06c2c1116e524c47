/*
 * Stores a triangle mesh as an index array of three vertex indices per triangle, on top of the
 * vertex data kept by Geometry, and owns that array. Meshes built or reset in code are trimmed by
 * FitToArrays so that each triangle names existing vertices, while loaded meshes are only checked,
 * and a bad index flags the stream record. The triangles feed normal computation, ray picking
 * through IntersectRayTriangle, saving and printing.
 */
#include "ZylTriMesh.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMeshPickRecord.h"
#include <cstdio>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(TriMesh, Geometry)
ZYL_IMPLEMENT_FACTORY(TriMesh)

TriMesh::TriMesh ()
    : m_iTriangleQuantity(0), m_aiIndex(nullptr)
{
}

// The mesh takes over aiIndex and frees it with delete[] in the destructor.
TriMesh::TriMesh (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor, Vector2* akTexture0, int iTriangleQuantity, int* aiIndex,
    Vector2* akTexture1, Vector2* akTexture2, Vector2* akTexture3, Vector2* akTextureBump,
    VertexShader* pkVertexShader, PixelShader* pkPixelShader)
    : Geometry(iVertexQuantity, akVertex, akNormal, akColor, akTexture0, akTexture1,
          akTexture2, akTexture3, akTextureBump, pkVertexShader, pkPixelShader),
      m_iTriangleQuantity(iTriangleQuantity), m_aiIndex(aiIndex)
{
}

TriMesh::~TriMesh ()
{
    delete[] m_aiIndex;
}

void TriMesh::ResetData (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor, Vector2* akTexture0, int iTriangleQuantity, int* aiIndex,
    Vector2* akTexture1, Vector2* akTexture2, Vector2* akTexture3, Vector2* akTextureBump)
{
    ForgetOldArrays();
    ReplaceArrays(iVertexQuantity, akVertex, akNormal, akColor, akTexture0, akTexture1,
        akTexture2, akTexture3, akTextureBump);
    ReplaceArray(m_aiIndex, aiIndex);
    // Without an index array the mesh has no triangles.
    m_iTriangleQuantity = aiIndex ? iTriangleQuantity : 0;
    FitToArrays();
}

// Compacts in place: with 4 vertices and triangles (0,1,2), (1,4,2), (2,3,0), the second is
// dropped, the third moves into slot 1 and the count becomes 2.
void TriMesh::FitToArrays ()
{
    // Picking, normals and saving read every vertex a triangle names: a
    // triangle that names one past the vertices is dropped, and the others
    // keep their order.
    int iKept = 0;
    for (int t = 0; t < m_iTriangleQuantity; t++)
    {
        const int* aiTriangle = m_aiIndex + 3 * t;
        if (HasVertex(aiTriangle[0]) && HasVertex(aiTriangle[1]) && HasVertex(aiTriangle[2]))
        {
            for (int j = 0; j < 3; j++)
                m_aiIndex[3 * iKept + j] = aiTriangle[j];
            iKept++;
        }
    }
    m_iTriangleQuantity = iKept;
}

bool TriMesh::HasVertex (int iIndex) const
{
    return 0 <= iIndex && iIndex < m_iVertexQuantity;
}

void TriMesh::GetTriangle (int i, int& ri0, int& ri1, int& ri2) const
{
    const int* aiTriangle = m_aiIndex + 3 * i;
    ri0 = aiTriangle[0];
    ri1 = aiTriangle[1];
    ri2 = aiTriangle[2];
}

int TriMesh::GetSavedTriangleQuantity () const
{
    return m_iTriangleQuantity;
}

void TriMesh::Draw (Renderer& rkRenderer)
{
    Geometry::Draw(rkRenderer);
    rkRenderer.DrawTriMesh(this);
}

// Allocates normals when the mesh has none, then sums face normals at each corner vertex and
// normalises the sums.
void TriMesh::ComputeNormals ()
{
    if (!m_akNormal)
        m_akNormal = new Vector3[(size_t)m_iVertexQuantity];
    for (int i = 0; i < m_iVertexQuantity; i++)
        m_akNormal[i] = Vector3::ZERO;

    // Unnormalised face normals, so larger triangles weigh more.
    for (int t = 0; t < m_iTriangleQuantity; t++)
    {
        int i0, i1, i2;
        GetTriangle(t, i0, i1, i2);
        Vector3 kNormal = (m_akVertex[i1] - m_akVertex[i0]).Cross(m_akVertex[i2] - m_akVertex[i0]);
        m_akNormal[i0] += kNormal;
        m_akNormal[i1] += kNormal;
        m_akNormal[i2] += kNormal;
    }

    for (int i = 0; i < m_iVertexQuantity; i++)
        m_akNormal[i].Normalize();
}

void TriMesh::PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
    std::vector<PickRecord*>& rkResults)
{
    // A ray that misses the world bound skips the per-triangle tests.
    if (!m_kWorldBound.TestRay(rkOrigin, rkDirection))
        return;

    // The ray in model space, scaled with the model, so that its parameter
    // is the world ray's.
    float fInvScale = 1.0f / m_fWorldScale;
    // Undoes the world translation, rotation (vector on the left of the matrix) and scale;
    // dividing the direction by the scale too keeps t unchanged, so a hit at t in model space lies
    // at the same t on the world ray.
    Vector3 kOrigin = ((rkOrigin - m_kWorldTranslate) * m_kWorldRotate) * fInvScale;
    Vector3 kDirection = (rkDirection * m_kWorldRotate) * fInvScale;

    for (int t = 0; t < m_iTriangleQuantity; t++)
    {
        int i0, i1, i2;
        GetTriangle(t, i0, i1, i2);
        float fB0, fB1, fB2, fT;
        if (IntersectRayTriangle(kOrigin, kDirection, m_akVertex[i0], m_akVertex[i1],
                m_akVertex[i2], fB0, fB1, fB2, fT))
        {
            // Every hit triangle adds one newly allocated record carrying t, the triangle index
            // and its three barycentric weights.
            rkResults.push_back(new TriMeshPickRecord(this, fT, t, fB0, fB1, fB2));
        }
    }
}

bool IntersectRayTriangle (const Vector3& rkOrigin, const Vector3& rkDirection,
    const Vector3& rkA, const Vector3& rkB, const Vector3& rkC,
    float& rfB0, float& rfB1, float& rfB2, float& rfT)
{
    Vector3 kDiff = rkOrigin - rkA;
    Vector3 kEdge1 = rkB - rkA;
    Vector3 kEdge2 = rkC - rkA;
    Vector3 kNormal = kEdge1.Cross(kEdge2);

    // Both faces are hit: the sign turns the back face into a front face.
    float fDdN = rkDirection.Dot(kNormal);
    float fSign;
    // A direction within 1e-06 of parallel to the plane counts as a miss.
    if (fDdN > 1e-06f)
    {
        fSign = 1.0f;
    }
    else if (fDdN < -1e-06f)
    {
        fSign = -1.0f;
        fDdN = -fDdN;
    }
    else
    {
        return false;
    }

    float fDdQxE2 = fSign * rkDirection.Dot(kDiff.Cross(kEdge2));
    // Rejecting a negative weight, or two weights summing past fDdN (past 1 once divided), keeps
    // the point inside the triangle.
    if (fDdQxE2 < 0.0f)
        return false;
    float fDdE1xQ = fSign * rkDirection.Dot(kEdge1.Cross(kDiff));
    if (fDdE1xQ < 0.0f || fDdQxE2 + fDdE1xQ > fDdN)
        return false;
    float fQdN = -fSign * kDiff.Dot(kNormal);
    // A negative value puts the plane behind the ray's origin.
    if (fQdN < 0.0f)
        return false;

    float fInv = 1.0f / fDdN;
    rfB1 = fDdQxE2 * fInv;
    rfB2 = fDdE1xQ * fInv;
    rfB0 = 1.0f - rfB1 - rfB2;
    rfT = fQdN * fInv;
    return true;
}

void TriMesh::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLoad(rkStream, pkLink);

    int iQuantity = 0;
    // The count is read with the size of one triangle, three ints.
    rkStream.ReadCount(iQuantity, 3 * (int)sizeof(int));
    m_aiIndex = rkStream.ReadNewArray<int>(3 * iQuantity);
    m_iTriangleQuantity = m_aiIndex ? iQuantity : 0;
    // Bad indices are not removed here; the first one found is reported on the stream record and
    // ends the check.
    CheckIndices(rkStream);
}

void TriMesh::CheckIndices (Stream& rkStream) const
{
    for (int i = 0; i < 3 * m_iTriangleQuantity; i++)
    {
        if (!HasVertex(m_aiIndex[i]))
        {
            rkStream.SetRecordError("triangle index outside the vertices");
            return;
        }
    }
}

void TriMesh::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLink(rkStream, pkLink);
}

bool TriMesh::StreamRegister (Stream& rkStream) const
{
    return Geometry::StreamRegister(rkStream);
}

void TriMesh::StreamSave (Stream& rkStream) const
{
    Geometry::StreamSave(rkStream);
    // The same check as on load, so saving a mesh with a bad index flags the record too.
    CheckIndices(rkStream);
    rkStream.Write(m_iTriangleQuantity);
    rkStream.Write(3 * m_iTriangleQuantity, m_aiIndex);
}

int TriMesh::GetMemorySize () const
{
    return Geometry::GetMemorySize() + (int)(sizeof(TriMesh) - sizeof(Geometry))
        + 3 * m_iTriangleQuantity * (int)sizeof(int);
}

int TriMesh::GetDiskSize () const
{
    // One int for the count plus three per triangle, as StreamSave writes them.
    return Geometry::GetDiskSize() + (int)sizeof(int) + 3 * m_iTriangleQuantity * (int)sizeof(int);
}

TextTree* TriMesh::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 2, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("triangle quantity =", m_iTriangleQuantity));
    pkTree->SetChild(0, Geometry::PrintTree());

    // One line for the heading plus one per triangle.
    TextTree* pkTriangles = new TextTree(1 + m_iTriangleQuantity, 0, 0, 0);
    pkTriangles->SetText(0, DuplicateText("triangles"));
    for (int t = 0; t < m_iTriangleQuantity; t++)
    {
        int i0, i1, i2;
        GetTriangle(t, i0, i1, i2);
        char acLine[64];
        std::snprintf(acLine, sizeof(acLine), "<%5d,%5d,%5d>", i0, i1, i2);
        pkTriangles->SetText(1 + t, DuplicateText(acLine));
    }
    pkTree->SetChild(1, pkTriangles);
    return pkTree;
}

}
