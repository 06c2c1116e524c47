// Who may read and write a score list, whoever saves it, and the checks
// before a player is asked for a name: real accounts by number, on file
// systems mounted for the test (ext4, whose ACLs and their limit are
// known, and ramfs, which keeps owners and modes but no ACLs).
#include "ScoreListFile.h"
#include "AccessAcl.h"
#include "AccountProcess.h"
#include "FileSystemRules.h"
#include "HostileFile.h"
#include "MountedFolder.h"
#include "ScoreListPlayers.h"
#include "Watchdog.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace Zyl;

namespace
{

// The players of these tests. Nat is an account that the system's account
// database knows (Debian's "games", or another), where there is one, and
// its own group is the players' group, so that a file system without ACLs can learn that Nat
// belongs to it; the others are accounts by number only. Ada, Bo and Fay
// are players too; Cy belongs to Ada's own group, Fay also to Bo's, Gus
// only to Bo's; Dee is named in ACLs, Hal belongs to the judges' group,
// Eve to nothing.
struct Player
{
    const char* m_acName;
    AccountProcess::Account m_kAccount;
};

const uid_t gs_uiAda = 4201, gs_uiBo = 4202, gs_uiCy = 4203, gs_uiDee = 4204;
const gid_t gs_uiJudges = 4210;

class Players
{
public:
    Players ()
    {
        struct passwd* pkKnown = getpwnam("games");
        for (setpwent(); !IsUsable(pkKnown); pkKnown = getpwent())
        {
            if (!pkKnown)
                break;
        }
        endpwent();
        if (IsUsable(pkKnown))
        {
            m_uiPlayers = pkKnown->pw_gid;
            m_kPlayers.push_back({ "Nat", { pkKnown->pw_uid, m_uiPlayers, {}, 022 } });
        }
        const std::vector<Player> kNumbered =
        {
            { "Ada", { gs_uiAda, gs_uiAda, { m_uiPlayers }, 022 } },
            { "Bo", { gs_uiBo, gs_uiBo, { m_uiPlayers }, 022 } },
            { "Cy", { gs_uiCy, gs_uiCy, { gs_uiAda }, 022 } },
            { "Dee", { gs_uiDee, gs_uiDee, {}, 022 } },
            { "Eve", { 4205, 4205, {}, 022 } },
            { "Fay", { 4206, 4206, { m_uiPlayers, gs_uiBo }, 022 } },
            { "Gus", { 4207, 4207, { gs_uiBo }, 022 } },
            { "Hal", { 4208, 4208, { gs_uiJudges }, 022 } },
        };
        m_kPlayers.insert(m_kPlayers.end(), kNumbered.begin(), kNumbered.end());
    }

    // Whether the account database knows Nat, a player.
    bool AreKnown () const
    {
        return m_kPlayers.front().m_kAccount.m_uiUser < gs_uiAda;
    }

    gid_t GetPlayersGroup () const
    {
        return m_uiPlayers;
    }

    const AccountProcess::Account& operator[] (const std::string& rkName) const
    {
        for (const Player& rkPlayer : m_kPlayers)
        {
            if (rkName == rkPlayer.m_acName)
                return rkPlayer.m_kAccount;
        }
        throw std::out_of_range("no player " + rkName);
    }

    // What each player may do with the file, as the kernel lets it open it:
    // "Nat rw, Ada r-, ...".
    std::string AccessTo (const std::string& rkPath) const
    {
        std::string kAccess;
        for (const Player& rkPlayer : m_kPlayers)
        {
            kAccess += (kAccess.empty() ? "" : ", ") + std::string(rkPlayer.m_acName) + " "
                + AccessOf(rkPlayer.m_kAccount, rkPath);
        }
        return kAccess;
    }

private:
    // An account of its own group, that no player's number can be.
    static bool IsUsable (const struct passwd* pkEntry)
    {
        return pkEntry && pkEntry->pw_uid > 0 && pkEntry->pw_uid < 4000
            && pkEntry->pw_gid > 0 && pkEntry->pw_gid < 4000;
    }

