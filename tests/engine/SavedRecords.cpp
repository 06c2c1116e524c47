/*
 * Saves an object graph through a Stream and cuts the buffer into a head and one byte run per
 * saved object, each sized by that object's disk size, so tests can put the records back in any
 * order. It also builds spine-shaped node trees for such tests.
 */
#include "SavedRecords.h"
#include "ZylStream.h"
#include <numeric>
#include <stdexcept>

using namespace Zyl;

std::vector<char> SavedRecords::Bytes (const std::vector<size_t>& rkOrder) const
{
    std::vector<char> kBytes = kHead;
    for (size_t i : rkOrder)
        kBytes.insert(kBytes.end(), kRecords[i].begin(), kRecords[i].end());
    return kBytes;
}

std::vector<size_t> SavedRecords::SavedOrder () const
{
    std::vector<size_t> kOrder(kRecords.size());
    std::iota(kOrder.begin(), kOrder.end(), 0);
    return kOrder;
}

SavedRecords SaveRecords (Object* pkTop)
{
    Stream kStream;
    // Only a save that failed before filling its buffer throws. A refused save whose bytes are all
    // written is kept, with its message in kError.
    if (!kStream.Save({ pkTop }) && kStream.BufferNext() != kStream.BufferSize())
        throw std::runtime_error("Couldn't save: " + kStream.GetError());
    const char* acAt = kStream.GetBuffer() + Stream::HEADER_SIZE + 3 * (int)sizeof(int);
    SavedRecords kSaved;
    kSaved.kError = kStream.GetError();
    kSaved.kHead.assign(kStream.GetBuffer(), acAt);
    for (const Object* pkObject : kStream.GetOrdered())
    {
        kSaved.kRecords.emplace_back(acAt, acAt + pkObject->GetDiskSize());
        acAt += pkObject->GetDiskSize();
    }
    return kSaved;
}

SmartPointer<Node> SpineWithLeaves (int iDepth, int iLeaves)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    Node* pkAt = spkRoot;
    for (int iLevel = 1; iLevel < iDepth; iLevel++)
    {
        for (int i = 0; i < iLeaves; i++)
            pkAt->AddChild(new Node(0, 1));
        // Depth 3 with 2 leaves: the root gets two leaves and a spine node, and that node gets two
        // leaves and no further spine child.
        if (iLevel + 1 < iDepth)
        {
            Node* pkNext = new Node(1, 1);
            pkAt->AddChild(pkNext);
            pkAt = pkNext;
        }
    }
    return spkRoot;
}
