#include "AtomicFile.h"
#include "FileLock.h"
#include "AccessAcl.h"
#include "AccountProcess.h"
#include "FileSystemRules.h"
#include "HostileFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace Zyl;

namespace
{

int CountEntries (const std::filesystem::path& rkFolder)
{
    int iCount = 0;
    for (auto kIt = std::filesystem::directory_iterator(rkFolder);
        kIt != std::filesystem::directory_iterator(); ++kIt)
    {
        iCount++;
    }
    return iCount;
}

}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    TemporaryFolder kFolder;
    std::string kPath = (kFolder.Path() / "list.dat").string();
    AtomicFile::Replace(kPath, "a much longer first text\r\n");
    // A reader of the old file keeps it whole: the new text comes as a new
    // file under the name, never written into the old one.
    std::ifstream kReader(kPath, std::ios::binary);
    AtomicFile::Replace(kPath, "short\r\n");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kReader),
        std::istreambuf_iterator<char>()), "a much longer first text\r\n");
    EXPECT_EQ(kFolder.Read("list.dat"), "short\r\n");
    EXPECT_EQ(CountEntries(kFolder.Path()), 1);
    EXPECT_EQ(std::filesystem::status(kPath).permissions()
        & std::filesystem::perms::others_read, std::filesystem::perms::others_read);
}

// Whoever could read or write the file before can after its replacement:
// the launcher's files and the score lists alike. Replace itself refuses
// nothing; a read-only file stays read-only.
TEST(AtomicFile, AReplacementKeepsTheModeAndOwnersOfTheFileBefore)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to other accounts";
    TemporaryFolder kFolder;
    std::string kPath = (kFolder.Path() / "config.dat").string();
    struct Case { mode_t m_uiMode; uid_t m_uiOwner; gid_t m_uiGroup; };
    const Case akCases[] = { { 0600, 0, 0 }, { 0664, 4101, 4100 }, { 0444, 4101, 4101 },
        { 0640, 0, 4100 } };
    for (const Case& rkCase : akCases)
    {
        kFolder.Write("config.dat", "old\r\n");
        ASSERT_EQ(chown(kPath.c_str(), rkCase.m_uiOwner, rkCase.m_uiGroup), 0);
        ASSERT_EQ(chmod(kPath.c_str(), rkCase.m_uiMode), 0);
        AtomicFile::Replace(kPath, "new\r\n");
        struct stat kNew {};
        stat(kPath.c_str(), &kNew);
        EXPECT_EQ(kFolder.Read("config.dat"), "new\r\n");
        EXPECT_EQ(kNew.st_mode & 07777, rkCase.m_uiMode);
        EXPECT_EQ(kNew.st_uid, rkCase.m_uiOwner) << std::oct << rkCase.m_uiMode;
        EXPECT_EQ(kNew.st_gid, rkCase.m_uiGroup) << std::oct << rkCase.m_uiMode;
    }
}

