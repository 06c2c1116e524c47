/*
 * Turns SDL events into the Windows-style input calls the application expects: keys become
 * virtual-key numbers, mouse buttons and held modifiers become MK_ bits, and window events become
 * quit, move, resize or redraw calls. Translate keeps no state of its own, so the caller supplies
 * the cursor position, held buttons and key modifiers in an InputState. A printable key press
 * makes no call itself, because its character arrives as a text event. Only Backspace, Tab,
 * Return, Escape and control-letters make a character call from the key event.
 */
#include "WindowEvents.h"

namespace Zyl
{

namespace
{

InputCall MakeCall (InputCall::Kind eKind, int iX = 0, int iY = 0)
{
    InputCall kCall = { eKind, 0, 0, 0, iX, iY, 0 };
    return kCall;
}

struct KeyName
{
    SDL_Keycode iKey;
    int iVirtualKey;
};

// Keys whose virtual-key number is not their own character.
const KeyName gs_akKeys[] = {
    { SDLK_BACKSPACE, 8 }, { SDLK_TAB, 9 }, { SDLK_RETURN, 13 }, { SDLK_KP_ENTER, 13 },
    { SDLK_LSHIFT, 16 }, { SDLK_RSHIFT, 16 }, { SDLK_LCTRL, 17 }, { SDLK_RCTRL, 17 },
    { SDLK_PAUSE, 19 }, { SDLK_CAPSLOCK, 20 }, { SDLK_ESCAPE, 27 }, { SDLK_SPACE, 32 },
    { SDLK_PAGEUP, 33 }, { SDLK_PAGEDOWN, 34 }, { SDLK_END, 35 }, { SDLK_HOME, 36 },
    { SDLK_LEFT, 37 }, { SDLK_UP, 38 }, { SDLK_RIGHT, 39 }, { SDLK_DOWN, 40 },
    { SDLK_PRINTSCREEN, 44 }, { SDLK_INSERT, 45 }, { SDLK_DELETE, 46 },
    { SDLK_KP_MULTIPLY, 106 }, { SDLK_KP_PLUS, 107 }, { SDLK_KP_MINUS, 109 },
    { SDLK_KP_PERIOD, 110 }, { SDLK_KP_DIVIDE, 111 },
    { SDLK_NUMLOCKCLEAR, 144 }, { SDLK_SCROLLLOCK, 145 },
    { SDLK_SEMICOLON, 186 }, { SDLK_EQUALS, 187 }, { SDLK_COMMA, 188 }, { SDLK_MINUS, 189 },
    { SDLK_PERIOD, 190 }, { SDLK_SLASH, 191 }, { SDLK_BACKQUOTE, 192 },
    { SDLK_LEFTBRACKET, 219 }, { SDLK_BACKSLASH, 220 }, { SDLK_RIGHTBRACKET, 221 },
    { SDLK_QUOTE, 222 },
};

// Keys whose press Windows translates into a character message of its own.
bool TranslatesToCharacter (int iVirtualKey)
{
    return iVirtualKey == WindowEvents::VK_BACK || iVirtualKey == WindowEvents::VK_TAB
        || iVirtualKey == WindowEvents::VK_RETURN || iVirtualKey == WindowEvents::VK_ESCAPE;
}

}

int WindowEvents::VirtualKey (SDL_Keycode iKey)
{
    // Letters map to their upper-case character, e.g. SDLK_c gives 'A' + 2 = 'C'.
    if (iKey >= SDLK_a && iKey <= SDLK_z)
        return 'A' + (iKey - SDLK_a);
    // SDL's digit keycodes are the ASCII digits, which are also their virtual-key numbers.
    if (iKey >= SDLK_0 && iKey <= SDLK_9)
        return iKey;
    // F1 to F12 run consecutively in both numberings, so F5 gives 112 + 4 = 116.
    if (iKey >= SDLK_F1 && iKey <= SDLK_F12)
        return VK_F1 + (iKey - SDLK_F1);
    // Keypad 1 to 9 become 97 to 105; keypad 0 is tested on its own because SDL numbers it after
    // keypad 9.
    if (iKey >= SDLK_KP_1 && iKey <= SDLK_KP_9)
        return 97 + (iKey - SDLK_KP_1);
    if (iKey == SDLK_KP_0)
        return 96;
    // Any other key is searched for in the table; a key missing from it, such as Alt, yields 0.
    for (const KeyName& rkKey : gs_akKeys)
    {
        if (rkKey.iKey == iKey)
            return rkKey.iVirtualKey;
    }
    return 0;
}

bool WindowEvents::IsSpecialKey (int iVirtualKey)
{
    // Delete (46) is not in these ranges, so it takes the character branches in Translate.
    return (iVirtualKey >= VK_F1 && iVirtualKey <= VK_F12)
        || (iVirtualKey >= VK_PRIOR && iVirtualKey <= VK_DOWN)
        || iVirtualKey == VK_INSERT;
}

unsigned int WindowEvents::Modifiers (unsigned int uiMouseButtons, unsigned int uiKeyModifiers)
{
    // Each bit is mapped on its own, e.g. the left button held with Shift gives MK_LBUTTON |
    // MK_SHIFT = 5.
    unsigned int uiBits = 0;
    if (uiMouseButtons & SDL_BUTTON_LMASK)
        uiBits |= MK_LBUTTON;
    if (uiMouseButtons & SDL_BUTTON_RMASK)
        uiBits |= MK_RBUTTON;
    if (uiMouseButtons & SDL_BUTTON_MMASK)
        uiBits |= MK_MBUTTON;
    if (uiKeyModifiers & KMOD_SHIFT)
        uiBits |= MK_SHIFT;
    if (uiKeyModifiers & KMOD_CTRL)
        uiBits |= MK_CONTROL;
    return uiBits;
}

std::vector<InputCall> WindowEvents::Translate (const SDL_Event& rkEvent,
    const InputState& rkState)
{
    std::vector<InputCall> kCalls;
    switch (rkEvent.type)
    {
    case SDL_QUIT:
        kCalls.push_back(MakeCall(InputCall::QUIT));
        break;

    case SDL_WINDOWEVENT:
        switch (rkEvent.window.event)
        {
        // Closing the window quits just as SDL_QUIT does.
        case SDL_WINDOWEVENT_CLOSE:
            kCalls.push_back(MakeCall(InputCall::QUIT));
            break;
        case SDL_WINDOWEVENT_MOVED:
            // data1 and data2 hold the new position here and the new size for a resize.
            kCalls.push_back(MakeCall(InputCall::MOVED, rkEvent.window.data1, rkEvent.window.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            kCalls.push_back(MakeCall(InputCall::RESIZED, rkEvent.window.data1, rkEvent.window.data2));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            kCalls.push_back(MakeCall(InputCall::REDRAW));
            break;
        default:
            break;
        }
        break;

    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        int iVirtualKey = VirtualKey(rkEvent.key.keysym.sym);
        if (iVirtualKey == 0)
            break;
        bool bDown = (rkEvent.type == SDL_KEYDOWN);
        // Key events carry no position, so keyboard calls take the cursor position from the state.
        InputCall kCall = MakeCall(InputCall::CHAR_DOWN, rkState.iCursorX, rkState.iCursorY);
        // Special keys report both press and release with their virtual-key code; other keys fall
        // to the character branches below.
        if (IsSpecialKey(iVirtualKey))
        {
            kCall.eKind = bDown ? InputCall::SPECIAL_DOWN : InputCall::SPECIAL_UP;
            kCall.iKey = iVirtualKey;
        }
        else if (!bDown)
        {
            // A released key reports its virtual-key code, so a letter comes
            // back upper-case whatever was typed.
            kCall.eKind = InputCall::CHAR_UP;
            // The low byte keeps the virtual-key number, e.g. the semicolon key releases as 186,
            // not ';'.
            kCall.iKey = iVirtualKey & 0xff;
        }
        else if (TranslatesToCharacter(iVirtualKey))
        {
            // These keys get no text event, so the press itself is the character, e.g. Return
            // gives 13.
            kCall.iKey = iVirtualKey;
        }
        else if ((rkState.uiKeyModifiers & KMOD_CTRL) && iVirtualKey >= 'A' && iVirtualKey <= 'Z')
        {
            // Control with a letter types the control character; no text
            // event comes for it.
            kCall.iKey = iVirtualKey - 'A' + 1;
        }
        else
        {
            // Printable characters arrive as text events.
            break;
        }
        // Only keys that reach this line make a call, e.g. Ctrl+C arrives as 'C' and is sent as
        // 'C' - 'A' + 1 = 3.
        kCalls.push_back(kCall);
        break;
    }

    case SDL_TEXTINPUT:
        // Each printable ASCII byte becomes one call. Bytes outside 32 to 126 are dropped, and
        // that includes every byte of a multi-byte UTF-8 character.
        for (const char* acAt = rkEvent.text.text; *acAt; acAt++)
        {
            unsigned char ucChar = (unsigned char)*acAt;
            if (ucChar >= 32 && ucChar <= 126)
            {
                InputCall kCall = MakeCall(InputCall::CHAR_DOWN, rkState.iCursorX, rkState.iCursorY);
                kCall.iKey = ucChar;
                kCalls.push_back(kCall);
            }
        }
        break;

    case SDL_MOUSEMOTION:
    {
        // Motion takes the button mask that SDL reports with the event rather than the mask held
        // in the state.
        unsigned int uiModifiers = Modifiers(rkEvent.motion.state, rkState.uiKeyModifiers);
        bool bDragging = (uiModifiers & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) != 0;
        InputCall kCall = MakeCall(bDragging ? InputCall::MOUSE_DRAG : InputCall::MOUSE_HOVER,
            rkEvent.motion.x, rkEvent.motion.y);
        // Hover calls carry no modifiers, even while Shift or Control is held.
        kCall.uiModifiers = bDragging ? uiModifiers : 0;
        kCalls.push_back(kCall);
        break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        int iButton;
        // Only the left, middle and right buttons are heard of; any other button returns no call.
        switch (rkEvent.button.button)
        {
        case SDL_BUTTON_LEFT: iButton = 0; break;
        case SDL_BUTTON_MIDDLE: iButton = 1; break;
        case SDL_BUTTON_RIGHT: iButton = 2; break;
        default: return kCalls;
        }
        bool bDown = (rkEvent.type == SDL_MOUSEBUTTONDOWN);
        // The modifier word describes the buttons after the change.
        unsigned int uiButtons = rkState.uiMouseButtons;
        // E.g. releasing the left button while the right is held leaves only SDL_BUTTON_RMASK, so
        // the modifiers are MK_RBUTTON.
        unsigned int uiMask = SDL_BUTTON(rkEvent.button.button);
        uiButtons = bDown ? (uiButtons | uiMask) : (uiButtons & ~uiMask);
        InputCall kCall = MakeCall(InputCall::MOUSE_BUTTON, rkEvent.button.x, rkEvent.button.y);
        kCall.iButton = iButton;
        kCall.iState = bDown ? 1 : 0;
        kCall.uiModifiers = Modifiers(uiButtons, rkState.uiKeyModifiers);
        kCalls.push_back(kCall);
        break;
    }

    default:
        break;
    }
    return kCalls;
}

}
