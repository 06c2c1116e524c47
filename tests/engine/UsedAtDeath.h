#ifndef USEDATDEATH_H
#define USEDATDEATH_H

#include <gtest/gtest.h>
#include <cstdlib>
#include <thread>

// What a thread keeps for its next pass (words of nested passes, arrays of
// saves, room for views) dies with the thread, before the objects made
// before its first pass. Runs, each in a process of its own, an object of
// the class made as a static and as a thread_local of a thread of its own,
// used (Use) once before the thread ends; the class uses it again when it
// dies, and ends the process with an error when that goes wrong, since it
// may die after the test's checks have ended. Both must exit cleanly.
template <class UsedObject>
void ExpectUseAtDeathToEndCleanly ()
{
    {
        SCOPED_TRACE("static, after the thread used it");
        // Statics die after the thread's thread_local objects.
        EXPECT_EXIT({
            static UsedObject s_kAtExit;
            s_kAtExit.Use();
            std::exit(0);
        }, ::testing::ExitedWithCode(0), "");
    }
    {
        SCOPED_TRACE("thread_local, after its thread used it");
        // Made before the thread's first use, so it dies after whatever
        // that use left on the thread.
        EXPECT_EXIT({
            std::thread kThread([] {
                thread_local UsedObject tl_kAtThreadEnd;
                tl_kAtThreadEnd.Use();
            });
            kThread.join();
            std::exit(0);
        }, ::testing::ExitedWithCode(0), "");
    }
}

#endif
