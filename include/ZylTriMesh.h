#ifndef ZYLTRIMESH_H
#define ZYLTRIMESH_H

#include "ZylGeometry.h"

namespace Zyl
{

// Indexed triangles: 3 vertex indices per triangle, triangle after
// triangle. The mesh owns the index array. It answers pick rays triangle by
// triangle.
class TriMesh : public Geometry
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Takes ownership of every array; every index must be below the vertex
    // quantity.
    TriMesh (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
        ColorRGB* akColor, Vector2* akTexture0, int iTriangleQuantity,
        int* aiIndex, Vector2* akTexture1 = nullptr, Vector2* akTexture2 = nullptr,
        Vector2* akTexture3 = nullptr, Vector2* akTextureBump = nullptr,
        VertexShader* pkVertexShader = nullptr, PixelShader* pkPixelShader = nullptr);
    // No vertices and no triangles.
    TriMesh ();
    virtual ~TriMesh ();

    virtual void PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
        std::vector<PickRecord*>& rkResults) override;
    virtual void Draw (Renderer& rkRenderer) override;
    virtual void ComputeNormals () override;

    // Replaces the arrays and the triangles as Geometry's ResetData does;
    // without an index array there are no triangles. Triangles that name a
    // vertex outside the new vertices are dropped, here and in Geometry's
    // ResetData.
    void ResetData (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
        ColorRGB* akColor, Vector2* akTexture0, int iTriangleQuantity,
        int* aiIndex, Vector2* akTexture1, Vector2* akTexture2,
        Vector2* akTexture3, Vector2* akTextureBump);

    int TriangleQuantity () const { return m_iTriangleQuantity; }
    // The triangles that the mesh's stream record holds (see
    // GetSavedVertexQuantity).
    virtual int GetSavedTriangleQuantity () const;
    int* TriangleIndices () const { return m_aiIndex; }
    void GetTriangle (int i, int& ri0, int& ri1, int& ri2) const;

protected:
    // Drops the triangles that name a vertex outside the vertices.
    virtual void FitToArrays () override;
    // Whether the index names one of the vertices.
    bool HasVertex (int iIndex) const;
    // A record error for a triangle index outside the vertices.
    void CheckIndices (Stream& rkStream) const;

    int m_iTriangleQuantity;
    int* m_aiIndex;
};

// Whether the ray origin + t direction, t >= 0, meets the triangle (A, B, C)
// from either side; on a hit the barycentric weights of A, B, C and the ray
// parameter of the hit. A ray parallel to the triangle's plane misses it.
bool IntersectRayTriangle (const Vector3& rkOrigin, const Vector3& rkDirection,
    const Vector3& rkA, const Vector3& rkB, const Vector3& rkC,
    float& rfB0, float& rfB1, float& rfB2, float& rfT);

}

#endif
