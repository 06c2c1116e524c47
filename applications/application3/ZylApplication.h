#ifndef ZYLAPPLICATION_H
#define ZYLAPPLICATION_H

#include "ZylCamera.h"
#include "ZylColorRGB.h"
#include "ZylRenderer.h"
#include "ZylSmartPointer.h"
#include "ZylVector3.h"

struct SDL_Window;

namespace Zyl
{

class CommandLine;

// The portable half of the application shell: the one object through which
// the entry and the message loop call into the program. A program derives
// one class from it, makes one static instance and overrides what it needs.
// The statics are constant-initialised: the application object's
// constructor may fill them during static initialisation, before any other
// code of the shell runs, and nothing resets them afterwards.
class Application
{
public:
    // Windows virtual-key numbers and mouse-message bits.
    static constexpr int KC_ESCAPE = 27;
    static constexpr int KC_LEFT = 37;
    static constexpr int KC_RIGHT = 39;
    static constexpr int KC_UP = 38;
    static constexpr int KC_DOWN = 40;
    static constexpr int KC_HOME = 36;
    static constexpr int KC_END = 35;
    static constexpr int KC_PAGE_UP = 33;
    static constexpr int KC_PAGE_DOWN = 34;
    static constexpr int KC_INSERT = 45;
    static constexpr int KC_DELETE = 46;
    static constexpr int KC_F1 = 112;
    static constexpr int KC_F2 = 113;
    static constexpr int KC_F3 = 114;
    static constexpr int KC_F4 = 115;
    static constexpr int KC_F5 = 116;
    static constexpr int KC_F6 = 117;
    static constexpr int KC_F7 = 118;
    static constexpr int KC_F8 = 119;
    static constexpr int KC_F9 = 120;
    static constexpr int KC_F10 = 121;
    static constexpr int KC_F11 = 122;
    static constexpr int KC_F12 = 123;
    static constexpr unsigned int MOD_SHIFT = 4;
    static constexpr unsigned int MOD_CONTROL = 8;
    static constexpr int BTN_LEFT = 0;
    static constexpr int BTN_MIDDLE = 1;
    static constexpr int BTN_RIGHT = 2;
    static constexpr int BTN_UP = 0;
    static constexpr int BTN_DOWN = 1;
    static constexpr unsigned int BTN_LEFT_HELD = 1;
    static constexpr unsigned int BTN_MIDDLE_HELD = 16;
    static constexpr unsigned int BTN_RIGHT_HELD = 2;

    Application (const char* acTitle, int iX, int iY, int iWidth, int iHeight,
        const ColorRGB& rkClearColor, bool bOption);
    virtual ~Application ();

    Application (const Application&) = delete;
    Application& operator= (const Application&) = delete;

    // The shell's calls into the program, in slot order.
    virtual bool PrepareWindow ();
    virtual bool StartUp ();
    virtual void ShutDown ();
    virtual void WindowMoved (int iX, int iY);
    virtual void WindowResized (int iWidth, int iHeight);
    virtual void Redraw ();
    virtual void RunFrame ();
    virtual void CharDown (unsigned char ucKey, int iX, int iY);
    virtual void CharUp (unsigned char ucKey, int iX, int iY);
    virtual void SpecialDown (int iKey, int iX, int iY);
    virtual void SpecialUp (int iKey, int iX, int iY);
    virtual void MouseButton (int iButton, int iState, int iX, int iY, unsigned int uiModifiers);
    virtual void MouseDrag (int iX, int iY, unsigned int uiModifiers);
    virtual void MouseHover (int iX, int iY);
    virtual float TextWidth (const char* acText);
    virtual float GlyphWidth (char cChar);
    virtual float TextHeight ();
    virtual bool ApplyCameraKeys ();
    virtual void StepForward ();
    virtual void StepBack ();
    virtual void Rise ();
    virtual void Sink ();
    virtual void YawLeft ();
    virtual void YawRight ();
    virtual void TiltUp ();
    virtual void TiltDown ();

