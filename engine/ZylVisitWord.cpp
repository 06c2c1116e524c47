#include "ZylVisitWord.h"
#include <algorithm>
#include <atomic>

namespace Zyl
{

namespace
{

// The last id given out, in steps of four: an id leaves the word's two low
// bits free, and is never 0, the word of an object that no pass entered.
// Constant-initialised, so it counts from before the first static
// constructor to after the last static destructor; a 64-bit count does not
// come round in any program's life.
std::atomic<std::uintptr_t> gs_uiLastId(0);

// Where the list's entries for words that died point: putting them back
// writes what nobody reads.
thread_local std::uintptr_t gs_uiStruck = 0;

// Whether the thread's end has released the kept list's array: a pass
// nested in a thread_local or static destructor that runs later gets a new
// one, released when that nesting ends.
thread_local bool gs_bArrayReleased = false;

}

// Releases the thread's array at the thread's end. Made on the thread's
// first growth of the list, it dies after the thread_local objects made
// after that growth and before those made earlier, whose destructors get a
// new array if they nest passes.
class VisitWord::ArrayRelease
{
public:
    ~ArrayRelease ()
    {
        FreeArray();
        gs_bArrayReleased = true;
    }
};

void VisitWord::Start ()
{
    EndFinished();
    Push(gs_uiLastId.fetch_add(4, std::memory_order_relaxed) + 4);
}

void VisitWord::Push (std::uintptr_t uiPass)
{
    if (ms_iDepth > 0)
    {
        // What the pass under way goes on with when this one ends.
        MakeRoom(2);
        Append(nullptr, (std::uintptr_t)ms_iFollowedBefore);
        Append(nullptr, ms_uiPass);
        // The ids of the passes under way are the outermost's and later
        // ones.
        if (ms_iDepth == 1)
            ms_uiKeepFrom = ms_uiPass;
    }
    ms_uiPass = uiPass;
    ms_iFollowedBefore = ms_iFollowing;
    ms_iDepth++;
}

void VisitWord::EndFinishedPasses ()
{
    do
        EndPass();
    while (ms_iFollowing == ms_iFollowedBefore);
}

void VisitWord::EndPass ()
{
    if (ms_iDepth == 1)
    {
        ms_iDepth = 0;
        ms_uiPass = NO_PASS;
        ms_iFollowedBefore = -1;
        return;
    }
    // The words the pass kept, newest first, back to where it started.
    KeptList& rkList = ms_kKept;
    for (;;)
    {
        const Kept& rkKept = rkList.m_akKept[--rkList.m_uiQuantity];
        if (!rkKept.m_puiWord)
        {
            ms_uiPass = rkKept.m_uiValue;
            break;
        }
        if ((*rkKept.m_puiWord & WAITING) == 0)
            *rkKept.m_puiWord = rkKept.m_uiValue;
    }
    ms_iFollowedBefore = (int)rkList.m_akKept[--rkList.m_uiQuantity].m_uiValue;
    if (--ms_iDepth == 1)
    {
        ms_uiKeepFrom = UINTPTR_MAX;
        if (gs_bArrayReleased)
            FreeArray();
    }
}

void VisitWord::Keep (std::uintptr_t uiWord)
{
    MakeRoom(1);
    Append(&m_uiWord, uiWord);
}

void VisitWord::MakeRoom (std::size_t uiEntries)
{
    KeptList& rkList = ms_kKept;
    if (rkList.m_uiQuantity + uiEntries <= rkList.m_uiCapacity)
        return;
    std::size_t uiCapacity = std::max<std::size_t>(64, 2 * rkList.m_uiCapacity);
    Kept* akKept = new Kept[uiCapacity];
    std::copy(rkList.m_akKept, rkList.m_akKept + rkList.m_uiQuantity, akKept);
    if (!gs_bArrayReleased)
    {
        thread_local ArrayRelease s_kRelease;
        (void)s_kRelease;
    }
    delete[] rkList.m_akKept;
    rkList.m_akKept = akKept;
    rkList.m_uiCapacity = uiCapacity;
}

void VisitWord::Append (std::uintptr_t* puiWord, std::uintptr_t uiValue)
{
    ms_kKept.m_akKept[ms_kKept.m_uiQuantity++] = { puiWord, uiValue };
}

void VisitWord::FreeArray ()
{
    delete[] ms_kKept.m_akKept;
    ms_kKept = { nullptr, 0, 0 };
}

void VisitWord::Strike ()
{
    for (std::size_t i = 0; i < ms_kKept.m_uiQuantity; i++)
    {
        if (ms_kKept.m_akKept[i].m_puiWord == &m_uiWord)
            ms_kKept.m_akKept[i].m_puiWord = &gs_uiStruck;
    }
}

}
