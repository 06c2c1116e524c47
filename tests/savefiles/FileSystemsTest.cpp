#include "AtomicFile.h"
#include "FileLock.h"
#include "AccountProcess.h"
#include "FileSystemRules.h"
#include "MountedFolder.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace Zyl;

namespace
{

// Where players keep their files: this machine's own folder, one under
// the rules of another file system played by the file calls (which runs
// everywhere), or a folder on a file system mounted for the test.
enum class Place { LOCAL, NFS_RULE, NODE_PER_NAME_RULE, FAT_RULE, FAT_THROUGH_FUSE_RULE, BINDFS,
    EXFAT };

std::string NameOf (const testing::TestParamInfo<Place>& rkPlace)
{
    static const char* const s_aacNames[] = { "LocalFolder", "NfsLockRule",
        "NodePerNameRule", "FatRules", "FatThroughFuseRules", "Bindfs", "Exfat" };
    return s_aacNames[(int)rkPlace.param];
}

class AtomicFileOn : public testing::TestWithParam<Place>
{
protected:
    void SetUp () override
    {
        static const FileSystemRule s_aeRules[] = { FileSystemRule::NONE, FileSystemRule::NFS,
            FileSystemRule::NODE_PER_NAME, FileSystemRule::FAT, FileSystemRule::FAT_THROUGH_FUSE };
        Place ePlace = GetParam();
        if (ePlace == Place::BINDFS || ePlace == Place::EXFAT)
        {
            m_pkMount = std::make_unique<MountedFolder>(ePlace == Place::BINDFS
                ? MountedFolder::BINDFS : MountedFolder::EXFAT);
            if (!m_pkMount->WhyNot().empty())
                GTEST_SKIP() << "Not run: " << m_pkMount->WhyNot();
        }
        else
        {
            m_pkRules = std::make_unique<FileSystemRules>(s_aeRules[(int)ePlace]);
        }
    }

    std::filesystem::path Folder () const
    {
        return m_pkMount ? m_pkMount->Path() : m_kFolder.Path();
    }

    std::string PathOf (const std::string& rkName) const
    {
        return (Folder() / rkName).string();
    }

    std::string Read (const std::string& rkName) const
    {
        std::ifstream kFile(Folder() / rkName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(kFile),
            std::istreambuf_iterator<char>());
    }

    std::vector<std::string> Names () const
    {
        std::vector<std::string> kNames;
        for (const auto& rkEntry : std::filesystem::directory_iterator(Folder()))
            kNames.push_back(rkEntry.path().filename().string());
        std::sort(kNames.begin(), kNames.end());
        return kNames;
    }

private:
    TemporaryFolder m_kFolder;
    std::unique_ptr<MountedFolder> m_pkMount;
    // Last: its rules end before the folders go.
    std::unique_ptr<FileSystemRules> m_pkRules;
};

INSTANTIATE_TEST_SUITE_P(FileSystems, AtomicFileOn, testing::Values(Place::LOCAL,
    Place::NFS_RULE, Place::NODE_PER_NAME_RULE, Place::FAT_RULE, Place::FAT_THROUGH_FUSE_RULE,
    Place::BINDFS, Place::EXFAT), NameOf);

// Another program that takes the lock of the file, tells the test
// "taken", "busy" or the error, and keeps the lock until the test's next
// line.
std::unique_ptr<AccountProcess> TakeLockElsewhere (const std::string& rkPath)
{
    return std::make_unique<AccountProcess>([rkPath] (AccountProcess& rkTest)
    {
        FileLock kLock(rkPath);
        rkTest.Tell(kLock.TryTake() ? "taken" : "busy");
        rkTest.Hear();
    });
}

}

// A lock file that a FileLock makes holds against every other program from
// the start, whoever made it; one that a killed program left is taken over.
TEST_P(AtomicFileOn, ALockHoldsAgainstEveryOtherProgramAndALeftLockFileIsTakenOver)
{
    Watchdog kWatchdog("locks of one file in two programs", std::chrono::seconds(30));
    std::string kPath = PathOf("Delta.dat");
    {
        std::unique_ptr<AccountProcess> pkOther = TakeLockElsewhere(kPath);
        ASSERT_EQ(pkOther->Hear(), "taken");
        FileLock kLock(kPath);
        EXPECT_FALSE(kLock.TryTake()) << "taken while another program held the lock";
        pkOther->Tell("release");
        EXPECT_TRUE(pkOther->Finish());
        EXPECT_TRUE(kLock.TryTake());
        std::unique_ptr<AccountProcess> pkLater = TakeLockElsewhere(kPath);
        EXPECT_EQ(pkLater->Hear(), "busy");
    }
    EXPECT_EQ(Names(), std::vector<std::string>());

    // What a program killed while it held the lock leaves behind.
    std::ofstream(PathOf("Delta.dat.lock")).close();
    {
        FileLock kLock(kPath);
        EXPECT_TRUE(kLock.TryTake());
        EXPECT_EQ(TakeLockElsewhere(kPath)->Hear(), "busy");
    }
    EXPECT_EQ(Names(), std::vector<std::string>());
}

