// Who may read and write the files that saves make, as the kernel lets
// real accounts (by number) open them.
#include "AtomicFile.h"
#include "FileLock.h"
#include "StickyFolder.h"
#include "AccessAcl.h"
#include "AccountProcess.h"
#include "KernelAccess.h"
#include "MountedFolder.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <algorithm>
#include <fcntl.h>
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

// Replaces the file as the account (root where none): "saved", or why it
// could not.
std::string ReplaceAs (const AccountProcess::Account* pkAccount, const std::string& rkPath)
{
    auto Replace = [&rkPath]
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
    };
    return pkAccount ? AskAs(*pkAccount, Replace) : Replace();
}

// A random ACL over the players and their groups, in the kernel's order, of
// any shape that setfacl makes: each entry reads, writes, both or neither,
// the named ones there or not, the mask what they grant or anything, and
// a mask also where no entry names anyone.
std::string RandomAcl (std::mt19937& rkRandom)
{
    const unsigned auiPermissions[] = { 0, 2, 4, 6 };
    auto Permissions = [&] { return auiPermissions[rkRandom() % 4]; };
    std::vector<AclEntry> kEntries { { AclEntry::OWNER, (std::uint16_t)Permissions() } };
    unsigned uiGrants = 0;
    // Half of them name nobody.
    const unsigned uiNamedOdds = rkRandom() % 2 == 0 ? 4 : 0;
    for (const Player& rkPlayer : gs_akPlayers)
    {
        if (uiNamedOdds > 0 && rkRandom() % uiNamedOdds == 0)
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
        if (uiNamedOdds > 0 && rkRandom() % uiNamedOdds == 0)
        {
            kEntries.push_back({ AclEntry::GROUP, (std::uint16_t)Permissions(), uiGroup });
            uiGrants |= kEntries.back().m_uiPermissions;
        }
    }
    if (kEntries.size() > 2 || rkRandom() % 2 == 0)
        kEntries.push_back({ AclEntry::MASK, (std::uint16_t)(rkRandom() % 2 ? uiGrants : Permissions()) });
    kEntries.push_back({ AclEntry::OTHERS, (std::uint16_t)Permissions() });
    return AccessAcl(kEntries);
}

}

namespace
{

// What the kernel lets each of the players in kNames do with the file.
std::string AccessOfPlayers (const std::vector<const char*>& rkNames, const std::string& rkPath)
{
    std::string kAccess;
    for (const Player& rkPlayer : gs_akPlayers)
    {
        if (std::find(rkNames.begin(), rkNames.end(), std::string(rkPlayer.m_acName))
            != rkNames.end())
        {
            kAccess += (kAccess.empty() ? "" : ", ") + std::string(rkPlayer.m_acName) + " "
                + AccessOf(rkPlayer.m_kAccount, rkPath);
        }
    }
    return kAccess;
}

// A save as a score program makes it, as the account (root where none):
// "-" where the kernel lets the account not write the file; "R" where
// the checks before a save refuse it (a sticky folder, or an access that
// no new file could keep); "S" once saved; "E: " and the reason where the
// save failed after the checks.
std::string SaveAs (const AccountProcess::Account* pkAccount, const std::string& rkPath)
{
    auto Save = [&rkPath] () -> std::string
    {
        if (faccessat(AT_FDCWD, rkPath.c_str(), W_OK, AT_EACCESS) != 0)
            return "-";
        struct stat kList {};
        lstat(rkPath.c_str(), &kList);
        if (!Zyl::StickyFolder::WhyNotReplace(rkPath, kList).empty()
            || !Zyl::AtomicFile::WhyAccessCannotBeKept(rkPath).empty())
        {
            return "R";
        }
        try
        {
            Zyl::AtomicFile::Replace(rkPath, "saved");
            return "S";
        }
        catch (const std::runtime_error& rkError)
        {
            return std::string("E: ") + rkError.what();
        }
    };
    if (!pkAccount)
        return Save();
    return AskAs(*pkAccount, Save);
}

}

