#include "ZylWeakLinks.h"
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Zyl
{

namespace
{

struct TrackedSlot
{
    void* m_pvSlot;
    void (*m_oClear) (void*);
};

typedef std::unordered_map<const Object*, std::vector<TrackedSlot>> SlotMap;

// Made on first use and never destroyed, so that objects dying during
// process exit still find it; constant-initialised, so it is null before
// any constructor runs.
SlotMap* gs_pkSlots = nullptr;

SlotMap& Slots ()
{
    if (!gs_pkSlots)
        gs_pkSlots = new SlotMap;
    return *gs_pkSlots;
}

}

void WeakLinks::Attach (const Object* pkTarget, void* pvSlot, ClearFunction oClear)
{
    Slots()[pkTarget].push_back(TrackedSlot{ pvSlot, oClear });
}

void WeakLinks::Detach (const Object* pkTarget, void* pvSlot)
{
    if (!gs_pkSlots)
        return;
    SlotMap::iterator kIter = gs_pkSlots->find(pkTarget);
    if (kIter == gs_pkSlots->end())
        return;
    std::vector<TrackedSlot>& rkSlots = kIter->second;
    rkSlots.erase(std::remove_if(rkSlots.begin(), rkSlots.end(),
        [pvSlot] (const TrackedSlot& rkSlot) { return rkSlot.m_pvSlot == pvSlot; }),
        rkSlots.end());
    if (rkSlots.empty())
        gs_pkSlots->erase(kIter);
}

void WeakLinks::TargetDies (const Object* pkTarget)
{
    if (!gs_pkSlots || gs_pkSlots->empty())
        return;
    SlotMap::iterator kIter = gs_pkSlots->find(pkTarget);
    if (kIter == gs_pkSlots->end())
        return;
    // Taken out first: a cleared slot is no longer tracked.
    std::vector<TrackedSlot> kSlots = std::move(kIter->second);
    gs_pkSlots->erase(kIter);
    for (const TrackedSlot& rkSlot : kSlots)
        rkSlot.m_oClear(rkSlot.m_pvSlot);
}

int WeakLinks::CountSlots (const Object* pkTarget)
{
    if (!gs_pkSlots)
        return 0;
    SlotMap::const_iterator kIter = gs_pkSlots->find(pkTarget);
    return kIter == gs_pkSlots->end() ? 0 : (int)kIter->second.size();
}

}
