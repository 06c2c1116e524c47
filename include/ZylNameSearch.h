#ifndef ZYLNAMESEARCH_H
#define ZYLNAMESEARCH_H

#include "ZylObject.h"
#include <cstdint>
#include <vector>

namespace Zyl
{

// The name searches (FindByName, CollectByName) enter each object once,
// however many links lead to it. A graph whose objects are reached along
// many paths (the controllers of one list all search their one object;
// effect nodes may hold the same objects) is then searched in time linear
// in its links, not once per path. Where one path leads to each object the
// searches visit what they would without the check, in the same order;
// FindByName's answer is the same on any graph, and CollectByName lists
// each object once, where its first path would have listed it.
//
// A search starts in Object's part of the search of the object it is asked
// of (every class's search calls its base's first, so that part comes
// before any link is followed), and follows every link through Find or
// Collect, never through the linked object's own search, which would start
// another. It takes a new id and marks each object it enters with it in
// the object's visit word: no table, no allocation, a compare or two and
// one store per object. Ids come from one counter for the whole process, so
// searches on different threads over different graphs never take each
// other's marks for their own; what a thread keeps of its search under way
// is plain data, so a search works at any point of the program's or a
// thread's life, in static and thread_local destructors too. A print of an
// effect node run from a class's search, or a search run from a print,
// keeps the marks of the other (see VisitWord).
//
// A graph is searched by one thread at a time, as it is updated and drawn:
// two searches at once over shared objects would overwrite each other's
// marks. Objects waiting to be released (see Object::LetGo) are skipped.
class NameSearch
{
public:
    // The linked object's search; nothing for a null link, for an object
    // that the search under way has entered already, or for one waiting to
    // be released. Inline, as every link a search follows comes here.
    static Object* Find (Object* pkLinked, const char* acName)
    {
        if (!Enter(pkLinked))
            return nullptr;
        FollowedLink kLink;
        return pkLinked->FindByName(acName);
    }

    static void Collect (Object* pkLinked, const char* acName,
        std::vector<Object*>& rkObjects)
    {
        if (!Enter(pkLinked))
            return;
        FollowedLink kLink;
        pkLinked->CollectByName(acName, rkObjects);
    }

private:
    friend class Object;

    // Counts a link as followed for as long as the linked object's search
    // runs.
    class FollowedLink
    {
    public:
        FollowedLink () { ms_iLinksFollowed++; }
        ~FollowedLink () { ms_iLinksFollowed--; }
        FollowedLink (const FollowedLink&) = delete;
        FollowedLink& operator= (const FollowedLink&) = delete;
    };

    // Object's part of a search: outside a link followed by the search under
    // way, the object starts a new search.
    static void Begin (Object* pkObject)
    {
        if (ms_iLinksFollowed == 0)
            Start(pkObject);
    }
    // A new search, in which the object is the first entered.
    static void Start (Object* pkObject);

    // True when the search under way had not entered the object before.
    static bool Enter (Object* pkLinked)
    {
        return pkLinked && pkLinked->m_kVisit.Enter(VisitWord::SEARCH);
    }

    // The number of links the search under way on this thread is following
    // at the moment.
    static inline thread_local int ms_iLinksFollowed = 0;
};

}

#endif
