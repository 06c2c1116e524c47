#include "ScoreListFile.h"
#include "AtomicFile.h"
#include "AccessAcl.h"
#include "AccountProcess.h"
#include "ScoreListPlayers.h"
#include "HostileFile.h"
#include "MountedFolder.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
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

// Another account that may write the score folder renames the list away,
// puts something else under its name and renames the list back, again and
// again, while the player's program reads it: a link to another of the
// player's files (whose text is a valid list), a named pipe, or a link to
// one. No read ever gives that file's text, and none waits for the pipe:
// each gives the list, the empty list (nothing had the name at that
// moment) or a refusal.
TEST(ScoreListFile, AReadNeverGivesWhatARacerPutsUnderTheListsName)
{
    Watchdog kWatchdog("reads of a list whose name a racer swaps", std::chrono::seconds(120));
    TemporaryFolder kFolder;
    ScoreList kList, kPrivate;
    kList.Insert("Shared", 90);
    kPrivate.Insert("Private", 99);
    const std::filesystem::path kBackup = kFolder.Write("own/Delta.dat.backup",
        kPrivate.Compose());
    const std::filesystem::path kPipe = kFolder.Path() / "own" / "pipe";
    ASSERT_EQ(mkfifo(kPipe.c_str(), 0600), 0);
    const std::filesystem::path kPath = kFolder.Path() / "Delta.dat";
    const std::filesystem::path kAside = kFolder.Path() / "Delta.dat.aside";
    struct Case { const char* m_acWhat; std::function<void ()> m_kPlant; };
    const Case akCases[] =
    {
        { "a link to the player's own file", [&] { symlink(kBackup.c_str(), kPath.c_str()); } },
        { "a named pipe", [&] { mkfifo(kPath.c_str(), 0600); } },
        { "a link to a named pipe", [&] { symlink(kPipe.c_str(), kPath.c_str()); } },
    };
    for (const Case& rkCase : akCases)
    {
        kFolder.Write("Delta.dat", kList.Compose());
        std::atomic<bool> bStop(false);
        std::thread kRacer([&]
        {
            while (!bStop)
            {
                rename(kPath.c_str(), kAside.c_str());
                rkCase.m_kPlant();
                rename(kAside.c_str(), kPath.c_str());
            }
        });
        const int iRounds = 10000;
        int iOther = 0;
        std::string kOther;
        for (int iRound = 0; iRound < iRounds; iRound++)
        {
            std::string kRead;
            try
            {
                kRead = ScoreListFile::Load(kPath.string()).Compose();
            }
            catch (const std::runtime_error&)
            {
                continue;
            }
            if (kRead != kList.Compose() && kRead != ScoreList().Compose())
            {
                iOther++;
                kOther = kRead;
            }
        }
        bStop = true;
        kRacer.join();
        EXPECT_EQ(iOther, 0) << rkCase.m_acWhat << ": of " << iRounds << " reads, " << iOther
            << " gave " << kOther;
    }
}

