#include "ZylNameSearch.h"
#include <atomic>
#include <cstdint>

namespace Zyl
{

namespace
{

// The last search id given out, in steps of two: ids are even, so that no
// id is ever taken for a waiting object's word, and never 0, the word of an
// object that no search entered. Constant-initialised, so it counts from
// before the first static constructor to after the last static destructor;
// a 64-bit count does not come round in any program's life.
std::atomic<std::uintptr_t> gs_uiLastSearch(0);

}

void NameSearch::Start (Object* pkObject)
{
    ms_uiSearch = gs_uiLastSearch.fetch_add(2, std::memory_order_relaxed) + 2;
    pkObject->m_kVisit.Enter(ms_uiSearch);
}

}
