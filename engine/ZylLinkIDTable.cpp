/*
 * Maps an object's address to its 1-based index in a vector shared with the caller, using open
 * addressing with 0 marking an empty slot. The table stays at most half full, starting at 64 slots
 * and doubling; each grow rehashes the whole vector.
 */
#include "ZylLinkIDTable.h"
#include <cstdint>

namespace Zyl
{

namespace
{

constexpr int HASH_BITS = 64;
constexpr int FIRST_BITS = 6;

}

LinkIDTable::LinkIDTable (const std::vector<const Object*>& rkObjects)
    : m_rkObjects(rkObjects), m_iShift(HASH_BITS)
{
}

size_t LinkIDTable::Place (const Object* pkObject) const
{
    // Objects made one after another lie at nearby addresses; the product
    // with a large odd constant spreads them over the high bits, which pick
    // the slot.
    const std::uint64_t ulSpread = 0x9e3779b97f4a7c15ull;
    size_t uiMask = m_kSlots.size() - 1;
    // The top (64 - shift) bits of the product index the slot; collisions probe linearly.
    size_t i = (size_t)(((std::uint64_t)(std::uintptr_t)pkObject * ulSpread) >> m_iShift);
    while (m_kSlots[i] != 0 && m_rkObjects[(size_t)m_kSlots[i] - 1] != pkObject)
        i = (i + 1) & uiMask;
    return i;
}

bool LinkIDTable::Insert (const Object* pkObject)
{
    if (2 * (m_rkObjects.size() + 1) > m_kSlots.size())
        Grow();
    int& riSlot = m_kSlots[Place(pkObject)];
    if (riSlot != 0)
        return false;
    // The index the object gets once the caller appends it to the vector.
    riSlot = (int)m_rkObjects.size() + 1;
    return true;
}

int LinkIDTable::Find (const Object* pkObject) const
{
    return m_kSlots.empty() ? 0 : m_kSlots[Place(pkObject)];
}

void LinkIDTable::Clear ()
{
    std::vector<int>().swap(m_kSlots);
    m_iShift = HASH_BITS;
}

void LinkIDTable::Grow ()
{
    m_iShift = m_kSlots.empty() ? HASH_BITS - FIRST_BITS : m_iShift - 1;
    m_kSlots.assign((size_t)1 << (HASH_BITS - m_iShift), 0);
    for (size_t i = 0; i < m_rkObjects.size(); i++)
        m_kSlots[Place(m_rkObjects[i])] = (int)i + 1;
}

}
