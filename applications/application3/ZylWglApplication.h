#ifndef ZYLWGLAPPLICATION_H
#define ZYLWGLAPPLICATION_H

#include "ZylFramePacer.h"

namespace Zyl
{

// The window-system half of the shell: the process entry that opens the
// application's window, makes the renderer and the camera, starts the
// application and runs a frame whenever no window event waits. The frames
// are paced (FramePacer) here, in the loop, and nowhere else: a program's
// frame called directly, as a benchmark does, runs unpaced, and the window's
// context waits for the display only once the entry has asked for it.
//
// Exit codes: 0 normal end, -1 no application object, -2 PrepareWindow
// refused, -3 StartUp refused, -4 no window or no OpenGL context, or the
// code the program gave to Application::RequestExit.
int RunApplication (int iArgc, char** apcArgv);

// The clock and the wait of the loop's frame pacing; tests give a fake clock
// whose wait only moves its time. Null restores the monotonic clock and a
// real sleep.
void SetFramePacing (FramePacer::Clock oClock, FramePacer::Sleep oSleep);

// A new copy of the text without a leading double quote and, in that case,
// without a trailing one; the caller frees it with delete[].
char* StripQuotes (const char* acText);

}

#endif
