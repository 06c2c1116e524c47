// Who may read and write the files that saves make, as the kernel lets
// real accounts (by number) open them.
#include "AtomicFile.h"
#include "FileLock.h"
#include "AccessAcl.h"
#include "AccountProcess.h"
#include "KernelAccess.h"
#include "MountedFolder.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace
{

// Ada, Bo and Fay are players (4100); Cy belongs to Ada's own group, Fay
// also to Bo's, Gus only to Bo's; Hal is a judge (4110) and belongs to
// Dee's own group; Dee and Eve belong to no other group.
const gid_t gs_uiPlayers = 4100, gs_uiJudges = 4110;

struct Player
{
    const char* m_acName;
    AccountProcess::Account m_kAccount;
};

const Player gs_akPlayers[] =
{
    { "Ada", { 4101, 4101, { gs_uiPlayers }, 022 } },
    { "Bo", { 4102, 4102, { gs_uiPlayers }, 022 } },
    { "Cy", { 4103, 4103, { 4101 }, 022 } },
    { "Dee", { 4104, 4104, {}, 022 } },
    { "Eve", { 4105, 4105, {}, 022 } },
    { "Fay", { 4106, 4106, { gs_uiPlayers, 4102 }, 022 } },
    { "Gus", { 4107, 4107, { 4102 }, 022 } },
    { "Hal", { 4108, 4108, { gs_uiJudges, 4104 }, 022 } },
};

// What each player may do with the file: "Ada rw, Bo r-, ...".
std::string AccessOfEveryPlayer (const std::string& rkPath)
{
    std::string kAccess;
    for (const Player& rkPlayer : gs_akPlayers)
    {
        kAccess += (kAccess.empty() ? "" : ", ") + std::string(rkPlayer.m_acName) + " "
            + AccessOf(rkPlayer.m_kAccount, rkPath);
    }
    return kAccess;
}

// Replaces the file as the account: "saved", or why it could not.
std::string ReplaceAs (const AccountProcess::Account& rkAccount, const std::string& rkPath)
{
    return AskAs(rkAccount, [&rkPath]
    {
        try
        {
            Zyl::AtomicFile::Replace(rkPath, "new");
            return std::string("saved");
        }
        catch (const std::runtime_error& rkError)
        {
            return std::string(rkError.what());
        }
    });
}

// A random access ACL over the players and their groups, in the kernel's
// order: each entry reads, writes, both or neither, the named ones there
// or not, the mask what they grant or anything.
std::string RandomAcl (std::mt19937& rkRandom)
{
    const unsigned auiPermissions[] = { 0, 2, 4, 6 };
    auto Permissions = [&] { return auiPermissions[rkRandom() % 4]; };
    std::vector<AclEntry> kEntries { { AclEntry::OWNER, (std::uint16_t)Permissions() } };
    unsigned uiGrants = 0;
    for (const Player& rkPlayer : gs_akPlayers)
    {
        if (rkRandom() % 4 == 0)
        {
            kEntries.push_back({ AclEntry::USER, (std::uint16_t)Permissions(),
                rkPlayer.m_kAccount.m_uiUser });
            uiGrants |= kEntries.back().m_uiPermissions;
        }
    }
    kEntries.push_back({ AclEntry::OWNING_GROUP, (std::uint16_t)Permissions() });
    uiGrants |= kEntries.back().m_uiPermissions;
    for (gid_t uiGroup : { gs_uiPlayers, 4101u, 4102u, gs_uiJudges })
    {
        if (rkRandom() % 4 == 0)
        {
            kEntries.push_back({ AclEntry::GROUP, (std::uint16_t)Permissions(), uiGroup });
            uiGrants |= kEntries.back().m_uiPermissions;
        }
    }
    if (kEntries.size() > 2)
        kEntries.push_back({ AclEntry::MASK, (std::uint16_t)(rkRandom() % 2 ? uiGrants : Permissions()) });
    kEntries.push_back({ AclEntry::OTHERS, (std::uint16_t)Permissions() });
    return AccessAcl(kEntries);
}

}

