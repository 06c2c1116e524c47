// Saving and loading large streams of nodes: a spine as deep as a stream may
// build with many leaves on every level, its records from the top down and
// from the bottom up; a complete binary tree, its records parents first and
// in a random order, against building the same tree through the engine's
// calls; a flat node with very many children and one with very many empty
// slots; portal worlds: a grid of rooms with doorways both ways, and very
// many rooms each with a doorway into one hall; very many nodes at the top
// level that share render states. For each the size, the best
// of three saves (with the release of the stream) beside the records in the
// order a save writes them, and the best of three loads (with the release
// of what was loaded), for the hall the load and the release apart. Figures
// only; nothing is judged. The scenes to run may be named on the command
// line: slots, spine, flat, tree, grid, hall and roots (all of them when
// none is named).
#include "PortalWorlds.h"
#include "SavedRecords.h"
#include "ZylAlphaState.h"
#include "ZylLightState.h"
#include "ZylPointLight.h"
#include "ZylStream.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 3;

// No figure for a column.
constexpr double NONE = -1.0;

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

// A line of figures: the label, the size of the stream, the best save and
// the best load (either NONE for none), a note.
void Print (const char* acLabel, double dMegabytes, double dSave, double dLoad,
    const char* acNote = "")
{
    auto oColumn = [] (double dValue, const char* acFormat) {
        char acText[32] = "";
        if (dValue != NONE)
            std::snprintf(acText, sizeof(acText), acFormat, dValue);
        return std::string(acText);
    };
    std::printf("  %-42s %11s %11s %11s%s\n", acLabel, oColumn(dMegabytes, "%.1f MB").c_str(),
        oColumn(dSave, "%.3f s").c_str(), oColumn(dLoad, "%.3f s").c_str(), acNote);
}

void Built (const char* acLabel, const std::function<void ()>& rkBuild)
{
    Print(acLabel, NONE, NONE, BestOf(rkBuild));
}

// The records of the object and what it reaches as the save writes them,
// the best of three saves of it, each with the release of its stream, and
// why a save refused it (empty when none did).
struct Saved
{
    SavedRecords kRecords;
    double dBest;
    std::string kRefused;
};

Saved MeasureSave (Object* pkTop)
{
    Saved kSaved = { SaveRecords(pkTop), NONE, "" };
    kSaved.dBest = BestOf([&] {
        Stream kStream;
        if (!kStream.Save({ pkTop }))
            kSaved.kRefused = kStream.GetError();
    });
    return kSaved;
}

// What a line says of a save that refused and a load that did.
std::string Refusals (const std::string& rkSaveRefused, bool bLoaded)
{
    return (rkSaveRefused.empty() ? "" : "  (save: " + rkSaveRefused + ")")
        + (bLoaded ? "" : "  (load refused)");
}

// The best of three loads of the bytes, beside the save that wrote them
// (NONE for none).
void Measure (const char* acLabel, const std::vector<char>& rkBytes, double dSave = NONE,
    const std::string& rkRefused = "")
{
    bool bLoaded = true;
    double dBest = BestOf([&] {
        Stream kStream;
        bLoaded = kStream.Load(rkBytes.data(), (int)rkBytes.size()) && bLoaded;
    });
    Print(acLabel, rkBytes.size() / 1e6, dSave, dBest, Refusals(rkRefused, bLoaded).c_str());
}

// The save of the object and the best of three loads of its records in
// the order a save writes them.
void MeasureSaveAndLoad (const char* acLabel, Object* pkTop)
{
    Saved kSaved = MeasureSave(pkTop);
    Measure(acLabel, kSaved.kRecords.Bytes(kSaved.kRecords.SavedOrder()), kSaved.dBest,
        kSaved.kRefused);
}

// The same with the load and, apart from it, the release of what was
// loaded.
void MeasureSaveLoadAndRelease (Object* pkTop)
{
    Saved kSaved = MeasureSave(pkTop);
    std::vector<char> kBytes = kSaved.kRecords.Bytes(kSaved.kRecords.SavedOrder());
    double dLoad = std::numeric_limits<double>::max();
    double dRelease = dLoad;
    bool bLoaded = true;
    for (int i = 0; i < ROUNDS; i++)
    {
        std::unique_ptr<Stream> pkStream(new Stream);
        Clock::time_point kStart = Clock::now();
        bLoaded = pkStream->Load(kBytes.data(), (int)kBytes.size()) && bLoaded;
        Clock::time_point kLoaded = Clock::now();
        pkStream.reset();
        dLoad = std::min(dLoad, std::chrono::duration<double>(kLoaded - kStart).count());
        dRelease = std::min(dRelease,
            std::chrono::duration<double>(Clock::now() - kLoaded).count());
    }
    Print("saved, loaded", kBytes.size() / 1e6, kSaved.dBest, dLoad,
        Refusals(kSaved.kRefused, bLoaded).c_str());
    Print("released", NONE, NONE, dRelease);
}

