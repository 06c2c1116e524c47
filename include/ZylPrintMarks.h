#ifndef ZYLPRINTMARKS_H
#define ZYLPRINTMARKS_H

#include "ZylObject.h"
#include <cstdint>

namespace Zyl
{

class TextTree;

// The print tree of an effect node shows the trees of its links, and those
// objects may be shown elsewhere in the same print: the objects node is
// also the node's child, and a held object may be another effect node's
// child or link. Shown in full at every place, effect nodes nested a few
// dozen deep would print more lines than memory holds. So while an effect
// node prints (and every effect node below it), each object printed is
// marked, and a link to an object that the print has shown already gets a
// short tree instead: its type line and "printed above". Prints outside
// effect nodes are as they were.
class PrintMarks
{
public:
    // Opens the marking for the print under way on this thread, unless an
    // effect node above has opened it; it ends with the outermost scope.
    class Scope
    {
    public:
        Scope ();
        ~Scope ();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    // Object's part of every print: marks the object while marking is open.
    static void Mark (const Object* pkObject)
    {
        if (ms_iScopes > 0)
            pkObject->m_kVisit.Enter(VisitWord::PRINT);
    }

    // The linked object's whole tree, or its short tree when the print
    // under way has shown it already.
    static TextTree* TreeOf (const Object* pkLinked);

private:
    // The scopes of the marking under way on this thread.
    static inline thread_local int ms_iScopes = 0;
};

}

#endif
