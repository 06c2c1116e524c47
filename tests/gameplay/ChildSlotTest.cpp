/*
 * Checks ChildSlot, whose Add hangs a node under a parent and whose Remove is expected to take it
 * out again. The first test lets the parent rearrange its slots between the two calls and checks
 * the slot layout and each node's parent afterwards. The other two tests run the same step
 * sequences in two Family objects, one through ChildSlot and one through plain AddChild and
 * RemoveChild. After every step the two must print the same text, first for hand-picked sequences
 * where a node sits in a parent twice, then for random ones.
 */
#include "ChildSlot.h"
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// The parent's slots as letters: 'f' for a filler, 'x' and 'y' for the two
// nodes of a case, '.' for an empty slot.
std::string Slots (const Node& rkParent, const Spatial* pkX, const Spatial* pkY)
{
    // Empty slots still count toward GetQuantity, so the string has one letter per slot, and the
    // letter is chosen by pointer identity.
    std::string kSlots;
    for (int i = 0; i < rkParent.GetQuantity(); i++)
    {
        SmartPointer<Spatial> spkAt = rkParent.GetChildAt(i);
        kSlots += !spkAt ? '.' : spkAt == pkX ? 'x' : spkAt == pkY ? 'y' : 'f';
    }
    return kSlots;
}

}

