#include "ScoreListFile.h"
#include "../game/AccessAcl.h"
#include "../game/AccountProcess.h"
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

namespace
{

// Two players who share the score folder through a group of their own.
const gid_t gs_uiShared = 4100;
const AccountProcess::Account gs_kAda { 4101, 4101, { gs_uiShared }, 022 };
const AccountProcess::Account gs_kBo { 4102, 4102, { gs_uiShared }, 022 };

// Enters the name with the score in the list, as the account (the test's
// own when none): "saved", or "error: " and the refusal.
std::string EnterAs (const AccountProcess::Account* pkAccount, const std::string& rkPath,
    const std::string& rkName, int iScore)
{
    auto Enter = [&] () -> std::string
    {
        try
        {
            ScoreListFile::Change(rkPath, [&] (ScoreList& rkList)
            {
                rkList.Insert(rkName, iScore);
                return true;
            }, TryUntilTaken);
            return "saved";
        }
        catch (const std::runtime_error& rkError)
        {
            return std::string("error: ") + rkError.what();
        }
    };
    if (!pkAccount)
        return Enter();
    AccountProcess kProcess(*pkAccount, [&] (AccountProcess& rkTest) { rkTest.Tell(Enter()); });
    return kProcess.Hear();
}

// A folder that both players may write.
void ShareFolder (const TemporaryFolder& rkFolder)
{
    ASSERT_EQ(chown(rkFolder.Path().c_str(), 0, gs_uiShared), 0);
    ASSERT_EQ(chmod(rkFolder.Path().c_str(), 0770), 0);
}

}

// A list whose mode grants no write permission (to root too), or that the
// player may not write, stays byte for byte, also in a folder the player
// may write; saving it is refused.
TEST(ScoreListFile, AListThePlayerMayNotWriteIsRefusedAndLeftAlone)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves of lists that the player may not write", std::chrono::seconds(30));
    TemporaryFolder kFolder;
    ShareFolder(kFolder);
    const char acList[] = "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n";
    std::string kPath = (kFolder.Path() / "Delta.dat").string();
    struct Case
    {
        const char* m_acWhat;
        const AccountProcess::Account* m_pkPlayer;
        uid_t m_uiOwner;
        gid_t m_uiGroup;
        mode_t m_uiMode;
        const char* m_acReason;
    };
    const Case akCases[] =
    {
        { "root's read-only list, as root", nullptr, 0, 0, 0444, "it is read-only (mode 0444)" },
        { "Ada's private read-only list, as root", nullptr, 4101, 4101, 0400,
            "it is read-only (mode 0400)" },
        { "root's list, as Bo", &gs_kBo, 0, 0, 0644, "Permission denied" },
        { "Ada's list that the group may read, as Bo", &gs_kBo, 4101, gs_uiShared, 0640,
            "Permission denied" },
    };
    for (const Case& rkCase : akCases)
    {
        kFolder.Write("Delta.dat", acList);
        ASSERT_EQ(chown(kPath.c_str(), rkCase.m_uiOwner, rkCase.m_uiGroup), 0);
        ASSERT_EQ(chmod(kPath.c_str(), rkCase.m_uiMode), 0);
        struct stat kBefore {}, kAfter {};
        stat(kPath.c_str(), &kBefore);

        EXPECT_EQ(EnterAs(rkCase.m_pkPlayer, kPath, "Zed", 95), "error: Couldn't save "
            + kPath + ": " + rkCase.m_acReason + "; it has been left as it is.")
            << rkCase.m_acWhat;
        stat(kPath.c_str(), &kAfter);
        EXPECT_EQ(kFolder.Read("Delta.dat"), acList) << rkCase.m_acWhat;
        EXPECT_EQ(std::tie(kAfter.st_ino, kAfter.st_mode, kAfter.st_uid, kAfter.st_gid),
            std::tie(kBefore.st_ino, kBefore.st_mode, kBefore.st_uid, kBefore.st_gid))
            << rkCase.m_acWhat;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kFolder.Path()),
            std::filesystem::directory_iterator()), 1) << rkCase.m_acWhat;
    }
}

