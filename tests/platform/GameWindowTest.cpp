// gtest comes before the X11 headers, whose macros (None) clash with it.
#include <gtest/gtest.h>
#include "GameWindow.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <GL/gl.h>
#include <string>

using namespace Zyl;

// Creates a 320×200 window with an OpenGL context, then checks the drawable size, the
// framebuffer's bit depths, the X11 class hint and a cleared pixel read back from the framebuffer.
TEST(GameWindow, OpensAClassedWindowWithAGLContext)
{
    GameWindow kWindow;
    ASSERT_TRUE(kWindow.Create("Window test", 0, 0, 320, 200)) << kWindow.GetError();
    SDL_GLContext pkContext = kWindow.CreateContext();
    // Each failing assertion prints the window's own error text.
    ASSERT_TRUE(pkContext) << kWindow.GetError();

    int iWidth = 0, iHeight = 0;
    SDL_GL_GetDrawableSize(kWindow.GetHandle(), &iWidth, &iHeight);
    EXPECT_EQ(320, iWidth);
    EXPECT_EQ(200, iHeight);

    GLint iDepth = 0, iStencil = 0, iRed = 0;
    glGetIntegerv(GL_DEPTH_BITS, &iDepth);
    glGetIntegerv(GL_STENCIL_BITS, &iStencil);
    glGetIntegerv(GL_RED_BITS, &iRed);
    EXPECT_GE(iDepth, 16);
    EXPECT_EQ(8, iStencil);
    EXPECT_EQ(8, iRed);
    EXPECT_TRUE(glGetString(GL_VERSION));
    // GetProcAddress must find an entry point beyond the ones linked directly.
    EXPECT_TRUE(GameWindow::GetProcAddress("glActiveTexture"));

    SDL_SysWMinfo kInfo;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first, or it fails.
    SDL_VERSION(&kInfo.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(kWindow.GetHandle(), &kInfo));
    ASSERT_EQ(SDL_SYSWM_X11, kInfo.subsystem);
    XClassHint kHint = {};
    // XGetClassHint allocates both name strings, which are released with XFree below.
    ASSERT_TRUE(XGetClassHint(kInfo.info.x11.display, kInfo.info.x11.window, &kHint));
    EXPECT_EQ(std::string("Kestrune Application"), kHint.res_class);
    XFree(kHint.res_name);
    XFree(kHint.res_class);

    glClearColor(0.5f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char aucPixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aucPixel);
    // Green 0.5 becomes 127.5 on the 0–255 scale, so either 127 or 128 passes.
    EXPECT_NEAR(128, aucPixel[0], 1);
    EXPECT_EQ(0, aucPixel[1]);
    EXPECT_EQ(255, aucPixel[2]);
    kWindow.SwapBuffers();
    kWindow.DestroyContext(pkContext);
}

TEST(GameWindow, RefusesVideoDriversThatShowNoWindow)
{
    // Both drivers run without showing a window, and both must be refused.
    for (const char* acDriver : { "offscreen", "dummy" })
    {
        setenv("SDL_VIDEODRIVER", acDriver, 1);
        {
            GameWindow kWindow;
            EXPECT_FALSE(kWindow.Create("Unseen", 0, 0, 320, 200)) << acDriver;
            // The error text must name the refused driver.
            EXPECT_NE(std::string::npos, kWindow.GetError().find(acDriver)) << kWindow.GetError();
            EXPECT_EQ(nullptr, kWindow.GetHandle());
        }
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST(GameWindow, AWindowDestroyedFromOutsideReportsItsCloseInsteadOfEndingTheProcess)
{
    GameWindow kWindow;
    ASSERT_TRUE(kWindow.Create("Destroyed", 0, 0, 320, 200)) << kWindow.GetError();
    SDL_GLContext pkContext = kWindow.CreateContext();
    ASSERT_TRUE(pkContext) << kWindow.GetError();
    kWindow.Show();
    kWindow.SwapBuffers();

    SDL_SysWMinfo kInfo;
    SDL_VERSION(&kInfo.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(kWindow.GetHandle(), &kInfo));
    // Another client destroys it, as a window manager's kill would.
    Display* pkOther = XOpenDisplay(nullptr);
    ASSERT_TRUE(pkOther);
    XDestroyWindow(pkOther, kInfo.info.x11.window);
    // XSync makes the destroy reach the server before the other connection closes.
    XSync(pkOther, False);
    XCloseDisplay(pkOther);

    // Drawing on it fails; the failure comes back as a close of the window.
    bool bClosed = false;
    // Draws and polls for up to 100 frames, stopping once a close event has arrived.
    for (int iFrame = 0; iFrame < 100 && !bClosed; iFrame++)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        kWindow.SwapBuffers();
        SDL_Event kEvent;
        // Drains every pending event each frame; the OR keeps a close once it has been seen.
        while (kWindow.PollEvent(kEvent))
        {
            bClosed = bClosed || (kEvent.type == SDL_WINDOWEVENT
                && kEvent.window.event == SDL_WINDOWEVENT_CLOSE);
        }
    }
    EXPECT_TRUE(bClosed);
    kWindow.DestroyContext(pkContext);
}