// Another program's saves rename new lists over the name, again and
// again, on a FUSE passthrough that gives each name a node of its own: an
// open that meets such a rename there finds nothing under the name for a
// moment. Every read still gives one of the lists saved, never an error
// and never the empty list.
TEST(ScoreListFile, AListThatAnotherProgramSavesMeanwhileIsReadEveryTimeOnAFusePassthrough)
{
    MountedFolder kMount(MountedFolder::BINDFS);
    if (!kMount.WhyNot().empty())
        GTEST_SKIP() << "Not run: " << kMount.WhyNot();
    Watchdog kWatchdog("reads of a list that another program saves", std::chrono::seconds(120));
    ScoreList akLists[2];
    akLists[0].Insert("First", 90);
    akLists[1].Insert("Second", 80);
    const std::string kPath = (kMount.Path() / "Delta.dat").string();
    ScoreListFile::Save(kPath, akLists[0]);
    std::atomic<bool> bStop(false);
    std::string kSaverError;
    std::thread kSaver([&]
    {
        try
        {
            for (int i = 1; !bStop; i++)
                ScoreListFile::Save(kPath, akLists[i % 2]);
        }
        catch (const std::runtime_error& rkError)
        {
            kSaverError = rkError.what();
        }
    });
    const int iRounds = 1000;
    int iWrong = 0;
    std::string kWrong;
    for (int iRound = 0; iRound < iRounds; iRound++)
    {
        try
        {
            std::string kRead = ScoreListFile::Load(kPath).Compose();
            if (kRead != akLists[0].Compose() && kRead != akLists[1].Compose())
            {
                iWrong++;
                kWrong = kRead;
            }
        }
        catch (const std::runtime_error& rkError)
        {
            iWrong++;
            kWrong = rkError.what();
        }
    }
    bStop = true;
    kSaver.join();
    EXPECT_EQ(kSaverError, "");
    EXPECT_EQ(iWrong, 0) << "of " << iRounds << " reads, e.g. " << kWrong;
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
        { "root's list, as Bo", &gs_kBo, 0, 0, 0644,
            "this account may not write it (it is account 0's, group 0, mode 0644)" },
        { "Ada's list that the group may read, as Bo", &gs_kBo, 4101, gs_uiShared, 0640,
            "this account may not write it (it is account 4101's, group 4100, mode 0640)" },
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

namespace
{

const AccountProcess::Account gs_kCy { 4103, 4103, { 4101 }, 022 };
const AccountProcess::Account gs_kDee { 4104, 4104, {}, 022 };
const AccountProcess::Account gs_kEve { 4105, 4105, {}, 022 };

}

// A level's first list, made by Ada's save whatever her umask, may be
// written only by the accounts that could replace it anyway, each through
// the class of the file that names it; another player either saves after
// her (and she after him) or is refused before being asked for a name.
// Ada and Bo are players (4100), Cy belongs to Ada's own group (4101), Dee
// is named in the folders' ACLs, Eve in nothing. Every folder is Ada's and
// the players' group's.
TEST(ScoreListFile, AFirstListIsWritableOnlyByTheAccountsThatMayReplaceIt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("first lists in folders of every kind", std::chrono::seconds(60));
    const AccountProcess::Account kAda { 4101, 4101, { gs_uiShared }, 077 };
    const AccountProcess::Account kBo { 4102, 4102, { gs_uiShared }, 077 };
    const std::pair<const char*, const AccountProcess::Account*> akAccounts[] =
        { { "Ada", &kAda }, { "Bo", &kBo }, { "Cy", &gs_kCy }, { "Dee", &gs_kDee },
            { "Eve", &gs_kEve } };
    // Dee may write the folder, the players' group only read and search it:
    // the folder's mode shows the mask, rwx, as the group's bits.
    const std::string kDeeMayWrite = AccessAcl({ { AclEntry::OWNER, 7 },
        { AclEntry::USER, 7, 4104 }, { AclEntry::OWNING_GROUP, 5 }, { AclEntry::MASK, 7 },
        { AclEntry::OTHERS, 5 } });
    enum FolderAcl { NO_ACL, DEE_NAMED, DEE_NAMED_BY_DEFAULT };
    struct Case
    {
        const char* m_acWhat;
        mode_t m_uiFolder;
        FolderAcl m_eAcl;
        mode_t m_uiList;
        gid_t m_uiGroup;
        std::string m_kAcl;
        const char* m_acWriters;
        const AccountProcess::Account* m_pkSecond;
        const char* m_acSecondRefused;  // null where the second player's save is kept
    };
    const Case akCases[] =
    {
        { "a folder every account may write", 0777, NO_ACL, 0666, 4101, "",
            "Ada Bo Cy Dee Eve", &kBo, nullptr },
        { "a sticky folder every account may write", 01777, NO_ACL, 0644, 4101, "", "Ada",
            &kBo, "account 4101 owns it, in a folder where only a file's owner may replace it: "
            "the folder (mode 1777, account 4101's) is sticky, and lets every account that may "
            "put files in it add files of its own but replace or remove only those; account "
            "4101 must remove it before this account can save it" },
        { "a folder of the players' group without setgid", 0775, NO_ACL, 0664, gs_uiShared, "",
            "Ada Bo", &kBo, nullptr },
        { "a setgid folder of the players' group", 02775, NO_ACL, 0664, gs_uiShared, "",
            "Ada Bo", &kBo, nullptr },
        { "a folder whose group bits are the mask of Dee's entry", 0775, DEE_NAMED, 0644, 4101,
            "", "Ada", &gs_kDee,
            "this account may not write it (it is account 4101's, group 4101, mode 0644)" },
        { "a folder whose default ACL names Dee", 0775, DEE_NAMED_BY_DEFAULT, 0664, 4101,
            AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 7, 4104 },
                { AclEntry::OWNING_GROUP, 5 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } }),
            "Ada Dee", &gs_kDee, nullptr },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        ASSERT_EQ(chown(kFolder.Path().c_str(), kAda.m_uiUser, gs_uiShared), 0);
        ASSERT_EQ(chmod(kFolder.Path().c_str(), rkCase.m_uiFolder), 0);
        if (rkCase.m_eAcl != NO_ACL && !WriteAccessAcl(kFolder.Path().string(), kDeeMayWrite))
            GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
        if (rkCase.m_eAcl == DEE_NAMED_BY_DEFAULT)
        {
            ASSERT_EQ(setxattr(kFolder.Path().c_str(), "system.posix_acl_default",
                kDeeMayWrite.data(), kDeeMayWrite.size(), 0), 0);
        }
        std::string kPath = (kFolder.Path() / "Delta.dat").string();
        ASSERT_EQ(EnterAs(&kAda, kPath, "Ada", 70), "saved") << rkCase.m_acWhat;

        struct stat kMade {};
        stat(kPath.c_str(), &kMade);
        EXPECT_EQ(kMade.st_mode & 07777, rkCase.m_uiList) << rkCase.m_acWhat;
        EXPECT_EQ(kMade.st_gid, rkCase.m_uiGroup) << rkCase.m_acWhat;
        EXPECT_EQ(ReadAccessAcl(kPath), rkCase.m_kAcl) << rkCase.m_acWhat;
        std::string kWriters;
        for (const auto& [acName, pkAccount] : akAccounts)
        {
            if (MayWrite(*pkAccount, kPath))
                kWriters += (kWriters.empty() ? "" : " ") + std::string(acName);
        }
        EXPECT_EQ(kWriters, rkCase.m_acWriters) << rkCase.m_acWhat;

        std::string kSecondSaves = EnterAsTheScoreProgramDoes(*rkCase.m_pkSecond, kPath,
            "Second", 80);
        if (rkCase.m_acSecondRefused)
        {
            EXPECT_EQ(kSecondSaves, "refused before the name prompt: Couldn't save " + kPath
                + ": " + rkCase.m_acSecondRefused + "; it has been left as it is.")
                << rkCase.m_acWhat;
            continue;
        }
        EXPECT_EQ(kSecondSaves, "saved") << rkCase.m_acWhat;
        EXPECT_EQ(EnterAsTheScoreProgramDoes(kAda, kPath, "Ada again", 75), "saved")
            << rkCase.m_acWhat;
        EXPECT_EQ(kFolder.Read("Delta.dat"), "\"Second\",80,\"Ada again\",75,\"Ada\",70,"
            "\"Anonymous\",0,\"Anonymous\",0\r\n") << rkCase.m_acWhat;
    }
}

