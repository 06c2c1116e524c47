#include "GameWindow.h"
#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>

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

}

GameWindow::~GameWindow ()
{
    if (m_pkWindow)
        SDL_DestroyWindow(m_pkWindow);
    if (m_bVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Create (const char* acTitle, int iX, int iY, int iClientWidth,
    int iClientHeight)
{
    // The X11 back end names the window class from this variable.
    setenv("SDL_VIDEO_X11_WMCLASS", CLASS_NAME, 1);
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", CLASS_NAME);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        m_kError = std::string("no video: ") + SDL_GetError();
        return false;
    }
    m_bVideo = true;
    const char* acDriver = SDL_GetCurrentVideoDriver();
    if (ShowsNoWindow(acDriver))
    {
        m_kError = std::string("no display: the ") + acDriver + " video driver shows no window";
        return false;
    }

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
    if (m_pkWindow)
        SDL_GL_SwapWindow(m_pkWindow);
}

void* GameWindow::GetProcAddress (const char* acName)
{
    return SDL_GL_GetProcAddress(acName);
}

bool GameWindow::PollEvent (SDL_Event& rkEvent)
{
    return SDL_PollEvent(&rkEvent) != 0;
}

InputState GameWindow::CurrentInputState () const
{
    InputState kState;
    kState.uiMouseButtons = SDL_GetMouseState(&kState.iCursorX, &kState.iCursorY);
    kState.uiKeyModifiers = (unsigned int)SDL_GetModState();
    return kState;
}

}
