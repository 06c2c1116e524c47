#include "GameWindow.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Zyl
{

namespace
{

// Drivers that put no window on any screen ("evdev" is the dummy driver
// with keyboard input): a program on them would run unseen until killed.
bool ShowsNoWindow (const char* acDriver)
{
    for (const char* acBlind : { "offscreen", "dummy", "evdev" })
    {
        if (acDriver && std::strcmp(acDriver, acBlind) == 0)
            return true;
    }
    return false;
}

bool NonEmpty (const char* acText)
{
    return acText && *acText;
}

// A window destroyed by another client (there is no window manager to ask it
// to close) makes every later request on it fail, and Xlib's default answer
// to an error is to end the process. Errors on a watched window mark it gone
// instead. Once one is gone, a bad window or drawable elsewhere is taken as a
// consequence (SDL goes on with values that a failed request on the window
// left unset); any other error goes to the handler that was there before.
struct WatchedWindow
{
    Window ulId;
    bool* pbGone;
};

std::vector<WatchedWindow> gs_kWatched;
XErrorHandler gs_oPreviousHandler = nullptr;

int OnXError (Display* pkDisplay, XErrorEvent* pkError)
{
    if (pkError->error_code == BadWindow || pkError->error_code == BadDrawable)
    {
        bool bAnyGone = false;
        for (const WatchedWindow& rkWatched : gs_kWatched)
        {
            if (rkWatched.ulId == pkError->resourceid)
            {
                *rkWatched.pbGone = true;
                return 0;
            }
            bAnyGone = bAnyGone || *rkWatched.pbGone;
        }
        if (bAnyGone)
            return 0;
    }
    return gs_oPreviousHandler ? gs_oPreviousHandler(pkDisplay, pkError) : 0;
}

void Watch (Window ulId, bool* pbGone)
{
    if (gs_kWatched.empty())
        gs_oPreviousHandler = XSetErrorHandler(&OnXError);
    gs_kWatched.push_back({ ulId, pbGone });
}

void Unwatch (bool* pbGone)
{
    for (size_t i = 0; i < gs_kWatched.size(); i++)
    {
        if (gs_kWatched[i].pbGone == pbGone)
        {
            gs_kWatched.erase(gs_kWatched.begin() + (long)i);
            break;
        }
    }
    if (gs_kWatched.empty())
    {
        XErrorHandler oCurrent = XSetErrorHandler(gs_oPreviousHandler);
        if (oCurrent != &OnXError)
            XSetErrorHandler(oCurrent);
        gs_oPreviousHandler = nullptr;
    }
}

}

bool GameWindow::OpenVideo (std::string& rkError)
{
    bool bChosen = NonEmpty(SDL_GetHint(SDL_HINT_VIDEODRIVER));
    bool bDisplayNamed = NonEmpty(std::getenv("DISPLAY"))
        || NonEmpty(std::getenv("WAYLAND_DISPLAY"));
    for (int iTry = 1; ; iTry++)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            rkError = std::string("no video: ") + SDL_GetError();
            return false;
        }
        const char* acDriver = SDL_GetCurrentVideoDriver();
        if (!ShowsNoWindow(acDriver))
            return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (bChosen || !bDisplayNamed)
        {
            rkError = std::string("no display: the ") + acDriver + " video driver shows no window";
            return false;
        }
        // SDL falls back to a blind driver when the named display turns the
        // connection away, as a loaded X server does now and then when its
        // queue of new connections is full; a later try gets through.
        if (iTry == VIDEO_TRIES)
        {
            rkError = "no display: couldn't reach the display";
            return false;
        }
        SDL_Delay(VIDEO_RETRY_MILLISECONDS);
    }
}

GameWindow::~GameWindow ()
{
    if (m_pkWindow)
        SDL_DestroyWindow(m_pkWindow);
    if (m_pkXDisplay)
    {
        // The errors of the last requests, on a window already gone, are
        // taken while they are still watched for.
        XSync(m_pkXDisplay, False);
        Unwatch(&m_bGone);
    }
    if (m_bVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Create (const char* acTitle, int iX, int iY, int iClientWidth,
    int iClientHeight)
{
    // The X11 back end names the window class from this variable.
    setenv("SDL_VIDEO_X11_WMCLASS", CLASS_NAME, 1);
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", CLASS_NAME);
    if (!OpenVideo(m_kError))
        return false;
    m_bVideo = true;

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    m_pkWindow = SDL_CreateWindow(acTitle ? acTitle : "", iX, iY, iClientWidth, iClientHeight,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!m_pkWindow)
    {
        m_kError = std::string("no window: ") + SDL_GetError();
        return false;
    }
    SDL_SysWMinfo kInfo;
    SDL_VERSION(&kInfo.version);
    if (SDL_GetWindowWMInfo(m_pkWindow, &kInfo) && kInfo.subsystem == SDL_SYSWM_X11)
    {
        m_pkXDisplay = kInfo.info.x11.display;
        Watch(kInfo.info.x11.window, &m_bGone);
    }
    return true;
}

void GameWindow::Show ()
{
    if (m_pkWindow)
        SDL_ShowWindow(m_pkWindow);
}

SDL_GLContext GameWindow::CreateContext ()
{
    if (!m_pkWindow)
        return nullptr;
    SDL_GLContext pkContext = SDL_GL_CreateContext(m_pkWindow);
    if (!pkContext)
    {
        m_kError = std::string("no OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(m_pkWindow, pkContext);
    // A swap does not wait for the display until asked to: a frame measured
    // on its own shows its own cost.
    SDL_GL_SetSwapInterval(0);
    return pkContext;
}

bool GameWindow::SyncToDisplay ()
{
    return SDL_GL_SetSwapInterval(1) == 0;
}

void GameWindow::DestroyContext (SDL_GLContext pkContext)
{
    if (pkContext)
        SDL_GL_DeleteContext(pkContext);
}

void GameWindow::SwapBuffers ()
{
    if (m_pkWindow && !m_bGone)
        SDL_GL_SwapWindow(m_pkWindow);
}

void* GameWindow::GetProcAddress (const char* acName)
{
    return SDL_GL_GetProcAddress(acName);
}

bool GameWindow::PollEvent (SDL_Event& rkEvent)
{
    if (SDL_PollEvent(&rkEvent) != 0)
        return true;
    if (m_bGone && !m_bGoneReported)
    {
        // A window destroyed from outside is as good as closed.
        m_bGoneReported = true;
        SDL_zero(rkEvent);
        rkEvent.type = SDL_WINDOWEVENT;
        rkEvent.window.event = SDL_WINDOWEVENT_CLOSE;
        rkEvent.window.windowID = SDL_GetWindowID(m_pkWindow);
        return true;
    }
    return false;
}

InputState GameWindow::CurrentInputState () const
{
    InputState kState;
    kState.uiMouseButtons = SDL_GetMouseState(&kState.iCursorX, &kState.iCursorY);
    kState.uiKeyModifiers = (unsigned int)SDL_GetModState();
    return kState;
}

}
