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

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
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

// A named pipe or an empty file that only the account may open, as that
// account may plant one under a name in a folder that it may write.
void PlantPrivate (const std::string& rkPath, bool bPipe, uid_t uiAccount)
{
    int iFile = bPipe ? mkfifo(rkPath.c_str(), 0600) : open(rkPath.c_str(), O_WRONLY | O_CREAT
        | O_EXCL, 0600);
    ASSERT_GE(iFile, 0) << rkPath;
    if (!bPipe)
        close(iFile);
    ASSERT_EQ(chown(rkPath.c_str(), uiAccount, uiAccount), 0);
}

// A player's program that holds the list's lock amid its change of the
// list ("holding"), until the test tells it to go on or kills it.
std::unique_ptr<AccountProcess> HoldLockAs (const AccountProcess::Account& rkAccount,
    const std::string& rkPath)
{
    return std::make_unique<AccountProcess>(rkAccount, [rkPath] (AccountProcess& rkTest)
    {
        ScoreListFile::Change(rkPath, [&rkTest] (ScoreList&)
        {
            rkTest.Tell("holding");
            rkTest.Hear();
            return false;
        }, TryUntilTaken);
    });
}

// A folder for one case of a test, of the owner, the players' group and
// the mode, with the access ACL where one is given.
void ShapeFolder (const TemporaryFolder& rkFolder, uid_t uiOwner, gid_t uiGroup, mode_t uiMode,
    const std::string& rkAcl = std::string())
{
    ASSERT_EQ(chown(rkFolder.Path().c_str(), uiOwner, uiGroup), 0);
    ASSERT_EQ(chmod(rkFolder.Path().c_str(), uiMode), 0);
    if (!rkAcl.empty())
    {
        ASSERT_TRUE(WriteAccessAcl(rkFolder.Path(), rkAcl));
    }
}

// The names in the folder, sorted.
std::vector<std::string> NamesIn (const std::filesystem::path& rkFolder)
{
    std::vector<std::string> kNames;
    for (const auto& rkEntry : std::filesystem::directory_iterator(rkFolder))
        kNames.push_back(rkEntry.path().filename().string());
    std::sort(kNames.begin(), kNames.end());
    return kNames;
}

// A folder's ACL by which every account may put files in it but the
// judges, who may only read and search it.
std::string JudgesOnlyRead ()
{
    return AccessAcl({ { AclEntry::OWNER, 7 }, { AclEntry::OWNING_GROUP, 7 },
        { AclEntry::GROUP, 5, gs_uiJudges }, { AclEntry::MASK, 7 }, { AclEntry::OTHERS, 7 } });
}

