/*
 * Viewing camera: a frustum of near, far and four side extents, a viewport in window fractions,
 * and a frame made of a location and the left, up and direction axes. From these it keeps world
 * cull planes, six for the frustum plus pushed planes up to MAX_PLANES, and a bit mask that
 * culling clears for planes a bound lies wholly inside. UpdateFrustum turns the extents into side
 * coefficients that UpdateFrame combines with the axes, so the frustum has to be updated before
 * the frame. It also builds pick rays and streams everything except the coefficients, which
 * loading recomputes.
 */
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Camera, Object)
ZYL_IMPLEMENT_FACTORY(Camera)

Camera::Camera ()
    : m_fFrustumNear(1.0f), m_fFrustumFar(2.0f),
      m_fFrustumLeft(-0.5f), m_fFrustumRight(0.5f),
      m_fFrustumTop(0.5f), m_fFrustumBottom(-0.5f),
      m_fPortLeft(0.0f), m_fPortRight(1.0f), m_fPortTop(1.0f), m_fPortBottom(0.0f),
      m_kLocation(Vector3::ZERO), m_kLeft(Vector3::UNIT_X), m_kUp(Vector3::UNIT_Y),
      m_kDirection(Vector3::UNIT_Z), m_afSideCoeff{},
      m_uiActivePlaneMask(~0u), m_iCullPlaneQuantity(FRUSTUM_PLANES),
      m_bUsePerspective(true), m_bActive(false)
{
    // Qualified: a derived camera's overrides must not run before it exists.
    Camera::UpdateFrustum();
    Camera::UpdateViewport();
    Camera::UpdateFrame();
}

void Camera::HandleResize (int, int)
{
}

void Camera::UpdateFrustum ()
{
    const float fNearSqr = m_fFrustumNear * m_fFrustumNear;
    const float afExtent[4] = { m_fFrustumLeft, m_fFrustumRight,
        m_fFrustumBottom, m_fFrustumTop };
    // The left and bottom normals point towards +L and +U at the near
    // distance, the right and top ones towards -L and -U, all inwards.
    for (int iSide = 0; iSide < 4; iSide++)
    {
        const float fExtent = afExtent[iSide];
        // For extent e and near distance n, the inward side normal is (±n, ∓e)/√(n²+e²) in the
        // side-axis and direction plane; e.g. n = 1 and left extent -0.5 give 0.894 and 0.447.
        const float fInvLength = 1.0f / std::sqrt(fNearSqr + fExtent * fExtent);
        const float fSign = (iSide % 2 == 0) ? 1.0f : -1.0f;
        m_afSideCoeff[2 * iSide] = fSign * m_fFrustumNear * fInvLength;
        m_afSideCoeff[2 * iSide + 1] = -fSign * fExtent * fInvLength;
    }
}

void Camera::UpdateViewport ()
{
}

void Camera::UpdateFrame ()
{
    // Side planes pass through the eye, so each constant is the normal dotted with the location;
    // near and far are offset from the eye along the direction.
    const float fDirDotEye = m_kDirection.Dot(m_kLocation);
    const Vector3 akNormal[4] = {
        m_afSideCoeff[0] * m_kLeft + m_afSideCoeff[1] * m_kDirection,
        m_afSideCoeff[2] * m_kLeft + m_afSideCoeff[3] * m_kDirection,
        m_afSideCoeff[4] * m_kUp + m_afSideCoeff[5] * m_kDirection,
        m_afSideCoeff[6] * m_kUp + m_afSideCoeff[7] * m_kDirection,
    };
    // akNormal is indexed by the plane enumerators, so its order has to match LEFT_PLANE through
    // TOP_PLANE.
    for (int i = LEFT_PLANE; i <= TOP_PLANE; i++)
        m_akCullPlane[i].Set(akNormal[i], akNormal[i].Dot(m_kLocation));
    // The far plane faces back toward the eye, so a point is inside when its depth beyond the eye
    // is at most m_fFrustumFar.
    m_akCullPlane[FAR_PLANE].Set(-m_kDirection, -(fDirDotEye + m_fFrustumFar));
    m_akCullPlane[NEAR_PLANE].Set(m_kDirection, fDirDotEye + m_fFrustumNear);
}