// A file that replaces none (a level's first score list, a launcher file)
// is readable by everyone, whatever the umask of the program that made
// it, and writable by others only where they could replace it anyway: by everyone where every account may write the folder, by the
// folder's group where all of it may (the file is given that group where
// its maker belongs to it), and in a sticky folder by nobody but its
// maker; a folder's ACL mask bounds its group and named entries. Ada
// belongs to the players' group; her own group is 4101, Dee is 4104.
TEST(AtomicFile, ANewFileIsWritableOnlyByAccountsThatCouldReplaceIt)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "Not run: only root can make files as another account";
    const gid_t uiPlayers = 4100, uiOthers = 4103;
    const AccountProcess::Account kAda { 4101, 4101, { uiPlayers }, 077 };
    struct Case
    {
        mode_t m_uiFolder;
        gid_t m_uiFolderGroup, m_uiGroup;
        mode_t m_uiFile;
        std::string m_kFolderAcl = "";
    };
    const std::string kMaskLetsNoneWrite = AccessAcl({ { AclEntry::OWNER, 7 },
        { AclEntry::USER, 7, 4104 }, { AclEntry::OWNING_GROUP, 7 }, { AclEntry::MASK, 5 },
        { AclEntry::OTHERS, 7 } });
    const std::string kOthersMayNotWrite = AccessAcl({ { AclEntry::OWNER, 7 },
        { AclEntry::USER, 7, 4104 }, { AclEntry::OWNING_GROUP, 7 }, { AclEntry::MASK, 7 },
        { AclEntry::OTHERS, 5 } });
    const Case akCases[] =
    {
        { 0755, uiPlayers, 4101, 0644 },
        { 0700, uiPlayers, 4101, 0644 },
        { 0777, uiPlayers, 4101, 0666 },
        { 0773, uiPlayers, 4101, 0666 },
        { 0757, uiPlayers, 4101, 0644 },
        { 02775, uiPlayers, uiPlayers, 0664 },
        { 02775, uiOthers, uiOthers, 0664 },
        { 0775, uiPlayers, uiPlayers, 0664 },
        { 0730, uiPlayers, uiPlayers, 0664 },
        { 0775, uiOthers, 4101, 0644 },
        { 01777, uiPlayers, 4101, 0644 },
        { 03775, uiPlayers, uiPlayers, 0644 },
        { 0775, uiPlayers, 4101, 0644, kMaskLetsNoneWrite },
        { 0775, uiPlayers, uiPlayers, 0664, kOthersMayNotWrite },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        ASSERT_EQ(chown(kFolder.Path().c_str(), kAda.m_uiUser, rkCase.m_uiFolderGroup), 0);
        ASSERT_EQ(chmod(kFolder.Path().c_str(), rkCase.m_uiFolder), 0);
        if (!rkCase.m_kFolderAcl.empty() && !WriteAccessAcl(kFolder.Path(), rkCase.m_kFolderAcl))
            GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs";
        AccountProcess kMaker(kAda, [&kFolder] (AccountProcess& rkTest)
        {
            AtomicFile::Replace((kFolder.Path() / "Delta.dat").string(), "replaced none\r\n");
            AtomicFile::CreateNew((kFolder.Path() / "Hyrule.dat").string(), "new\r\n");
            rkTest.Tell("made");
        });
        ASSERT_EQ(kMaker.Hear(), "made") << std::oct << rkCase.m_uiFolder;
        for (const char* acName : { "Delta.dat", "Hyrule.dat" })
        {
            struct stat kMade {};
            stat((kFolder.Path() / acName).c_str(), &kMade);
            EXPECT_EQ(kMade.st_mode & 07777, rkCase.m_uiFile) << acName << " in a folder of mode "
                << std::oct << rkCase.m_uiFolder << std::dec << ", group " << rkCase.m_uiFolderGroup;
            EXPECT_EQ(kMade.st_gid, rkCase.m_uiGroup) << acName << " in a folder of mode "
                << std::oct << rkCase.m_uiFolder << std::dec << ", group " << rkCase.m_uiFolderGroup;
        }
        EXPECT_TRUE(kMaker.Finish());
    }
}

namespace
{

// Ada's list, shared with Bo (4102) through a named entry, her group
// (4101) may only read it.
const std::string gs_kSharedWithBo = AccessAcl({ { AclEntry::OWNER, 6 },
    { AclEntry::USER, 6, 4102 }, { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 },
    { AclEntry::OTHERS, 4 } });

}

// A save keeps whoever the list's access ACL lets in: the new file takes
// the ACL of the one it replaces, and one that had none has none after,
// though the folder's default ACL gave the new file one.
TEST(AtomicFile, AReplacementKeepsTheAccessAclOfTheFileBefore)
{
    TemporaryFolder kFolder;
    std::string kPath = kFolder.Write("Delta.dat", "old\r\n").string();
    if (!WriteAccessAcl(kPath, gs_kSharedWithBo))
        GTEST_SKIP() << "Not run: the machine's temporary folder keeps no ACLs ("
            << std::strerror(errno) << "); the ACLs kept by the file calls are tested instead";
    AtomicFile::Replace(kPath, "new\r\n");
    EXPECT_EQ(kFolder.Read("Delta.dat"), "new\r\n");
    EXPECT_EQ(ReadAccessAcl(kPath), gs_kSharedWithBo);
    EXPECT_EQ(std::filesystem::status(kPath).permissions(), (std::filesystem::perms)0664);

    std::string kDefault = AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 6, 4103 },
        { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } });
    ASSERT_EQ(setxattr(kFolder.Path().c_str(), "system.posix_acl_default", kDefault.data(),
        kDefault.size(), 0), 0);
    std::string kPlain = kFolder.Write("Hyrule.dat", "old\r\n").string();
    ASSERT_EQ(removexattr(kPlain.c_str(), AccessAclName()), 0);
    ASSERT_EQ(chmod(kPlain.c_str(), 0640), 0);
    AtomicFile::Replace(kPlain, "new\r\n");
    EXPECT_EQ(ReadAccessAcl(kPlain), "");
    EXPECT_EQ(std::filesystem::status(kPlain).permissions(), (std::filesystem::perms)0640);
}

