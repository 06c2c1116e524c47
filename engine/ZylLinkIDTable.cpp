#include "ZylLinkIDTable.h"
#include <cstdint>

namespace Zyl
{

namespace
{

constexpr int HASH_BITS = 64;
constexpr int FIRST_BITS = 6;

}

LinkIDTable::LinkIDTable ()
    : m_uiCount(0), m_iShift(HASH_BITS)
{
}

size_t LinkIDTable::Place (const Object* pkObject) const
{
    // Objects made one after another lie at nearby addresses; the product
    // with a large odd constant spreads them over the high bits, which pick
    // the slot.
    const std::uint64_t ulSpread = 0x9e3779b97f4a7c15ull;
    size_t uiMask = m_kSlots.size() - 1;
    size_t i = (size_t)(((std::uint64_t)(std::uintptr_t)pkObject * ulSpread) >> m_iShift);
    while (m_kSlots[i].m_pkObject && m_kSlots[i].m_pkObject != pkObject)
        i = (i + 1) & uiMask;
    return i;
}

bool LinkIDTable::Insert (const Object* pkObject, int iLinkID)
{
    if (2 * (m_uiCount + 1) > m_kSlots.size())
        Grow();
    Slot& rkSlot = m_kSlots[Place(pkObject)];
    if (rkSlot.m_pkObject)
        return false;
    rkSlot = { pkObject, iLinkID };
    m_uiCount++;
    return true;
}

int LinkIDTable::Find (const Object* pkObject) const
{
    return m_kSlots.empty() ? 0 : m_kSlots[Place(pkObject)].m_iLinkID;
}

void LinkIDTable::Clear ()
{
    std::vector<Slot>().swap(m_kSlots);
    m_uiCount = 0;
    m_iShift = HASH_BITS;
}

void LinkIDTable::Grow ()
{
    std::vector<Slot> kOld;
    kOld.swap(m_kSlots);
    m_iShift = kOld.empty() ? HASH_BITS - FIRST_BITS : m_iShift - 1;
    m_kSlots.assign((size_t)1 << (HASH_BITS - m_iShift), Slot{ nullptr, 0 });
    for (const Slot& rkSlot : kOld)
    {
        if (rkSlot.m_pkObject)
            m_kSlots[Place(rkSlot.m_pkObject)] = rkSlot;
    }
}

}
