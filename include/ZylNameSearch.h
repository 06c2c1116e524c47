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
// A search is a call of FindByName or CollectByName that is not a link
// followed by a search under way. It starts in Object's part of the search
// of the object it is asked of (every class's search calls its base's
// first, so that part comes before any link is followed), and follows every
// link through Find or Collect, never through the linked object's own
// search, which would start another. It takes a new id and marks each
// object it enters with it in the object's visit word: no table, a few
// compares and one store per object. A search or print that a class starts
// from its search (a hook), however deep, is a pass of its own and lists or
// prints exactly what it would alone, and so does the search under way: a
// pass nested in another keeps the marks it overwrites (see VisitWord).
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
        VisitWord::Following kLink;
        return pkLinked->FindByName(acName);
    }

    static void Collect (Object* pkLinked, const char* acName,
        std::vector<Object*>& rkObjects)
    {
        if (!Enter(pkLinked))
            return;
        VisitWord::Following kLink;
        pkLinked->CollectByName(acName, rkObjects);
    }

private:
    friend class Object;

    // Object's part of a search: the object goes on with the search that
    // followed a link to it, or starts a new one.
    static void Begin (Object* pkObject)
    {
        if (!pkObject->m_kVisit.TakeEntry())
            Start(pkObject);
    }
    // A new search, in which the object is the first entered; or the
    // search that followed a link to it, once the passes that the object's
    // class started before its base's search have ended.
    static void Start (Object* pkObject);

    // True when the search under way had not entered the object before.
    static bool Enter (Object* pkLinked)
    {
        return pkLinked && pkLinked->m_kVisit.EnterThroughLink();
    }
};

}

#endif
