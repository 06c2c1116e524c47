#ifndef ZYLPRINTMARKS_H
#define ZYLPRINTMARKS_H

#include "ZylObject.h"

namespace Zyl
{

class TextTree;

// A print tree shows the trees of the objects each object links to, and
// one object may be linked from many places in the same print: a render
// state, light, texture or image shared by many holders, a mesh that many
// Bezier meshes, screen polygons, mirrors or shadows hold, an effect node's
// objects node that is also its child, a held object that is another
// effect node's child or link. Shown in full at every place, a print would
// cost the linked object's whole tree for each four-byte link of a stream,
// and effect nodes nested a few dozen deep would print more lines than
// memory holds. So every print is a marking pass (see VisitWord): each
// object printed is marked, and a link to an object that the print has
// shown already gets a short tree instead: its type line and "printed
// above". An object printed as a link or child of a print is part of that
// print; any other print of an object starts a print of its own, as does
// one that a class prints from its print or search (a hook).
//
// Every print of a link or child goes through TreeOf, which tells the
// print under way from one a hook starts; a class's print calls its base's
// before it prints any link (Object's part is where a print that is not a
// link's begins).
class PrintMarks
{
public:
    // Object's part of every print: the object goes on with the print that
    // printed it as a link or child (once prints and searches started
    // before it, by its class, have ended), or starts a print of its own;
    // either way it is marked.
    static void Mark (const Object* pkObject);

    // The linked object's whole tree, or its short tree when the print
    // under way has shown it already.
    static TextTree* TreeOf (const Object* pkLinked);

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

    // Whether the object is the one the print under way is entering (the
    // first time only); if so, takes it.
    static bool TakeEntry (const Object* pkObject);

    // The object whose print the print under way on this thread is
    // entering, until Object's part of its print takes it.
    static inline thread_local const Object* ms_pkEntering = nullptr;
};

}

#endif
