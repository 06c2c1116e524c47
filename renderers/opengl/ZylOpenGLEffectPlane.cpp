/*
 * Helpers for planar effects: turning a mesh-local plane into world-space plane coefficients, and
 * applying a mesh's render states.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylTriMesh.h"

namespace Zyl
{

void OpenGLRenderer::ComputeWorldPlane (const TriMesh* pkPlane, const Vector3& rkNormal,
    const Vector3& rkPoint, double adPlane[4])
{
    const Matrix3& rkRotate = pkPlane->WorldRotate();
    Vector3 kNormal = rkRotate * rkNormal;
    Vector3 kPoint = pkPlane->WorldTranslate() + pkPlane->WorldScale() * (rkRotate * rkPoint);
    adPlane[0] = kNormal.X();
    adPlane[1] = kNormal.Y();
    adPlane[2] = kNormal.Z();
    // d = -n·p makes n·x + d zero on the plane, e.g. normal (0,0,1) through (0,0,5) gives d = -5.
    adPlane[3] = -(double)kNormal.Dot(kPoint);
}

void OpenGLRenderer::SetMeshStates (TriMesh* pkMesh)
{
    // Before the render-state pass a mesh has no states to give the setters.
    if (pkMesh->States()[RenderState::ALPHA])
        SetStates(pkMesh->States());
}

}