    // Where the database knows no account, a group by number.
    gid_t m_uiPlayers = 4200;
    std::vector<Player> m_kPlayers;
};

// Runs setfacl (without recomputing nothing: it fits the mask to the
// entries, as an owner who shares a file sees it).
bool SetFacl (const std::string& rkPath, const std::string& rkEntries)
{
    std::string kCommand = "setfacl -m '" + rkEntries + "' '" + rkPath + "' 2>/dev/null";
    return std::system(kCommand.c_str()) == 0;
}

// A folder for one row of a test, under a mounted file system's root.
std::string MakeFolder (const MountedFolder& rkMount, const std::string& rkName, uid_t uiOwner,
    gid_t uiGroup, mode_t uiMode)
{
    std::filesystem::path kFolder = rkMount.Path() / rkName;
    std::filesystem::create_directory(kFolder);
    if (chown(kFolder.c_str(), uiOwner, uiGroup) != 0 || chmod(kFolder.c_str(), uiMode) != 0)
        ADD_FAILURE() << "cannot make " << kFolder;
    return kFolder.string();
}

// A mounted file system, or why the test cannot run; its folder may be
// passed by every account.
std::unique_ptr<MountedFolder> Mount (MountedFolder::Kind eKind, std::string& rkWhyNot)
{
    auto pkMount = std::make_unique<MountedFolder>(eKind);
    rkWhyNot = pkMount->WhyNot();
    if (rkWhyNot.empty())
    {
        chmod(pkMount->Path().parent_path().c_str(), 0755);
        chmod(pkMount->Path().c_str(), 0755);
    }
    return pkMount;
}

}

