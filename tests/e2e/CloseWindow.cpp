// Asks a window to close as a window manager's close box does: the
// WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol. Under a bare X
// server (Xvfb without a window manager) nothing else sends it.
//   CloseWindow <window id>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

int main (int iArgc, char** apcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: CloseWindow <window id>\n");
        return 2;
    }
    Display* pkDisplay = XOpenDisplay(nullptr);
    if (!pkDisplay)
    {
        std::fprintf(stderr, "CloseWindow: no display\n");
        return 1;
    }
    XEvent kEvent = {};
    kEvent.xclient.type = ClientMessage;
    kEvent.xclient.window = (Window)std::strtoul(apcArgv[1], nullptr, 0);
    kEvent.xclient.message_type = XInternAtom(pkDisplay, "WM_PROTOCOLS", False);
    kEvent.xclient.format = 32;
    kEvent.xclient.data.l[0] = (long)XInternAtom(pkDisplay, "WM_DELETE_WINDOW", False);
    kEvent.xclient.data.l[1] = CurrentTime;
    Status iSent = XSendEvent(pkDisplay, kEvent.xclient.window, False, NoEventMask, &kEvent);
    XCloseDisplay(pkDisplay);
    return iSent ? 0 : 1;
}
