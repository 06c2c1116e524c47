/*
 * Implements the shell's one application object. Its statics (window place and size, renderer,
 * camera, command line, quit state, clock) are shared by the entry, the message loop and the
 * derived program. StartUp gives the camera-key state working values and hands the clear colour
 * and camera to the renderer; ShutDown releases them. While camera keys are on, the key handlers
 * record held keys, and ApplyCameraKeys turns one held key into one camera step along the axes
 * that CaptureCameraAxes took.
 */
#include "ZylApplication.h"
#include "BitmapFont.h"
#include "MonotonicClock.h"
#include "ZylCommandLine.h"
#include "ZylMatrix3.h"
#include <cassert>
#include <cstring>

namespace Zyl
{

// Constant-initialised: see the class comment.
Application* Application::ms_pkApplication = nullptr;
CommandLine* Application::ms_pkArguments = nullptr;
const char* Application::ms_acTitle = nullptr;
int Application::ms_iLeft = 0;
int Application::ms_iTop = 0;
int Application::ms_iClientWidth = 0;
int Application::ms_iClientHeight = 0;
SDL_Window* Application::ms_hWindow = nullptr;
ColorRGB Application::ms_kClearColor(0.0f, 0.0f, 0.0f);
SmartPointer<Renderer> Application::ms_spkTheRenderer(nullptr);
SmartPointer<Camera> Application::ms_spkTheCamera(nullptr);
bool Application::ms_bOption = false;
bool Application::ms_bQuitRequested = false;
bool Application::ms_bShutDownDone = false;
int Application::ms_iExitCode = 0;
Application::Clock Application::ms_oClock = &MonotonicClock::Seconds;

Application::Application (const char* acTitle, int iX, int iY, int iWidth, int iHeight,
    const ColorRGB& rkClearColor, bool bOption)
{
    assert(ms_pkApplication == nullptr);
    ms_pkApplication = this;
    ms_acTitle = acTitle;
    ms_iLeft = iX;
    ms_iTop = iY;
    ms_iClientWidth = iWidth;
    ms_iClientHeight = iHeight;
    ms_kClearColor = rkClearColor;
    ms_bOption = bOption;
    m_iF1F2State = 0;
    m_iF3F4State = 0;
    m_iF5F6State = 0;
    // StartUp sets the rest; give it defined values until then.
    m_bCameraKeysOn = false;
    m_fStepSize = 0.0f;
    m_fTurnAngle = 0.0f;
    m_bUpHeld = m_bDownHeld = m_bLeftHeld = m_bRightHeld = false;
    m_bPageUpHeld = m_bPageDownHeld = m_bHomeHeld = m_bEndHeld = false;
    // -1 marks the clock as not yet started; AdvanceClock takes its first reading when it sees
    // this value.
    m_dPrevTime = -1.0;
    m_dElapsed = 0.0;
    m_fReserved = 0.0f;
    m_iFrames = 0;
    m_iCountdown = m_iCountdownReload = 0;
    for (Vector3& rkAxis : m_akFrameAxis)
        rkAxis = Vector3::ZERO;
}

Application::~Application ()
{
    assert(ms_pkApplication != nullptr);
    ms_pkApplication = nullptr;
    delete ms_pkArguments;
    ms_pkArguments = nullptr;
    m_spkHeldObject = nullptr;
}

void Application::AdoptArguments (CommandLine* pkArguments)
{
    delete ms_pkArguments;
    ms_pkArguments = pkArguments;
}

void Application::ClearQuitRequest ()
{
    // Resets everything that RequestQuit and RequestExit set, so a later message loop runs and the
    // entry calls ShutDown itself again.
    ms_bQuitRequested = false;
    ms_bShutDownDone = false;
    ms_iExitCode = 0;
}

void Application::RequestExit (int iExitCode)
{
    ms_bQuitRequested = true;
    ms_bShutDownDone = true;
    ms_iExitCode = iExitCode;
}

void Application::SetClock (Clock oClock)
{
    ms_oClock = oClock ? oClock : &MonotonicClock::Seconds;
}

bool Application::PrepareWindow ()
{
    return true;
}

bool Application::StartUp ()
{
    if (ms_spkTheRenderer)
    {
        ms_spkTheRenderer->SetBackgroundColor(ms_kClearColor);
        ms_spkTheRenderer->SetCamera(ms_spkTheCamera);
    }
    m_bCameraKeysOn = false;
    // Each ApplyCameraKeys call moves the camera by 0.01 or turns it by an angle of 0.01.
    m_fStepSize = 0.01f;
    m_fTurnAngle = 0.01f;
    m_bUpHeld = m_bDownHeld = m_bLeftHeld = m_bRightHeld = false;
    m_bPageUpHeld = m_bPageDownHeld = m_bHomeHeld = m_bEndHeld = false;
    m_dPrevTime = -1.0;
    m_dElapsed = 0.0;
    m_fReserved = 0.0f;
    m_iFrames = 0;
    m_iCountdown = 30;
    m_iCountdownReload = 30;
    return true;
}

void Application::ShutDown ()
{
    // The renderer drops the camera first, so it holds no camera once the two static references
    // are released.
    if (ms_spkTheRenderer)
        ms_spkTheRenderer->SetCamera(nullptr);
    ms_spkTheCamera = nullptr;
    ms_spkTheRenderer = nullptr;
    m_spkHeldObject = nullptr;
}

void Application::WindowMoved (int iX, int iY)
{
    // The entry reports a new window's place before any renderer exists, so this check is needed;
    // the statics change either way.
    if (ms_spkTheRenderer)
        ms_spkTheRenderer->Move(iX, iY);
    ms_iLeft = iX;
    ms_iTop = iY;
}

void Application::WindowResized (int iWidth, int iHeight)
{
    if (ms_spkTheRenderer)
        ms_spkTheRenderer->Resize(iWidth, iHeight);
    ms_iClientWidth = iWidth;
    ms_iClientHeight = iHeight;
}

void Application::Redraw ()
{
    RunFrame();
}

void Application::RunFrame ()
{
}

void Application::CharDown (unsigned char ucKey, int, int)
{
    // Escape (27) asks the loop to quit. An override of CharDown that does not call this one loses
    // that behaviour.
    if (ucKey == KC_ESCAPE)
        RequestQuit();
}

void Application::CharUp (unsigned char, int, int)
{
}

bool* Application::HeldFlag (int iKey)
{
    // Only the eight camera-movement keys have held flags. Null for any other key lets the caller
    // go on to the F-key pairs.
    switch (iKey)
    {
    case KC_LEFT: return &m_bLeftHeld;
    case KC_RIGHT: return &m_bRightHeld;
    case KC_UP: return &m_bUpHeld;
    case KC_DOWN: return &m_bDownHeld;
    case KC_PAGE_UP: return &m_bPageUpHeld;
    case KC_PAGE_DOWN: return &m_bPageDownHeld;
    case KC_HOME: return &m_bHomeHeld;
    case KC_END: return &m_bEndHeld;
    default: return nullptr;
    }
}

void Application::SpecialDown (int iKey, int, int)
{
    if (!m_bCameraKeysOn)
        return;
    // Each F-key pair is one three-state value: -1 while F1, F3 or F5 was pressed last, +1 for F2,
    // F4 or F6, and 0 after either key is released, even with the other still down.
    if (bool* pbHeld = HeldFlag(iKey))
        *pbHeld = true;
    else if (iKey == KC_F1 || iKey == KC_F2)
        m_iF1F2State = (iKey == KC_F1 ? -1 : 1);
    else if (iKey == KC_F3 || iKey == KC_F4)
        m_iF3F4State = (iKey == KC_F3 ? -1 : 1);
    else if (iKey == KC_F5 || iKey == KC_F6)
        m_iF5F6State = (iKey == KC_F5 ? -1 : 1);
}

void Application::SpecialUp (int iKey, int, int)
{
    // A key pressed while camera keys were on, and released after they were turned off, keeps its
    // flag set until StartUp clears it.
    if (!m_bCameraKeysOn)
        return;
    if (bool* pbHeld = HeldFlag(iKey))
        *pbHeld = false;
    else if (iKey == KC_F1 || iKey == KC_F2)
        m_iF1F2State = 0;
    else if (iKey == KC_F3 || iKey == KC_F4)
        m_iF3F4State = 0;
    else if (iKey == KC_F5 || iKey == KC_F6)
        m_iF5F6State = 0;
}

void Application::MouseButton (int, int, int, int, unsigned int)
{
}

void Application::MouseDrag (int, int, unsigned int)
{
}

void Application::MouseHover (int, int)
{
}

float Application::TextWidth (const char* acText)
{
    assert(acText && std::strlen(acText) > 0);
    return BitmapFont::System().TextWidth(acText);
}

float Application::GlyphWidth (char cChar)
{
    char acText[2] = { cChar, 0 };
    return BitmapFont::System().TextWidth(acText);
}

float Application::TextHeight ()
{
    return BitmapFont::System().GetCellHeight();
}

bool Application::ApplyCameraKeys ()
{
    // At most one step a call, the first held key in this order.
    if (m_bUpHeld) StepForward();
    else if (m_bDownHeld) StepBack();
    else if (m_bHomeHeld) Rise();
    else if (m_bEndHeld) Sink();
    else if (m_bLeftHeld) YawLeft();
    else if (m_bRightHeld) YawRight();
    else if (m_bPageUpHeld) TiltUp();
    else if (m_bPageDownHeld) TiltDown();
    else return false;
    return true;
}

void Application::CaptureCameraAxes ()
{
    // Dereferences the camera without a check, so one must be set. Until this runs, the axes are
    // zero vectors and the steps move nothing.
    m_akFrameAxis[0] = ms_spkTheCamera->GetLeft();
    m_akFrameAxis[1] = ms_spkTheCamera->GetUp();
    m_akFrameAxis[2] = ms_spkTheCamera->GetDirection();
}

void Application::MoveCamera (const Vector3& rkAxis, float fAmount)
{
    // Moves along the captured axis, not the camera's current one: with axis (0, 0, 1) and a step
    // of 0.01, the location gains 0.01 in z.
    ms_spkTheCamera->SetLocation(ms_spkTheCamera->GetLocation() + fAmount * rkAxis);
    ms_spkTheCamera->Refresh();
}

void Application::TurnCamera (const Vector3& rkAxis, float fAngle, bool bTurnCaptured)
{
    Matrix3 kRotate(rkAxis, fAngle);
    // Yaw also turns the captured left and direction axes, so later steps follow the new heading.
    // Tilt leaves them as they are, so a tilted camera still steps and rises along the old axes.
    if (bTurnCaptured)
    {
        m_akFrameAxis[0] = kRotate * m_akFrameAxis[0];
        m_akFrameAxis[2] = kRotate * m_akFrameAxis[2];
    }
    Camera& rkCamera = *ms_spkTheCamera;
    rkCamera.SetAxes(kRotate * rkCamera.GetLeft(), kRotate * rkCamera.GetUp(),
        kRotate * rkCamera.GetDirection());
    rkCamera.Refresh();
}

void Application::StepForward ()
{
    MoveCamera(m_akFrameAxis[2], m_fStepSize);
}

void Application::StepBack ()
{
    MoveCamera(m_akFrameAxis[2], -m_fStepSize);
}

void Application::Rise ()
{
    MoveCamera(m_akFrameAxis[1], m_fStepSize);
}

void Application::Sink ()
{
    MoveCamera(m_akFrameAxis[1], -m_fStepSize);
}

void Application::YawLeft ()
{
    TurnCamera(m_akFrameAxis[1], m_fTurnAngle, true);
}

void Application::YawRight ()
{
    TurnCamera(m_akFrameAxis[1], -m_fTurnAngle, true);
}

void Application::TiltUp ()
{
    TurnCamera(m_akFrameAxis[0], -m_fTurnAngle, false);
}

void Application::TiltDown ()
{
    TurnCamera(m_akFrameAxis[0], m_fTurnAngle, false);
}

void Application::AdvanceClock ()
{
    // On the first call after construction or StartUp, this takes a start reading and resets the
    // counters. The first increment below is then near zero rather than the time since the clock's
    // origin.
    if (m_dPrevTime == -1.0)
    {
        m_dPrevTime = SecondsNow();
        m_dElapsed = 0.0;
        m_fReserved = 0.0f;
        m_iFrames = 0;
        m_iCountdown = m_iCountdownReload;
    }
    double dNow = SecondsNow();
    m_dElapsed += dNow - m_dPrevTime;
    m_dPrevTime = dNow;
}

}