// What the account gets of the lock file as one who would hold it: "held",
// "opened" (but not locked), or "cannot open".
std::string HoldAs (const AccountProcess::Account& rkAccount, const std::string& rkLockPath)
{
    return AskAs(rkAccount, [&rkLockPath]
    {
        std::string kGot = "cannot open";
        for (int iOpen : { O_RDONLY, O_WRONLY, O_RDWR })
        {
            int iFile = open(rkLockPath.c_str(), iOpen | O_NONBLOCK | O_NOFOLLOW);
            if (iFile < 0)
                continue;
            kGot = flock(iFile, LOCK_EX | LOCK_NB) == 0 ? "held" : "opened";
            close(iFile);
            if (kGot == "held")
                break;
        }
        return kGot;
    });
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
// the next player takes it over as it is. Only the accounts that may save
// a list, those that may put files in its folder, may open its lock file:
// one that may not can neither open nor hold it, while the save holds the
// lock nor after it was killed.
TEST(ScoreListAccess, ALockThatAKilledProgramLeftBlocksNobodysNextSave)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves after killed programs' locks", std::chrono::seconds(120));
    Players kPlayers;
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    const std::string kDeeNamed = FolderAclNaming(gs_uiDee);
    const std::string kDeeByDefault = DefaultAclNaming(gs_uiDee);
    const std::string kJudgesOnlyRead = JudgesOnlyRead();
    struct Case
    {
        const char* m_acWhat;
        mode_t m_uiMode;
        uid_t m_uiOwner;
        const std::string* m_pkAcl;
        const std::string* m_pkDefault;
        const char* m_acKilled;
        const char* m_acNext;
        // An account that may not put files in the folder, if any.
        const char* m_acOutsider;
    };
    const Case akCases[] =
    {
        { "a folder every account may write", 0777, 0, nullptr, nullptr, "Ada", "Bo", nullptr },
        { "a sticky folder", 01777, 0, nullptr, nullptr, "Ada", "Bo", nullptr },
        { "a setgid folder of the players", 02775, 0, nullptr, nullptr, "Ada", "Bo", "Eve" },
        { "a folder of the players", 0775, 0, nullptr, nullptr, "Ada", "Bo", "Cy" },
        { "a sticky setgid folder of the players", 03775, 0, nullptr, nullptr, "Ada", "Bo",
            "Eve" },
        { "Ada's folder", 0755, gs_uiAda, nullptr, nullptr, "Ada", "Ada", "Bo" },
        { "a setgid folder of the players whose default ACL names Dee", 02775, 0, &kDeeNamed,
            &kDeeByDefault, "Dee", "Ada", "Eve" },
        { "a sticky folder that the judges may only read", 01777, 0, &kJudgesOnlyRead, nullptr,
            "Ada", "Eve", "Hal" },
        { "a folder that every account but the judges may write", 0777, 0, &kJudgesOnlyRead,
            nullptr, "Ada", "Bo", "Hal" },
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
            if (rkCase.m_pkAcl && !WriteAccessAcl(kFolder.Path(), *rkCase.m_pkAcl))
                GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
            if (rkCase.m_pkDefault)
            {
                ASSERT_EQ(setxattr(kFolder.Path().c_str(), "system.posix_acl_default",
                    rkCase.m_pkDefault->data(), rkCase.m_pkDefault->size(), 0), 0);
            }
            const std::string kPath = (kFolder.Path() / "Delta.dat").string();
            const std::string kLock = kPath + ".lock";
            auto OutsiderHolds = [&] (const char* acWhen)
            {
                if (!rkCase.m_acOutsider)
                    return;
                ASSERT_FALSE(MayPutFilesIn(kPlayers[rkCase.m_acOutsider], kFolder.Path()));
                EXPECT_EQ(HoldAs(kPlayers[rkCase.m_acOutsider], kLock), "cannot open")
                    << kWhat << ", " << rkCase.m_acOutsider << " " << acWhen;
            };
            std::unique_ptr<AccountProcess> pkKilled = HoldLockAs(kPlayers[rkCase.m_acKilled],
                kPath);
            ASSERT_EQ(pkKilled->Hear(), "holding") << kWhat;
            OutsiderHolds("while the save holds the lock");
            pkKilled->Kill();
            pkKilled->Finish();
            EXPECT_TRUE(std::filesystem::exists(kLock)) << kWhat;
            OutsiderHolds("after the save was killed");
            EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers[rkCase.m_acNext], kPath, "Next", 80),
                "saved") << kWhat;
        }
    }
}

