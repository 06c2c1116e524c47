#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace
{

// One watch at a time, on the thread that set it.
thread_local bool tl_bWatching = false;
thread_local std::size_t tl_uiSize = 0;
thread_local int tl_iFailAt = 0;
thread_local int tl_iCount = 0;

bool FailsNow (std::size_t uiSize)
{
    if (!tl_bWatching || (tl_uiSize != AllocationFailure::ANY_SIZE && uiSize != tl_uiSize))
        return false;
    return ++tl_iCount == tl_iFailAt;
}

void* Allocate (std::size_t uiSize) noexcept
{
    return std::malloc(uiSize > 0 ? uiSize : 1);
}

}

AllocationFailure::AllocationFailure (std::size_t uiSize, int iFailAt)
{
    tl_uiSize = uiSize;
    tl_iFailAt = iFailAt;
    tl_iCount = 0;
    tl_bWatching = true;
}

AllocationFailure::~AllocationFailure ()
{
    tl_bWatching = false;
}

int AllocationFailure::Count () const
{
    return tl_iCount;
}

// The single-object forms, and every form of delete that may free what they
// allocate: the address sanitizer checks that allocation and release match,
// so both sides must be ours. The array forms stay the runtime's.
void* operator new (std::size_t uiSize)
{
    void* pvMemory = FailsNow(uiSize) ? nullptr : Allocate(uiSize);
    if (!pvMemory)
        throw std::bad_alloc();
    return pvMemory;
}

void* operator new (std::size_t uiSize, const std::nothrow_t&) noexcept
{
    return FailsNow(uiSize) ? nullptr : Allocate(uiSize);
}

void operator delete (void* pvMemory) noexcept
{
    std::free(pvMemory);
}

void operator delete (void* pvMemory, std::size_t) noexcept
{
    std::free(pvMemory);
}

void operator delete (void* pvMemory, const std::nothrow_t&) noexcept
{
    std::free(pvMemory);
}