// After any save, exactly the accounts that could read the list before may
// read it, and exactly those that could write it may write it; where no
// save can keep that, the player is refused before being asked for a name.
// One table over folder kinds (each with the player who makes the list by
// its first save, inside or outside the players' group) and list kinds
// (as made, shared with a player, shared with a group, an owner entry
// weaker than the group's), each list saved by six players in turn, on
// ext4 (which keeps ACLs) and on ramfs (which keeps none). After each
// save, every player opens the list for reading and for writing.
TEST(ScoreListAccess, AfterEverySaveExactlyTheAccountsThatCouldReadOrWriteTheListCan)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Players kPlayers;
    if (!kPlayers.AreKnown())
        GTEST_SKIP() << "Not run: the account database knows no account with a group of its own";
    std::string kWhyNot;
    std::unique_ptr<MountedFolder> pkExt4 = Mount(MountedFolder::EXT4, kWhyNot);
    std::unique_ptr<MountedFolder> pkRamfs = kWhyNot.empty()
        ? Mount(MountedFolder::RAMFS, kWhyNot) : nullptr;
    if (!kWhyNot.empty())
        GTEST_SKIP() << "Not run: " << kWhyNot;
    Watchdog kWatchdog("saves of lists of every kind by six players", std::chrono::seconds(600));
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    const std::string kDee = std::to_string(gs_uiDee);
    const std::string kDeeNamed = FolderAclNaming(gs_uiDee);
    const std::string kDeeByDefault = DefaultAclNaming(gs_uiDee);
    // Each row ends with what becomes of the six saves of a list of each
    // kind below: S, kept; R, refused before the name prompt (by the
    // kernel's rules, or because the access could not be kept); none where
    // the file system keeps no such list.
    struct FolderKind
    {
        const char* m_acWhat;
        const MountedFolder* m_pkMount;
        mode_t m_uiMode;
        uid_t m_uiOwner;
        const std::string* m_pkAcl;
        const std::string* m_pkDefault;
        const char* m_acMaker;
        const char* m_aacSaves[4];
    };
    const FolderKind akFolders[] =
    {
        { "a folder every account may write", pkExt4.get(), 0777, 0, nullptr, nullptr, "Ada",
            { "SSSSSS", "SSRRSS", "SSSSSS", "SSSSSR" } },
        { "a sticky folder", pkExt4.get(), 01777, 0, nullptr, nullptr, "Ada",
            { "RRRRRS", "RRRRRS", "RRRRRS", "RRRRRR" } },
        { "a setgid folder of the players", pkExt4.get(), 02775, 0, nullptr, nullptr, "Ada",
            { "SRRRSS", "SRRRSS", "SRRRSS", "SRRRSR" } },
        { "a setgid folder of the players that names Dee, who makes the list", pkExt4.get(),
            02775, 0, &kDeeNamed, nullptr, "Dee", { "SSRRSS", "SSRRSS", "SSRRSS", "SRRRSS" } },
        { "a folder of the players", pkExt4.get(), 0775, 0, nullptr, nullptr, "Ada",
            { "SRRRSS", "SRRRSS", "SRRRSS", "SRRRSR" } },
        { "a sticky setgid folder of the players", pkExt4.get(), 03775, 0, nullptr, nullptr,
            "Ada", { "RRRRRS", "RRRRRS", "RRRRRS", "RRRRRR" } },
        { "Ada's folder", pkExt4.get(), 0755, gs_uiAda, nullptr, nullptr, "Ada",
            { "RRRRRS", "RRRRRS", "RRRRRS", "RRRRRR" } },
        { "a setgid folder of the players whose default ACL names Dee", pkExt4.get(), 02775, 0,
            &kDeeNamed, &kDeeByDefault, "Ada", { "RSRRRS", "SSRRSS", "RSRRRS", "SSRRSR" } },
        // Nat belongs to the players, as the account database tells: Bo's
        // save needs no entry for Nat. The others know nothing of Bo.
        { "a setgid folder of the players without ACLs", pkRamfs.get(), 02775, 0, nullptr,
            nullptr, "Nat", { "SRRRRR", nullptr, nullptr, "RRRRRR" } },
        { "a setgid folder of the players without ACLs, Cy's, who makes the list",
            pkRamfs.get(), 02775, gs_uiCy, nullptr, nullptr, "Cy",
            { "RRRSRR", nullptr, nullptr, "RRRRRR" } },
        { "a folder every account may write, without ACLs", pkRamfs.get(), 0777, 0, nullptr,
            nullptr, "Ada", { "SSSSSS", nullptr, nullptr, "RRRRRR" } },
    };
    struct ListKind
    {
        const char* m_acWhat;
        bool m_bInPlayersGroup;
        std::string m_kEntries;
    };
    const ListKind akLists[] =
    {
        { "as its maker made it", false, "" },
        { "in the players' group, 0660, shared with Dee", true,
            "u::rw,g::rw,o::-,u:" + kDee + ":rw" },
        { "shared with the judges' group", false, "g:" + std::to_string(gs_uiJudges) + ":rw" },
        { "whose owner entry is weaker than its group's", true, "u::r,g::rw" },
    };
    const char* const aacSavers[] = { "Bo", "Dee", "Hal", "Cy", "Fay", "Ada" };
    int iRow = 0;
    for (const FolderKind& rkFolder : akFolders)
    {
        for (std::size_t uiList = 0; uiList < std::size(akLists); uiList++)
        {
            const ListKind& rkList = akLists[uiList];
            std::string kRow = std::string(rkFolder.m_acWhat) + ", a list " + rkList.m_acWhat;
            std::string kFolder = MakeFolder(*rkFolder.m_pkMount, "row" + std::to_string(iRow++),
                rkFolder.m_uiOwner, uiPlayers, rkFolder.m_uiMode);
            if (rkFolder.m_pkAcl)
            {
                ASSERT_TRUE(WriteAccessAcl(kFolder, *rkFolder.m_pkAcl)) << kRow;
            }
            if (rkFolder.m_pkDefault)
            {
                ASSERT_EQ(setxattr(kFolder.c_str(), "system.posix_acl_default",
                    rkFolder.m_pkDefault->data(), rkFolder.m_pkDefault->size(), 0), 0) << kRow;
            }
            std::string kPath = kFolder + "/Delta.dat";
            ASSERT_EQ(EnterAs(&kPlayers[rkFolder.m_acMaker], kPath, "Maker", 10), "saved")
                << kRow;
            if (rkList.m_bInPlayersGroup)
            {
                ASSERT_EQ(chown(kPath.c_str(), (uid_t)-1, uiPlayers), 0) << kRow;
            }
            const char* acExpected = rkFolder.m_aacSaves[uiList];
            bool bMade = rkList.m_kEntries.empty() || SetFacl(kPath, rkList.m_kEntries);
            ASSERT_EQ(bMade, acExpected != nullptr) << kRow;
            if (!bMade)
                continue;
            std::string kSaves, kReasons;
            const std::string kAccess = kPlayers.AccessTo(kPath);
            int iScore = 20;
            for (const char* acSaver : aacSavers)
            {
                std::string kSaved = EnterAsTheScoreProgramDoes(kPlayers[acSaver], kPath,
                    acSaver, iScore++);
                kSaves += kSaved == "saved" ? "S" : kSaved.find("refused before") == 0 ? "R" : "E";
                kReasons += std::string("\n") + acSaver + ": " + kSaved;
                EXPECT_EQ(kPlayers.AccessTo(kPath), kAccess) << kRow << ": after " << acSaver
                    << "'s save (" << kSaved << "), " << GetFacl(kPath);
            }
            EXPECT_EQ(kSaves, acExpected) << kRow << kReasons;
        }
    }
}