// A program killed while it made a lock file may leave the name that it
// made it under beside it, another name of the same file: the next FileLock
// takes the file over and clears that name away, and holds on.
TEST_P(AtomicFileOn, ALockFileLeftWithTheNameItWasMadeUnderIsTakenOverAndHolds)
{
    Watchdog kWatchdog("a lock file with two names", std::chrono::seconds(30));
    std::string kPath = PathOf("Delta.dat");
    std::ofstream(PathOf("Delta.dat.lock")).close();
    if (link(PathOf("Delta.dat.lock").c_str(), PathOf(".Delta.dat.lock.saving-Kil1ed").c_str()) != 0)
        GTEST_SKIP() << "Not run: the file system has no hard links";
    {
        FileLock kLock(kPath);
        EXPECT_TRUE(kLock.TryTake());
        EXPECT_EQ(Names(), std::vector<std::string>{ "Delta.dat.lock" });
        EXPECT_EQ(TakeLockElsewhere(kPath)->Hear(), "busy");
    }
    EXPECT_EQ(Names(), std::vector<std::string>());
}

// Saves need nothing that the file system may lack: they make, replace
// and refuse to make files as anywhere else, and clear what killed saves
// left.
TEST_P(AtomicFileOn, SavesMakeAndReplaceFilesAndLeaveNothingBeside)
{
    std::ofstream(PathOf(".Delta.dat.saving-K1lled")) << "half a list";
    AtomicFile::Replace(PathOf("Delta.dat"), "first\r\n");
    EXPECT_EQ(Read("Delta.dat"), "first\r\n");
    AtomicFile::Replace(PathOf("Delta.dat"), "second\r\n");
    EXPECT_EQ(Read("Delta.dat"), "second\r\n");
    EXPECT_TRUE(AtomicFile::CreateNew(PathOf("Hyrule.dat"), "made\r\n"));
    EXPECT_FALSE(AtomicFile::CreateNew(PathOf("Hyrule.dat"), "again\r\n"));
    EXPECT_FALSE(AtomicFile::CreateNew(PathOf("Delta.dat"), "again\r\n"));
    EXPECT_EQ(Read("Hyrule.dat"), "made\r\n");
    EXPECT_EQ(Read("Delta.dat"), "second\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{ "Delta.dat", "Hyrule.dat" }));
}

namespace
{

// One program's entry: under the lock, it reads the file, waits a
// moment (so that two programs that both believed they held the lock would
// both read before either saved) and saves the file with its own line
// added. With bPlant, a second name of the lock file it holds is put among
// the file's temporaries first, as an account that may write the folder
// can. "saved", or "error: " and the reason.
std::string Enter (const std::string& rkPath, const std::string& rkLine, unsigned uiSeed,
    bool bPlant = false)
{
    std::mt19937 kRandom(uiSeed);
    try
    {
        FileLock kLock(rkPath);
        while (!kLock.TryTake())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (bPlant)
        {
            std::filesystem::path kPath(rkPath);
            std::string kSecondName = (kPath.parent_path() / ("." + kPath.filename().string()
                + ".saving-Plant" + std::to_string(kRandom() % 10))).string();
            link(kLock.GetPath().c_str(), kSecondName.c_str());
        }
        std::ifstream kFile(rkPath, std::ios::binary);
        std::string kText((std::istreambuf_iterator<char>(kFile)),
            std::istreambuf_iterator<char>());
        std::this_thread::sleep_for(std::chrono::microseconds(kRandom() % 1000));
        AtomicFile::Replace(rkPath, kText + rkLine + "\n");
        return "saved";
    }
    catch (const std::runtime_error& rkError)
    {
        return std::string("error: ") + rkError.what();
    }
}

// Rounds of two to six programs that enter their lines into one file at
// once (each planting a second name of the lock file first, with bPlant),
// a third of them killed at a random moment (waiting for the lock, holding
// it, amid a save): every line whose program said it was saved is in the
// file once, what a killed program entered is there whole or not at all,
// and after the next save nothing but the file is left.
void EnterInRounds (const std::filesystem::path& rkFolder, unsigned uiSeed, bool bPlant)
{
    std::string kPath = (rkFolder / "Delta.dat").string();
    std::mt19937 kRandom(uiSeed);
    std::map<std::string, bool> kEntered;   // each line: whether it may be missing
    for (int iRound = 0; iRound < 12; iRound++)
    {
        std::vector<std::unique_ptr<AccountProcess>> kPrograms;
        std::vector<std::string> kLines;
        int iPrograms = 2 + (int)(kRandom() % 5);
        for (int i = 0; i < iPrograms; i++)
        {
            kLines.push_back("round " + std::to_string(iRound) + " program " + std::to_string(i));
            unsigned uiProgramSeed = kRandom();
            kPrograms.push_back(std::make_unique<AccountProcess>(
                [&kPath, rkLine = kLines.back(), uiProgramSeed, bPlant] (AccountProcess& rkTest)
                {
                    rkTest.Tell(Enter(kPath, rkLine, uiProgramSeed, bPlant));
                }));
        }
        std::vector<bool> kKilled(iPrograms);
        for (int i = 0; i < iPrograms; i++)
        {
            if (kRandom() % 3 != 0)
                continue;
            std::this_thread::sleep_for(std::chrono::microseconds(kRandom() % 3000));
            kPrograms[i]->Kill();
            kKilled[i] = true;
        }
        for (int i = 0; i < iPrograms; i++)
        {
            kPrograms[i]->Finish();
            std::string kSaid = kPrograms[i]->Hear();
            kEntered[kLines[i]] = kKilled[i] && kSaid.empty();
            if (kSaid != "saved" && !kEntered[kLines[i]])
                ADD_FAILURE() << kLines[i] << ": " << kSaid << " (seed " << uiSeed << ")";
        }
    }
    ASSERT_EQ(Enter(kPath, "last", 0), "saved");
    kEntered["last"] = false;

    std::map<std::string, int> kFound;
    std::ifstream kFile(kPath, std::ios::binary);
    for (std::string kLine; std::getline(kFile, kLine);)
        kFound[kLine]++;
    for (const auto& [rkLine, iCount] : kFound)
    {
        EXPECT_TRUE(kEntered.count(rkLine)) << "a line nobody entered: \"" << rkLine << "\"";
        EXPECT_EQ(iCount, 1) << rkLine;
    }
    for (const auto& [rkLine, bMayBeMissing] : kEntered)
    {
        EXPECT_TRUE(bMayBeMissing || kFound.count(rkLine))
            << "lost: " << rkLine << " (seed " << uiSeed << ")";
    }
}

}

TEST_P(AtomicFileOn, ProgramsSavingAtOnceKeepEveryEntryWhenSomeAreKilled)
{
    Watchdog kWatchdog("rounds of programs saving one file at once", std::chrono::seconds(120));
    EnterInRounds(Folder(), 20261215u + (unsigned)GetParam(), false);
    EXPECT_EQ(Names(), std::vector<std::string>{ "Delta.dat" });
}

// A save clears the temporaries that killed saves left, but never through
// a name that leads to the lock file it holds: on NFS, closing that name
// would let go of the lock, and another program would save at the same
// time. Such names are cleared once that lock file is no longer held.
TEST_P(AtomicFileOn, ASecondNameOfTheHeldLockFileAmongTheTemporariesLosesNoEntry)
{
    Watchdog kWatchdog("rounds of programs saving beside a second name of their lock file",
        std::chrono::seconds(120));
    std::ofstream(PathOf("probe")).close();
    if (link(PathOf("probe").c_str(), PathOf("probe.link").c_str()) != 0)
        GTEST_SKIP() << "Not run: the file system has no hard links";
    std::filesystem::remove(PathOf("probe"));
    std::filesystem::remove(PathOf("probe.link"));
    EnterInRounds(Folder(), 20260128u + (unsigned)GetParam(), true);
    // FUSE lets go of a program's flock only with the release that it
    // sends after the program has gone: a name of the lock file that the
    // last round's program held may still be locked for the first save
    // after, and is cleared by the next.
    ASSERT_EQ(Enter(PathOf("Delta.dat"), "after", 0), "saved");
    EXPECT_EQ(Names(), std::vector<std::string>{ "Delta.dat" });
}
