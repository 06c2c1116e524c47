/*
 * Tests DispatchInput: each InputCall kind reaches its one Application operation with the fields
 * it uses, and QUIT reaches none and returns false. A right-button motion event translated by
 * WindowEvents becomes a drag.
 */
#include "ZylApplication.h"
#include "ZylInputDispatch.h"
#include <gtest/gtest.h>
#include <string>

using namespace Zyl;

namespace
{

// Writes each call it receives as a line of text.
class ListeningApplication : public Application
{
public:
    ListeningApplication () : Application("Listen", 0, 0, 64, 48, ColorRGB(0, 0, 0), false) {}

    void WindowMoved (int iX, int iY) override { Log("moved", iX, iY); }
    void WindowResized (int iW, int iH) override { Log("resized", iW, iH); }
    void RunFrame () override { Log("frame", 0, 0); }
    void CharDown (unsigned char uc, int iX, int iY) override { Log("char down", uc, iX, iY); }
    void CharUp (unsigned char uc, int iX, int iY) override { Log("char up", uc, iX, iY); }
    void SpecialDown (int i, int iX, int iY) override { Log("special down", i, iX, iY); }
    void SpecialUp (int i, int iX, int iY) override { Log("special up", i, iX, iY); }
    void MouseButton (int iB, int iS, int iX, int iY, unsigned int uiM) override
    {
        Log("button", iB, iS, iX, iY, (int)uiM);
    }
    void MouseDrag (int iX, int iY, unsigned int uiM) override { Log("drag", iX, iY, (int)uiM); }
    void MouseHover (int iX, int iY) override { Log("hover", iX, iY); }

    // Logs the name and each argument as an int, so a character shows as its code: 'w' becomes
    // 119.
    template <class... Args>
    void Log (const char* acWhat, Args... akArgs)
    {
        m_kLog += acWhat;
        for (int iArg : { (int)akArgs... })
            m_kLog += " " + std::to_string(iArg);
        m_kLog += ";";
    }

    std::string m_kLog;
};

// Fields are given in the order InputCall declares them, which brace initialisation follows.
InputCall Call (InputCall::Kind eKind, int iKey, int iButton, int iState, int iX, int iY,
    unsigned int uiModifiers)
{
    return { eKind, iKey, iButton, iState, iX, iY, uiModifiers };
}

}

TEST(InputDispatch, EveryCallReachesItsOperation)
{
    struct Case { InputCall kCall; const char* acLog; };
    // Each kind reads only its own fields: REDRAW runs a frame, and MOUSE_BUTTON passes button,
    // state, position and modifiers while ignoring the key.
    const Case akCases[] = {
        { Call(InputCall::MOVED, 0, 0, 0, 5, 6, 0), "moved 5 6;" },
        { Call(InputCall::RESIZED, 0, 0, 0, 800, 600, 0), "resized 800 600;" },
        { Call(InputCall::REDRAW, 0, 0, 0, 0, 0, 0), "frame 0 0;" },
        { Call(InputCall::CHAR_DOWN, 'w', 0, 0, 1, 2, 0), "char down 119 1 2;" },
        { Call(InputCall::CHAR_UP, 'W', 0, 0, 1, 2, 0), "char up 87 1 2;" },
        { Call(InputCall::SPECIAL_DOWN, 121, 0, 0, 1, 2, 0), "special down 121 1 2;" },
        { Call(InputCall::SPECIAL_UP, 38, 0, 0, 1, 2, 0), "special up 38 1 2;" },
        { Call(InputCall::MOUSE_BUTTON, 0, 2, 1, 3, 4, 6), "button 2 1 3 4 6;" },
        { Call(InputCall::MOUSE_DRAG, 0, 0, 0, 3, 4, 2), "drag 3 4 2;" },
        { Call(InputCall::MOUSE_HOVER, 0, 0, 0, 3, 4, 0), "hover 3 4;" },
    };
    for (const Case& rkCase : akCases)
    {
        // A fresh application for each case, so each log holds exactly one call.
        ListeningApplication kApp;
        EXPECT_TRUE(DispatchInput(kApp, rkCase.kCall));
        EXPECT_EQ(rkCase.acLog, kApp.m_kLog);
    }

    ListeningApplication kApp;
    EXPECT_FALSE(DispatchInput(kApp, Call(InputCall::QUIT, 0, 0, 0, 0, 0, 0)));
    EXPECT_EQ("", kApp.m_kLog);
}

TEST(InputDispatch, RightDragFromTheWindowReachesMouseDrag)
{
    SDL_Event kEvent = {};
    kEvent.type = SDL_MOUSEMOTION;
    kEvent.motion.x = 40;
    kEvent.motion.y = 50;
    kEvent.motion.state = SDL_BUTTON_RMASK;
    ListeningApplication kApp;
    // With every InputState field at zero, the right-button mask in the motion state becomes
    // modifier 2 in the drag.
    for (const InputCall& rkCall : WindowEvents::Translate(kEvent, InputState{ 0, 0, 0, 0 }))
        DispatchInput(kApp, rkCall);
    EXPECT_EQ("drag 40 50 2;", kApp.m_kLog);
}