    static Application* GetInstance () { return ms_pkApplication; }
    static const char* TitleText () { return ms_acTitle; }
    static int Left () { return ms_iLeft; }
    static int Top () { return ms_iTop; }
    static int ClientWidth () { return ms_iClientWidth; }
    static int ClientHeight () { return ms_iClientHeight; }
    static const ColorRGB& ClearColor () { return ms_kClearColor; }
    static void AdoptArguments (CommandLine* pkArguments);
    static CommandLine* GetArguments () { return ms_pkArguments; }
    static void SetWindowHandle (SDL_Window* pkWindow) { ms_hWindow = pkWindow; }
    static SDL_Window* GetWindowHandle () { return ms_hWindow; }
    static void SetTheRenderer (Renderer* pkRenderer) { ms_spkTheRenderer = pkRenderer; }
    static void SetTheCamera (Camera* pkCamera) { ms_spkTheCamera = pkCamera; }

    void CaptureCameraAxes ();
    void AdvanceClock ();
    void CountFrame () { m_iFrames++; }

    // Asks the message loop to end, as closing the window does; the loop
    // sees the request before it takes the next message.
    static void RequestQuit () { ms_bQuitRequested = true; }
    static bool IsQuitRequested () { return ms_bQuitRequested; }
    static void ClearQuitRequest ();

    // Ends the message loop as RequestQuit does, for a program that has
    // already run its own ShutDown (a game at the end of a level): the entry
    // does not call ShutDown again and returns iExitCode after its teardown.
    static void RequestExit (int iExitCode);
    static bool IsShutDownDone () { return ms_bShutDownDone; }
    static int GetExitCode () { return ms_iExitCode; }

    // Seconds from a monotonic clock, in double so that nothing drifts over
    // long runs; tests replace the clock.
    typedef double (*Clock) ();
    static double SecondsNow () { return ms_oClock(); }
    static void SetClock (Clock oClock);

    // Read access for derived programs and tests.
    bool& CameraKeysOn () { return m_bCameraKeysOn; }
    float& StepSize () { return m_fStepSize; }
    float& TurnAngle () { return m_fTurnAngle; }
    const Vector3& FrameAxis (int i) const { return m_akFrameAxis[i]; }
    int GetF1F2State () const { return m_iF1F2State; }
    int GetF3F4State () const { return m_iF3F4State; }
    int GetF5F6State () const { return m_iF5F6State; }
    double GetElapsed () const { return m_dElapsed; }
    int GetFrames () const { return m_iFrames; }

protected:
    // The camera step shared by the four moves: location + fAmount x axis.
    void MoveCamera (const Vector3& rkAxis, float fAmount);
    // Turns the camera's axes by the rotation about the axis.
    void TurnCamera (const Vector3& rkAxis, float fAngle, bool bTurnCaptured);
    bool* HeldFlag (int iKey);

    static Application* ms_pkApplication;
    static CommandLine* ms_pkArguments;
    static const char* ms_acTitle;
    static int ms_iLeft;
    static int ms_iTop;
    static int ms_iClientWidth;
    static int ms_iClientHeight;
    static SDL_Window* ms_hWindow;
    static ColorRGB ms_kClearColor;
    static SmartPointer<Renderer> ms_spkTheRenderer;
    static SmartPointer<Camera> ms_spkTheCamera;
    static bool ms_bOption;
    static bool ms_bQuitRequested;
    static bool ms_bShutDownDone;
    static int ms_iExitCode;
    static Clock ms_oClock;

    bool m_bCameraKeysOn;
    Vector3 m_akFrameAxis[3];
    float m_fStepSize;
    float m_fTurnAngle;
    bool m_bUpHeld, m_bDownHeld, m_bLeftHeld, m_bRightHeld;
    bool m_bPageUpHeld, m_bPageDownHeld, m_bHomeHeld, m_bEndHeld;
    int m_iF1F2State, m_iF3F4State, m_iF5F6State;
    SmartPointer<Object> m_spkHeldObject;
    double m_dPrevTime;
    double m_dElapsed;
    float m_fReserved;
    int m_iFrames;
    int m_iCountdown, m_iCountdownReload;
};

}

#endif
