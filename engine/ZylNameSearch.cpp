#include "ZylNameSearch.h"
#include "ZylObject.h"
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

// The search under way on this thread: its id and the number of links it
// is following at the moment.
thread_local std::uintptr_t gs_uiSearch = 0;
thread_local int gs_iLinksFollowed = 0;

// Counts a link as followed for as long as the linked object's search runs.
class FollowedLink
{
public:
    FollowedLink () { gs_iLinksFollowed++; }
    ~FollowedLink () { gs_iLinksFollowed--; }
    FollowedLink (const FollowedLink&) = delete;
    FollowedLink& operator= (const FollowedLink&) = delete;
};

}

void NameSearch::Begin (Object* pkObject)
{
    if (gs_iLinksFollowed > 0)
        return;
    gs_uiSearch = gs_uiLastSearch.fetch_add(2, std::memory_order_relaxed) + 2;
    pkObject->m_kVisit.Enter(gs_uiSearch);
}

bool NameSearch::Enter (Object* pkLinked)
{
    return pkLinked && pkLinked->m_kVisit.Enter(gs_uiSearch);
}

Object* NameSearch::Find (Object* pkLinked, const char* acName)
{
    if (!Enter(pkLinked))
        return nullptr;
    FollowedLink kLink;
    return pkLinked->FindByName(acName);
}

void NameSearch::Collect (Object* pkLinked, const char* acName,
    std::vector<Object*>& rkObjects)
{
    if (!Enter(pkLinked))
        return;
    FollowedLink kLink;
    pkLinked->CollectByName(acName, rkObjects);
}

}