// Ada's list (Ada's, the players' group) with an access ACL of each shape
// that setfacl makes, in folders of each kind, saved in turn by Ada, root,
// Bo (a player) and Dee (named by the last folder's ACLs): after each save
// every account opens the list for reading and for writing exactly as
// before, or the save is refused before it begins (and leaves the list as
// it was). Each row ends with what becomes of the four saves.
TEST(FileAccess, EverySaveKeepsWhatTheKernelLetsEachAccountDoWhateverTheShapeOfTheAcl)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves of lists with ACLs of every shape", std::chrono::seconds(120));
    const std::vector<const char*> kJudged { "Ada", "Bo", "Cy", "Dee", "Hal" };
    const std::string kDeeNamed = FolderAclNaming(4104);
    const std::string kDeeByDefault = DefaultAclNaming(4104);
    struct FolderKind
    {
        const char* m_acWhat;
        mode_t m_uiMode;
        const std::string* m_pkAcl;
        const std::string* m_pkDefault;
        const char* m_aacSaves[6];
    };
    const FolderKind akFolders[] =
    {
        { "a folder every account may write", 0777, nullptr, nullptr,
            { "SS--", "SS-S", "SS-R", "SSS-", "SS-R", "SSS-" } },
        { "a sticky folder", 01777, nullptr, nullptr,
            { "SS--", "SS-R", "SS-R", "SSR-", "SS-R", "SSR-" } },
        { "a setgid folder of the players whose default ACL names Dee", 02775, &kDeeNamed,
            &kDeeByDefault, { "SS--", "SS-S", "SS-S", "SSS-", "SS-S", "SSS-" } },
    };
    struct Shape
    {
        const char* m_acWhat;
        std::string m_kAcl;
    };
    const Shape akShapes[] =
    {
        { "a mask wider than its group entry", AccessAcl({ { AclEntry::OWNER, 6 },
            { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } }) },
        { "a mask wider than its group entry and a named player who may write",
            AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 6, 4104 },
            { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } }) },
        { "a mask narrower than its group entry, and others who may write",
            AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::OWNING_GROUP, 6 },
            { AclEntry::MASK, 4 }, { AclEntry::OTHERS, 6 } }) },
        { "a mask as wide as its group entry", AccessAcl({ { AclEntry::OWNER, 6 },
            { AclEntry::OWNING_GROUP, 6 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } }) },
        { "a mask that grants nothing, and others who may write", AccessAcl({
            { AclEntry::OWNER, 6 }, { AclEntry::OWNING_GROUP, 6 }, { AclEntry::MASK, 0 },
            { AclEntry::OTHERS, 6 } }) },
        { "no ACL, mode 0664", "" },
    };
    const std::pair<const char*, const AccountProcess::Account*> akSavers[] =
    {
        { "Ada", &gs_akPlayers[0].m_kAccount }, { "root", nullptr },
        { "Bo", &gs_akPlayers[1].m_kAccount }, { "Dee", &gs_akPlayers[3].m_kAccount },
    };
    for (const FolderKind& rkFolder : akFolders)
    {
        for (std::size_t uiShape = 0; uiShape < std::size(akShapes); uiShape++)
        {
            const Shape& rkShape = akShapes[uiShape];
            std::string kRow = std::string(rkFolder.m_acWhat) + ", a list with "
                + rkShape.m_acWhat;
            TemporaryFolder kFolder;
            ASSERT_EQ(chown(kFolder.Path().c_str(), 0, gs_uiPlayers), 0);
            ASSERT_EQ(chmod(kFolder.Path().c_str(), rkFolder.m_uiMode), 0);
            if (rkFolder.m_pkAcl && !WriteAccessAcl(kFolder.Path(), *rkFolder.m_pkAcl))
                GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
            if (rkFolder.m_pkDefault)
            {
                ASSERT_EQ(setxattr(kFolder.Path().c_str(), "system.posix_acl_default",
                    rkFolder.m_pkDefault->data(), rkFolder.m_pkDefault->size(), 0), 0);
            }
            std::string kPath = kFolder.Write("Delta.dat", "old").string();
            ASSERT_EQ(chown(kPath.c_str(), 4101, gs_uiPlayers), 0);
            ASSERT_EQ(chmod(kPath.c_str(), 0664), 0);
            // Not the ACL that the folder's default gave the file.
            if (rkShape.m_kAcl.empty())
                removexattr(kPath.c_str(), AccessAclName());
            else if (!WriteAccessAcl(kPath, rkShape.m_kAcl))
                GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
            const std::string kAccess = AccessOfPlayers(kJudged, kPath);
            std::string kSaves;
            for (const auto& [acSaver, pkSaver] : akSavers)
            {
                struct stat kBefore {}, kAfter {};
                stat(kPath.c_str(), &kBefore);
                std::string kSaved = SaveAs(pkSaver, kPath);
                stat(kPath.c_str(), &kAfter);
                kSaves += kSaved.substr(0, 1);
                if (kSaved == "S")
                {
                    EXPECT_EQ(AccessOfPlayers(kJudged, kPath), kAccess) << kRow << ", saved by "
                        << acSaver;
                }
                else
                {
                    EXPECT_EQ(kAfter.st_ino, kBefore.st_ino) << kRow << ", " << acSaver << ": "
                        << kSaved;
                }
            }
            EXPECT_EQ(kSaves, rkFolder.m_aacSaves[uiShape]) << kRow;
        }
    }
}