// Over random files (any player's, or root's, in any of the players'
// groups, with any access ACL, or on a file system without ACLs any mode),
// a player who may write the file replaces it: exactly the players that
// could read it may read the new file, and exactly those that could write
// it may write it; or the replacement is refused, saying that it would
// change who may read or write the file, and the file stays as it was.
TEST(FileAccess, AReplacementByAnyPlayerKeepsExactlyWhoMayReadAndWriteTheFile)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("replacements of random files by players", std::chrono::seconds(300));
    const uid_t auiOwners[] = { 0, 4101, 4102, 4103, 4104 };
    const gid_t auiGroups[] = { gs_uiPlayers, 4101, 4102, gs_uiJudges, 4104 };
    for (MountedFolder::Kind eKind : { MountedFolder::EXT4, MountedFolder::RAMFS })
    {
        MountedFolder kMount(eKind);
        if (!kMount.WhyNot().empty())
            GTEST_SKIP() << "Not run: " << kMount.WhyNot();
        chmod(kMount.Path().parent_path().c_str(), 0755);
        chmod(kMount.Path().c_str(), 0777);
        const bool bAcls = eKind == MountedFolder::EXT4;
        const unsigned uiSeed = 20261216u + (unsigned)eKind;
        std::mt19937 kRandom(uiSeed);
        int iKept = 0;
        for (int iCase = 0; iCase < 150; iCase++)
        {
            std::string kPath = (kMount.Path() / ("list" + std::to_string(iCase))).string();
            std::ofstream(kPath) << "old";
            ASSERT_EQ(chown(kPath.c_str(), auiOwners[kRandom() % 5], auiGroups[kRandom() % 5]), 0);
            if (bAcls)
                ASSERT_TRUE(WriteAccessAcl(kPath, RandomAcl(kRandom)));
            else
                ASSERT_EQ(chmod(kPath.c_str(), kRandom() % 0777), 0);
            struct stat kBefore {}, kAfter {};
            stat(kPath.c_str(), &kBefore);
            std::ostringstream kWhat;
            kWhat << "a file of " << kBefore.st_uid << ":" << kBefore.st_gid << ", mode "
                << std::oct << (kBefore.st_mode & 0777) << std::dec << " (seed " << uiSeed
                << ", case " << iCase << ")";
            const std::string kAccess = AccessOfEveryPlayer(kPath);
            std::vector<const Player*> kWriters;
            for (const Player& rkPlayer : gs_akPlayers)
            {
                if (kAccess.find(std::string(rkPlayer.m_acName) + " -w") != std::string::npos
                    || kAccess.find(std::string(rkPlayer.m_acName) + " rw") != std::string::npos)
                {
                    kWriters.push_back(&rkPlayer);
                }
            }
            if (kWriters.empty())
                continue;
            const Player& rkSaver = *kWriters[kRandom() % kWriters.size()];
            std::string kSaved = ReplaceAs(rkSaver.m_kAccount, kPath);
            kWhat << ", saved by " << rkSaver.m_acName << ": " << kSaved;
            stat(kPath.c_str(), &kAfter);
            if (kSaved == "saved")
            {
                iKept++;
                EXPECT_EQ(AccessOfEveryPlayer(kPath), kAccess) << kWhat.str();
                continue;
            }
            EXPECT_NE(kSaved.find("saving it would change who may read or write it: "),
                std::string::npos) << kWhat.str();
            // A file system that keeps ACLs keeps everyone's access, but for
            // a group that others grant more than.
            if (bAcls)
            {
                EXPECT_EQ(kSaved.find("keeps no ACLs"), std::string::npos) << kWhat.str();
            }
            EXPECT_EQ(kAfter.st_ino, kBefore.st_ino) << kWhat.str();
        }
        // Refusals alone would show nothing.
        EXPECT_GT(iKept, 0) << (bAcls ? "ext4" : "ramfs");
    }
}


// Where every entry but the others' would grant nothing after a
// replacement, they still deny what they denied: the kernel does not look
// at an ACL whose mask grants nothing, and would give every account it
// names the others' rights. Ada's list denies Ada, her group (Cy) and Bo's
// group (Gus, Fay) what everyone else may do, and Bo may write it; Bo's
// save makes it Bo's, in his group.
TEST(FileAccess, AReplacementWhoseEntriesGrantNothingStillDeniesWhatTheyDenied)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    TemporaryFolder kFolder;
    ASSERT_EQ(chmod(kFolder.Path().c_str(), 0777), 0);
    std::string kPath = kFolder.Write("Delta.dat", "old").string();
    ASSERT_EQ(chown(kPath.c_str(), 4101, 4101), 0);
    if (!WriteAccessAcl(kPath, AccessAcl({ { AclEntry::OWNER, 0 }, { AclEntry::USER, 6, 4102 },
        { AclEntry::OWNING_GROUP, 0 }, { AclEntry::GROUP, 0, 4102 }, { AclEntry::MASK, 6 },
        { AclEntry::OTHERS, 4 } })))
    {
        GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
    }
    const std::string kAccess = AccessOfEveryPlayer(kPath);
    EXPECT_EQ(ReplaceAs(gs_akPlayers[1].m_kAccount, kPath), "saved");
    EXPECT_EQ(AccessOfEveryPlayer(kPath), kAccess);
    struct stat kSaved {};
    stat(kPath.c_str(), &kSaved);
    EXPECT_EQ(kSaved.st_uid, 4102u);
    EXPECT_EQ(kSaved.st_gid, 4102u);
}

