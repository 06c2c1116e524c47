#include "ZylWglApplication.h"
#include "GameWindow.h"
#include "HeapPolicy.h"
#include "MessageBoxService.h"
#include "MonotonicClock.h"
#include "ZylApplication.h"
#include "ZylCommandLine.h"
#include "ZylInputDispatch.h"
#include "ZylOpenGLCamera.h"
#include "ZylWglRenderer.h"
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace Zyl
{

namespace
{

const int EXIT_NO_APPLICATION = -1;
const int EXIT_WINDOW_REFUSED = -2;
const int EXIT_STARTUP_REFUSED = -3;
const int EXIT_NO_WINDOW = -4;

FramePacer::Clock gs_oPacingClock = &MonotonicClock::Seconds;
FramePacer::Sleep gs_oPacingSleep = &MonotonicClock::Sleep;

int Fail (int iExitCode, const std::string& rkMessage)
{
    MessageBoxService::Get().Show("Runtime Error", rkMessage);
    return iExitCode;
}

// The arguments as one command tail, as the Windows entry receives them.
std::string CommandTail (int iArgc, char** apcArgv)
{
    std::string kTail;
    for (int i = 1; i < iArgc; i++)
    {
        if (i > 1)
            kTail += ' ';
        kTail += apcArgv[i];
    }
    return kTail;
}

void AdoptCommandLine (int iArgc, char** apcArgv)
{
    std::string kTail = CommandTail(iArgc, apcArgv);
    if (kTail.empty())
        return;
    char* acCopy = StripQuotes(kTail.c_str());
    Application::AdoptArguments(new CommandLine(acCopy));
    delete[] acCopy;
}

// Removes and dispatches every waiting event; false once the window was
// closed or the application asked to quit. A redraw is a frame like any
// other and waits for its turn.
bool DispatchWaitingEvents (GameWindow& rkWindow, Application& rkApp, FramePacer& rkPacer,
    bool& rbHadEvent)
{
    SDL_Event kEvent;
    rbHadEvent = false;
    while (!Application::IsQuitRequested() && rkWindow.PollEvent(kEvent))
    {
        rbHadEvent = true;
        InputState kState = rkWindow.CurrentInputState();
        for (const InputCall& rkCall : WindowEvents::Translate(kEvent, kState))
        {
            if (rkCall.eKind == InputCall::REDRAW)
                rkPacer.AwaitFrame();
            if (!DispatchInput(rkApp, rkCall))
                return false;
        }
    }
    return !Application::IsQuitRequested();
}

// A frame runs whenever no event waits, paced to the display.
void RunLoop (GameWindow& rkWindow, Application& rkApp, FramePacer& rkPacer)
{
    for (;;)
    {
        bool bHadEvent = false;
        if (!DispatchWaitingEvents(rkWindow, rkApp, rkPacer, bHadEvent))
            return;
        if (!bHadEvent)
        {
            rkPacer.AwaitFrame();
            rkApp.RunFrame();
            if (Application::IsQuitRequested())
                return;
        }
    }
}

}

char* StripQuotes (const char* acText)
{
    const char* acStart = acText ? acText : "";
    size_t uiLength = std::strlen(acStart);
    if (acStart[0] == '"')
    {
        acStart++;
        uiLength--;
        if (uiLength > 0 && acStart[uiLength - 1] == '"')
            uiLength--;
    }
    char* acCopy = new char[uiLength + 1];
    std::memcpy(acCopy, acStart, uiLength);
    acCopy[uiLength] = 0;
    return acCopy;
}

void SetFramePacing (FramePacer::Clock oClock, FramePacer::Sleep oSleep)
{
    gs_oPacingClock = oClock ? oClock : &MonotonicClock::Seconds;
    gs_oPacingSleep = oSleep ? oSleep : &MonotonicClock::Sleep;
}

int RunApplication (int iArgc, char** apcArgv)
{
    Application* pkTheApp = Application::GetInstance();
    if (!pkTheApp)
    {
        std::fprintf(stderr, "Assertion failed: pkTheApp\n");
        return EXIT_NO_APPLICATION;
    }
    AdoptCommandLine(iArgc, apcArgv);
    HeapPolicy::KeepFreedMemory();
    if (!pkTheApp->PrepareWindow())
        return EXIT_WINDOW_REFUSED;

    int iWidth = Application::ClientWidth(), iHeight = Application::ClientHeight();
    GameWindow kWindow;
    if (!kWindow.Create(Application::TitleText(), Application::Left(), Application::Top(),
            iWidth, iHeight))
    {
        return Fail(EXIT_NO_WINDOW, "Couldn't open the window: " + kWindow.GetError());
    }
    Application::SetWindowHandle(kWindow.GetHandle());
    // A new window reports its place and size while it is made, before the
    // renderer exists.
    pkTheApp->WindowMoved(Application::Left(), Application::Top());
    pkTheApp->WindowResized(iWidth, iHeight);

    int iExitCode = 0;
    WglRenderer* pkRenderer = new WglRenderer(kWindow, iWidth, iHeight);
    Application::SetTheRenderer(pkRenderer);
    if (!pkRenderer->HasContext())
    {
        iExitCode = Fail(EXIT_NO_WINDOW, "Couldn't make the OpenGL context: "
            + pkRenderer->GetError());
    }
    else
    {
        Application::SetTheCamera(new OpenGLCamera((float)iWidth, (float)iHeight));
        // Where the driver waits for the display, the pacing below finds
        // its wait done; elsewhere it is the only bound on the frame rate.
        kWindow.SyncToDisplay();
        if (!pkTheApp->StartUp())
        {
            iExitCode = EXIT_STARTUP_REFUSED;
        }
        else
        {
            kWindow.Show();
            FramePacer kPacer(gs_oPacingClock, gs_oPacingSleep);
            kPacer.AwaitFrame();
            pkTheApp->Redraw();
            RunLoop(kWindow, *pkTheApp, kPacer);
            if (!Application::IsShutDownDone())
                pkTheApp->ShutDown();
            iExitCode = Application::GetExitCode();
        }
    }

    // The camera and the renderer go while the context is still current;
    // the window after them.
    Application::SetTheCamera(nullptr);
    Application::SetTheRenderer(nullptr);
    Application::SetWindowHandle(nullptr);
    return iExitCode;
}

}
