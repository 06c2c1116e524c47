// The stack that each pass over the worst a stream loads takes: runs of
// links as long as a stream may build, favouring each kind of link in turn,
// and worlds of rooms of any size (the run tests' scenes), each saved and
// loaded again. Every step runs alone on a thread whose stack is filled
// beforehand, and the figure is how far down it wrote: the load, each pass
// of a program over the top-level objects (searches, print, updates, pick,
// draw through the recording renderer), a save and the release. Figures in
// KB; the last row is the largest of each column. Nothing is judged.
#include "EveryPass.h"
#include "LinkRuns.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "TestObjects.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Room for every step several times over, and for building the scenes.
constexpr size_t MEASURED_STACK = 16u << 20;
constexpr size_t BUILD_STACK = 512u << 20;

struct Scene
{
    std::string m_kLabel;
    std::vector<char> m_kBytes;
    bool m_bRooms;
};

std::vector<Scene> MakeScenes ()
{
    std::vector<Scene> kScenes;
    OnStack(BUILD_STACK, [&] {
        for (unsigned int uiSeed = 1; uiSeed <= 12; uiSeed++)
        {
            BuiltRun kRun = BuildRun(uiSeed, Stream::MAX_LINK_RUN);
            kScenes.push_back({ "run of " + std::to_string(kRun.m_iLength) + ", seed "
                + std::to_string(uiSeed), SaveToBytes(std::vector<Object*>(kRun.m_kTop.begin(),
                kRun.m_kTop.end())), false });
        }
        for (bool bRooms : { false, true })
        {
            for (const LinkedScene& rkScene : bRooms ? GetRoomWorlds() : GetDeepestScenes())
            {
                std::vector<SmartPointer<Object>> kTop = rkScene.m_oBuild();
                kScenes.push_back({ rkScene.m_acLabel, SaveToBytes(std::vector<Object*>(
                    kTop.begin(), kTop.end())), bRooms });
            }
        }
    });
    return kScenes;
}

// The KB each step of a program over the scene takes, in the order of the
// column titles.
std::vector<size_t> Measure (const Scene& rkScene)
{
    std::vector<size_t> kUsed;
    auto oStep = [&] (const std::function<void()>& rkStep) {
        kUsed.push_back(StackUsedOn(MEASURED_STACK, rkStep) / 1024);
    };
    std::vector<SmartPointer<Object>> kTop;
    oStep([&] {
        Stream kStream;
        if (!kStream.Load(rkScene.m_kBytes.data(), (int)rkScene.m_kBytes.size()))
            std::printf("%s: %s\n", rkScene.m_kLabel.c_str(), kStream.GetError().c_str());
        for (int i = 0; i < kStream.GetObjectCount(); i++)
            kTop.push_back(kStream.GetObjectAt(i));
    });
    std::vector<Object*> kObjects(kTop.begin(), kTop.end());
    RecordingRenderer kRenderer;
    kRenderer.SetCamera(rkScene.m_bRooms ? MakeRoomWorldCamera() : MakeWideCamera());
    for (const Pass& rkPass : GetEveryPass())
    {
        oStep([&] {
            std::vector<Object*> kFound;
            for (Object* pkObject : kObjects)
                rkPass.m_oRun(pkObject, kRenderer, "nowhere", kFound);
        });
    }
    oStep([&] {
        Stream kStream;
        kStream.Save(kObjects);
    });
    kObjects.clear();
    oStep([&] { kTop.clear(); });
    return kUsed;
}

}

int main ()
{
    std::vector<std::string> kTitles = { "load" };
    for (const Pass& rkPass : GetEveryPass())
        kTitles.push_back(rkPass.m_acName);
    kTitles.push_back("save");
    kTitles.push_back("release");

    std::printf("%-72s", "scene");
    for (const std::string& rkTitle : kTitles)
        std::printf(" %7s", rkTitle.c_str());
    std::printf("\n");
    std::vector<size_t> kMost(kTitles.size(), 0);
    for (const Scene& rkScene : MakeScenes())
    {
        std::vector<size_t> kUsed = Measure(rkScene);
        std::printf("%-72s", rkScene.m_kLabel.c_str());
        for (size_t i = 0; i < kUsed.size(); i++)
        {
            std::printf(" %7zu", kUsed[i]);
            kMost[i] = std::max(kMost[i], kUsed[i]);
        }
        std::printf("\n");
    }
    std::printf("%-72s", "most");
    for (size_t uiMost : kMost)
        std::printf(" %7zu", uiMost);
    std::printf("\n");
    return 0;
}
