/*
 * Routes one translated window event to the application's matching virtual call, passing its
 * position, key, button and modifier fields through. Only the quit notification returns false, and
 * it calls nothing; every other kind returns true.
 */
#include "ZylInputDispatch.h"
#include "ZylApplication.h"

namespace Zyl
{

bool DispatchInput (Application& rkApp, const InputCall& rkCall)
{
    switch (rkCall.eKind)
    {
    case InputCall::QUIT:
        return false;
    case InputCall::MOVED:
        rkApp.WindowMoved(rkCall.iX, rkCall.iY);
        break;
    case InputCall::RESIZED:
        rkApp.WindowResized(rkCall.iX, rkCall.iY);
        break;
    case InputCall::REDRAW:
        rkApp.Redraw();
        break;
    case InputCall::CHAR_DOWN:
        // The key is narrowed to unsigned char, so a code above 255 keeps only its low byte: 321
        // arrives as 65.
        rkApp.CharDown((unsigned char)rkCall.iKey, rkCall.iX, rkCall.iY);
        break;
    case InputCall::CHAR_UP:
        rkApp.CharUp((unsigned char)rkCall.iKey, rkCall.iX, rkCall.iY);
        break;
    case InputCall::SPECIAL_DOWN:
        rkApp.SpecialDown(rkCall.iKey, rkCall.iX, rkCall.iY);
        break;
    case InputCall::SPECIAL_UP:
        rkApp.SpecialUp(rkCall.iKey, rkCall.iX, rkCall.iY);
        break;
    case InputCall::MOUSE_BUTTON:
        rkApp.MouseButton(rkCall.iButton, rkCall.iState, rkCall.iX, rkCall.iY, rkCall.uiModifiers);
        break;
    case InputCall::MOUSE_DRAG:
        rkApp.MouseDrag(rkCall.iX, rkCall.iY, rkCall.uiModifiers);
        break;
    case InputCall::MOUSE_HOVER:
        rkApp.MouseHover(rkCall.iX, rkCall.iY);
        break;
    }
    return true;
}

}
