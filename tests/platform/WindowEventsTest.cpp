/*
 * Table tests for WindowEvents: Translate turns one SDL event plus the current input state into a
 * list of InputCalls, and VirtualKey and IsSpecialKey map keys to numeric key codes. The helpers
 * build zeroed SDL events carrying only the fields each case sets. Every case lists the calls it
 * expects in order, and each field is compared separately so that a failure names the case and the
 * field.
 */
#include "WindowEvents.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace Zyl;

namespace
{

SDL_Event Key (Uint32 uiType, SDL_Keycode iKey, Uint8 ucRepeat = 0)
{
    // Zeroing leaves every field the helper does not set at zero.
    SDL_Event kEvent = {};
    kEvent.type = uiType;
    kEvent.key.keysym.sym = iKey;
    kEvent.key.repeat = ucRepeat;
    return kEvent;
}

SDL_Event Text (const char* acText)
{
    SDL_Event kEvent = {};
    kEvent.type = SDL_TEXTINPUT;
    // The zeroed last byte stays, so the text is always terminated and longer text is cut.
    std::strncpy(kEvent.text.text, acText, sizeof(kEvent.text.text) - 1);
    return kEvent;
}

SDL_Event Motion (int iX, int iY, Uint32 uiButtons)
{
    SDL_Event kEvent = {};
    kEvent.type = SDL_MOUSEMOTION;
    kEvent.motion.x = iX;
    kEvent.motion.y = iY;
    kEvent.motion.state = uiButtons;
    return kEvent;
}

SDL_Event Button (Uint32 uiType, Uint8 ucButton, int iX, int iY)
{
    SDL_Event kEvent = {};
    kEvent.type = uiType;
    kEvent.button.button = ucButton;
    kEvent.button.x = iX;
    kEvent.button.y = iY;
    return kEvent;
}

SDL_Event Window (Uint8 ucEvent, int iData1 = 0, int iData2 = 0)
{
    SDL_Event kEvent = {};
    kEvent.type = SDL_WINDOWEVENT;
    kEvent.window.event = ucEvent;
    kEvent.window.data1 = iData1;
    kEvent.window.data2 = iData2;
    return kEvent;
}

// One expected call; fields that do not apply to its kind are zero.
struct Expected
{
    InputCall::Kind eKind;
    int iKey, iButton, iState, iX, iY;
    unsigned int uiModifiers;
};

struct Case
{
    const char* acWhat;
    SDL_Event kEvent;
    // The pointer position, held buttons and modifiers in effect when the event arrives.
    InputState kState;
    std::vector<Expected> kCalls;
};

}

