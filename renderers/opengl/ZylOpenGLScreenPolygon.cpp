#include "ZylOpenGLRenderer.h"
#include "ZylScreenPolygon.h"
#include "ZylTriMesh.h"

namespace Zyl
{

void OpenGLRenderer::DrawScreenPolygon (ScreenPolygon* pkPolygon)
{
    // The mesh's own world transform plays no part: its vertices are
    // fractions of the window.
    SmartPointer<TriMesh> spkMesh = pkPolygon ? pkPolygon->GetMesh() : nullptr;
    if (spkMesh)
    {
        DrawGeometryArrays(spkMesh, false, GL_TRIANGLES, 3 * spkMesh->TriangleQuantity(),
            spkMesh->TriangleIndices());
    }
}

}