// Whatever keeps a player from taking a list's lock is told before the
// player is asked for a name, with what must be done: a link, a named pipe
// or a folder planted as the lock file, a named pipe or a file that only
// another account may open, and a lock file that an older build left (mode
// 0644, another account's) in a sticky folder under NFS's lock rule, which
// neither locks it for this account nor lets it remove it. The list and
// whatever has the lock file's name stay as they are.
TEST(ScoreListAccess, ALockFileThatCannotBeTakenIsRefusedBeforeTheNamePrompt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("lock files that cannot be taken", std::chrono::seconds(60));
    Players kPlayers;
    enum Planted { LINK, PIPE, FOLDER, OLDER_BUILD, PRIVATE_PIPE, PRIVATE_FILE };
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
        { PRIVATE_PIPE, "a named pipe of Ada's that only she may open", "it is a named pipe "
            "(account 4201's, mode 0600), not a regular file, and must be removed, by its owner "
            "or the folder's owner, before the file can be saved" },
        { PRIVATE_FILE, "a file of Ada's that only she may open", "it is a file (account "
            "4201's, mode 0600) that this account may not open, and so may not lock; once no "
            "program is saving the file, it must be removed, by its owner or the folder's "
            "owner, before the file can be saved" },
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
        case PRIVATE_PIPE:
        case PRIVATE_FILE:
            PlantPrivate(kLock.string(), rkCase.m_ePlanted == PRIVATE_PIPE, gs_uiAda);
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

namespace
{

// Gives Ada's list an access ACL that names Bo and as many more accounts
// as the file system keeps for a file but uiLeft: the number of named
// entries beside Bo's (that read only).
unsigned FillAcl (const std::string& rkPath, unsigned uiLeft)
{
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
        (WriteAccessAcl(rkPath, FullAcl(uiNamed)) ? uiFits : uiTooMany) = uiNamed;
    }
    EXPECT_TRUE(WriteAccessAcl(rkPath, FullAcl(uiFits - uiLeft)));
    return uiFits - uiLeft;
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
    const unsigned uiFits = FillAcl(kPath, 0);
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

// A save killed at any of its steps leaves files beside the list (the lock
// file, the lock's temporary before it has its access, the list's
// temporary before it has its access, the scratch file of the check before
// the name prompt): the next saves, by other accounts too, clear all of
// them, under either lock rule. In a sticky folder only their owner may
// remove them, and its next save does.
TEST(ScoreListAccess, WhatASaveKilledAtAnyStepLeavesIsClearedByTheNextSaves)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("saves killed at every step", std::chrono::seconds(120));
    Players kPlayers;
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    enum Step { LOCK_TEMPORARY, LIST_TEMPORARY, TRIAL, HOLDING };
    struct StepCase
    {
        Step m_eStep;
        const char* m_acWhat;
        const char* m_acPrefix;
    };
    const StepCase akSteps[] =
    {
        { LOCK_TEMPORARY, "before the lock's temporary has its access", ".Delta.dat.lock.saving-" },
        { LIST_TEMPORARY, "before the list's temporary has its access", ".Delta.dat.saving-" },
        { TRIAL, "before the check's scratch file has its access", ".Delta.dat.saving-" },
        { HOLDING, "while it holds the lock", "" },
    };
    struct FolderCase
    {
        const char* m_acWhat;
        mode_t m_uiMode;
        FileSystemRule m_eRule;
        const char* m_acKilled;
        std::vector<const char*> m_kNext;
    };
    const FolderCase akFolders[] =
    {
        { "a setgid folder of the players", 02775, FileSystemRule::NONE, "Bo", { "Ada", "Bo" } },
        { "a folder every account may write", 0777, FileSystemRule::NFS, "Bo", { "Eve", "Bo" } },
        { "a sticky folder", 01777, FileSystemRule::NFS, "Ada", { "Ada" } },
    };
    for (const FolderCase& rkFolder : akFolders)
    {
        FileSystemRules kRules(rkFolder.m_eRule);
        for (const StepCase& rkStep : akSteps)
        {
            std::string kWhat = std::string(rkFolder.m_acWhat) + ", " + rkFolder.m_acKilled
                + "'s save killed " + rkStep.m_acWhat
                + (rkFolder.m_eRule == FileSystemRule::NFS ? " under NFS's lock rule" : "");
            TemporaryFolder kFolder;
            ShapeFolder(kFolder, 0, uiPlayers, rkFolder.m_uiMode);
            const std::string kPath = (kFolder.Path() / "Delta.dat").string();
            ASSERT_EQ(EnterAs(&kPlayers["Ada"], kPath, "Ada", 10), "saved") << kWhat;
            // Shared with Dee, so that even its owner's save tries its
            // access before the name prompt.
            if (!SetFacl(kPath, "u:" + std::to_string(gs_uiDee) + ":r"))
                GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
            const Step eStep = rkStep.m_eStep;
            const std::string kPrefix = rkStep.m_acPrefix;
            AccountProcess kKilled(kPlayers[rkFolder.m_acKilled],
                [&kPath, eStep, kPrefix] (AccountProcess& rkTest)
            {
                auto Stop = [&rkTest]
                {
                    rkTest.Tell("stopped");
                    rkTest.Hear();
                };
                if (!kPrefix.empty())
                    FileSystemRules::StopBeforeAccessOf(kPrefix, Stop);
                if (eStep == TRIAL)
                    ScoreListFile::CheckSavable(kPath);
                ScoreListFile::Change(kPath, [&] (ScoreList& rkList)
                {
                    if (eStep == HOLDING)
                        Stop();
                    rkList.Insert("Killed", 90);
                    return true;
                }, TryUntilTaken);
                rkTest.Tell("saved without stopping");
            });
            ASSERT_EQ(kKilled.Hear(), "stopped") << kWhat;
            kKilled.Kill();
            kKilled.Finish();
            int iScore = 20;
            for (const char* acNext : rkFolder.m_kNext)
            {
                EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers[acNext], kPath, acNext,
                    iScore++), "saved") << kWhat << ", then " << acNext;
                EXPECT_EQ(NamesIn(kFolder.Path()), std::vector<std::string>{ "Delta.dat" })
                    << kWhat << ", then " << acNext;
            }
        }
    }
}

