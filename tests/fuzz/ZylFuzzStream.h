#ifndef ZYLFUZZSTREAM_H
#define ZYLFUZZSTREAM_H

// Helpers of the stream fuzz targets.
#include "ZylFuzzSupport.h"
#include "ZylStream.h"
#include <pthread.h>
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace ZylFuzz
{

// The objects a load kept.
inline std::vector<Zyl::Object*> TopLevel (const Zyl::Stream& rkStream)
{
    std::vector<Zyl::Object*> kObjects;
    for (int i = 0; i < rkStream.GetObjectCount(); i++)
        kObjects.push_back(rkStream.GetObjectAt(i));
    return kObjects;
}

// Whether the objects save, as whatever loads must, into bytes that load
// and that the loaded objects save again byte for byte.
inline bool SavesAndLoadsAgain (const std::vector<Zyl::Object*>& rkObjects)
{
    Zyl::Stream kSaved;
    Zyl::Stream kReloaded;
    Zyl::Stream kResaved;
    return kSaved.Save(rkObjects) && kReloaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())
        && kResaved.Save(TopLevel(kReloaded)) && kResaved.BufferSize() == kSaved.BufferSize()
        && std::equal(kSaved.GetBuffer(), kSaved.GetBuffer() + kSaved.BufferSize(),
            kResaved.GetBuffer());
}

// A thread with a stack of a given size that runs functions one at a time
// for a caller, who waits for each: a target that runs its inputs on a
// small stack keeps one, as starting a thread for every input would cost
// more than most inputs do.
class StackThread
{
public:
    explicit StackThread (size_t uiBytes)
    {
        pthread_attr_t kAttributes;
        pthread_attr_init(&kAttributes);
        pthread_attr_setstacksize(&kAttributes, uiBytes);
        Check(pthread_create(&m_kThread, &kAttributes, &StackThread::Loop, this) == 0);
        pthread_attr_destroy(&kAttributes);
    }

    ~StackThread ()
    {
        {
            std::lock_guard<std::mutex> kLock(m_kMutex);
            m_bQuit = true;
        }
        m_kChanged.notify_all();
        pthread_join(m_kThread, nullptr);
    }

    StackThread (const StackThread&) = delete;
    StackThread& operator= (const StackThread&) = delete;

    void Run (const std::function<void()>& rkFunction)
    {
        std::unique_lock<std::mutex> kLock(m_kMutex);
        m_pkJob = &rkFunction;
        m_kChanged.notify_all();
        m_kChanged.wait(kLock, [this] { return !m_pkJob; });
    }

private:
    static void* Loop (void* pvThread)
    {
        StackThread& rkThread = *static_cast<StackThread*>(pvThread);
        std::unique_lock<std::mutex> kLock(rkThread.m_kMutex);
        for (;;)
        {
            rkThread.m_kChanged.wait(kLock, [&] { return rkThread.m_pkJob || rkThread.m_bQuit; });
            if (!rkThread.m_pkJob)
                return nullptr;
            (*rkThread.m_pkJob)();
            rkThread.m_pkJob = nullptr;
            rkThread.m_kChanged.notify_all();
        }
    }

    std::mutex m_kMutex;
    std::condition_variable m_kChanged;
    const std::function<void()>* m_pkJob = nullptr;
    bool m_bQuit = false;
    pthread_t m_kThread;
};

}

#endif
