#ifndef ZYLINPUTDISPATCH_H
#define ZYLINPUTDISPATCH_H

#include "WindowEvents.h"

namespace Zyl
{

class Application;

// Hands one translated window event to the application, as the window
// procedure does with a window message. False for the quit notification,
// which ends the message loop.
bool DispatchInput (Application& rkApplication, const InputCall& rkCall);

}

#endif