// Between the check before the name prompt and the save, another program
// changes what the save meets: another account makes the level's first
// list in a sticky folder, or plants a named pipe or a file that only it
// may open as the lock file. The save is refused with what happened and
// what to do, never with the kernel's word alone, and the list stays as it
// is.
TEST(ScoreListAccess, ASaveThatAChangeAfterTheCheckRefusesSaysWhatHappened)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("changes between the check and the save", std::chrono::seconds(60));
    Players kPlayers;
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    enum Change { FIRST_LIST, PIPE, PRIVATE_FILE };
    struct Case
    {
        const char* m_acWhat;
        mode_t m_uiMode;
        Change m_eChange;
        const char* m_acReason;
    };
    const Case akCases[] =
    {
        { "Bo makes the first list in a sticky folder", 01777, FIRST_LIST,
            "account 4202 owns it, in a folder where only a file's owner may replace it: the "
            "folder (mode 1777, account 0's) is sticky, and lets every account that may put "
            "files in it add files of its own but replace or remove only those; account 4202 "
            "or account 0 must remove it before this account can save it" },
        { "Bo makes the first list in a sticky setgid folder of the players", 03775, FIRST_LIST,
            "account 4202 owns it, in a folder where only a file's owner may replace it: the "
            "folder (mode 3775, account 0's) is sticky, and lets every account that may put "
            "files in it add files of its own but replace or remove only those; account 4202 "
            "or account 0 must remove it before this account can save it" },
        { "Bo plants a named pipe as the lock file", 0777, PIPE, "it is a named pipe (account "
            "4202's, mode 0600), not a regular file, and must be removed, by any account that "
            "may put files in the folder, before the file can be saved" },
        { "Bo plants a file that only he may open as the lock file", 02775, PRIVATE_FILE,
            "it is a file (account 4202's, mode 0600) that this account may not open, and so "
            "may not lock; once no program is saving the file, it must be removed, by any "
            "account that may put files in the folder, before the file can be saved" },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        ShapeFolder(kFolder, 0, uiPlayers, rkCase.m_uiMode);
        const std::string kPath = (kFolder.Path() / "Delta.dat").string();
        const std::string kLock = kPath + ".lock";
        AccountProcess kAda(kPlayers["Ada"], [&kPath] (AccountProcess& rkTest)
        {
            ScoreListFile::CheckSavable(kPath);
            rkTest.Tell("checked");
            rkTest.Hear();
            rkTest.Tell(EnterAs(nullptr, kPath, "Ada", 70));
        });
        ASSERT_EQ(kAda.Hear(), "checked") << rkCase.m_acWhat;
        switch (rkCase.m_eChange)
        {
        case FIRST_LIST:
            ASSERT_EQ(EnterAs(&kPlayers["Bo"], kPath, "Bo", 60), "saved") << rkCase.m_acWhat;
            break;
        case PIPE:
        case PRIVATE_FILE:
            PlantPrivate(kLock, rkCase.m_eChange == PIPE, gs_uiBo);
            break;
        }
        const std::string kBefore = kFolder.Read("Delta.dat");
        kAda.Tell("save");
        const std::string kSaved = kAda.Hear();
        EXPECT_EQ(kSaved, "error: Couldn't save " + kPath + ": "
            + (rkCase.m_eChange == FIRST_LIST ? "" : "its lock file " + kLock
                + " cannot be taken: ") + rkCase.m_acReason + "; it has been left as it is.")
            << rkCase.m_acWhat;
        EXPECT_EQ(kFolder.Read("Delta.dat"), kBefore) << rkCase.m_acWhat;
    }
}

