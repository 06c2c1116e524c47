// Loading large streams of nodes: a spine as deep as a stream may build with
// many leaves on every level, its records from the top down and from the
// bottom up, and a flat node with very many children. For each the size and
// the best of three loads (with the release of what was loaded). Figures
// only; nothing is judged.
#include "SavedRecords.h"
#include "ZylStream.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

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

void Measure (const char* acLabel, const std::vector<char>& rkBytes)
{
    double dBest = std::numeric_limits<double>::max();
    bool bLoaded = true;
    for (int i = 0; i < ROUNDS; i++)
    {
        Clock::time_point kStart = Clock::now();
        {
            Stream kStream;
            bLoaded = kStream.Load(rkBytes.data(), (int)rkBytes.size()) && bLoaded;
        }
        dBest = std::min(dBest, std::chrono::duration<double>(Clock::now() - kStart).count());
    }
    std::printf("%-44s %8.1f MB %9.3f s%s\n", acLabel, rkBytes.size() / 1e6, dBest,
        bLoaded ? "" : "  (refused)");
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
    MeasureBothOrders("spine of 999 nodes, 500 leaves on each level",
        SaveRecords(SpineWithLeaves(Node::MAX_STREAM_DEPTH, 500)));
    MeasureBothOrders("one node with 800,000 children", SaveRecords(FlatNode(800000)));
    return 0;
}
