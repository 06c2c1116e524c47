#include "ZylNameSearch.h"
#include "ZylObject.h"
#include <unordered_set>

namespace Zyl
{

namespace
{

// The search under way on this thread: the objects it has entered and the
// number of links it is following at the moment.
thread_local std::unordered_set<const Object*> gs_kEntered;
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

void NameSearch::Begin (const Object* pkObject)
{
    if (gs_iLinksFollowed > 0)
        return;
    // A new table rather than a cleared one: clearing would walk every
    // bucket that the largest earlier search left behind.
    gs_kEntered = std::unordered_set<const Object*>();
    gs_kEntered.insert(pkObject);
}

bool NameSearch::Enter (const Object* pkLinked)
{
    return pkLinked && gs_kEntered.insert(pkLinked).second;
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
