#include "ScoreListFile.h"
#include "../game/HostileFile.h"
#include "../game/TemporaryFolder.h"
#include "../game/Watchdog.h"

#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <tuple>

using namespace Zyl;

namespace
{

// A program without a window waits for the lock by trying it again.
bool TryUntilTaken (const std::string&, const std::function<bool ()>& rkTryLock)
{
    while (!rkTryLock())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

}

TEST(ScoreListFile, IsNamedAfterTheLevelInTheProgramsFolder)
{
    EXPECT_EQ(ScoreListFile::PathFor("/opt/ashvane/Ranklet", "Hyrule"),
        "/opt/ashvane/Ranklet/Hyrule.dat");
}

TEST(ScoreListFile, AMissingFileIsAnEmptyList)
{
    TemporaryFolder kFolder;
    ScoreList kList = ScoreListFile::Load((kFolder.Path() / "Delta.dat").string());
    EXPECT_EQ(kList.Compose(), ScoreList().Compose());
}

TEST(ScoreListFile, SavesAndLoadsTheList)
{
    TemporaryFolder kFolder;
    std::string kPath = (kFolder.Path() / "Delta.dat").string();
    ScoreList kList;
    kList.Insert("Smith, John", 77);
    ScoreListFile::Save(kPath, kList);
    EXPECT_EQ(kFolder.Read("Delta.dat"), "\"Smith, John\",77,\"Anonymous\",0,"
        "\"Anonymous\",0,\"Anonymous\",0,\"Anonymous\",0\r\n");
    EXPECT_EQ(ScoreListFile::Load(kPath).Compose(), kList.Compose());
}

TEST(ScoreListFile, AMalformedOrOversizedFileIsReportedAndLeftAlone)
{
    TemporaryFolder kFolder;
    std::string kFile = ScoreList().Compose() + std::string(ScoreListFile::MAX_FILE_SIZE, ' ');
    for (const std::string& rkText : { std::string("\"A\",90,garbage"), kFile })
    {
        std::string kPath = kFolder.Write("Delta.dat", rkText).string();
        try
        {
            ScoreListFile::Load(kPath);
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_NE(std::string(rkError.what()).find(kPath), std::string::npos);
        }
        EXPECT_EQ(kFolder.Read("Delta.dat"), rkText);
    }
}

namespace
{

// The kind, the file and the size under a name (the link itself for a
// link): a save in its place, or a write into it, changes one of them.
std::tuple<unsigned, unsigned long, long> Identity (const std::filesystem::path& rkPath)
{
    struct stat kStatus {};
    lstat(rkPath.c_str(), &kStatus);
    return { kStatus.st_mode, kStatus.st_ino, kStatus.st_size };
}

}

TEST(ScoreListFile, AnythingButASmallRegularFileIsRefusedWithoutBlockingAndLeftAlone)
{
    Watchdog kWatchdog("reading and changing score lists that are pipes, devices, "
        "folders and large files", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::filesystem::path kPath = kFolder.Path() / "Delta.dat";
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        MakeHostileFile(kPath, eKind, ScoreListFile::MAX_FILE_SIZE, ScoreList().Compose());
        auto kBefore = Identity(kPath);
        try
        {
            ScoreListFile::Load(kPath.string());
            ADD_FAILURE() << "read from " << Describe(eKind);
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_NE(std::string(rkError.what()).find(kPath.string()), std::string::npos)
                << rkError.what();
        }
        bool bChanged = false;
        EXPECT_THROW(ScoreListFile::Change(kPath.string(),
            [&] (ScoreList&) { return bChanged = true; }, TryUntilTaken), std::runtime_error)
            << Describe(eKind);
        EXPECT_FALSE(bChanged) << Describe(eKind);
        EXPECT_EQ(Identity(kPath), kBefore) << Describe(eKind);
        EXPECT_FALSE(std::filesystem::exists(kFolder.Path() / "Delta.dat.lock"));
    }
}

TEST(ScoreListFile, AFolderWhoseNameHoldsABackslashIsTakenAsItIs)
{
    TemporaryFolder kFolder;
    std::string kPath = ScoreListFile::PathFor((kFolder.Path() / "a\\b").string(), "Delta");
    kFolder.Write("a\\b/Delta.dat", "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n");
    EXPECT_EQ(ScoreListFile::Load(kPath).Get(0).m_kName, "A");
    ScoreListFile::Change(kPath, [] (ScoreList& rkList)
    {
        rkList.Insert("Z", 95);
        return true;
    }, TryUntilTaken);
    EXPECT_EQ(kFolder.Read("a\\b/Delta.dat"),
        "\"Z\",95,\"A\",90,\"B\",80,\"C\",70,\"D\",60\r\n");
}

// Each change holds on to the list it read, and saves it only after the
// next change has had the time to read the same list and save its own
// entry. Under the lock each change reads the list only after the one
// before has saved, and keeps every entry. The third change starts while
// the second holds the lock that the first handed on to it.
TEST(ScoreListFile, ChangesAtOnceKeepEachOthersEntries)
{
    Watchdog kWatchdog("three changes of one list at once", std::chrono::seconds(60));
    TemporaryFolder kFolder;
    std::string kPath = kFolder.Write("Delta.dat",
        "\"A\",90,\"B\",80,\"C\",50,\"D\",40,\"E\",30\r\n").string();
    const char* const aacNames[] = { "First", "Second", "Third" };
    const int aiScores[] = { 60, 70, 65 };
    constexpr int iChanges = (int)std::size(aiScores);
    std::promise<void> akRead[iChanges];
    std::shared_future<void> akHasRead[iChanges];
    for (int i = 0; i < iChanges; i++)
        akHasRead[i] = akRead[i].get_future().share();

    auto Enter = [&] (int iChange)
    {
        std::shared_future<void> kNextHasRead = iChange + 1 < iChanges
            ? akHasRead[iChange + 1] : std::shared_future<void>();
        ScoreListFile::Change(kPath, [&] (ScoreList& rkList)
        {
            akRead[iChange].set_value();
            if (kNextHasRead.valid())
                kNextHasRead.wait_for(std::chrono::seconds(2));
            rkList.Insert(aacNames[iChange], aiScores[iChange]);
            return true;
        }, TryUntilTaken);
    };
    std::future<void> akChanges[iChanges];
    for (int i = 0; i < iChanges; i++)
    {
        akChanges[i] = std::async(std::launch::async, Enter, i);
        akHasRead[i].wait();
    }
    for (std::future<void>& rkChange : akChanges)
        rkChange.get();

    EXPECT_EQ(kFolder.Read("Delta.dat"),
        "\"A\",90,\"B\",80,\"Second\",70,\"Third\",65,\"First\",60\r\n");
    // Neither the lock nor a temporary stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kFolder.Path()),
        std::filesystem::directory_iterator()), 1);
}