// A lock file that a killed program leaves must block nobody who may save
// the files of its folder, on a file system that locks only files open for
// writing too: every player that may put files in the folder (and so make
// the lock file where there is none) may write it, whoever made it, in a
// sticky folder too; every player may read it, as before; nobody else may
// write it.
TEST(FileAccess, ALockFileMayBeWrittenByExactlyThePlayersThatMayPutFilesInItsFolder)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("lock files in folders of every kind", std::chrono::seconds(120));
    const uid_t uiAda = 4101;
    const std::string kDeeNamed = FolderAclNaming(4104);
    const std::string kMaskLetsNoneWrite = AccessAcl({ { AclEntry::OWNER, 7 },
        { AclEntry::USER, 7, 4104 }, { AclEntry::OWNING_GROUP, 7 }, { AclEntry::MASK, 5 },
        { AclEntry::OTHERS, 7 } });
    const std::string kDeeByDefault = DefaultAclNaming(4104);
    struct Case
    {
        const char* m_acWhat;
        mode_t m_uiMode;
        uid_t m_uiOwner;
        gid_t m_uiGroup;
        std::string m_kAcl;
        std::string m_kDefault;
        std::size_t m_uiMaker;
    };
    const Case akCases[] =
    {
        { "a folder every account may write", 0777, 0, gs_uiPlayers, "", "", 0 },
        { "a sticky folder", 01777, 0, gs_uiPlayers, "", "", 0 },
        { "a setgid folder of the players", 02775, 0, gs_uiPlayers, "", "", 0 },
        { "a folder of the players", 0775, 0, gs_uiPlayers, "", "", 0 },
        { "a sticky setgid folder of the players", 03775, 0, gs_uiPlayers, "", "", 0 },
        { "Ada's folder of the judges", 0775, uiAda, gs_uiJudges, "", "", 0 },
        { "Ada's folder", 0755, uiAda, gs_uiPlayers, "", "", 0 },
        { "Ada's folder that others may write, not its group", 0757, uiAda, gs_uiPlayers, "", "",
            0 },
        { "a folder whose ACL names Dee", 0775, 0, gs_uiPlayers, kDeeNamed, "", 3 },
        { "Ada's folder whose mask keeps its group and Dee from writing", 0777, uiAda,
            gs_uiPlayers, kMaskLetsNoneWrite, "", 0 },
        { "a setgid folder whose default ACL names Dee", 02775, 0, gs_uiPlayers, kDeeNamed,
            kDeeByDefault, 0 },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        const std::string kPath = (kFolder.Path() / "Delta.dat").string();
        ASSERT_EQ(chown(kFolder.Path().c_str(), rkCase.m_uiOwner, rkCase.m_uiGroup), 0);
        ASSERT_EQ(chmod(kFolder.Path().c_str(), rkCase.m_uiMode), 0);
        if (!rkCase.m_kAcl.empty() && !WriteAccessAcl(kFolder.Path(), rkCase.m_kAcl))
            GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
        if (!rkCase.m_kDefault.empty())
        {
            ASSERT_EQ(setxattr(kFolder.Path().c_str(), "system.posix_acl_default",
                rkCase.m_kDefault.data(), rkCase.m_kDefault.size(), 0), 0);
        }
        const Player& rkMaker = gs_akPlayers[rkCase.m_uiMaker];
        AccountProcess kMaker(rkMaker.m_kAccount, [&kPath] (AccountProcess& rkTest)
        {
            Zyl::FileLock kLock(kPath);
            rkTest.Tell(kLock.TryTake() ? "held" : "busy");
            rkTest.Hear();
        });
        ASSERT_EQ(kMaker.Hear(), "held") << rkCase.m_acWhat;
        std::string kExpected, kFound;
        for (const Player& rkPlayer : gs_akPlayers)
        {
            std::string kName = std::string(", ") + rkPlayer.m_acName + " ";
            kExpected += kName + (MayPutFilesIn(rkPlayer.m_kAccount, kFolder.Path()) ? "rw" : "r-");
            kFound += kName + AccessOf(rkPlayer.m_kAccount, kPath + ".lock");
        }
        EXPECT_EQ(kFound, kExpected) << rkCase.m_acWhat << ", the lock made by "
            << rkMaker.m_acName;
        kMaker.Tell("release");
        EXPECT_TRUE(kMaker.Finish());
    }
}