// Two players whose saves each add an entry to a list's ACL, which has
// room for one more (Fay, a player, and Hal, a judge), are both let on by
// the check before the name prompt; the first saves, and the second is
// told that the ACL is full. The list stays as the first saved it.
TEST(ScoreListAccess, OfTwoSavesThatRaceForTheLastRoomInAnAclTheSecondIsToldItIsFull)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    std::string kWhyNot;
    std::unique_ptr<MountedFolder> pkExt4 = Mount(MountedFolder::EXT4, kWhyNot);
    if (!kWhyNot.empty())
        GTEST_SKIP() << "Not run: " << kWhyNot;
    Watchdog kWatchdog("two saves that race for the last room in an ACL",
        std::chrono::seconds(60));
    Players kPlayers;
    std::string kFolder = MakeFolder(*pkExt4, "scores", 0, kPlayers.GetPlayersGroup(), 02777);
    const std::string kPath = kFolder + "/Delta.dat";
    ASSERT_EQ(EnterAs(&kPlayers["Ada"], kPath, "Ada", 70), "saved");
    // The judges (Hal) may write it too, and one entry more has room.
    const unsigned uiNamed = FillAcl(kPath, 2);
    ASSERT_TRUE(SetFacl(kPath, "g:" + std::to_string(gs_uiJudges) + ":rw"));
    std::vector<std::unique_ptr<AccountProcess>> kSavers;
    for (const char* acSaver : { "Fay", "Hal" })
    {
        kSavers.push_back(std::make_unique<AccountProcess>(kPlayers[acSaver],
            [&kPath, acSaver] (AccountProcess& rkTest)
        {
            ScoreListFile::CheckSavable(kPath);
            rkTest.Tell("checked");
            rkTest.Hear();
            rkTest.Tell(EnterAs(nullptr, kPath, acSaver, 80));
        }));
        ASSERT_EQ(kSavers.back()->Hear(), "checked") << acSaver;
    }
    kSavers[0]->Tell("save");
    ASSERT_EQ(kSavers[0]->Hear(), "saved");
    const std::string kAcl = GetFacl(kPath);
    kSavers[1]->Tell("save");
    EXPECT_EQ(kSavers[1]->Hear(), "error: Couldn't write " + kPath + ": its ACL would need "
        + std::to_string(uiNamed + 7) + " entries to keep who may read and write it, more "
        "than this file system has room for");
    EXPECT_EQ(GetFacl(kPath), kAcl);
    EXPECT_EQ(ScoreListFile::Load(kPath).Get(0).m_kName, "Fay");
}

// Where a player's save cannot give a lock file exactly the access of one
// (only those that may put files in the folder may open it), the player is
// refused before being asked for a name, with the reason, whether there is
// no lock file or one that a killed save left, which the save would remove
// and make anew; no lock file of another access is made. Eve's own group is not named by the
// folder, whose ACL lets the judges only read: Eve's lock file would let
// the judges of her group in.
TEST(ScoreListAccess, APlayerWhoseSaveCannotGiveALockFileItsAccessIsRefusedBeforeTheNamePrompt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    Watchdog kWatchdog("lock files that cannot have their access", std::chrono::seconds(60));
    Players kPlayers;
    const gid_t uiPlayers = kPlayers.GetPlayersGroup();
    const std::string kReason = "it cannot be made so that exactly the accounts that may put "
        "files in its folder may open it: this account may not give it group "
        + std::to_string(uiPlayers) + ", and in group 4205 instead, members of group "
        + std::to_string(gs_uiJudges) + " would gain what every other account may do and "
        "their entry does not let them";
    for (bool bLeft : { false, true })
    {
        const char* acWhat = bLeft ? "a lock file that Ada's killed save left" : "no lock file";
        TemporaryFolder kFolder;
        ShapeFolder(kFolder, 0, uiPlayers, 0777, JudgesOnlyRead());
        const std::string kPath = (kFolder.Path() / "Delta.dat").string();
        const std::string kLock = kPath + ".lock";
        if (bLeft)
        {
            std::unique_ptr<AccountProcess> pkKilled = HoldLockAs(kPlayers["Ada"], kPath);
            ASSERT_EQ(pkKilled->Hear(), "holding");
            pkKilled->Kill();
            pkKilled->Finish();
        }
        EXPECT_EQ(EnterAsTheScoreProgramDoes(kPlayers["Eve"], kPath, "Eve", 80),
            "refused before the name prompt: Couldn't save " + kPath + ": its lock file " + kLock
            + " cannot be made: " + kReason
            + "; it has been left as it is.") << acWhat;
        // The check took the lock file over, and removed it as it let go.
        EXPECT_EQ(NamesIn(kFolder.Path()), std::vector<std::string>()) << acWhat;
    }
}
