// Loading large streams of nodes: a spine as deep as a stream may build with
// many leaves on every level, its records from the top down and from the
// bottom up; a complete binary tree, its records parents first and in a
// random order, against building the same tree through the engine's calls;
// a flat node with very many children and one with very many empty slots;
// portal worlds: a grid of rooms with doorways both ways, and very many
// rooms each with a doorway into one hall. For each the size and the best
// of three loads (with the release of what was loaded), for the hall the
// load and the release apart. Figures only; nothing is judged.
#include "PortalWorlds.h"
#include "SavedRecords.h"
#include "ZylStream.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 3;

SmartPointer<Node> FlatNode (int iChildren)
{
    SmartPointer<Node> spkRoot = new Node(iChildren, 1);
    for (int i = 0; i < iChildren; i++)
        spkRoot->AddChild(new Node(0, 1));
    return spkRoot;
}

// The best of three runs of the work, in seconds.
double BestOf (const std::function<void ()>& rkWork)
{
    double dBest = std::numeric_limits<double>::max();
    for (int i = 0; i < ROUNDS; i++)
    {
        Clock::time_point kStart = Clock::now();
        rkWork();
        dBest = std::min(dBest, std::chrono::duration<double>(Clock::now() - kStart).count());
    }
    return dBest;
}

// A complete binary tree with that many levels below the root; every node
// has two slots, and the leaves' slots are empty.
SmartPointer<Node> BinaryTree (int iLevels)
{
    SmartPointer<Node> spkNode = new Node(2, 1);
    if (iLevels > 0)
    {
        spkNode->SetChildAt(0, BinaryTree(iLevels - 1));
        spkNode->SetChildAt(1, BinaryTree(iLevels - 1));
    }
    return spkNode;
}

// The children of each node of that tree by its place in the records of
// its save, which lists a node before its children and its first child's
// subtree before its second child.
void ChildPlaces (size_t uiPlace, int iLevels, std::vector<std::pair<size_t, size_t>>& rkChildren)
{
    if (iLevels == 0)
        return;
    size_t uiFirst = uiPlace + 1, uiSecond = uiFirst + ((size_t)1 << iLevels) - 1;
    rkChildren[uiPlace] = { uiFirst, uiSecond };
    ChildPlaces(uiFirst, iLevels - 1, rkChildren);
    ChildPlaces(uiSecond, iLevels - 1, rkChildren);
}

// The same tree built through the engine's calls as a load meets its
// records: the nodes made in the records' order, then each linked to its
// children in that order.
void BinaryTreeInOrder (int iLevels, const std::vector<size_t>& rkOrder)
{
    std::vector<std::pair<size_t, size_t>> kChildren(rkOrder.size());
    ChildPlaces(0, iLevels, kChildren);
    std::vector<SmartPointer<Node>> kNodes(rkOrder.size());
    for (size_t uiPlace : rkOrder)
        kNodes[uiPlace] = new Node(2, 1);
    for (size_t uiPlace : rkOrder)
    {
        // A leaf has no first child: no node's child is the root.
        if (kChildren[uiPlace].first != 0)
        {
            kNodes[uiPlace]->SetChildAt(0, kNodes[kChildren[uiPlace].first]);
            kNodes[uiPlace]->SetChildAt(1, kNodes[kChildren[uiPlace].second]);
        }
    }
    SmartPointer<Node> spkRoot = kNodes[0];
    kNodes.clear();
}

void Built (const char* acLabel, const std::function<void ()>& rkBuild)
{
    std::printf("  %-42s %11s %9.3f s\n", acLabel, "", BestOf(rkBuild));
}

void Measure (const char* acLabel, const std::vector<char>& rkBytes)
{
    bool bLoaded = true;
    double dBest = BestOf([&] {
        Stream kStream;
        bLoaded = kStream.Load(rkBytes.data(), (int)rkBytes.size()) && bLoaded;
    });
    std::printf("%-44s %8.1f MB %9.3f s%s\n", acLabel, rkBytes.size() / 1e6, dBest,
        bLoaded ? "" : "  (refused)");
}

