#ifndef GAMEWINDOW_H
#define GAMEWINDOW_H

#include "WindowEvents.h"
#include <SDL2/SDL_video.h>
#include <string>

struct _XDisplay;

namespace Zyl
{

// The program's one window, with an OpenGL framebuffer of 8-bit RGB, a
// depth buffer of at least 16 bits, an 8-bit stencil and double buffering,
// for a compatibility-profile context. The window's class (WM_CLASS) is
// "Kestrune Application".
class GameWindow
{
public:
    static constexpr const char* CLASS_NAME = "Kestrune Application";

    GameWindow () = default;
    ~GameWindow ();

    GameWindow (const GameWindow&) = delete;
    GameWindow& operator= (const GameWindow&) = delete;

    // Starts SDL video (once more: each call is undone by one
    // SDL_QuitSubSystem) on a driver that shows windows, as Create does. A
    // program that holds video for its whole run opens it with this. False
    // with the reason in rkError.
    static bool OpenVideo (std::string& rkError);

    // Creates the window, hidden, with the given client size; false with a
    // message in GetError() when video or the window cannot be had, or when
    // the video driver shows no window (the offscreen and dummy ones).
    bool Create (const char* acTitle, int iX, int iY, int iClientWidth, int iClientHeight);
    void Show ();

    // The GL context on the window, made current; null on failure. Its
    // buffer swaps do not wait for the display.
    SDL_GLContext CreateContext ();
    // Asks that buffer swaps wait for the display's vertical refresh; false
    // when the driver refuses, as Mesa's software one under Xvfb does.
    bool SyncToDisplay ();
    void DestroyContext (SDL_GLContext pkContext);
    void SwapBuffers ();
    static void* GetProcAddress (const char* acName);

    // The next waiting event; once the window has been destroyed from
    // outside, a close event for it.
    bool PollEvent (SDL_Event& rkEvent);
    // Cursor position in client pixels, held buttons and modifier keys.
    InputState CurrentInputState () const;

    SDL_Window* GetHandle () const { return m_pkWindow; }
    const std::string& GetError () const { return m_kError; }

private:
    static constexpr int VIDEO_TRIES = 40;
    static constexpr int VIDEO_RETRY_MILLISECONDS = 50;

    SDL_Window* m_pkWindow = nullptr;
    bool m_bVideo = false;
    std::string m_kError;
    // The X connection when the window is an X window, watched for its
    // destruction by another client.
    _XDisplay* m_pkXDisplay = nullptr;
    bool m_bGone = false;
    bool m_bGoneReported = false;
};

}

#endif
