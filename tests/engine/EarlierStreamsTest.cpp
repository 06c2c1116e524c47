// Every stream that an earlier build saved and loaded again loads, and so
// does every seed of the stream fuzz targets that one of them loaded; every
// pass comes through what loads, on the passes' stack, and its save loads
// again to the same bytes. No stream of those builds is refused, none being
// above a bound that a real scene reaches.
#include "EarlierStreams.h"
#include "EveryPass.h"
#include "RecordingRenderer.h"
#include "TestObjects.h"
#include "ZylFactoryMap.h"
#include "ZylFuzzStream.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Loads the stream's bytes, runs every pass over what loaded and saves it,
// as the stream passes' fuzz target does; then nothing is left alive. The
// stream names of the classes of what loaded are added to the set.
void ExpectLoadsAndComesThroughEveryPass (const std::string& rkName,
    const std::vector<char>& rkBytes, std::set<std::string>& rkClasses)
{
    int iLive = Object::ms_iLiveObjects;
    OnStack(PASS_STACK, [&] {
        SCOPED_TRACE(rkName);
        Stream kStream;
        ASSERT_TRUE(kStream.Load(rkBytes.data(), (int)rkBytes.size())) << kStream.GetError();
        std::vector<Object*> kTop = ZylFuzz::TopLevel(kStream);
        {
            RecordingRenderer kRenderer;
            kRenderer.SetCamera(MakeFarAndWideCamera());
            // A name the stream gives, so that the searches find something.
            RunEveryPass(kTop, kRenderer,
                kTop.empty() || !kTop[0]->GetName() ? "a" : kTop[0]->GetName());
        }
        EXPECT_TRUE(ZylFuzz::SavesAndLoadsAgain(kTop));
        Stream kSaved;
        ASSERT_TRUE(kSaved.Save(kTop)) << kSaved.GetError();
        for (const Object* pkObject : kSaved.GetOrdered())
            rkClasses.insert(pkObject->GetTypeRecord().GetName());
    });
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}

}

TEST(EarlierStreams, ScenesThatEarlierBuildsSavedLoadAndComeThroughEveryPass)
{
    std::vector<std::string> kBuilds = GetEarlierBuilds();
    ASSERT_FALSE(kBuilds.empty());
    std::set<std::string> kClasses;
    for (const std::string& rkBuild : kBuilds)
    {
        std::vector<EarlierStream> kStreams = ReadEarlierStreams(GetEarlierStreamFolder(rkBuild));
        EXPECT_FALSE(kStreams.empty()) << rkBuild;
        WorkingFolder kFolder(GetEarlierStreamFolder(rkBuild));
        for (const EarlierStream& rkStream : kStreams)
        {
            ExpectLoadsAndComesThroughEveryPass(rkBuild + "/" + rkStream.kName, rkStream.kBytes,
                kClasses);
        }
    }
    // Between them the scenes hold every class that a stream builds, but
    // the OpenGL renderer's camera (its own folder, loaded by the renderer
    // tests) and the classes of these tests.
    for (const auto& rkEntry : FactoryMap::GetMap())
    {
        if (rkEntry.second != &FactoryMap::NullFactory && rkEntry.first != "TavOpenGLCamera"
            && rkEntry.first.rfind("TavTest", 0) != 0)
        {
            EXPECT_EQ(1u, kClasses.count(rkEntry.first)) << rkEntry.first;
        }
    }
}

TEST(EarlierStreams, FuzzSeedsThatEarlierBuildsLoadedLoadAndComeThroughEveryPass)
{
    std::vector<std::string> kSeeds = GetSeedsEarlierBuildsLoaded();
    ASSERT_FALSE(kSeeds.empty());
    WorkingFolder kFolder;
    std::set<std::string> kClasses;
    for (const std::string& rkSeed : kSeeds)
    {
        std::vector<char> kBytes = ReadBytes(std::filesystem::path(ZYL_FUZZ_CORPUS) / rkSeed);
        EXPECT_FALSE(kBytes.empty()) << rkSeed;
        ExpectLoadsAndComesThroughEveryPass(rkSeed, kBytes, kClasses);
    }
}