// Two fillers come first, so Add puts x at slot 2. Each case then changes the parent, and Remove
// must still take out only x.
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
    // acBefore checks that the meanwhile step built the layout it claims, so a wrong case fails
    // there and not at Remove.
    const Case akCases[] = {
        { "left where it was hung", [] (Node&, Spatial*, Spatial*) {}, "ffx", "ff." },
        { "moved by the parent to a later slot",
            [] (Node& rkParent, Spatial* pkX, Spatial*) {
                // RemoveChildAt leaves slot 2 empty rather than shifting later slots, which is why
                // the layout reads "ff..x" once x is set at index 4.
                rkParent.RemoveChildAt(2);
                rkParent.SetChildAt(4, pkX);
            }, "ff..x", "ff..." },
        { "its slot given to another node",
            [] (Node& rkParent, Spatial* pkX, Spatial* pkY) {
                // x's old slot now holds y, so Remove must find x at slot 3 and leave y at slot 2.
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
        // Each case builds fresh nodes, so no slot or parent link carries over from an earlier
        // case.
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->AddChild(new Node(1, 1));
        spkParent->AddChild(new Node(1, 1));
        SmartPointer<Spatial> spkX = new Node(1, 1), spkY = new Node(1, 1);

        // One ChildSlot serves the Add and the Remove.
        ChildSlot kSlot;
        kSlot.Add(*spkParent, spkX);
        rkCase.oMeanwhile(*spkParent, spkX, spkY);
        EXPECT_EQ(rkCase.acBefore, Slots(*spkParent, spkX, spkY));
        kSlot.Remove(*spkParent, spkX);
        EXPECT_EQ(rkCase.acAfter, Slots(*spkParent, spkX, spkY));
        // Whatever happened meanwhile, x must end with no parent.
        EXPECT_EQ(nullptr, spkX->Parent());
        // y keeps this parent only where the after layout still shows it; in the other cases y was
        // never placed and has no parent.
        EXPECT_EQ(std::string(rkCase.acAfter).find('y') != std::string::npos
            ? spkParent.operator Node*() : nullptr, spkY->Parent());
    }
}

namespace
{

// Two parents P and Q, three nodes x, y, z and two slot memories 0 and 1.
// One family runs the slot steps through ChildSlot, the other through the
// plain Node calls they stand for; after every step both must look alike.
struct Step
{
    // SLOT_ADD and SLOT_REMOVE go through a ChildSlot in one family and are plain AddChild and
    // RemoveChild in the other; the remaining ops are plain Node calls in both families.
    enum Op { SLOT_ADD, SLOT_REMOVE, ADD, REMOVE, REMOVE_AT, SET_AT };
    Op eOp;
    int iSlot;      // the slot memory of SLOT_ADD and SLOT_REMOVE
    int iParent;    // 0 for P, 1 for Q
    int iChild;     // 0..2 for x, y, z; -1 for null (SET_AT)
    int iIndex;     // the slot of REMOVE_AT and SET_AT

    // For example, SetAt(P, 0, X) prints "set at P [0] x" and a null child prints "-". REMOVE_AT
    // prints no child because it takes none.
    std::string Text () const
    {
        static const char* const s_aacOp[] = { "slot add", "slot remove", "add", "remove",
            "remove at", "set at" };
        std::string kText = std::string(s_aacOp[eOp]) + (iParent ? " Q" : " P");
        if (eOp == SLOT_ADD || eOp == SLOT_REMOVE)
            kText += " with memory " + std::to_string(iSlot);
        if (eOp == REMOVE_AT || eOp == SET_AT)
            kText += " [" + std::to_string(iIndex) + "]";
        if (eOp != REMOVE_AT)
            kText += std::string(" ") + (iChild < 0 ? '-' : (char)('x' + iChild));
        return kText;
    }
};

// REMOVE and REMOVE_AT have no helper; only the random test builds them, and it does so directly.
Step SlotAdd (int iSlot, int iParent, int iChild) { return { Step::SLOT_ADD, iSlot, iParent, iChild, 0 }; }
Step SlotRemove (int iSlot, int iParent, int iChild) { return { Step::SLOT_REMOVE, iSlot, iParent, iChild, 0 }; }
Step Add (int iParent, int iChild) { return { Step::ADD, 0, iParent, iChild, 0 }; }
Step SetAt (int iParent, int iIndex, int iChild) { return { Step::SET_AT, 0, iParent, iChild, iIndex }; }

class Family
{
public:
    explicit Family (bool bThroughSlots) : m_bThroughSlots(bThroughSlots) {}

    void Apply (const Step& rkStep)
    {
        // Each family owns its own parents, children and slots, so the two runs share no state.
        Node& rkParent = *m_aspkParent[rkStep.iParent];
        // An iChild of -1 becomes a null child, which only SET_AT steps carry.
        Spatial* pkChild = rkStep.iChild < 0 ? nullptr : (Spatial*)m_aspkChild[rkStep.iChild];
        switch (rkStep.eOp)
        {
        case Step::SLOT_ADD:
            if (m_bThroughSlots)
                m_akSlot[rkStep.iSlot].Add(rkParent, pkChild);
            else
                rkParent.AddChild(pkChild);
            break;
        case Step::SLOT_REMOVE:
            if (m_bThroughSlots)
                m_akSlot[rkStep.iSlot].Remove(rkParent, pkChild);
            else
                rkParent.RemoveChild(pkChild);
            break;
        case Step::ADD: rkParent.AddChild(pkChild); break;
        case Step::REMOVE: rkParent.RemoveChild(pkChild); break;
        case Step::REMOVE_AT: rkParent.RemoveChildAt(rkStep.iIndex); break;
        case Step::SET_AT: rkParent.SetChildAt(rkStep.iIndex, pkChild); break;
        }
    }

    // "P[xy.] Q[z] parents PQ-": the slots, then each node's parent.
    std::string Text () const
    {
        std::string kText;
        for (int iParent = 0; iParent < 2; iParent++)
        {
            kText += iParent ? " Q[" : "P[";
            for (int i = 0; i < m_aspkParent[iParent]->GetQuantity(); i++)
                kText += LetterOf(m_aspkParent[iParent]->GetChildAt(i));
            kText += "]";
        }
        kText += " parents ";
        for (const SmartPointer<Spatial>& rspkChild : m_aspkChild)
        {
            const Spatial* pkParent = rspkChild->Parent();
            kText += !pkParent ? '-' : pkParent == m_aspkParent[0] ? 'P' : 'Q';
        }
        return kText;
    }

private:
    // Every child comes from m_aspkChild, so '.' here means an empty slot.
    char LetterOf (const Spatial* pkChild) const
    {
        for (int i = 0; i < 3; i++)
        {
            if (pkChild == m_aspkChild[i])
                return (char)('x' + i);
        }
        return '.';
    }

    bool m_bThroughSlots;
    SmartPointer<Node> m_aspkParent[2] = { new Node(1, 1), new Node(1, 1) };
    SmartPointer<Spatial> m_aspkChild[3] = { new Node(1, 1), new Node(1, 1), new Node(1, 1) };
    // Two slot memories, so a node can be hung through one slot while another slot still remembers
    // an earlier place.
    ChildSlot m_akSlot[2];
};

// Runs the steps in both families; the first step after which they differ
// fails the test, with the steps that led there.
void ExpectSameAsPlainCalls (const std::vector<Step>& rkSteps)
{
    Family kSlotted(true), kPlain(false);
    std::string kDone;
    for (const Step& rkStep : rkSteps)
    {
        // The step is recorded before it runs, so a failure message names the step that caused it.
        kDone += rkStep.Text() + "; ";
        kSlotted.Apply(rkStep);
        kPlain.Apply(rkStep);
        if (kPlain.Text() != kSlotted.Text())
        {
            ADD_FAILURE() << "after " << kDone << "\n  plain calls: " << kPlain.Text()
                << "\n  through the slots: " << kSlotted.Text();
            // After the first difference the families have diverged, so later comparisons would
            // only repeat it.
            return;
        }
    }
}

}

TEST(ChildSlot, EndsAsNodeRemoveChildWhereANodeSitsTwice)
{
    const int P = 0, Q = 1, X = 0, Y = 1, Z = 2;
    // Each case leaves x in some parent at two places or in two parents, which is where a
    // remembered slot and RemoveChild could disagree.
    const struct
    {
        const char* acLabel;
        std::vector<Step> kSteps;
    } akCases[] = {
        { "hung twice through the slot, the lower slot freed in between",
          { Add(P, Y), SlotAdd(0, P, X), SlotAdd(0, P, X), SlotRemove(0, P, X), Add(P, Z),
            SlotAdd(0, P, X), SlotRemove(0, P, X) } },
        { "hung once plainly, then through the slot",
          { Add(P, X), SlotAdd(0, P, X), SlotRemove(0, P, X) } },
        { "set into a lower slot after it was hung",
          { Add(P, Y), SlotAdd(0, P, X), SetAt(P, 0, X), SlotRemove(0, P, X) } },
        { "hung into the other parent and back while still in the first",
          { SlotAdd(0, P, X), Add(Q, X), SlotRemove(1, Q, X), SlotAdd(1, P, X),
            SlotRemove(1, P, X), SlotRemove(0, P, X) } },
    };
    for (const auto& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        ExpectSameAsPlainCalls(rkCase.kSteps);
    }
}

TEST(ChildSlot, EndsAsNodeRemoveChildOverRandomSequences)
{
    // The fixed seed makes the 3000 sequences the same on every run.
    std::mt19937 kRandom(15);
    auto Pick = [&kRandom] (int iQuantity) { return (int)(kRandom() % (unsigned)iQuantity); };
    for (int iSequence = 0; iSequence < 3000; iSequence++)
    {
        std::vector<Step> kSteps;
        for (int i = 0; i < 24; i++)
        {
            // Mostly the slot steps, which the game makes.
            Step::Op eOp = (Step::Op)(Pick(10) < 6 ? Pick(2) : 2 + Pick(4));
            // Only SET_AT may set a null child, so its range -1..2 includes null, while the other
            // ops pick from x, y and z.
            int iChild = eOp == Step::SET_AT ? Pick(4) - 1 : Pick(3);
            // Slot memory, parent and index are all drawn, though only REMOVE_AT and SET_AT read
            // the index in 0..4.
            kSteps.push_back({ eOp, Pick(2), Pick(2), iChild, Pick(5) });
        }
        ExpectSameAsPlainCalls(kSteps);
        // The first failing sequence ends the test, so the output shows one trace.
        if (HasFailure())
            return;
    }
}
