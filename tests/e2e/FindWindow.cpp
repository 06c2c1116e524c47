// Waits for a viewable window with the given process id, class and title
// (each optional) and prints its id. Windows that vanish while they are
// looked at, as other programs' windows do, are passed over instead of
// ending the search with an X error.
//   FindWindow [--pid PID] [--class CLASS] [--title TITLE] [--timeout SECONDS]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

// The search criteria: a negative pid or a null class or title means that criterion is not
// checked, so with no options any viewable window matches.
struct Wanted
{
    // Compared as decimal text with the window's _NET_WM_PID, so "--pid 0042" is read by atol as
    // 42 and matches a property that reads "42".
    long lPid = -1;
    const char* acClass = nullptr;
    const char* acTitle = nullptr;
};

// Returning 0 lets the program go on after an X error, such as a window that was destroyed between
// XQueryTree and a later query; the caller then sees that request's failure and treats the window
// as no match.
int PassOver (Display*, XErrorEvent*)
{
    return 0;
}

// The window's property of the given type as text; empty when it has none
// (or the window is gone).
std::string Property (Display* pkDisplay, Window ulWindow, const char* acName, Atom ulType)
{
    Atom ulActual = None;
    int iFormat = 0;
    unsigned long ulItems = 0, ulAfter = 0;
    unsigned char* pucData = nullptr;
    std::string kValue;
    // Asks for up to 1024 32-bit units of the property, does not delete it, and asks for the given
    // type; a property of another type yields no matching data, which the type check below
    // rejects.
    if (XGetWindowProperty(pkDisplay, ulWindow, XInternAtom(pkDisplay, acName, False), 0, 1024,
            False, ulType, &ulActual, &iFormat, &ulItems, &ulAfter, &pucData) == Success
        && pucData)
    {
        // Format 8 data is taken as text of ulItems bytes. Xlib hands back format-32 data as an
        // array of long, so the first item is read as unsigned long and turned into decimal text,
        // e.g. a pid of 4242 gives "4242".
        if (ulActual == ulType && iFormat == 8)
            kValue.assign((const char*)pucData, ulItems);
        else if (ulActual == ulType && iFormat == 32 && ulItems > 0)
            kValue = std::to_string(*(const unsigned long*)pucData);
    }
    // Freed whenever Xlib returned data, including data whose type or format did not qualify.
    if (pucData)
        XFree(pucData);
    return kValue;
}

// Checks run in this order: viewable, then pid, then class, then title. Any failed query, as for a
// window that has gone, counts as no match.
bool Matches (Display* pkDisplay, Window ulWindow, const Wanted& rkWanted)
{
    XWindowAttributes kAttributes;
    if (!XGetWindowAttributes(pkDisplay, ulWindow, &kAttributes)
        || kAttributes.map_state != IsViewable)
    {
        return false;
    }
    if (rkWanted.lPid >= 0
        && Property(pkDisplay, ulWindow, "_NET_WM_PID", XA_CARDINAL) != std::to_string(rkWanted.lPid))
    {
        return false;
    }
    if (rkWanted.acClass)
    {
        XClassHint kHint = {};
        if (!XGetClassHint(pkDisplay, ulWindow, &kHint))
            return false;
        // Only the class part of WM_CLASS is compared, not the instance name, and the comparison
        // is exact and case-sensitive.
        bool bSame = kHint.res_class && std::strcmp(kHint.res_class, rkWanted.acClass) == 0;
        XFree(kHint.res_name);
        XFree(kHint.res_class);
        if (!bSame)
            return false;
    }
    if (rkWanted.acTitle)
    {
        // Prefers the UTF-8 title. A window without it, or with an empty one, falls back to
        // WM_NAME of type STRING, and the title must then equal the wanted one exactly.
        std::string kTitle = Property(pkDisplay, ulWindow, "_NET_WM_NAME",
            XInternAtom(pkDisplay, "UTF8_STRING", False));
        if (kTitle.empty())
            kTitle = Property(pkDisplay, ulWindow, "WM_NAME", XA_STRING);
        if (kTitle != rkWanted.acTitle)
            return false;
    }
    return true;
}

// The first matching window in the tree under ulWindow, depth first; 0 if none.
Window Search (Display* pkDisplay, Window ulWindow, const Wanted& rkWanted)
{
    Window ulRoot = 0, ulParent = 0;
    Window* pulChildren = nullptr;
    unsigned int uiCount = 0;
    if (!XQueryTree(pkDisplay, ulWindow, &ulRoot, &ulParent, &pulChildren, &uiCount))
        return 0;
    Window ulFound = 0;
    // Stops at the first hit. A window that matches is returned without looking into its own
    // children, while one that does not match is searched in depth before its next sibling.
    for (unsigned int i = 0; i < uiCount && !ulFound; i++)
    {
        if (Matches(pkDisplay, pulChildren[i], rkWanted))
            ulFound = pulChildren[i];
        else
            ulFound = Search(pkDisplay, pulChildren[i], rkWanted);
    }
    if (pulChildren)
        XFree(pulChildren);
    return ulFound;
}

}

int main (int iArgc, char** apcArgv)
{
    Wanted kWanted;
    double dTimeout = 30.0;
    // Options come in pairs, so an even argc means one option lacks its value, e.g. "FindWindow
    // --pid" has argc 2.
    bool bUsage = (iArgc % 2 == 0);
    for (int i = 1; i + 1 < iArgc; i += 2)
    {
        if (std::strcmp(apcArgv[i], "--pid") == 0)
            kWanted.lPid = std::atol(apcArgv[i + 1]);
        else if (std::strcmp(apcArgv[i], "--class") == 0)
            kWanted.acClass = apcArgv[i + 1];
        else if (std::strcmp(apcArgv[i], "--title") == 0)
            kWanted.acTitle = apcArgv[i + 1];
        else if (std::strcmp(apcArgv[i], "--timeout") == 0)
            dTimeout = std::atof(apcArgv[i + 1]);
        else
            bUsage = true;
    }
    if (bUsage)
    {
        std::fprintf(stderr, "usage: FindWindow [--pid PID] [--class CLASS] [--title TITLE] "
            "[--timeout SECONDS]\n");
        return 2;
    }
    Display* pkDisplay = XOpenDisplay(nullptr);
    if (!pkDisplay)
    {
        std::fprintf(stderr, "FindWindow: no display\n");
        return 1;
    }
    // Installed before the first search, so errors from vanishing windows never reach Xlib's
    // default handler.
    XSetErrorHandler(&PassOver);
    // The tree is searched once before the time is first checked, so a timeout of 0 or below still
    // gets one full search.
    auto kEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeout);
    Window ulFound = 0;
    while (!(ulFound = Search(pkDisplay, DefaultRootWindow(pkDisplay), kWanted))
        && std::chrono::steady_clock::now() < kEnd)
    {
        // Polls the whole tree every 100 ms until a match appears or the deadline passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(pkDisplay);
    // Exit status 1 means nothing matched before the timeout; nothing is printed then.
    if (!ulFound)
        return 1;
    // Printed in decimal, a form that CloseWindow's strtoul with base 0 reads back.
    std::printf("%lu\n", (unsigned long)ulFound);
    return 0;
}
