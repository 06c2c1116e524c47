/*
 * Builds a flat grid of iXSamples by iYSamples vertices spanning rkCenter plus or minus fExtent0
 * along rkAxis0 and fExtent1 along rkAxis1, with two triangles per grid cell. It can also add a
 * shared normal, value-initialised colours and (u, v) texture coordinates running from 0 to 1. The
 * arrays are handed to the caller's mesh through ResetData, or to a new TriMesh stored in rpkMesh.
 * It returns false, allocating nothing, when either sample count is below 2 or the index count
 * would not fit an int.
 */
#include "ZylCreateRectangleMesh.h"
#include "ZylTriMesh.h"
#include <climits>

namespace Zyl
{

bool CreateRectangleMesh (TriMesh*& rpkMesh, const Vector3& rkCenter,
    const Vector3& rkAxis0, const Vector3& rkAxis1, const Vector3& rkNormal,
    float fExtent0, float fExtent1, bool bWantNormals, bool bWantColors,
    bool bWantTextures, int iXSamples, int iYSamples)
{
    // Fewer than two samples would leave no cells and make fXMax or fYMax zero at the divisions
    // below.
    if (iXSamples < 2 || iYSamples < 2)
        return false;
    // The index count is the largest count; it must fit an int.
    long long lIndices = 6LL * (iXSamples - 1) * (long long)(iYSamples - 1);
    if (lIndices > INT_MAX)
        return false;

    int iVertexQuantity = iXSamples * iYSamples;
    Vector3* akVertex = new Vector3[(size_t)iVertexQuantity];
    Vector3* akNormal = bWantNormals ? new Vector3[(size_t)iVertexQuantity] : nullptr;
    ColorRGB* akColor = bWantColors ? new ColorRGB[(size_t)iVertexQuantity]() : nullptr;
    Vector2* akTexture = bWantTextures ? new Vector2[(size_t)iVertexQuantity] : nullptr;

    float fXMax = (float)(iXSamples - 1);
    float fYMax = (float)(iYSamples - 1);
    // Vertices are stored row by row, so sample (i, j) is at j * iXSamples + i. For example, with
    // iYSamples = 3, row j = 1 has fV = 0.5 and passes through rkCenter.
    for (int j = 0, k = 0; j < iYSamples; j++)
    {
        float fV = (float)j / fYMax;
        Vector3 kRow = rkCenter + ((2.0f * fV - 1.0f) * fExtent1) * rkAxis1;
        for (int i = 0; i < iXSamples; i++, k++)
        {
            float fU = (float)i / fXMax;
            akVertex[k] = kRow + ((2.0f * fU - 1.0f) * fExtent0) * rkAxis0;
            if (akNormal)
                akNormal[k] = rkNormal;
            if (akTexture)
                akTexture[k] = Vector2(fU, fV);
        }
    }

    int iTriangleQuantity = (int)(lIndices / 3);
    int* aiIndex = new int[(size_t)lIndices];
    int* piIndex = aiIndex;
    for (int j = 0; j < iYSamples - 1; j++)
    {
        for (int i = 0; i < iXSamples - 1; i++)
        {
            // k is the cell's corner. The cell splits along its diagonal into (k, k+1, k+X+1) and
            // (k, k+X+1, k+X). For example, with iXSamples = 3 the first cell gives 0,1,4 and
            // 0,4,3.
            int k = j * iXSamples + i;
            *piIndex++ = k;
            *piIndex++ = k + 1;
            *piIndex++ = k + iXSamples + 1;
            *piIndex++ = k;
            *piIndex++ = k + iXSamples + 1;
            *piIndex++ = k + iXSamples;
        }
    }

    // The arrays are not freed here; the mesh receives them either way.
    if (rpkMesh)
    {
        rpkMesh->ResetData(iVertexQuantity, akVertex, akNormal, akColor, akTexture,
            iTriangleQuantity, aiIndex, nullptr, nullptr, nullptr, nullptr);
    }
    else
    {
        rpkMesh = new TriMesh(iVertexQuantity, akVertex, akNormal, akColor, akTexture,
            iTriangleQuantity, aiIndex);
    }
    return true;
}

}
