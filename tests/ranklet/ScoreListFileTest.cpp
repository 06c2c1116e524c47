#include "ScoreListFile.h"
#include "../game/HostileFile.h"
#include "../game/TemporaryFolder.h"
#include "../game/Watchdog.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <tuple>

using namespace Zyl;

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
    Watchdog kWatchdog("reading score lists that are pipes, devices, "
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
        EXPECT_EQ(Identity(kPath), kBefore) << Describe(eKind);
    }
}

TEST(ScoreListFile, AFolderWhoseNameHoldsABackslashIsTakenAsItIs)
{
    TemporaryFolder kFolder;
    std::string kPath = ScoreListFile::PathFor((kFolder.Path() / "a\\b").string(), "Delta");
    kFolder.Write("a\\b/Delta.dat", "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n");
    ScoreList kList = ScoreListFile::Load(kPath);
    kList.Insert("Z", 95);
    ScoreListFile::Save(kPath, kList);
    EXPECT_EQ(kFolder.Read("a\\b/Delta.dat"),
        "\"Z\",95,\"A\",90,\"B\",80,\"C\",70,\"D\",60\r\n");
}