// The same through ACLs that the file calls keep, on any machine.
TEST(AtomicFile, AReplacementKeepsTheAccessAclOfTheFileBeforeWhereTheCallsKeepThem)
{
    FileSystemRules kRules(FileSystemRule::ACLS);
    TemporaryFolder kFolder;
    std::string kShared = kFolder.Write("Delta.dat", "old\r\n").string();
    std::string kPlain = kFolder.Write("Hyrule.dat", "old\r\n").string();
    FileSystemRules::SetAccessAcl(kShared, gs_kSharedWithBo);
    AtomicFile::Replace(kShared, "new\r\n");
    AtomicFile::Replace(kPlain, "new\r\n");
    EXPECT_EQ(FileSystemRules::GetAccessAcl(kShared), gs_kSharedWithBo);
    EXPECT_EQ(FileSystemRules::GetAccessAcl(kPlain), "");
    EXPECT_EQ(kFolder.Read("Delta.dat"), "new\r\n");
}

TEST(AtomicFile, FailureNamesTheFileAndKeepsWhatWasThere)
{
    TemporaryFolder kFolder;
    std::string kMissingFolder = (kFolder.Path() / "none" / "config.dat").string();
    try
    {
        AtomicFile::Replace(kMissingFolder, "x");
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& rkError)
    {
        EXPECT_NE(std::string(rkError.what()).find(kMissingFolder), std::string::npos);
    }

    // A folder in the file's place cannot be renamed over.
    std::filesystem::create_directory(kFolder.Path() / "taken");
    EXPECT_THROW(AtomicFile::Replace((kFolder.Path() / "taken").string(), "x"),
        std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(kFolder.Path() / "taken"));
    EXPECT_EQ(CountEntries(kFolder.Path()), 1);
}

TEST(AtomicFile, CreateNewMakesOnlyWhatIsMissingAndLeavesNothingBeside)
{
    TemporaryFolder kFolder;
    std::string kNew = (kFolder.Path() / "new.dat").string();
    EXPECT_TRUE(AtomicFile::CreateNew(kNew, "made\r\n"));
    EXPECT_EQ(kFolder.Read("new.dat"), "made\r\n");
    EXPECT_EQ(CountEntries(kFolder.Path()), 1);
    EXPECT_EQ(std::filesystem::status(kNew).permissions()
        & std::filesystem::perms::others_read, std::filesystem::perms::others_read);

    // Whatever has the name stays as it is: a file, a folder, a link that
    // leads nowhere.
    std::filesystem::create_directory(kFolder.Path() / "folder.dat");
    std::filesystem::create_symlink(kFolder.Path() / "nowhere", kFolder.Path() / "link.dat");
    for (const char* acName : { "new.dat", "folder.dat", "link.dat" })
    {
        EXPECT_FALSE(AtomicFile::CreateNew((kFolder.Path() / acName).string(), "other"))
            << acName;
    }
    EXPECT_EQ(kFolder.Read("new.dat"), "made\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(kFolder.Path() / "folder.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(kFolder.Path() / "link.dat"));
    EXPECT_FALSE(std::filesystem::exists(kFolder.Path() / "nowhere"));
    EXPECT_EQ(CountEntries(kFolder.Path()), 3);

    std::string kMissingFolder = (kFolder.Path() / "none" / "list.dat").string();
    EXPECT_THROW(AtomicFile::CreateNew(kMissingFolder, "x"), std::runtime_error);
}

