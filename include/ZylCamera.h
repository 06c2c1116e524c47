#ifndef ZYLCAMERA_H
#define ZYLCAMERA_H

#include "ZylBoundingSphere.h"
#include "ZylMatrix3.h"
#include "ZylObject.h"
#include "ZylPlane.h"
#include "ZylVector3.h"

namespace Zyl
{

// The eye through which a scene is drawn: a view frustum, a viewport given
// as fractions of the window, an orthonormal frame in the world and a stack
// of world culling planes against which the draw walk tests bounds. All of
// it is world-space arithmetic; a graphics-system camera overrides the four
// update slots to load the same values into its API.
//
// Planes 0-5 are the frustum's (left, right, bottom, top, far, near); planes
// pushed on top of them (portals) are tested first. The inside of the view
// is the positive side of every plane.
class Camera : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum
    {
        LEFT_PLANE = 0,
        RIGHT_PLANE = 1,
        BOTTOM_PLANE = 2,
        TOP_PLANE = 3,
        FAR_PLANE = 4,
        NEAR_PLANE = 5,
        FRUSTUM_PLANES = 6,
        MAX_PLANES = 32
    };

    Camera ();

    // Slot 11: the window's client area changed size. Nothing here.
    virtual void HandleResize (int iWidth, int iHeight);
    // Slot 12: recompute what depends on the frustum (the side-plane
    // coefficients); the world planes follow at the next UpdateFrame.
    virtual void UpdateFrustum ();
    // Slot 13: the viewport changed. Nothing here.
    virtual void UpdateViewport ();
    // Slot 14: rebuild the six frustum planes in the world from the frame.
    virtual void UpdateFrame ();

    // Frustum: distances of the near and far planes along the direction and
    // the extents of the near rectangle along the left and up vectors.
    void SetFrustum (float fNear, float fFar, float fLeft, float fRight,
        float fTop, float fBottom);
    void GetFrustum (float& rfNear, float& rfFar, float& rfLeft,
        float& rfRight, float& rfTop, float& rfBottom) const;
    // The squared cosine of the angle between the direction and the ray
    // through the frustum's farthest corner.
    float GetFrustumCosSqr () const;

    // Viewport as fractions of the window, origin bottom left.
    void SetViewport (float fLeft, float fRight, float fTop, float fBottom);
    void GetViewport (float& rfLeft, float& rfRight, float& rfTop,
        float& rfBottom) const;

    // Frame: each setter stores its values, then runs UpdateFrame. The frame
    // is taken as given (expected orthonormal, not normalised here).
    void SetFrame (const Vector3& rkLocation, const Vector3& rkLeft,
        const Vector3& rkUp, const Vector3& rkDirection);
    // Left, up and direction are the columns 0, 1 and 2 of the axes.
    void SetFrame (const Vector3& rkLocation, const Matrix3& rkAxes);
    void SetLocation (const Vector3& rkLocation);
    void SetAxes (const Vector3& rkLeft, const Vector3& rkUp,
        const Vector3& rkDirection);

    Vector3& GetLocation () { return m_kLocation; }
    const Vector3& GetLocation () const { return m_kLocation; }
    Vector3& GetLeft () { return m_kLeft; }
    const Vector3& GetLeft () const { return m_kLeft; }
    Vector3& GetUp () { return m_kUp; }
    const Vector3& GetUp () const { return m_kUp; }
    Vector3& GetDirection () { return m_kDirection; }
    const Vector3& GetDirection () const { return m_kDirection; }

    float& FrustumNear () { return m_fFrustumNear; }
    float FrustumNear () const { return m_fFrustumNear; }
    float& FrustumFar () { return m_fFrustumFar; }
    float FrustumFar () const { return m_fFrustumFar; }
    float& FrustumLeft () { return m_fFrustumLeft; }
    float FrustumLeft () const { return m_fFrustumLeft; }
    float& FrustumRight () { return m_fFrustumRight; }
    float FrustumRight () const { return m_fFrustumRight; }
    float& FrustumTop () { return m_fFrustumTop; }
    float FrustumTop () const { return m_fFrustumTop; }
    float& FrustumBottom () { return m_fFrustumBottom; }
    float FrustumBottom () const { return m_fFrustumBottom; }