// Whether a player is asked for a name follows the kernel's own rules:
// over random folders and lists (sticky or not, of various owners, groups
// and modes, or no list yet), the check before the prompt lets a player
// on exactly where the kernel lets that player write the list and the
// save replace it.
TEST(ScoreListFile, APlayerIsAskedForANameExactlyWhereTheKernelLetsTheSaveThrough)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("checks and saves in random folders", std::chrono::seconds(120));
    const AccountProcess::Account* const apkPlayers[] = { &gs_kAda, &gs_kBo, &gs_kCy };
    const uid_t auiOwners[] = { 0, 4101, 4102 };
    const gid_t auiGroups[] = { gs_uiShared, 4101, 4102 };
    const mode_t auiClassBits[] = { 0, 1, 3, 5, 7 };
    const mode_t auiListModes[] = { 0644, 0664, 0666, 0646, 0600, 0660, 0444 };
    const unsigned uiSeed = 20260301u;
    std::mt19937 kRandom(uiSeed);
    auto Pick = [&kRandom] (const auto& rkChoices) { return rkChoices[kRandom() % std::size(rkChoices)]; };
    for (int iCase = 0; iCase < 150; iCase++)
    {
        TemporaryFolder kFolder;
        mode_t uiFolder = 0700 | (Pick(auiClassBits) << 3) | Pick(auiClassBits)
            | (kRandom() % 2 ? S_ISVTX : 0);
        uid_t uiFolderOwner = Pick(auiOwners);
        ASSERT_EQ(chown(kFolder.Path().c_str(), uiFolderOwner, Pick(auiGroups)), 0);
        ASSERT_EQ(chmod(kFolder.Path().c_str(), uiFolder), 0);
        std::string kPath = (kFolder.Path() / "Delta.dat").string();
        std::ostringstream kWhat;
        kWhat << "folder " << std::oct << uiFolder << std::dec << " of " << uiFolderOwner;
        if (kRandom() % 5 != 0)
        {
            kFolder.Write("Delta.dat", ScoreList().Compose());
            mode_t uiList = Pick(auiListModes);
            uid_t uiListOwner = Pick(auiOwners);
            gid_t uiListGroup = Pick(auiGroups);
            ASSERT_EQ(chown(kPath.c_str(), uiListOwner, uiListGroup), 0);
            ASSERT_EQ(chmod(kPath.c_str(), uiList), 0);
            kWhat << ", list " << std::oct << uiList << std::dec << " of " << uiListOwner << ":"
                << uiListGroup;
        }
        const AccountProcess::Account* pkPlayer = Pick(apkPlayers);
        kWhat << ", player " << pkPlayer->m_uiUser << " (seed " << uiSeed << ")";
        std::string kFound = AskAs(*pkPlayer, [&kPath]
        {
            bool bAsked = true, bSaved = true;
            try
            {
                ScoreListFile::CheckSavable(kPath);
            }
            catch (const std::runtime_error&)
            {
                bAsked = false;
            }
            int iFile = open(kPath.c_str(), O_WRONLY | O_NOFOLLOW);
            bool bWritable = iFile >= 0 || errno == ENOENT;
            if (iFile >= 0)
                close(iFile);
            try
            {
                AtomicFile::Replace(kPath, ScoreList().Compose());
            }
            catch (const std::runtime_error&)
            {
                bSaved = false;
            }
            return std::string(bAsked ? "asked" : "refused") + ", kernel: "
                + (bWritable && bSaved ? "saves" : "refuses");
        });
        EXPECT_TRUE(kFound == "asked, kernel: saves" || kFound == "refused, kernel: refuses")
            << kFound << ": " << kWhat.str();
    }
}


