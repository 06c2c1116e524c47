/*
 * Per-kind tables of creator functions, which each bounding-volume kind fills in during static
 * initialisation, and a helper that flags the vertices used by a chosen set of triangles.
 */
#include "ZylBoundVolume.h"
#include <algorithm>
#include <cstddef>

namespace Zyl
{

// Zero-initialised before any dynamic initialiser runs, so the kinds'
// registrations can fill them in any order.
BoundVolume::CreateEmptyFunction BoundVolume::ms_apfnCreateEmpty[KIND_QUANTITY] = {};
BoundVolume::CreateFromTrianglesFunction
    BoundVolume::ms_apfnCreateFromTriangles[KIND_QUANTITY] = {};

std::vector<unsigned char> BoundVolume::FlagTriangleVertices (int iVertexQuantity,
    const int* aiTriangle, int iFirst, int iLast, const int* aiTriangleList)
{
    std::vector<unsigned char> kFlags((size_t)std::max(iVertexQuantity, 0), 0);
    // The range iFirst to iLast is inclusive; a long long counter cannot overflow at iLast equal
    // to INT_MAX, and iFirst greater than iLast flags nothing.
    for (long long k = iFirst; k <= iLast; k++)
    {
        const int* aiCorner = aiTriangle + 3 * (std::ptrdiff_t)aiTriangleList[k];
        for (int c = 0; c < 3; c++)
        {
            // Corner indices outside 0 to iVertexQuantity-1 are skipped, so a count of zero or
            // less gives an empty vector.
            if (0 <= aiCorner[c] && aiCorner[c] < iVertexQuantity)
                kFlags[aiCorner[c]] = 1;
        }
    }
    return kFlags;
}

}
