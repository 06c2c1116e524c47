#ifndef ZYLWGLAPPLICATION_H
#define ZYLWGLAPPLICATION_H

namespace Zyl
{

// The window-system half of the shell: the process entry that opens the
// application's window, makes the renderer and the camera, starts the
// application and runs a frame whenever no window event waits.
//
// Exit codes: 0 normal end, -1 no application object, -2 PrepareWindow
// refused, -3 StartUp refused, -4 no window or no OpenGL context, or the
// code the program gave to Application::RequestExit.
int RunApplication (int iArgc, char** apcArgv);

// A new copy of the text without a leading double quote and, in that case,
// without a trailing one; the caller frees it with delete[].
char* StripQuotes (const char* acText);

}

#endif
