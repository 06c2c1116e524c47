#include "ZylVisitWord.h"
#include <atomic>

namespace Zyl
{

namespace
{

// The last id given out, in steps of four: an id leaves the word's two low
// bits free (no id is ever taken for a waiting object's word, and BOTH can
// be added), and is never 0, the word of an object that no pass entered.
// Constant-initialised, so it counts from before the first static
// constructor to after the last static destructor; a 64-bit count does not
// come round in any program's life.
std::atomic<std::uintptr_t> gs_uiLastId(0);

}

void VisitWord::Start (Pass ePass)
{
    ms_auiPass[ePass] = gs_uiLastId.fetch_add(4, std::memory_order_relaxed) + 4;
}

}