TEST(AtomicFile, ASaveClearsOnlyTheTemporariesThatKilledSavesOfTheSameFileLeft)
{
    Watchdog kWatchdog("a save beside temporaries and a save in progress",
        std::chrono::seconds(20));
    TemporaryFolder kFolder;
    // Those of the file's saves and of its lock file's making.
    const char* const aacAbandoned[] = { ".Delta.dat.saving-a1B2c3",
        ".Delta.dat.saving-ZZZZZZ", ".Delta.dat.saving-000000", ".Delta.dat.lock.saving-a1B2c3" };
    // The player's own copies of the list (whatever their names), other
    // files' temporaries, names that only look alike, and things that are
    // not plain files are none of the save's business.
    const char* const aacOthers[] = { "Delta.dat.backup", "Delta.dat.sorted",
        "Delta.dat.a1B2c3", "Delta.dat.ZZZZZZ", "Delta.dat.saving-a1B2c3",
        ".Hyrule.dat.saving-a1B2c3", "x.Delta.dat.saving-a1B2c3",
        ".Delta.dat.saving-a1B2c", ".Delta.dat.saving-a1B2c3d", ".Delta.dat.saving-a1-2c3",
        ".Delta.dat.saving-a1B2c3.bak", ".Delta.dat.saving.a1B2c3", ".Delta.dat.a1B2c3",
        ".Delta.dat.lock.saving-a1B2c", ".Delta.dat.savingXa1B2c3" };
    for (const char* acName : aacAbandoned)
        kFolder.Write(acName, "half a list");
    for (const char* acName : aacOthers)
        kFolder.Write(acName, acName);
    kFolder.Write("Delta.dat", "the old list\r\n");
    std::filesystem::create_directory(kFolder.Path() / ".Delta.dat.saving-FOLDER");
    kFolder.Write("outside/kept", "kept");
    std::filesystem::create_symlink(kFolder.Path() / "outside" / "kept",
        kFolder.Path() / ".Delta.dat.saving-LINKED");
    // A save of the same file in another program, between its write and
    // its rename, holds the file's lock: the save waits for it, and leaves
    // its temporary alone meanwhile.
    const std::string kPath = (kFolder.Path() / "Delta.dat").string();
    const std::filesystem::path kInUse = kFolder.Path() / ".Delta.dat.saving-inUSE1";
    AccountProcess kSaving([&] (AccountProcess& rkTest)
    {
        FileLock kLock(kPath);
        rkTest.Tell(kLock.TryTake() ? "holding" : "busy");
        kFolder.Write(kInUse.filename().string(), "in progress");
        rkTest.Hear();
        std::filesystem::remove(kInUse);
    });
    ASSERT_EQ(kSaving.Hear(), "holding");
    std::atomic<bool> bSaved(false);
    std::thread kSaver([&]
    {
        AtomicFile::Replace(kPath, "the list\r\n");
        bSaved = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(kFolder.Read(kInUse.filename().string()), "in progress");
    kSaving.Tell("done");
    EXPECT_TRUE(kSaving.Finish());
    kSaver.join();

    EXPECT_EQ(kFolder.Read("Delta.dat"), "the list\r\n");
    for (const char* acName : aacAbandoned)
        EXPECT_FALSE(std::filesystem::exists(kFolder.Path() / acName)) << acName;
    for (const char* acName : aacOthers)
        EXPECT_EQ(kFolder.Read(acName), acName);
    EXPECT_TRUE(std::filesystem::is_directory(kFolder.Path() / ".Delta.dat.saving-FOLDER"));
    EXPECT_TRUE(std::filesystem::is_symlink(kFolder.Path() / ".Delta.dat.saving-LINKED"));
    EXPECT_EQ(kFolder.Read("outside/kept"), "kept");
    // The others, the file, the folder, the link and its target's folder.
    EXPECT_EQ(CountEntries(kFolder.Path()), (int)std::size(aacOthers) + 4);
}

TEST(AtomicFile, ALockTakesOverALeftoverLockFileAndRefusesAnythingElse)
{
    Watchdog kWatchdog("locking beside pipes, devices and folders", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::string kPath = kFolder.Write("Delta.dat", "the list\r\n").string();
    std::filesystem::path kLockPath = kFolder.Path() / "Delta.dat.lock";

    // What a program killed while it held the lock leaves behind.
    kFolder.Write("Delta.dat.lock", "");
    {
        FileLock kLock(kPath);
        ASSERT_TRUE(kLock.TryTake());
        AtomicFile::Replace(kPath, "the new list\r\n");
    }
    EXPECT_EQ(kFolder.Read("Delta.dat"), "the new list\r\n");
    EXPECT_EQ(CountEntries(kFolder.Path()), 1);

    for (HostileFile eKind : { HostileFile::PIPE, HostileFile::DEVICE, HostileFile::FOLDER })
    {
        MakeHostileFile(kLockPath, eKind, 0);
        std::filesystem::file_type eType = std::filesystem::symlink_status(kLockPath).type();
        try
        {
            FileLock(kPath).TryTake();
            ADD_FAILURE() << "locked " << Describe(eKind);
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_NE(std::string(rkError.what()).find(kLockPath.string()), std::string::npos)
                << rkError.what();
        }
        EXPECT_EQ(std::filesystem::symlink_status(kLockPath).type(), eType) << Describe(eKind);
    }
}

// Two players share the folder through a group, each with a umask that
// keeps their own new files from the others. Whatever lock file one of
// them, or an older build, left or holds, the other can take the lock as
// soon as nobody holds it, and save.
TEST(AtomicFile, ALockServesEveryAccountThatMayWriteTheFolder)
{
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as two other accounts";
    Watchdog kWatchdog("locks of two accounts", std::chrono::seconds(30));
    const gid_t uiShared = 4100;
    const AccountProcess::Account kAda { 4101, 4101, { uiShared }, 077 };
    const AccountProcess::Account kBo { 4102, 4102, { uiShared }, 077 };
    TemporaryFolder kFolder;
    ASSERT_EQ(chown(kFolder.Path().c_str(), 0, uiShared), 0);
    ASSERT_EQ(chmod(kFolder.Path().c_str(), 0770), 0);
    std::string kPath = (kFolder.Path() / "Delta.dat").string();
    std::filesystem::path kLockPath = kFolder.Path() / "Delta.dat.lock";

    enum Holder { OLDER_BUILD, KILLED, HOLDING };
    struct Case { Holder m_eHolder; const char* m_acWhat; const char* m_acTries; };
    const Case akCases[] =
    {
        { OLDER_BUILD, "a lock file that an older build of Ada's left (0644)", "taken" },
        { KILLED, "a lock file that Ada's program left when it was killed", "taken" },
        { HOLDING, "a lock that Ada holds until Bo has tried once", "busy taken" },
    };
    for (const Case& rkCase : akCases)
    {
        std::unique_ptr<AccountProcess> pkAda;
        if (rkCase.m_eHolder == OLDER_BUILD)
        {
            close(open(kLockPath.c_str(), O_RDWR | O_CREAT, 0644));
            ASSERT_EQ(chown(kLockPath.c_str(), kAda.m_uiUser, kAda.m_uiGroup), 0);
        }
        else
        {
            pkAda = std::make_unique<AccountProcess>(kAda, [&kPath] (AccountProcess& rkTest)
            {
                // Left to the end of the process when it is killed.
                FileLock* pkLock = new FileLock(kPath);
                rkTest.Tell(pkLock->TryTake() ? "held" : "busy");
                if (rkTest.Hear() == "release")
                    delete pkLock;
            });
            ASSERT_EQ(pkAda->Hear(), "held") << rkCase.m_acWhat;
            // Readable and writable by exactly those who may write the
            // folder.
            EXPECT_EQ(std::filesystem::status(kLockPath).permissions(),
                (std::filesystem::perms)0660) << rkCase.m_acWhat;
            if (rkCase.m_eHolder == KILLED)
            {
                EXPECT_TRUE(pkAda->Finish());
                pkAda.reset();
            }
        }

        AccountProcess kBoProcess(kBo, [&kPath] (AccountProcess& rkTest)
        {
            FileLock kLock(kPath);
            while (rkTest.Hear() == "try")
                rkTest.Tell(kLock.TryTake() ? "taken" : "busy");
            AtomicFile::Replace(kPath, "Bo's list\r\n");
        });
        std::string kTries;
        for (std::string kAnswer; kAnswer != "taken" && kAnswer.compare(0, 5, "error") != 0;)
        {
            kBoProcess.Tell("try");
            kAnswer = kBoProcess.Hear();
            kTries += (kTries.empty() ? "" : " ") + kAnswer;
            if (pkAda)
            {
                pkAda->Tell("release");
                EXPECT_TRUE(pkAda->Finish());
                pkAda.reset();
            }
        }
        kBoProcess.Tell("done");
        EXPECT_TRUE(kBoProcess.Finish()) << rkCase.m_acWhat;
        EXPECT_EQ(kTries, rkCase.m_acTries) << rkCase.m_acWhat;
        EXPECT_EQ(kFolder.Read("Delta.dat"), "Bo's list\r\n") << rkCase.m_acWhat;
        EXPECT_EQ(CountEntries(kFolder.Path()), 1) << rkCase.m_acWhat;
        std::filesystem::remove(kPath);
        std::filesystem::remove(kLockPath);
    }
}

// A save looks at each temporary-like name before it opens it, and the
// name may lead elsewhere by the time it opens it: here another thread
// turns one back and forth between a second name of the lock file that
// this program holds and a killed save's temporary, while the program
// saves again and again. On NFS, where closing any descriptor of the lock
// file lets go of the lock, the lock still holds after all the saves.
TEST(AtomicFile, ANameThatTurnsIntoTheHeldLockFileAmidASaveLetsGoOfNoLock)
{
    Watchdog kWatchdog("saves beside a name that changes", std::chrono::seconds(60));
    FileSystemRules kRules(FileSystemRule::NFS);
    TemporaryFolder kFolder;
    std::string kPath = (kFolder.Path() / "Delta.dat").string();
    FileLock kLock(kPath);
    ASSERT_TRUE(kLock.TryTake());
    const std::filesystem::path kTurning = kFolder.Path() / ".Delta.dat.saving-Turns1";
    const std::filesystem::path kSecondName = kFolder.Path() / "second name";
    const std::filesystem::path kLeft = kFolder.Path() / "left";
    std::atomic<bool> bSaving { true };
    std::thread kTurner([&]
    {
        while (bSaving)
        {
            link(kLock.GetPath().c_str(), kSecondName.c_str());
            rename(kSecondName.c_str(), kTurning.c_str());
            std::ofstream(kLeft) << "half a list";
            rename(kLeft.c_str(), kTurning.c_str());
        }
    });
    for (int i = 0; i < 400; i++)
        AtomicFile::Replace(kPath, "save " + std::to_string(i) + "\r\n");
    bSaving = false;
    kTurner.join();
    AccountProcess kOther([&kPath] (AccountProcess& rkTest)
    {
        rkTest.Tell(FileLock(kPath).TryTake() ? "taken" : "busy");
    });
    EXPECT_EQ(kOther.Hear(), "busy");
}

// Two FileLocks of one file in one program, as two threads of it may
// take: while one holds the lock, the other cannot take it, under either
// lock rule (NFS's belongs to the process, which would take it twice), and
// its try lets go of nothing: another program still finds the lock held.
TEST(AtomicFile, ALockHeldInAProgramHoldsAgainstAnotherLockOfTheSameProgram)
{
    Watchdog kWatchdog("two locks of one file in one program", std::chrono::seconds(20));
    for (FileSystemRule eRule : { FileSystemRule::NONE, FileSystemRule::NFS })
    {
        FileSystemRules kRules(eRule);
        const char* acRule = eRule == FileSystemRule::NFS ? "NFS's lock rule" : "a local flock";
        TemporaryFolder kFolder;
        const std::string kPath = (kFolder.Path() / "Delta.dat").string();
        auto pkHeld = std::make_unique<FileLock>(kPath);
        ASSERT_TRUE(pkHeld->TryTake()) << acRule;
        FileLock kOther(kPath);
        EXPECT_FALSE(kOther.TryTake()) << acRule;
        AccountProcess kElsewhere([&kPath] (AccountProcess& rkTest)
        {
            rkTest.Tell(FileLock(kPath).TryTake() ? "taken" : "busy");
        });
        EXPECT_EQ(kElsewhere.Hear(), "busy") << acRule;
        pkHeld.reset();
        EXPECT_TRUE(kOther.TryTake()) << acRule;
    }
}