// Over random files (any player's, or root's, in any of the players'
// groups, with any access ACL, or on a file system without ACLs any mode),
// in folders with or without a random default ACL, root or a player who
// may write the file, with any umask, replaces it: exactly the players
// that could read it may read the new file, and exactly those that could
// write it may write it; or the replacement is refused, saying that it
// would change who may read or write the file, and the file stays as it
// was.
TEST(FileAccess, AReplacementByAnyPlayerKeepsExactlyWhoMayReadAndWriteTheFile)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("replacements of random files by players", std::chrono::seconds(300));
    const uid_t auiOwners[] = { 0, 4101, 4102, 4103, 4104 };
    const gid_t auiGroups[] = { gs_uiPlayers, 4101, 4102, gs_uiJudges, 4104 };
    const mode_t auiUmasks[] = { 0, 002, 022, 027, 077, 0277 };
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
            std::filesystem::path kFolder = kMount.Path() / ("case" + std::to_string(iCase));
            std::filesystem::create_directory(kFolder);
            ASSERT_EQ(chmod(kFolder.c_str(), 0777), 0);
            const bool bDefault = bAcls && kRandom() % 2 == 0;
            if (bDefault)
            {
                std::string kDefault = RandomAcl(kRandom);
                ASSERT_EQ(setxattr(kFolder.c_str(), "system.posix_acl_default", kDefault.data(),
                    kDefault.size(), 0), 0);
            }
            std::string kPath = (kFolder / "list").string();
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
                << std::oct << (kBefore.st_mode & 0777) << std::dec
                << (bDefault ? ", in a folder with a default ACL" : "") << " (seed " << uiSeed
                << ", case " << iCase << ")";
            const std::string kAccess = AccessOfEveryPlayer(kPath);
            // Root, and each player that may write the file.
            std::vector<const Player*> kSavers { nullptr };
            for (const Player& rkPlayer : gs_akPlayers)
            {
                if (kAccess.find(std::string(rkPlayer.m_acName) + " -w") != std::string::npos
                    || kAccess.find(std::string(rkPlayer.m_acName) + " rw") != std::string::npos)
                {
                    kSavers.push_back(&rkPlayer);
                }
            }
            const Player* pkSaver = kSavers[kRandom() % kSavers.size()];
            AccountProcess::Account kSaver = pkSaver ? pkSaver->m_kAccount
                : AccountProcess::Account { 0, 0, {}, 022 };
            kSaver.m_uiUmask = auiUmasks[kRandom() % std::size(auiUmasks)];
            std::string kSaved = ReplaceAs(pkSaver ? &kSaver : nullptr, kPath);
            kWhat << ", saved by " << (pkSaver ? pkSaver->m_acName : "root") << " with umask "
                << std::oct << kSaver.m_uiUmask << std::dec << ": " << kSaved;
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
    EXPECT_EQ(ReplaceAs(&gs_akPlayers[1].m_kAccount, kPath), "saved");
    EXPECT_EQ(AccessOfEveryPlayer(kPath), kAccess);
    struct stat kSaved {};
    stat(kPath.c_str(), &kSaved);
    EXPECT_EQ(kSaved.st_uid, 4102u);
    EXPECT_EQ(kSaved.st_gid, 4102u);
}

// A lock file that a killed program leaves must block nobody who may save
// the files of its folder, on a file system that locks only files open for
// writing too: every player that may put files in the folder (and so make
// the lock file where there is none) may read and write it, whoever made
// it, in a sticky folder too; nobody else may open it, and so nobody else
// may hold it.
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
            kExpected += kName + (MayPutFilesIn(rkPlayer.m_kAccount, kFolder.Path()) ? "rw" : "--");
            kFound += kName + AccessOf(rkPlayer.m_kAccount, kPath + ".lock");
        }
        EXPECT_EQ(kFound, kExpected) << rkCase.m_acWhat << ", the lock made by "
            << rkMaker.m_acName;
        kMaker.Tell("release");
        EXPECT_TRUE(kMaker.Finish());
    }
}
