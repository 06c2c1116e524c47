#ifndef WINDOWEVENTS_H
#define WINDOWEVENTS_H

#include <SDL2/SDL_events.h>
#include <vector>

namespace Zyl
{

// One call of the application that a window event stands for. Key codes are
// Windows virtual-key numbers and the modifier word carries the Windows
// mouse-message bits, which is what the application was written against.
struct InputCall
{
    enum Kind
    {
        QUIT,           // the window was closed
        MOVED,          // iX, iY: new position
        RESIZED,        // iX, iY: new client width and height
        REDRAW,
        CHAR_DOWN,      // iKey: the character
        CHAR_UP,        // iKey: low byte of the virtual-key code
        SPECIAL_DOWN,   // iKey: virtual-key code of a special key
        SPECIAL_UP,
        MOUSE_BUTTON,   // iButton, iState, uiModifiers
        MOUSE_DRAG,     // uiModifiers
        MOUSE_HOVER
    };

    Kind eKind;
    int iKey;
    int iButton;
    int iState;
    int iX;
    int iY;
    unsigned int uiModifiers;
};

// What the translation needs besides the event: the cursor position in
// client pixels (keyboard calls carry it), the held mouse buttons
// (SDL_BUTTON masks) and the held keyboard modifiers (SDL_Keymod).
struct InputState
{
    int iCursorX;
    int iCursorY;
    unsigned int uiMouseButtons;
    unsigned int uiKeyModifiers;
};

class WindowEvents
{
public:
    // Windows virtual-key numbers and modifier bits.
    enum
    {
        VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27,
        VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
        VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
        VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F12 = 123,
        MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16
    };

    // The calls an event stands for, in order (usually one, none for events
    // the application does not hear of, several for typed text).
    static std::vector<InputCall> Translate (const SDL_Event& rkEvent,
        const InputState& rkState);

    // The virtual-key number of a key; 0 for keys the application never
    // hears of (Alt, which Windows sends as a system key, and unknown keys).
    static int VirtualKey (SDL_Keycode iKey);

    // F1 to F12, Page Up, Page Down, End, Home, the arrows and Insert.
    static bool IsSpecialKey (int iVirtualKey);

private:
    static unsigned int Modifiers (unsigned int uiMouseButtons, unsigned int uiKeyModifiers);
};

}

#endif
