#ifndef ZYLOPENGLCAMERA_H
#define ZYLOPENGLCAMERA_H

#include "ZylCamera.h"

namespace Zyl
{

// A camera whose frustum, viewport and frame go straight into the current
// OpenGL context: every recomputation also loads the projection matrix, the
// viewport or the view (modelview) matrix. Refresh loads all three again,
// for drawing code that changed the matrices. The viewport's fractions are
// scaled by the window size the camera keeps.
class OpenGLCamera : public Camera
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Loads projection, viewport and view: the context must be current.
    OpenGLCamera (float fWidth, float fHeight);
    // For the stream factory: window size 0 and no GL call.
    OpenGLCamera ();

    // Stores the new window size and loads the viewport again.
    virtual void HandleResize (int iWidth, int iHeight) override;
    // Leaves GL_PROJECTION as the matrix mode.
    virtual void UpdateFrustum () override;
    virtual void UpdateViewport () override;
    // Leaves GL_MODELVIEW as the matrix mode.
    virtual void UpdateFrame () override;

    float& WindowWidth () { return m_fWindowWidth; }
    float WindowWidth () const { return m_fWindowWidth; }
    float& WindowHeight () { return m_fWindowHeight; }
    float WindowHeight () const { return m_fWindowHeight; }

protected:
    float m_fWindowWidth;
    float m_fWindowHeight;
};

}

#endif