// A list that its owner shares through an ACL stays readable and writable
// by exactly the players that could read and write it before, whoever
// saves it: where another player's save makes the list that player's,
// the owner before is named in it with what it had, the saver's own entry
// goes, and the group before (which that player may not give it) keeps
// what it had; each entry keeps what the mask let it grant. Where no ACL
// can keep that (the others' entry grants what the group before may not
// do, which members of the saver's group would gain), the saver is
// refused before being asked for a name. The kernel checks it: getfacl
// shows the ACL, and each player saves in turn.
TEST(ScoreListFile, AListSharedThroughAnAclStaysWritableByEveryoneItLetInWhoeverSavesIt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves of lists shared through an ACL", std::chrono::seconds(60));
    struct Step
    {
        const char* m_acName;
        const AccountProcess::Account* m_pkPlayer;
        const char* m_acSaved;      // the start of what the save gives
        uid_t m_uiOwner;
        gid_t m_uiGroup;
        const char* m_acAcl;
    };
    const char acBoNamed[] = "user::rw-\nuser:4102:rw-\ngroup::r--\nmask::rw-\nother::r--\n\n";
    const char acAdaNamed[] = "user::rw-\nuser:4101:rw-\ngroup::r--\nmask::rw-\nother::r--\n\n";
    const char acNarrowMask[] = "user::rw-\nuser:4103:r--\ngroup::r--\nmask::r--\nother::rw-\n\n";
    const char acRefused[] = "refused before the name prompt: Couldn't save ";
    struct Case
    {
        const char* m_acWhat;
        std::string m_kAcl;
        std::vector<Step> m_kSteps;
    };
    const Case akCases[] =
    {
        { "Ada's list, shared with Bo by a named entry",
            AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 6, 4102 },
                { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } }),
            { { "Ada", &gs_kAda, "saved", 4101, 4101, acBoNamed },
                { "Bo", &gs_kBo, "saved", 4102, 4102, acAdaNamed },
                { "Root", nullptr, "saved", 4102, 4102, acAdaNamed },
                { "Bo again", &gs_kBo, "saved", 4102, 4102, acAdaNamed },
                { "Ada again", &gs_kAda, "saved", 4101, 4101, acBoNamed } } },
        { "Ada's list that every account may write, whose mask lets a named entry only read",
            AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 4, 4103 },
                { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 4 }, { AclEntry::OTHERS, 6 } }),
            { { "Bo", &gs_kBo, acRefused, 4101, 4101, acNarrowMask },
                { "Ada", &gs_kAda, "saved", 4101, 4101, acNarrowMask } } },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        ShareFolder(kFolder);
        std::string kPath = kFolder.Write("Delta.dat",
            "\"A\",50,\"B\",40,\"C\",30,\"D\",20,\"E\",10\r\n").string();
        ASSERT_EQ(chown(kPath.c_str(), 4101, 4101), 0);
        if (!WriteAccessAcl(kPath, rkCase.m_kAcl))
            GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
        int iScore = 60;
        for (const Step& rkStep : rkCase.m_kSteps)
        {
            std::string kWhat = std::string(rkCase.m_acWhat) + ": " + rkStep.m_acName;
            std::string kSaved = rkStep.m_pkPlayer ? EnterAsTheScoreProgramDoes(
                *rkStep.m_pkPlayer, kPath, rkStep.m_acName, iScore++)
                : EnterAs(nullptr, kPath, rkStep.m_acName, iScore++);
            EXPECT_EQ(kSaved.substr(0, std::strlen(rkStep.m_acSaved)), rkStep.m_acSaved)
                << kWhat << ": " << kSaved;
            EXPECT_EQ(GetFacl(kPath), rkStep.m_acAcl) << kWhat;
            struct stat kStatus {};
            stat(kPath.c_str(), &kStatus);
            EXPECT_EQ(kStatus.st_uid, rkStep.m_uiOwner) << kWhat;
            EXPECT_EQ(kStatus.st_gid, rkStep.m_uiGroup) << kWhat;
        }
    }
}