void Camera::SetFrustum (float fNear, float fFar, float fLeft, float fRight,
    float fTop, float fBottom)
{
    m_fFrustumNear = fNear;
    m_fFrustumFar = fFar;
    m_fFrustumLeft = fLeft;
    m_fFrustumRight = fRight;
    m_fFrustumTop = fTop;
    m_fFrustumBottom = fBottom;
    UpdateFrustum();
}

void Camera::GetFrustum (float& rfNear, float& rfFar, float& rfLeft,
    float& rfRight, float& rfTop, float& rfBottom) const
{
    rfNear = m_fFrustumNear;
    rfFar = m_fFrustumFar;
    rfLeft = m_fFrustumLeft;
    rfRight = m_fFrustumRight;
    rfTop = m_fFrustumTop;
    rfBottom = m_fFrustumBottom;
}

float Camera::GetFrustumCosSqr () const
{
    const float fNearSqr = m_fFrustumNear * m_fFrustumNear;
    const float fWidth = std::fmax(std::fabs(m_fFrustumLeft), std::fabs(m_fFrustumRight));
    const float fHeight = std::fmax(std::fabs(m_fFrustumTop), std::fabs(m_fFrustumBottom));
    // The squared cosine of the angle from the view direction to the frustum's widest corner ray;
    // e.g. near 1 and all extents 0.5 give 1/1.5, about 0.667.
    return fNearSqr / (fNearSqr + fWidth * fWidth + fHeight * fHeight);
}

void Camera::SetViewport (float fLeft, float fRight, float fTop, float fBottom)
{
    m_fPortLeft = fLeft;
    m_fPortRight = fRight;
    m_fPortTop = fTop;
    m_fPortBottom = fBottom;
    UpdateViewport();
}

void Camera::GetViewport (float& rfLeft, float& rfRight, float& rfTop,
    float& rfBottom) const
{
    rfLeft = m_fPortLeft;
    rfRight = m_fPortRight;
    rfTop = m_fPortTop;
    rfBottom = m_fPortBottom;
}

void Camera::SetFrame (const Vector3& rkLocation, const Vector3& rkLeft,
    const Vector3& rkUp, const Vector3& rkDirection)
{
    m_kLocation = rkLocation;
    m_kLeft = rkLeft;
    m_kUp = rkUp;
    m_kDirection = rkDirection;
    UpdateFrame();
}

void Camera::SetFrame (const Vector3& rkLocation, const Matrix3& rkAxes)
{
    // Matrix columns 0, 1 and 2 are taken as left, up and direction.
    SetFrame(rkLocation, rkAxes.GetColumn(0), rkAxes.GetColumn(1), rkAxes.GetColumn(2));
}

void Camera::SetLocation (const Vector3& rkLocation)
{
    m_kLocation = rkLocation;
    UpdateFrame();
}

void Camera::SetAxes (const Vector3& rkLeft, const Vector3& rkUp,
    const Vector3& rkDirection)
{
    m_kLeft = rkLeft;
    m_kUp = rkUp;
    m_kDirection = rkDirection;
    UpdateFrame();
}

void Camera::Refresh ()
{
    // The frustum comes before the frame, because UpdateFrame reads the side coefficients that
    // UpdateFrustum writes.
    UpdateFrustum();
    UpdateViewport();
    UpdateFrame();
}

bool Camera::PushCullPlane (const Plane& rkPlane)
{
    // Once the stack holds MAX_PLANES, nothing is pushed and the call returns false.
    if (m_iCullPlaneQuantity >= MAX_PLANES)
        return false;
    // The slot may have held an earlier plane whose bit a test cleared; the
    // new plane has not been tested by anything yet.
    m_akCullPlane[m_iCullPlaneQuantity] = rkPlane;
    m_uiActivePlaneMask |= 1u << m_iCullPlaneQuantity;
    m_iCullPlaneQuantity++;
    return true;
}

