#ifndef GLFIXTURE_H
#define GLFIXTURE_H

// A real window with a GL context for renderer tests, and a concrete
// OpenGLRenderer on it. Tests read GL state back with glGet* and check a few
// pixels; they run under Xvfb where there is no display.
#include "GameWindow.h"
#include "ZylOpenGLRenderer.h"
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <array>
#include <climits>

namespace ZylTest
{

// The OpenGL renderer with presenting by buffer swap, the one slot the
// class leaves pure. The protected helpers are opened up for tests.
class TestGLRenderer : public Zyl::OpenGLRenderer
{
public:
    TestGLRenderer (Zyl::GameWindow& rkWindow, int iWidth, int iHeight)
        : OpenGLRenderer(iWidth, iHeight), m_rkWindow(rkWindow)
    {
    }

    virtual void PresentFrame () override
    {
        m_rkWindow.SwapBuffers();
    }

    // Ends a draw that has handed over more meshes than the limit.
    struct MeshLimitReached
    {
    };

    // Counts the meshes handed over, and throws MeshLimitReached for one
    // past the limit, so that a draw whose work runs away fails a test
    // rather than hanging it.
    virtual void DrawTriMesh (Zyl::TriMesh* pkMesh) override
    {
        if (++m_iMeshesDrawn > m_iMeshLimit)
            throw MeshLimitReached();
        OpenGLRenderer::DrawTriMesh(pkMesh);
    }

    using OpenGLRenderer::SelectTextureUnit;
    using OpenGLRenderer::GetTextureName;

    int m_iMeshesDrawn = 0;
    int m_iMeshLimit = INT_MAX;

private:
    Zyl::GameWindow& m_rkWindow;
};

// One 8-bit RGBA pixel.
using Pixel = std::array<int, 4>;

class GLFixture : public ::testing::Test
{
protected:
    // The row of 3-byte pixels is not a multiple of 4 bytes wide, so a
    // transfer that forgets the unpack alignment shows.
    static constexpr int WIDTH = 66;
    static constexpr int HEIGHT = 50;

    void SetUp () override
    {
        // Video stays initialised for the rest of the process, as in the
        // game: shutting it down with the window unloads the GL driver, and
        // the driver's own allocations would then show up as nameless leaks.
        static std::string s_kVideoError;
        static const bool s_bVideoHeld = Zyl::GameWindow::OpenVideo(s_kVideoError);
        ASSERT_TRUE(s_bVideoHeld) << s_kVideoError;
        ASSERT_TRUE(m_kWindow.Create("Renderer test", 0, 0, WIDTH, HEIGHT))
            << m_kWindow.GetError();
        m_kWindow.Show();
        m_pkContext = m_kWindow.CreateContext();
        ASSERT_TRUE(m_pkContext) << m_kWindow.GetError();
        m_spkRenderer = new TestGLRenderer(m_kWindow, WIDTH, HEIGHT);
        m_spkRenderer->DetectCapabilities();
        m_spkRenderer->SetDefaultStates();
    }

    void TearDown () override
    {
        m_spkRenderer = nullptr;
        m_kWindow.DestroyContext(m_pkContext);
    }

    // Projection and view with one world unit per window pixel, origin at
    // the lower left, z from -10 to 10; the matrix mode is left at the
    // modelview.
    static void LoadPixelView ()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, WIDTH, 0.0, HEIGHT, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static Pixel ReadPixel (int iX, int iY)
    {
        unsigned char aucPixel[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(iX, iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aucPixel);
        return { aucPixel[0], aucPixel[1], aucPixel[2], aucPixel[3] };
    }

    // The RGB of the pixel within a tolerance per channel.
    static ::testing::AssertionResult PixelNear (int iX, int iY, int iR, int iG, int iB,
        int iTolerance = 2)
    {
        Pixel kPixel = ReadPixel(iX, iY);
        int aiWant[3] = { iR, iG, iB };
        for (int i = 0; i < 3; i++)
        {
            int iDelta = kPixel[i] - aiWant[i];
            if (iDelta > iTolerance || iDelta < -iTolerance)
            {
                return ::testing::AssertionFailure() << "pixel (" << iX << ", " << iY
                    << ") is (" << kPixel[0] << ", " << kPixel[1] << ", " << kPixel[2]
                    << "), expected (" << iR << ", " << iG << ", " << iB << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    static GLint GetInteger (GLenum eName)
    {
        GLint iValue = 0;
        glGetIntegerv(eName, &iValue);
        return iValue;
    }

    static bool IsEnabled (GLenum eCapability)
    {
        return glIsEnabled(eCapability) == GL_TRUE;
    }

    Zyl::GameWindow m_kWindow;
    SDL_GLContext m_pkContext = nullptr;
    Zyl::SmartPointer<TestGLRenderer> m_spkRenderer;
};

}

#endif