// The save of the object, its records loaded in the order a save writes
// them and in the reverse order.
void MeasureBothOrders (Object* pkTop)
{
    Saved kSaved = MeasureSave(pkTop);
    std::vector<size_t> kOrder = kSaved.kRecords.SavedOrder();
    Measure("records top down", kSaved.kRecords.Bytes(kOrder), kSaved.dBest, kSaved.kRefused);
    std::reverse(kOrder.begin(), kOrder.end());
    Measure("records bottom up", kSaved.kRecords.Bytes(kOrder));
}

void MeasureSlots ()
{
    const int iSlots = 20000000;
    std::printf("one node with 20,000,000 empty slots\n");
    Built("built through the engine's calls",
        [&] { SmartPointer<Node> spkNode = new Node(iSlots, 1); });
    MeasureSaveAndLoad("saved, loaded", SmartPointer<Node>(new Node(iSlots, 1)));
}

void MeasureSpine ()
{
    std::printf("spine of 999 nodes, 500 leaves on each level\n");
    MeasureBothOrders(SpineWithLeaves(Node::MAX_STREAM_DEPTH, 500));
}

void MeasureFlat ()
{
    std::printf("one node with 800,000 children\n");
    MeasureBothOrders(FlatNode(800000));
}

void MeasureTree ()
{
    const int iLevels = 19;
    std::printf("complete binary tree of 2^20 - 1 nodes\n");
    Built("built through the engine's calls", [&] { BinaryTree(iLevels); });
    SmartPointer<Node> spkTree = BinaryTree(iLevels);
    Saved kSaved = MeasureSave(spkTree);
    std::vector<size_t> kOrder = kSaved.kRecords.SavedOrder();
    Built("built node by node, parents first", [&] { BinaryTreeInOrder(iLevels, kOrder); });
    Measure("records parents first", kSaved.kRecords.Bytes(kOrder), kSaved.dBest,
        kSaved.kRefused);
    std::shuffle(kOrder.begin(), kOrder.end(), std::mt19937(1));
    Built("built node by node in a random order", [&] { BinaryTreeInOrder(iLevels, kOrder); });
    Measure("records in that order", kSaved.kRecords.Bytes(kOrder));
}

void MeasureGrid ()
{
    std::printf("60 x 60 rooms with a doorway each way between neighbours\n");
    Built("built through the engine's calls",
        [] { SmartPointer<Node> spkRooms = MakeRoomGrid(60, 60); });
    MeasureSaveAndLoad("saved, loaded", SmartPointer<Node>(MakeRoomGrid(60, 60)));
}

void MeasureHall ()
{
    const int iRooms = 200000;
    std::printf("200,000 rooms, each with a doorway into one hall\n");
    Built("built through the engine's calls",
        [&] { SmartPointer<Node> spkRooms = MakeDoorwaysIntoOneHall(iRooms); });
    MeasureSaveLoadAndRelease(SmartPointer<Node>(MakeDoorwaysIntoOneHall(iRooms)));
}

void MeasureRoots ()
{
    const int iRoots = 200000;
    std::printf("200,000 nodes at the top level, each with a child, sharing two render states\n");
    SmartPointer<AlphaState> spkAlpha = new AlphaState;
    SmartPointer<LightState> spkLights = new LightState;
    spkLights->AttachLight(new PointLight);
    std::vector<SmartPointer<Node>> kNodes;
    std::vector<Object*> kTop;
    for (int i = 0; i < iRoots; i++)
    {
        kNodes.push_back(new Node(1, 1));
        kNodes.back()->AddChild(new Node(0, 1));
        kNodes.back()->AttachRenderState(spkAlpha);
        kNodes.back()->AttachRenderState(spkLights);
        kTop.push_back(kNodes.back());
    }
    std::vector<char> kBytes;
    std::string kRefused;
    double dSave = BestOf([&] {
        Stream kStream;
        if (kStream.Save(kTop))
            kBytes.assign(kStream.GetBuffer(), kStream.GetBuffer() + kStream.BufferSize());
        else
            kRefused = kStream.GetError();
    });
    Measure("saved, loaded", kBytes, dSave, kRefused);
}

}

int main (int iArgs, char** aacArg)
{
    // The node with empty slots first, while the heap is fresh: most of its
    // load's time goes to memory taken from the system.
    const std::vector<std::pair<std::string, void (*) ()>> kScenes = {
        { "slots", MeasureSlots }, { "spine", MeasureSpine }, { "flat", MeasureFlat },
        { "tree", MeasureTree }, { "grid", MeasureGrid }, { "hall", MeasureHall },
        { "roots", MeasureRoots } };
    std::vector<std::string> kCases(aacArg + 1, aacArg + iArgs);
    for (const std::string& rkCase : kCases)
    {
        if (std::none_of(kScenes.begin(), kScenes.end(),
            [&] (const auto& rkScene) { return rkScene.first == rkCase; }))
        {
            std::fprintf(stderr, "not a scene: %s\n", rkCase.c_str());
            return 1;
        }
    }
    std::printf("%-44s %11s %11s %11s\n", "stream", "size", "best save", "best load");
    for (const auto& rkScene : kScenes)
    {
        if (kCases.empty() || std::find(kCases.begin(), kCases.end(), rkScene.first)
            != kCases.end())
        {
            rkScene.second();
        }
    }
    return 0;
}