// The best of three loads and, apart from them, of three releases of what
// was loaded.
void MeasureLoadAndRelease (const std::vector<char>& rkBytes)
{
    double dLoad = std::numeric_limits<double>::max();
    double dRelease = dLoad;
    bool bLoaded = true;
    for (int i = 0; i < ROUNDS; i++)
    {
        std::unique_ptr<Stream> pkStream(new Stream);
        Clock::time_point kStart = Clock::now();
        bLoaded = pkStream->Load(rkBytes.data(), (int)rkBytes.size()) && bLoaded;
        Clock::time_point kLoaded = Clock::now();
        pkStream.reset();
        dLoad = std::min(dLoad, std::chrono::duration<double>(kLoaded - kStart).count());
        dRelease = std::min(dRelease,
            std::chrono::duration<double>(Clock::now() - kLoaded).count());
    }
    std::printf("%-44s %8.1f MB %9.3f s%s\n", "  loaded", rkBytes.size() / 1e6, dLoad,
        bLoaded ? "" : "  (refused)");
    std::printf("%-44s %11s %9.3f s\n", "  released", "", dRelease);
}

void MeasureBothOrders (const char* acLabel, const SavedRecords& rkSaved)
{
    std::vector<size_t> kOrder = rkSaved.SavedOrder();
    std::printf("%s\n", acLabel);
    Measure("  records top down", rkSaved.Bytes(kOrder));
    std::reverse(kOrder.begin(), kOrder.end());
    Measure("  records bottom up", rkSaved.Bytes(kOrder));
}

}

int main ()
{
    std::printf("%-44s %11s %11s\n", "stream", "size", "best load");
    // First, while the heap is fresh: most of this load's time goes to
    // memory taken from the system.
    const int iSlots = 20000000;
    std::printf("one node with 20,000,000 empty slots\n");
    Built("built through the engine's calls",
        [&] { SmartPointer<Node> spkNode = new Node(iSlots, 1); });
    Measure("  loaded", SaveRecords(SmartPointer<Node>(new Node(iSlots, 1))).Bytes({ 0 }));

    MeasureBothOrders("spine of 999 nodes, 500 leaves on each level",
        SaveRecords(SpineWithLeaves(Node::MAX_STREAM_DEPTH, 500)));
    MeasureBothOrders("one node with 800,000 children", SaveRecords(FlatNode(800000)));

    const int iLevels = 19;
    std::printf("complete binary tree of 2^20 - 1 nodes\n");
    Built("built through the engine's calls", [&] { BinaryTree(iLevels); });
    SavedRecords kTree = SaveRecords(BinaryTree(iLevels));
    std::vector<size_t> kOrder = kTree.SavedOrder();
    Built("built node by node, parents first", [&] { BinaryTreeInOrder(iLevels, kOrder); });
    Measure("  records parents first", kTree.Bytes(kOrder));
    std::shuffle(kOrder.begin(), kOrder.end(), std::mt19937(1));
    Built("built node by node in a random order", [&] { BinaryTreeInOrder(iLevels, kOrder); });
    Measure("  records in that order", kTree.Bytes(kOrder));

    std::printf("60 x 60 rooms with a doorway each way between neighbours\n");
    Built("built through the engine's calls",
        [] { SmartPointer<Node> spkRooms = MakeRoomGrid(60, 60); });
    SavedRecords kGrid = SaveRecords(SmartPointer<Node>(MakeRoomGrid(60, 60)));
    Measure("  loaded", kGrid.Bytes(kGrid.SavedOrder()));

    const int iRooms = 200000;
    std::printf("200,000 rooms, each with a doorway into one hall\n");
    Built("built through the engine's calls",
        [&] { SmartPointer<Node> spkRooms = MakeDoorwaysIntoOneHall(iRooms); });
    SavedRecords kHall = SaveRecords(SmartPointer<Node>(MakeDoorwaysIntoOneHall(iRooms)));
    MeasureLoadAndRelease(kHall.Bytes(kHall.SavedOrder()));
    return 0;
}