void Camera::PopCullPlane ()
{
    // Popping never goes below the six frustum planes.
    if (m_iCullPlaneQuantity > FRUSTUM_PLANES)
        m_iCullPlaneQuantity--;
}

bool Camera::IsCulled (const BoundingSphere& rkWorldBound)
{
    // Walks from the last pushed plane down to the frustum planes, skipping any plane whose bit is
    // clear.
    for (int i = m_iCullPlaneQuantity - 1; i >= 0; i--)
    {
        const unsigned int uiBit = 1u << i;
        if ((m_uiActivePlaneMask & uiBit) == 0)
            continue;
        PlaneSide eSide = rkWorldBound.WhichSide(m_akCullPlane[i]);
        if (eSide == NEGATIVE)
            return true;
        // A bound wholly on the inner side clears that plane's bit, and the mask is not restored
        // here, so later tests skip the plane until something resets m_uiActivePlaneMask.
        if (eSide == POSITIVE)
            m_uiActivePlaneMask &= ~uiBit;
    }
    return false;
}

bool Camera::ArePointsCulled (int iQuantity, const Vector3* akPoint,
    bool bIgnoreNear) const
{
    // Unlike IsCulled, this tests every plane up to the count, whatever the mask says.
    for (int i = m_iCullPlaneQuantity - 1; i >= 0; i--)
    {
        if (bIgnoreNear && i == NEAR_PLANE)
            continue;
        bool bAllOutside = true;
        // Culled only when every point lies strictly outside a single plane; with no points, the
        // first plane tested reports culled.
        for (int j = 0; j < iQuantity && bAllOutside; j++)
            bAllOutside = m_akCullPlane[i].DistanceTo(akPoint[j]) < 0.0f;
        if (bAllOutside)
            return true;
    }
    return false;
}

bool Camera::ComputePickRay (int iX, int iY, int iWidth, int iHeight,
    Vector3& rkOrigin, Vector3& rkDirection) const
{
    // A window with no width or no height gives no ray.
    if (iWidth <= 0 || iHeight <= 0)
        return false;

    // In double first, so that no pixel coordinate can overflow the int
    // arithmetic; u runs from the right edge of the window to the left.
    const float fU = (float)(((double)iWidth - 1.0 - (double)iX) / (double)iWidth);
    // e.g. width 640 with x 0 gives u = 639/640, and x 639 gives u = 0.
    const float fV = (float)(((double)iHeight - 1.0 - (double)iY) / (double)iHeight);
    // A pixel outside the viewport gives no ray.
    if (fU < m_fPortLeft || fU > m_fPortRight || fV < m_fPortBottom || fV > m_fPortTop)
        return false;

    // u = 0 lands on the left extent and u = 1 on the right one, measured along the left axis.
    const float fAlongLeft = (1.0f - fU) * m_fFrustumLeft + fU * m_fFrustumRight;
    const float fAlongUp = (1.0f - fV) * m_fFrustumBottom + fV * m_fFrustumTop;
    rkOrigin = m_kLocation;
    // Aims at the near-plane point n·D + a·L + b·U, and the result is then made unit length.
    rkDirection = m_fFrustumNear * m_kDirection + fAlongLeft * m_kLeft + fAlongUp * m_kUp;
    rkDirection.Normalize();
    return true;
}

void Camera::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    for (float* pfValue : { &m_fFrustumNear, &m_fFrustumFar, &m_fFrustumLeft,
        &m_fFrustumRight, &m_fFrustumTop, &m_fFrustumBottom,
        &m_fPortLeft, &m_fPortRight, &m_fPortTop, &m_fPortBottom })
    {
        rkStream.Read(*pfValue);
    }
    rkStream.Read(m_kLocation);
    rkStream.Read(m_kLeft);
    rkStream.Read(m_kUp);
    rkStream.Read(m_kDirection);

    int iQuantity = 0;
    rkStream.Read(iQuantity);
    if (rkStream.HasError())
        return;
    // A count outside 6 to MAX_PLANES stops the load before any plane is read into the fixed
    // array.
    if (iQuantity < FRUSTUM_PLANES || iQuantity > MAX_PLANES)
    {
        rkStream.SetError("camera plane count outside 6 to 32");
        return;
    }
    rkStream.Read(iQuantity, m_akCullPlane);
    m_iCullPlaneQuantity = iQuantity;

    // Streams older than format 1.7 carry no flags; the defaults are the constructor's.
    if (rkStream.GetVersion() >= FormatVersion(1, 7))
    {
        rkStream.ReadBool(m_bUsePerspective);
        rkStream.ReadBool(m_bActive);
    }
    else
    {
        m_bUsePerspective = true;
        m_bActive = false;
    }

    // The side coefficients are not stored; without them the next frame
    // change would build its planes from the default frustum. This class's
    // own body: loading must not reach a graphics system.
    Camera::UpdateFrustum();
}