// A program killed while it held a list's lock leaves the lock file; it
// blocks nobody's next save, in a folder of any kind and under either lock
// rule (a local flock, or NFS's, which locks only files open for
// writing): the next player who may save the list is asked for a name and
// saves. In a sticky folder, where nobody else may remove the lock file,
// the next player takes it over as it is.
TEST(ScoreListAccess, ALockThatAKilledProgramLeftBlocksNobodysNextSave)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves after killed programs' locks", std::chrono::seconds(120));
    Players kPlayers;
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    const std::string kDeeNamed = FolderAclNaming(gs_uiDee);
    const std::string kDeeByDefault = DefaultAclNaming(gs_uiDee);
    struct Case
    {
        const char* m_acWhat;
        mode_t m_uiMode;
        uid_t m_uiOwner;
        bool m_bDeeByDefault;
        const char* m_acKilled;
        const char* m_acNext;
    };
    const Case akCases[] =
    {
        { "a folder every account may write", 0777, 0, false, "Ada", "Bo" },
        { "a sticky folder", 01777, 0, false, "Ada", "Bo" },
        { "a setgid folder of the players", 02775, 0, false, "Ada", "Bo" },
        { "a folder of the players", 0775, 0, false, "Ada", "Bo" },
        { "a sticky setgid folder of the players", 03775, 0, false, "Ada", "Bo" },
        { "Ada's folder", 0755, gs_uiAda, false, "Ada", "Ada" },
        { "a setgid folder of the players whose default ACL names Dee", 02775, 0, true, "Dee",
            "Ada" },
    };
    for (FileSystemRule eRule : { FileSystemRule::NONE, FileSystemRule::NFS })
    {
        FileSystemRules kRules(eRule);
        for (const Case& rkCase : akCases)
        {
            std::string kWhat = std::string(rkCase.m_acWhat)
                + (eRule == FileSystemRule::NFS ? " under NFS's lock rule" : "");
            TemporaryFolder kFolder;
            ASSERT_EQ(chown(kFolder.Path().c_str(), rkCase.m_uiOwner, uiPlayers), 0);
            ASSERT_EQ(chmod(kFolder.Path().c_str(), rkCase.m_uiMode), 0);
            if (rkCase.m_bDeeByDefault)
            {
                if (!WriteAccessAcl(kFolder.Path(), kDeeNamed))
                    GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
                ASSERT_EQ(setxattr(kFolder.Path().c_str(), "system.posix_acl_default",
                    kDeeByDefault.data(), kDeeByDefault.size(), 0), 0);
            }
            const std::string kPath = (kFolder.Path() / "Delta.dat").string();
            AccountProcess kKilled(kPlayers[rkCase.m_acKilled], [&kPath] (AccountProcess& rkTest)
            {
                ScoreListFile::Change(kPath, [&rkTest] (ScoreList&)
                {
                    rkTest.Tell("holding");
                    rkTest.Hear();
                    return false;
                }, TryUntilTaken);
            });
            ASSERT_EQ(kKilled.Hear(), "holding") << kWhat;
            kKilled.Kill();
            kKilled.Finish();
            EXPECT_TRUE(std::filesystem::exists(kPath + ".lock")) << kWhat;
            EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers[rkCase.m_acNext], kPath, "Next", 80),
                "saved") << kWhat;
        }
    }
}

