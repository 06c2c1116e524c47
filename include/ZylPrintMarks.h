#ifndef ZYLPRINTMARKS_H
#define ZYLPRINTMARKS_H

#include "ZylObject.h"

namespace Zyl
{

class TextTree;

// The print tree of an effect node shows the trees of its links, and those
// objects may be shown elsewhere in the same print: the objects node is
// also the node's child, and a held object may be another effect node's
// child or link. Shown in full at every place, effect nodes nested a few
// dozen deep would print more lines than memory holds. So an effect node's
// print is a marking pass (see VisitWord): each object printed is marked,
// and a link to an object that the print has shown already gets a short
// tree instead: its type line and "printed above". An effect node printed
// as a link or child of a marking print is part of that print (its tree
// shows "printed above" for what the trees before it showed), which keeps
// nested effect nodes' trees as large as what they hold. Other prints mark
// nothing; an effect node printed as part of one starts a marking print of
// its own, as does one that a class prints from its print or search (a
// hook).
//
// Every print of a link or child goes through TreeOf, which tells the
// print under way from one a hook starts; a class's print calls its base's
// before it prints any link (Object's part is where a print that is not a
// link's begins).
class PrintMarks
{
private:
    // The object whose print the print under way enters, for as long as
    // that print runs: Object's part of it takes it as the print's own.
    class Entry
    {
    public:
        explicit Entry (const Object* pkObject);
        ~Entry ();
        Entry (const Entry&) = delete;
        Entry& operator= (const Entry&) = delete;

    private:
        const Object* m_pkOuter;
        VisitWord::Following m_kFollowing;
    };

public:
    // An effect node's print: a marking print of its own, or part of the
    // marking print that printed it as a link or child.
    class Scope
    {
    public:
        explicit Scope (const Object* pkNode) : m_kEntry(Open(pkNode)) {}

    private:
        // Opens the node's marking print unless it is part of one.
        static const Object* Open (const Object* pkNode);

        Entry m_kEntry;
    };

    // Object's part of every print: the object goes on with the print that
    // printed it as a link or child (once prints and searches started
    // before it, by its class, have ended), marked if that print marks;
    // else it starts a print that marks nothing.
    static void Mark (const Object* pkObject);

    // The linked object's whole tree, or its short tree when the print
    // under way marks and has shown it already.
    static TextTree* TreeOf (const Object* pkLinked);

private:
    // Whether the object is the one the print under way is entering (the
    // first time only); if so, takes it.
    static bool TakeEntry (const Object* pkObject);

    // The object whose print the print under way on this thread is
    // entering, until Object's part of its print takes it.
    static inline thread_local const Object* ms_pkEntering = nullptr;
};

}

#endif