void Camera::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool Camera::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void Camera::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    for (float fValue : { m_fFrustumNear, m_fFrustumFar, m_fFrustumLeft,
        m_fFrustumRight, m_fFrustumTop, m_fFrustumBottom,
        m_fPortLeft, m_fPortRight, m_fPortTop, m_fPortBottom })
    {
        rkStream.Write(fValue);
    }
    rkStream.Write(m_kLocation);
    rkStream.Write(m_kLeft);
    rkStream.Write(m_kUp);
    rkStream.Write(m_kDirection);
    // The count is written before the planes so that StreamLoad can check it before reading them.
    rkStream.Write(m_iCullPlaneQuantity);
    rkStream.Write(m_iCullPlaneQuantity, m_akCullPlane);
    rkStream.WriteBool(m_bUsePerspective);
    rkStream.WriteBool(m_bActive);
}

int Camera::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(Camera) - sizeof(Object));
}

int Camera::GetDiskSize () const
{
    const int iFloats = 6 + 4;
    const int iVectors = 4;
    // Has to match StreamSave field for field: ten floats, four vectors, the count, then the
    // planes.
    return Object::GetDiskSize() + iFloats * (int)sizeof(float)
        + iVectors * (int)sizeof(Vector3) + (int)sizeof(int)
        + m_iCullPlaneQuantity * (int)sizeof(Plane) + 2;  // and the two flag bytes
}

// printf of the labelled value into a new text of exactly the needed size.
static char* FormatValues (const char* acLabel, const char* acFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, acFormat);
    va_list kCopy;
    va_copy(kCopy, kArgs);
    // A first pass on a copy of the arguments measures the text, since a va_list cannot be read
    // twice.
    const int iLength = std::vsnprintf(nullptr, 0, acFormat, kCopy);
    va_end(kCopy);
    // One extra byte holds the terminator.
    char* acValue = new char[iLength + 1];
    std::vsnprintf(acValue, (size_t)iLength + 1, acFormat, kArgs);
    va_end(kArgs);
    // The label and value are joined into the returned text, then the temporary buffer is freed.
    char* acText = FormatString(acLabel, acValue);
    delete[] acValue;
    return acText;
}

TextTree* Camera::PrintTree () const
{
    // Nine text lines, one for the type and eight for the fields, and one child for Object's tree.
    TextTree* pkTree = new TextTree(9, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatValues("frustum =", "n: %f, f:%f, l:%f, r:%f, t:%f, b:%f",
        (double)m_fFrustumNear, (double)m_fFrustumFar, (double)m_fFrustumLeft,
        (double)m_fFrustumRight, (double)m_fFrustumTop, (double)m_fFrustumBottom));
    pkTree->SetText(2, FormatValues("viewport =", "l: %f, r:%f, t:%f, b:%f",
        (double)m_fPortLeft, (double)m_fPortRight, (double)m_fPortTop,
        (double)m_fPortBottom));
    pkTree->SetText(3, FormatVector("location =", m_kLocation));
    pkTree->SetText(4, FormatVector("left vec =", m_kLeft));
    pkTree->SetText(5, FormatVector("up vec =", m_kUp));
    pkTree->SetText(6, FormatVector("direction vec =", m_kDirection));
    pkTree->SetText(7, FormatBool("use perspective =", m_bUsePerspective));
    pkTree->SetText(8, FormatBool("active =", m_bActive));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