TEST(WindowEvents, TranslationTable)
{
    // Key events carry no position, so the expected key calls take x 7 and y 9 from this state.
    const InputState kAt = { 7, 9, 0, 0 };
    const InputState kShift = { 7, 9, 0, KMOD_LSHIFT };
    const InputState kControl = { 7, 9, 0, KMOD_LCTRL };
    const InputState kLeftHeld = { 7, 9, SDL_BUTTON_LMASK, 0 };
    // Modifier worked examples: a right drag with shift gives 2 | 4; a left press with shift gives
    // 1 | 4; a middle press with left held gives 1 | 16; releasing the held left button gives 0,
    // so the released button is not counted.
    const Case akCases[] = {
        { "Escape arrives as a character", Key(SDL_KEYDOWN, SDLK_ESCAPE), kAt,
            { { InputCall::CHAR_DOWN, 27, 0, 0, 7, 9, 0 } } },
        { "Enter too", Key(SDL_KEYDOWN, SDLK_RETURN), kAt,
            { { InputCall::CHAR_DOWN, 13, 0, 0, 7, 9, 0 } } },
        { "a letter's press comes as text", Key(SDL_KEYDOWN, SDLK_w), kAt, {} },
        { "typed w", Text("w"), kAt, { { InputCall::CHAR_DOWN, 'w', 0, 0, 7, 9, 0 } } },
        { "typed text, non-ASCII dropped", Text("a\xc3\xa9" "b"), kAt,
            { { InputCall::CHAR_DOWN, 'a', 0, 0, 7, 9, 0 },
              { InputCall::CHAR_DOWN, 'b', 0, 0, 7, 9, 0 } } },
        { "W released comes back upper-case", Key(SDL_KEYUP, SDLK_w), kAt,
            { { InputCall::CHAR_UP, 'W', 0, 0, 7, 9, 0 } } },
        { "F10 is special", Key(SDL_KEYDOWN, SDLK_F10), kAt,
            { { InputCall::SPECIAL_DOWN, 121, 0, 0, 7, 9, 0 } } },
        { "F10 released", Key(SDL_KEYUP, SDLK_F10), kAt,
            { { InputCall::SPECIAL_UP, 121, 0, 0, 7, 9, 0 } } },
        { "Delete's press is not heard", Key(SDL_KEYDOWN, SDLK_DELETE), kAt, {} },
        { "Delete's release is", Key(SDL_KEYUP, SDLK_DELETE), kAt,
            { { InputCall::CHAR_UP, 46, 0, 0, 7, 9, 0 } } },
        { "an arrow's auto-repeat", Key(SDL_KEYDOWN, SDLK_UP, 1), kAt,
            { { InputCall::SPECIAL_DOWN, 38, 0, 0, 7, 9, 0 } } },
        { "Insert is special", Key(SDL_KEYDOWN, SDLK_INSERT), kAt,
            { { InputCall::SPECIAL_DOWN, 45, 0, 0, 7, 9, 0 } } },
        { "Shift's release", Key(SDL_KEYUP, SDLK_LSHIFT), kAt,
            { { InputCall::CHAR_UP, 16, 0, 0, 7, 9, 0 } } },
        { "Alt is a system key", Key(SDL_KEYDOWN, SDLK_LALT), kAt, {} },
        { "Control-A types 1", Key(SDL_KEYDOWN, SDLK_a), kControl,
            { { InputCall::CHAR_DOWN, 1, 0, 0, 7, 9, 0 } } },
        { "right-drag", Motion(30, 40, SDL_BUTTON_RMASK), kShift,
            { { InputCall::MOUSE_DRAG, 0, 0, 0, 30, 40, 2 | 4 } } },
        { "hover", Motion(30, 40, 0), kShift, { { InputCall::MOUSE_HOVER, 0, 0, 0, 30, 40, 0 } } },
        { "left press with shift", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), kShift,
            { { InputCall::MOUSE_BUTTON, 0, 0, 1, 5, 6, 1 | 4 } } },
        { "left release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6), kLeftHeld,
            { { InputCall::MOUSE_BUTTON, 0, 0, 0, 5, 6, 0 } } },
        { "middle press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2), kLeftHeld,
            { { InputCall::MOUSE_BUTTON, 0, 1, 1, 1, 2, 1 | 16 } } },
        { "extra buttons are not heard", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2), kAt, {} },
        { "closing the window quits", Window(SDL_WINDOWEVENT_CLOSE), kAt,
            { { InputCall::QUIT, 0, 0, 0, 0, 0, 0 } } },
        { "resize", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), kAt,
            { { InputCall::RESIZED, 0, 0, 0, 640, 480, 0 } } },
        { "move", Window(SDL_WINDOWEVENT_MOVED, 12, 34), kAt,
            { { InputCall::MOVED, 0, 0, 0, 12, 34, 0 } } },
        { "expose redraws", Window(SDL_WINDOWEVENT_EXPOSED), kAt,
            { { InputCall::REDRAW, 0, 0, 0, 0, 0, 0 } } },
    };
    for (const Case& rkCase : akCases)
    {
        std::vector<InputCall> kCalls = WindowEvents::Translate(rkCase.kEvent, rkCase.kState);
        // Asserted first so that a shorter result is never indexed below.
        ASSERT_EQ(rkCase.kCalls.size(), kCalls.size()) << rkCase.acWhat;
        for (size_t i = 0; i < kCalls.size(); i++)
        {
            const Expected& rkWant = rkCase.kCalls[i];
            const InputCall& rkGot = kCalls[i];
            EXPECT_EQ(rkWant.eKind, rkGot.eKind) << rkCase.acWhat;
            EXPECT_EQ(rkWant.iKey, rkGot.iKey) << rkCase.acWhat;
            EXPECT_EQ(rkWant.iButton, rkGot.iButton) << rkCase.acWhat;
            EXPECT_EQ(rkWant.iState, rkGot.iState) << rkCase.acWhat;
            EXPECT_EQ(rkWant.iX, rkGot.iX) << rkCase.acWhat;
            EXPECT_EQ(rkWant.iY, rkGot.iY) << rkCase.acWhat;
            EXPECT_EQ(rkWant.uiModifiers, rkGot.uiModifiers) << rkCase.acWhat;
        }
    }
}

TEST(WindowEvents, VirtualKeys)
{
    // Checks both ends of the letter, digit, function-key and keypad ranges; right Alt maps to 0.
    const struct { SDL_Keycode iKey; int iVirtualKey; } akCases[] = {
        { SDLK_a, 'A' }, { SDLK_z, 'Z' }, { SDLK_0, '0' }, { SDLK_9, '9' },
        { SDLK_F1, 112 }, { SDLK_F12, 123 }, { SDLK_PAGEUP, 33 }, { SDLK_HOME, 36 },
        { SDLK_KP_0, 96 }, { SDLK_KP_9, 105 }, { SDLK_COMMA, 188 }, { SDLK_RALT, 0 },
    };
    for (const auto& rkCase : akCases)
        EXPECT_EQ(rkCase.iVirtualKey, WindowEvents::VirtualKey(rkCase.iKey)) << rkCase.iKey;
    // Key 40 is special, while 46 and 27 are not; in the table, Delete's release and Escape arrive
    // as character calls.
    EXPECT_TRUE(WindowEvents::IsSpecialKey(40));
    EXPECT_FALSE(WindowEvents::IsSpecialKey(46));
    EXPECT_FALSE(WindowEvents::IsSpecialKey(27));
}
