#include "ChildSlot.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

using namespace Zyl;

namespace
{

// The parent's slots as letters: 'f' for a filler, 'x' and 'y' for the two
// nodes of a case, '.' for an empty slot.
std::string Slots (const Node& rkParent, const Spatial* pkX, const Spatial* pkY)
{
    std::string kSlots;
    for (int i = 0; i < rkParent.GetQuantity(); i++)
    {
        SmartPointer<Spatial> spkAt = rkParent.GetChildAt(i);
        kSlots += !spkAt ? '.' : spkAt == pkX ? 'x' : spkAt == pkY ? 'y' : 'f';
    }
    return kSlots;
}

}

TEST(ChildSlot, RemovesTheNodeWhereverTheParentNowHoldsIt)
{
    struct Case
    {
        const char* acLabel;
        // What happens to the parent between the slot's Add and Remove.
        std::function<void (Node&, Spatial* pkX, Spatial* pkY)> oMeanwhile;
        const char* acBefore;
        const char* acAfter;
    };
    const Case akCases[] = {
        { "left where it was hung", [] (Node&, Spatial*, Spatial*) {}, "ffx", "ff." },
        { "moved by the parent to a later slot",
            [] (Node& rkParent, Spatial* pkX, Spatial*) {
                rkParent.RemoveChildAt(2);
                rkParent.SetChildAt(4, pkX);
            }, "ff..x", "ff..." },
        { "its slot given to another node",
            [] (Node& rkParent, Spatial* pkX, Spatial* pkY) {
                rkParent.RemoveChildAt(2);
                rkParent.SetChildAt(2, pkY);
                rkParent.SetChildAt(3, pkX);
            }, "ffyx", "ffy." },
        { "taken out by the parent already",
            [] (Node& rkParent, Spatial*, Spatial*) { rkParent.RemoveChildAt(2); }, "ff.", "ff." },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->AddChild(new Node(1, 1));
        spkParent->AddChild(new Node(1, 1));
        SmartPointer<Spatial> spkX = new Node(1, 1), spkY = new Node(1, 1);

        ChildSlot kSlot;
        kSlot.Add(*spkParent, spkX);
        rkCase.oMeanwhile(*spkParent, spkX, spkY);
        EXPECT_EQ(rkCase.acBefore, Slots(*spkParent, spkX, spkY));
        kSlot.Remove(*spkParent, spkX);
        EXPECT_EQ(rkCase.acAfter, Slots(*spkParent, spkX, spkY));
        EXPECT_EQ(nullptr, spkX->Parent());
        EXPECT_EQ(std::string(rkCase.acAfter).find('y') != std::string::npos
            ? spkParent.operator Node*() : nullptr, spkY->Parent());
    }
}