// Whatever keeps a player from taking a list's lock is told before the
// player is asked for a name, with what must be done: a link, a named pipe
// or a folder planted as the lock file, and a lock file that an older
// build left (mode 0644, another account's) in a sticky folder under NFS's
// lock rule, which neither locks it for this account nor lets it remove
// it. The list and whatever has the lock file's name stay as they are.
TEST(ScoreListAccess, ALockFileThatCannotBeTakenIsRefusedBeforeTheNamePrompt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("lock files that cannot be taken", std::chrono::seconds(60));
    Players kPlayers;
    enum Planted { LINK, PIPE, FOLDER, OLDER_BUILD };
    struct Case
    {
        Planted m_ePlanted;
        const char* m_acWhat;
        const char* m_acReason;
    };
    const Case akCases[] =
    {
        { LINK, "a link to the player's own file", "it is a symbolic link, not a regular "
            "file, and must be removed before the file can be saved" },
        { PIPE, "a named pipe", "it is a named pipe, not a regular file, and must be removed "
            "before the file can be saved" },
        { FOLDER, "a folder", "it is a folder, not a regular file, and must be removed before "
            "the file can be saved" },
        { OLDER_BUILD, "a lock file that an older build of Ada's left, under NFS's lock rule",
            "this account may not write it (it is account 4201's, mode 0644), and this file "
            "system locks only files that their locker may write; it must be removed, by its "
            "owner or the folder's owner, before the file can be saved" },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        ASSERT_EQ(chmod(kFolder.Path().c_str(), 01777), 0);
        const std::string kPath = (kFolder.Path() / "Delta.dat").string();
        const std::filesystem::path kLock = kPath + ".lock";
        std::unique_ptr<FileSystemRules> pkRules;
        switch (rkCase.m_ePlanted)
        {
        case LINK:
            std::filesystem::create_symlink(kFolder.Write("Delta.dat.backup", "kept"), kLock);
            break;
        case PIPE:
            ASSERT_EQ(mkfifo(kLock.c_str(), 0666), 0);
            break;
        case FOLDER:
            std::filesystem::create_directory(kLock);
            break;
        case OLDER_BUILD:
            pkRules = std::make_unique<FileSystemRules>(FileSystemRule::NFS);
            kFolder.Write("Delta.dat.lock", "");
            ASSERT_EQ(chown(kLock.c_str(), gs_uiAda, gs_uiAda), 0);
            ASSERT_EQ(chmod(kLock.c_str(), 0644), 0);
            break;
        }
        const auto eType = std::filesystem::symlink_status(kLock).type();
        EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers["Bo"], kPath, "Bo", 80),
            "refused before the name prompt: Couldn't save " + kPath + ": its lock file "
            + kLock.string() + " cannot be taken: " + rkCase.m_acReason
            + "; it has been left as it is.") << rkCase.m_acWhat;
        EXPECT_FALSE(std::filesystem::exists(kPath)) << rkCase.m_acWhat;
        EXPECT_EQ(std::filesystem::symlink_status(kLock).type(), eType) << rkCase.m_acWhat;
        EXPECT_EQ(kFolder.Read("Delta.dat.backup"), rkCase.m_ePlanted == LINK ? "kept" : "");
    }
}