    float& PortLeft () { return m_fPortLeft; }
    float PortLeft () const { return m_fPortLeft; }
    float& PortRight () { return m_fPortRight; }
    float PortRight () const { return m_fPortRight; }
    float& PortTop () { return m_fPortTop; }
    float PortTop () const { return m_fPortTop; }
    float& PortBottom () { return m_fPortBottom; }
    float PortBottom () const { return m_fPortBottom; }

    bool& UsePerspective () { return m_bUsePerspective; }
    bool UsePerspective () const { return m_bUsePerspective; }
    // Set and cleared by the renderer that holds the camera as its current one.
    bool& Active () { return m_bActive; }
    bool Active () const { return m_bActive; }

    // Runs UpdateFrustum, UpdateViewport and UpdateFrame through the slots.
    void Refresh ();

    // Culling planes. Bit i of the mask set: plane i still has to be tested
    // in the current descent. The draw walk saves the mask before testing an
    // element and restores it afterwards.
    unsigned int& ActivePlaneMask () { return m_uiActivePlaneMask; }
    unsigned int ActivePlaneMask () const { return m_uiActivePlaneMask; }
    int GetCullPlaneQuantity () const { return m_iCullPlaneQuantity; }
    // No index is validated: i is 0 to GetCullPlaneQuantity() - 1.
    const Plane& GetCullPlane (int i) const { return m_akCullPlane[i]; }

    // Appends a plane (active in the mask) and tells whether it did: with
    // MAX_PLANES held nothing is pushed, so the caller must not pop for it.
    // A draw through portals, however deep, never needs more: where its
    // doorways' planes run out of room it holds the planes of the faces of
    // the view it narrowed instead (PortalDraw), so MAX_PLANES, one bit of
    // the mask each, stays the limit: a view with more faces than the
    // camera takes is culled by those it took, less narrowly, never more.
    bool PushCullPlane (const Plane& rkPlane);
    // Drops the last pushed plane; the frustum planes are never dropped.
    void PopCullPlane ();

    // True when the sphere lies wholly on the negative side of an active
    // plane. Clears the bit of every plane it lies wholly inside, so the
    // elements below need not test that plane again.
    bool IsCulled (const BoundingSphere& rkWorldBound);
    // True when all the points lie strictly on the negative side of one
    // plane (the mask is ignored; the near plane too, if asked).
    bool ArePointsCulled (int iQuantity, const Vector3* akPoint,
        bool bIgnoreNear) const;

    // The world ray through window pixel (x, y), counted from the top left
    // of a window of the given size. False, with origin and direction left
    // as they were, for a pixel outside the viewport or an empty window.
    bool ComputePickRay (int iX, int iY, int iWidth, int iHeight,
        Vector3& rkOrigin, Vector3& rkDirection) const;

protected:
    float m_fFrustumNear, m_fFrustumFar;
    float m_fFrustumLeft, m_fFrustumRight;
    float m_fFrustumTop, m_fFrustumBottom;
    float m_fPortLeft, m_fPortRight, m_fPortTop, m_fPortBottom;
    Vector3 m_kLocation;
    Vector3 m_kLeft;
    Vector3 m_kUp;
    Vector3 m_kDirection;
    // Two coefficients each (along L or U, along D) of the left, right,
    // bottom and top plane normals.
    float m_afSideCoeff[8];
    unsigned int m_uiActivePlaneMask;
    int m_iCullPlaneQuantity;
    Plane m_akCullPlane[MAX_PLANES];
    bool m_bUsePerspective;
    bool m_bActive;
};

}

#endif
