#include "HostileFile.h"
#include "LevelConfig.h"
#include "LevelConfigFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"
#include "ZylPath.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

using namespace Zyl;

TEST(RegularFile, ReadsAWholeFileOfAtMostTheLimit)
{
    TemporaryFolder kFolder;
    std::string kPath = kFolder.Write("five.txt", "12345").string();
    kFolder.Write("empty.txt", "");

    std::string kBytes = "left over";
    EXPECT_TRUE(Path::ReadRegularFile(kPath.c_str(), 5, kBytes));
    EXPECT_EQ("12345", kBytes);
    EXPECT_FALSE(Path::ReadRegularFile(kPath.c_str(), 4, kBytes));
    EXPECT_EQ("", kBytes);

    // The programs' own Windows path texts name the same file.
    std::string kWindowsPath = kPath;
    std::replace(kWindowsPath.begin(), kWindowsPath.end(), '/', '\\');
    EXPECT_TRUE(Path::ReadRegularFile(kWindowsPath.c_str(), 5, kBytes));
    EXPECT_EQ("12345", kBytes);

    EXPECT_TRUE(Path::ReadRegularFile((kFolder.Path() / "empty.txt").c_str(), 0, kBytes));
    EXPECT_EQ("", kBytes);
}

TEST(RegularFile, RefusesAnythingElseWithoutBlocking)
{
    Watchdog kWatchdog("reading pipes, devices, folders and large files", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::filesystem::path kPath = kFolder.Path() / "named.dat";
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        MakeHostileFile(kPath, eKind, 5, "12345");
        std::string kBytes = "left over";
        EXPECT_FALSE(Path::ReadRegularFile(kPath.c_str(), 5, kBytes)) << Describe(eKind);
        EXPECT_EQ("", kBytes) << Describe(eKind);
    }
    std::string kBytes;
    EXPECT_FALSE(Path::ReadRegularFile((kFolder.Path() / "missing.dat").c_str(), 5, kBytes));
}

TEST(RegularFile, TheLevelFileIsReadOnlyFromASmallRegularFile)
{
    Watchdog kWatchdog("reading config.dat", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::filesystem::path kFile = kFolder.Path() / "config.dat";
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        MakeHostileFile(kFile, eKind, LevelConfigFile::MAX_FILE_SIZE, LevelConfigFile::Compose(0));
        try
        {
            LevelConfig kConfig(kFile.c_str());
            ADD_FAILURE() << "read from " << Describe(eKind);
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_STREQ(rkError.what(), "Couldn't find config.dat") << Describe(eKind);
        }
    }
}
