// Name searches against a plain walk of the same tree through public calls:
// many searches of a small tree, where the cost of starting a search shows,
// and single searches of a tree of a million nodes, where the cost per
// object shows. The name searched for is on no node, so every search and
// walk visits the whole tree. Each figure is the best of five rounds.
// Figures only; nothing is judged.
#include "ZylNode.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 5;
constexpr int SMALL_SEARCHES = 100000;
const char* const MISSING = "missing";

// A root with iGroups nodes of iLeaves leaves each, every node named.
SmartPointer<Node> MakeTree (int iGroups, int iLeaves)
{
    SmartPointer<Node> spkRoot = new Node(iGroups, 1);
    spkRoot->SetName("root");
    for (int i = 0; i < iGroups; i++)
    {
        Node* pkGroup = new Node(iLeaves, 1);
        pkGroup->SetName("group");
        for (int j = 0; j < iLeaves; j++)
        {
            Node* pkLeaf = new Node(0, 1);
            pkLeaf->SetName("leaf");
            pkGroup->AddChild(pkLeaf);
        }
        spkRoot->AddChild(pkGroup);
    }
    return spkRoot;
}

// What a program without the searches would write.
Spatial* WalkFind (Spatial* pkAt, const char* acName)
{
    if (pkAt->GetName() && std::strcmp(pkAt->GetName(), acName) == 0)
        return pkAt;
    Node* pkNode = DynamicCast<Node>(pkAt);
    for (int i = 0; pkNode && i < pkNode->GetQuantity(); i++)
    {
        Spatial* pkChild = pkNode->GetChildAt(i);
        Spatial* pkFound = pkChild ? WalkFind(pkChild, acName) : nullptr;
        if (pkFound)
            return pkFound;
    }
    return nullptr;
}

// The best time of the rounds, in seconds, of iRepeats runs of the function.
double Best (int iRepeats, const std::function<bool()>& rkRun)
{
    double dBest = std::numeric_limits<double>::max();
    bool bWrong = false;
    for (int iRound = 0; iRound < ROUNDS; iRound++)
    {
        Clock::time_point kStart = Clock::now();
        for (int i = 0; i < iRepeats; i++)
            bWrong = rkRun() || bWrong;
        dBest = std::min(dBest, std::chrono::duration<double>(Clock::now() - kStart).count());
    }
    if (bWrong)
        std::printf("  (a run found a node named \"%s\")\n", MISSING);
    return dBest;
}

void Compare (const char* acLabel, Node* pkRoot, int iRepeats)
{
    std::vector<Object*> kFound;
    double dWalk = Best(iRepeats, [pkRoot] { return WalkFind(pkRoot, MISSING) != nullptr; });
    double dFind = Best(iRepeats, [pkRoot] { return pkRoot->FindByName(MISSING) != nullptr; });
    double dCollect = Best(iRepeats, [pkRoot, &kFound] {
        pkRoot->CollectByName(MISSING, kFound);
        return !kFound.empty();
    });
    std::printf("%s\n", acLabel);
    std::printf("  plain walk      %10.3f ms\n", 1e3 * dWalk);
    std::printf("  FindByName      %10.3f ms  %5.2f x the walk\n", 1e3 * dFind, dFind / dWalk);
    std::printf("  CollectByName   %10.3f ms  %5.2f x the walk\n", 1e3 * dCollect,
        dCollect / dWalk);
}

}

int main ()
{
    SmartPointer<Node> spkSmall = MakeTree(2, 4);
    Compare("100,000 searches of an 11-node tree", spkSmall, SMALL_SEARCHES);
    SmartPointer<Node> spkLarge = MakeTree(1000, 999);
    Compare("one search of a 1,000,001-node tree", spkLarge, 1);
    return 0;
}
