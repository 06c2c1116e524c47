#ifndef ZYLLINKIDTABLE_H
#define ZYLLINKIDTABLE_H

#include <cstddef>
#include <vector>

namespace Zyl
{

class Object;

// The link IDs that a save gives the objects it registers, found by the
// objects' addresses. The entries lie in one array, each in the first free
// slot from the one its address hashes to, and the array is at most half
// full: registering an object and finding its ID cost no allocation of
// their own and about one memory access, however many objects a stream
// holds.
class LinkIDTable
{
public:
    LinkIDTable ();

    // Gives the object the ID; false, changing nothing, when it has one.
    bool Insert (const Object* pkObject, int iLinkID);
    // The object's ID, or 0 when it has none.
    int Find (const Object* pkObject) const;
    // Forgets every entry and lets go of the memory.
    void Clear ();

private:
    struct Slot
    {
        const Object* m_pkObject;
        int m_iLinkID;
    };

    // The slot that holds the object, or the free one where it would go.
    size_t Place (const Object* pkObject) const;
    // Twice as many slots, the entries placed again.
    void Grow ();

    std::vector<Slot> m_kSlots;
    size_t m_uiCount;
    // The bits of the hash above those that pick a slot.
    int m_iShift;
};

}

#endif
