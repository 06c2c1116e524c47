#ifndef ZYLLINKIDTABLE_H
#define ZYLLINKIDTABLE_H

#include <cstddef>
#include <vector>

namespace Zyl
{

class Object;

// The link IDs that a save gives the objects it registers, found by the
// objects' addresses: the ID of the object at place i of the save's list of
// registered objects is i + 1. Each slot of one array holds an ID, in the
// first free slot from the one its object's address hashes to, and the
// array is at most half full: registering an object and finding its ID cost
// no allocation of their own and about two memory accesses, and a slot
// takes only the ID, so that a save of many objects touches little memory
// that it has not touched before.
class LinkIDTable
{
public:
    // The table of the objects in the list, which outlives it.
    explicit LinkIDTable (const std::vector<const Object*>& rkObjects);

    // Gives the object the ID of the place it takes next in the list, one
    // more than the list's size, where the caller then appends it; false,
    // changing nothing, when it has an ID.
    bool Insert (const Object* pkObject);
    // The object's ID, or 0 when it has none.
    int Find (const Object* pkObject) const;
    // Forgets every entry and lets go of the memory.
    void Clear ();

private:
    // The slot that holds the object's ID, or the free one where it would
    // go.
    size_t Place (const Object* pkObject) const;
    // Twice as many slots, the IDs placed again.
    void Grow ();

    const std::vector<const Object*>& m_rkObjects;
    // The IDs, 0 in free slots.
    std::vector<int> m_kSlots;
    // The bits of the hash above those that pick a slot.
    int m_iShift;
};

}

#endif
