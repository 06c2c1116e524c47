// Runs of links of every kind. A stream may link its objects one behind
// the other through children, the objects that controllers control,
// controllers of controllers, effect nodes' links and portals; the load
// counts every object on such a run, the objects of a ring of links all at
// once, and refuses a run longer than MAX_LINK_RUN (and so does the save),
// a run through portals only as far as the draw can go through them, and
// none through inverse kinematics joints and goals or skin bones, which no
// pass follows but registration. Whatever loads, every pass over it
// finishes on a small stack; portal worlds of any size load.
#include "EveryPass.h"
#include "LinkRuns.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "TestObjects.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Zyl;

namespace
{

// Building and saving runs far longer than a stream may build.
constexpr size_t BUILD_STACK = 512u << 20;

std::vector<Object*> Pointers (const std::vector<SmartPointer<Object>>& rkObjects)
{
    return std::vector<Object*>(rkObjects.begin(), rkObjects.end());
}

// Every pass that follows links, over every top-level object, finds no
// object of a name no object has; and the save, whose registration runs in
// a loop and so needs little stack however long the runs, saves them all.
void RunEveryPass (const std::vector<Object*>& rkTop, Camera* pkCamera)
{
    RecordingRenderer kRenderer;
    kRenderer.SetCamera(pkCamera);
    EXPECT_TRUE(RunEveryPass(rkTop, kRenderer, "nowhere").empty());
    OnSmallStack([&] {
        Stream kStream;
        EXPECT_TRUE(kStream.Save(rkTop)) << kStream.GetError();
    });
}

// ZYL_WRITE_PASSES_SEEDS=<folder> keeps there the bytes of a world that
// takes at most half of what the fuzz target of the passes takes (1 MB), as
// one of its seeds, with room for its mutations to grow it.
void KeepAsSeed (const std::string& rkLabel, const std::vector<char>& rkBytes)
{
    const char* acSeeds = std::getenv("ZYL_WRITE_PASSES_SEEDS");
    if (!acSeeds || rkBytes.size() > (1u << 19))
        return;
    std::string kName = rkLabel;
    std::replace_if(kName.begin(), kName.end(), [] (char c) { return !std::isalnum(c); }, '_');
    std::ofstream(std::string(acSeeds) + "/" + kName, std::ios::binary).write(rkBytes.data(),
        (std::streamsize)rkBytes.size());
}

// A run built and saved on the small stack: the bytes the save wrote,
// whether or not it refused them, and why it did (empty when it did not).
struct SavedRun
{
    int iBuilt = 0;
    std::vector<char> kBytes;
    std::string kError;
};

SavedRun BuildAndSave (unsigned int uiSeed, int iLength)
{
    SavedRun kSaved;
    OnStack(BUILD_STACK, [&] {
        BuiltRun kRun = BuildRun(uiSeed, iLength);
        kSaved.iBuilt = kRun.m_iLength;
        OnStack(PASS_STACK, [&] {
            Stream kStream;
            kStream.Save(Pointers(kRun.m_kTop));
            kSaved.kBytes.assign(kStream.GetBuffer(), kStream.GetBuffer() + kStream.BufferNext());
            kSaved.kError = kStream.GetError();
        });
    });
    return kSaved;
}

// Loads the bytes on the passes' stack and runs every pass over what
// loads there, through the camera the function makes; the release leaves
// no object alive.
void LoadAndRunEveryPass (const std::vector<char>& rkBytes, Camera* (*oMakeCamera) ())
{
    int iLiveBefore = Object::ms_iLiveObjects;
    OnStack(PASS_STACK, [&] {
        Stream kStream;
        ASSERT_TRUE(kStream.Load(rkBytes.data(), (int)rkBytes.size())) << kStream.GetError();
        std::vector<Object*> kTop;
        for (int i = 0; i < kStream.GetObjectCount(); i++)
            kTop.push_back(kStream.GetObjectAt(i));
        RunEveryPass(kTop, oMakeCamera());
    });
    EXPECT_EQ(iLiveBefore, Object::ms_iLiveObjects);
}

// The scene, built and saved on a large stack, loads and every pass over it
// finishes on the passes' stack; its bytes may be kept as a seed.
void ExpectEveryPassFinishes (const LinkedScene& rkScene, Camera* (*oMakeCamera) ())
{
    SCOPED_TRACE(rkScene.m_acLabel);
    std::vector<char> kBytes;
    OnStack(BUILD_STACK, [&] {
        std::vector<SmartPointer<Object>> kTop = rkScene.m_oBuild();
        kBytes = SaveToBytes(Pointers(kTop));
    });
    ASSERT_FALSE(kBytes.empty());
    KeepAsSeed(rkScene.m_acLabel, kBytes);
    LoadAndRunEveryPass(kBytes, oMakeCamera);
}

}

TEST(LinkRun, RunsUpToTheBoundLoadAndEveryPassOverThemFinishesOnASmallStack)
{
    for (unsigned int uiSeed = 1; uiSeed <= 12; uiSeed++)
    {
        SCOPED_TRACE("seed " + std::to_string(uiSeed));
        SavedRun kSaved = BuildAndSave(uiSeed, Stream::MAX_LINK_RUN);
        ASSERT_EQ(Stream::MAX_LINK_RUN, kSaved.iBuilt);
        ASSERT_EQ("", kSaved.kError);
        LoadAndRunEveryPass(kSaved.kBytes, MakeWideCamera);
    }
}

TEST(LinkRun, LongerRunsAreRefusedBySaveAndLoadAndReleasedOnASmallStack)
{
    struct Case
    {
        int iLength;
        unsigned int uiSeeds;
    };
    for (const Case& rkCase : { Case{ Stream::MAX_LINK_RUN + 1, 12 },
        Case{ 10 * Stream::MAX_LINK_RUN, 3 } })
    {
        for (unsigned int uiSeed = 1; uiSeed <= rkCase.uiSeeds; uiSeed++)
        {
            SCOPED_TRACE("length " + std::to_string(rkCase.iLength) + ", seed "
                + std::to_string(uiSeed));
            const char* acTooLong = "objects linked deeper than a stream may build";
            SavedRun kSaved = BuildAndSave(uiSeed, rkCase.iLength);
            ASSERT_EQ(rkCase.iLength, kSaved.iBuilt);
            EXPECT_EQ(acTooLong, kSaved.kError);
            int iLiveBefore = Object::ms_iLiveObjects;
            OnStack(PASS_STACK, [&] {
                Stream kStream;
                EXPECT_FALSE(kStream.Load(kSaved.kBytes.data(), (int)kSaved.kBytes.size()));
                EXPECT_EQ(acTooLong, kStream.GetError())
                    << "length " << rkCase.iLength << ", seed " << uiSeed;
            });
            EXPECT_EQ(iLiveBefore, Object::ms_iLiveObjects);
        }
    }
}

TEST(LinkRun, TheScenesEachPassNestsDeepestOnLoadAndEveryPassOverThemFinishesOnASmallStack)
{
    for (const LinkedScene& rkScene : GetDeepestScenes())
        ExpectEveryPassFinishes(rkScene, MakeWideCamera);
}

TEST(LinkRun, PortalWorldsOfAnySizeLoadAndEveryPassOverThemFinishesOnASmallStack)
{
    for (const LinkedScene& rkWorld : GetRoomWorlds())
        ExpectEveryPassFinishes(rkWorld, MakeRoomWorldCamera);
}