// A list whose ACL holds as many entries as the file system keeps for a
// file (ext4: one block of 4 KB, 503 named entries): a player whose save
// would add one (an entry for the owner before, where the player had none
// of its own to give way) is refused before being asked for a name, and
// the list keeps every entry; a player named in it saves, and the owner
// before takes that player's place among the entries.
TEST(ScoreListAccess, AListWhoseAclIsFullIsRefusedBeforeTheNamePromptWhereASaveWouldAddAnEntry)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    std::string kWhyNot;
    std::unique_ptr<MountedFolder> pkExt4 = Mount(MountedFolder::EXT4, kWhyNot);
    if (!kWhyNot.empty())
        GTEST_SKIP() << "Not run: " << kWhyNot;
    Watchdog kWatchdog("saves of a list whose ACL is full", std::chrono::seconds(60));
    Players kPlayers;
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    std::string kFolder = MakeFolder(*pkExt4, "scores", 0, uiPlayers, 02775);
    const std::string kPath = kFolder + "/Delta.dat";
    ASSERT_EQ(EnterAs(&kPlayers["Ada"], kPath, "Ada", 70), "saved");
    // Bo's entry, then as many others as the file system keeps.
    auto FullAcl = [&] (unsigned uiNamed)
    {
        std::vector<AclEntry> kEntries { { AclEntry::OWNER, 6 }, { AclEntry::USER, 6, gs_uiBo } };
        for (unsigned i = 1; i < uiNamed; i++)
            kEntries.push_back({ AclEntry::USER, 4, 100000 + i });
        kEntries.insert(kEntries.end(), { { AclEntry::OWNING_GROUP, 6 }, { AclEntry::MASK, 6 },
            { AclEntry::OTHERS, 4 } });
        return AccessAcl(kEntries);
    };
    unsigned uiFits = 1, uiTooMany = 4096;
    while (uiTooMany - uiFits > 1)
    {
        unsigned uiNamed = (uiFits + uiTooMany) / 2;
        (WriteAccessAcl(kPath, FullAcl(uiNamed)) ? uiFits : uiTooMany) = uiNamed;
    }
    ASSERT_TRUE(WriteAccessAcl(kPath, FullAcl(uiFits)));
    const std::string kFull = GetFacl(kPath);
    const std::string kList = ScoreListFile::Load(kPath).Compose();

    EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers["Fay"], kPath, "Fay", 80),
        "refused before the name prompt: Couldn't save " + kPath + ": its ACL would need "
        + std::to_string(uiFits + 5) + " entries to keep who may read and write it, more "
        "than this file system has room for; it has been left as it is.")
        << uiFits << " named entries";
    EXPECT_EQ(GetFacl(kPath), kFull);
    EXPECT_EQ(ScoreListFile::Load(kPath).Compose(), kList);

    EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers["Bo"], kPath, "Bo", 90), "saved");
    std::string kSaved = GetFacl(kPath);
    EXPECT_EQ(std::count(kSaved.begin(), kSaved.end(), '\n'),
        std::count(kFull.begin(), kFull.end(), '\n'));
    EXPECT_NE(kSaved.find("user:" + std::to_string(gs_uiAda) + ":rw-"), std::string::npos);
    EXPECT_EQ(kSaved.find("user:" + std::to_string(gs_uiBo) + ":"), std::string::npos);
}
