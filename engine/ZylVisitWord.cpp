#include "ZylVisitWord.h"
#include <atomic>

namespace Zyl
{

namespace
{

// The last id given out, in steps of two: ids are even, so that no id is
// ever taken for a waiting object's word, and never 0, the word of an
// object that no pass entered. Constant-initialised, so it counts from
// before the first static constructor to after the last static destructor;
// a 64-bit count does not come round in any program's life.
std::atomic<std::uintptr_t> gs_uiLastId(0);

}

std::uintptr_t VisitWord::NewId ()
{
    return gs_uiLastId.fetch_add(2, std::memory_order_relaxed) + 2;
}

}
