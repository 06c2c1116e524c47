/*
 * Adds GL output to Camera: each override runs the base update of the frustum, viewport or frame,
 * then loads the matching GL projection, viewport or modelview. The window size in pixels is kept
 * here so that the base class's viewport fractions can become pixels. It is streamed after the
 * Camera data, which is why the memory and disk sizes each add two floats. HandleResize records
 * the new size and then reapplies the viewport.
 */
#include "ZylOpenGLCamera.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <climits>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(OpenGLCamera, Camera)
ZYL_IMPLEMENT_FACTORY(OpenGLCamera)

namespace
{

// Truncation toward zero; a window size from a stream can make the product
// NaN or too large for an int, which a plain cast leaves undefined.
GLint TruncateToInt (float fValue)
{
    // E.g. NaN gives 0 and 3e9 gives INT_MAX.
    if (std::isnan(fValue))
        return 0;
    if (fValue >= (float)INT_MAX)
        return INT_MAX;
    if (fValue <= (float)INT_MIN)
        return INT_MIN;
    return (GLint)fValue;
}

}

OpenGLCamera::OpenGLCamera (float fWidth, float fHeight)
    : m_fWindowWidth(fWidth), m_fWindowHeight(fHeight)
{
    Refresh();
}

// Both sizes start at 0, so a viewport computed before a resize or stream load has zero width and
// height.
OpenGLCamera::OpenGLCamera ()
    : m_fWindowWidth(0.0f), m_fWindowHeight(0.0f)
{
}

void OpenGLCamera::HandleResize (int iWidth, int iHeight)
{
    Camera::HandleResize(iWidth, iHeight);
    // The sizes are stored before UpdateViewport reads them; e.g. a port of 0.25 to 0.75 across
    // 800 pixels becomes x 200 and width 400.
    m_fWindowWidth = (float)iWidth;
    m_fWindowHeight = (float)iHeight;
    UpdateViewport();
}

void OpenGLCamera::UpdateFrustum ()
{
    Camera::UpdateFrustum();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Both projections take the same six frustum values; only the perspective flag picks between
    // them.
    if (m_bUsePerspective)
    {
        glFrustum(m_fFrustumLeft, m_fFrustumRight, m_fFrustumBottom, m_fFrustumTop,
            m_fFrustumNear, m_fFrustumFar);
    }
    else
    {
        glOrtho(m_fFrustumLeft, m_fFrustumRight, m_fFrustumBottom, m_fFrustumTop,
            m_fFrustumNear, m_fFrustumFar);
    }
}

void OpenGLCamera::UpdateViewport ()
{
    Camera::UpdateViewport();
    glViewport(TruncateToInt(m_fPortLeft * m_fWindowWidth),
        TruncateToInt(m_fPortBottom * m_fWindowHeight),
        TruncateToInt((m_fPortRight - m_fPortLeft) * m_fWindowWidth),
        TruncateToInt((m_fPortTop - m_fPortBottom) * m_fWindowHeight));
}

void OpenGLCamera::UpdateFrame ()
{
    Camera::UpdateFrame();
    // gluLookAt wants a point to look at, so the centre is placed one direction vector ahead of
    // the eye.
    const Vector3 kCentre = m_kLocation + m_kDirection;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(m_kLocation.X(), m_kLocation.Y(), m_kLocation.Z(),
        kCentre.X(), kCentre.Y(), kCentre.Z(), m_kUp.X(), m_kUp.Y(), m_kUp.Z());
}

void OpenGLCamera::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Camera::StreamLoad(rkStream, pkLink);
    // Read in the order StreamSave writes them, after the base camera's data.
    rkStream.Read(m_fWindowWidth);
    rkStream.Read(m_fWindowHeight);
}

void OpenGLCamera::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Camera::StreamLink(rkStream, pkLink);
}

bool OpenGLCamera::StreamRegister (Stream& rkStream) const
{
    return Camera::StreamRegister(rkStream);
}

void OpenGLCamera::StreamSave (Stream& rkStream) const
{
    Camera::StreamSave(rkStream);
    rkStream.Write(m_fWindowWidth);
    rkStream.Write(m_fWindowHeight);
}

int OpenGLCamera::GetMemorySize () const
{
    return Camera::GetMemorySize() + 2 * (int)sizeof(float);
}

int OpenGLCamera::GetDiskSize () const
{
    return Camera::GetDiskSize() + 2 * (int)sizeof(float);
}

TextTree* OpenGLCamera::PrintTree () const
{
    // One text line naming the type and object, with the base camera's tree as its only child.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Camera::PrintTree());
    return pkTree;
}

}