// A list that two players share through their group stays theirs: each
// save keeps the mode and the group of the list it replaces (and its
// owner, where the saving program may give the file away), so each player
// can go on saving and no entry is lost.
TEST(ScoreListFile, AListSharedByTwoPlayersKeepsItsModeAndGroupAndEveryEntry)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves of a list that two players share", std::chrono::seconds(30));
    TemporaryFolder kFolder;
    ShareFolder(kFolder);
    std::string kPath = kFolder.Write("Delta.dat",
        "\"A\",50,\"B\",40,\"C\",30,\"D\",20,\"E\",10\r\n").string();
    ASSERT_EQ(chown(kPath.c_str(), 4101, gs_uiShared), 0);
    ASSERT_EQ(chmod(kPath.c_str(), 0664), 0);

    struct Step
    {
        const char* m_acName;
        const AccountProcess::Account* m_pkPlayer;
        int m_iScore;
        uid_t m_uiOwner;    // Bo may not give his saves to Ada; root keeps hers
    };
    const Step akSteps[] =
    {
        { "Bo", &gs_kBo, 80, 4102 },
        { "Ada", &gs_kAda, 85, 4101 },
        { "Root", nullptr, 90, 4101 },
        { "Bo again", &gs_kBo, 70, 4102 },
    };
    for (const Step& rkStep : akSteps)
    {
        EXPECT_EQ(EnterAs(rkStep.m_pkPlayer, kPath, rkStep.m_acName, rkStep.m_iScore), "saved")
            << rkStep.m_acName;
        struct stat kSaved {};
        stat(kPath.c_str(), &kSaved);
        EXPECT_EQ(kSaved.st_mode & 07777, 0664u) << rkStep.m_acName;
        EXPECT_EQ(kSaved.st_gid, gs_uiShared) << rkStep.m_acName;
        EXPECT_EQ(kSaved.st_uid, rkStep.m_uiOwner) << rkStep.m_acName;
    }
    EXPECT_EQ(kFolder.Read("Delta.dat"),
        "\"Root\",90,\"Ada\",85,\"Bo\",80,\"Bo again\",70,\"A\",50\r\n");
}

// In a folder that several players may write, a level's first list, made
// by one player's save whatever that player's umask, serves every other:
// each can save in turn and no entry is lost.
TEST(ScoreListFile, AListThatAPlayerMakesInASharedFolderServesEveryPlayerWhoMayWriteIt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves of a new list in shared folders", std::chrono::seconds(30));
    const AccountProcess::Account kAda { 4101, 4101, { gs_uiShared }, 022 };
    const AccountProcess::Account kBo { 4102, 4102, { gs_uiShared }, 077 };
    struct Case { const char* m_acWhat; gid_t m_uiGroup; mode_t m_uiMode; };
    const Case akCases[] =
    {
        { "a folder that every account may write", 0, 0777 },
        { "a setgid folder of the players' group", gs_uiShared, 02775 },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        ASSERT_EQ(chown(kFolder.Path().c_str(), 0, rkCase.m_uiGroup), 0);
        ASSERT_EQ(chmod(kFolder.Path().c_str(), rkCase.m_uiMode), 0);
        std::string kPath = (kFolder.Path() / "Delta.dat").string();
        EXPECT_EQ(EnterAs(&kAda, kPath, "Ada", 70), "saved") << rkCase.m_acWhat;
        EXPECT_EQ(EnterAs(&kBo, kPath, "Bo", 80), "saved") << rkCase.m_acWhat;
        EXPECT_EQ(EnterAs(&kAda, kPath, "Ada again", 75), "saved") << rkCase.m_acWhat;
        EXPECT_EQ(kFolder.Read("Delta.dat"), "\"Bo\",80,\"Ada again\",75,\"Ada\",70,"
            "\"Anonymous\",0,\"Anonymous\",0\r\n") << rkCase.m_acWhat;
    }
}

// A list that its owner shares with one other player through an ACL entry
// keeps that entry whoever saves it, and the owning group's permission
// stays what it was.
TEST(ScoreListFile, AListSharedThroughAnAclKeepsItsAclWhoeverSavesIt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves of a list shared through an ACL", std::chrono::seconds(30));
    TemporaryFolder kFolder;
    ShareFolder(kFolder);
    std::string kPath = kFolder.Write("Delta.dat",
        "\"A\",50,\"B\",40,\"C\",30,\"D\",20,\"E\",10\r\n").string();
    ASSERT_EQ(chown(kPath.c_str(), 4101, 4101), 0);
    const std::string kAcl = AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 6, 4102 },
        { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } });
    if (!WriteAccessAcl(kPath, kAcl))
        GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";

    struct Step { const char* m_acName; const AccountProcess::Account* m_pkPlayer; int m_iScore; };
    const Step akSteps[] =
    {
        { "Ada", &gs_kAda, 60 },
        { "Bo", &gs_kBo, 70 },
        { "Root", nullptr, 80 },
        { "Bo again", &gs_kBo, 90 },
    };
    for (const Step& rkStep : akSteps)
    {
        EXPECT_EQ(EnterAs(rkStep.m_pkPlayer, kPath, rkStep.m_acName, rkStep.m_iScore), "saved")
            << rkStep.m_acName;
        EXPECT_EQ(ReadAccessAcl(kPath), kAcl) << rkStep.m_acName;
        struct stat kSaved {};
        stat(kPath.c_str(), &kSaved);
        EXPECT_EQ(kSaved.st_mode & 07777, 0664u) << rkStep.m_acName;
    }
    EXPECT_EQ(kFolder.Read("Delta.dat"),
        "\"Bo again\",90,\"Root\",80,\"Bo\",70,\"Ada\",60,\"A\",50\r\n");
}
