/*
 * Drives Ranklet, the high-score form, through Load on a temporary folder of score lists, with
 * ScriptedDialogs in place of every prompt, message and wait window, so each test can read back
 * what the player would have been shown. Each test starts from Hyrule.dat holding gs_acHyrule. The
 * test then compares Load's result, the recorded dialogs, the list file's bytes, the form's labels
 * and the number of files in the folder. Some tests run a second Ranklet, hold the list's lock
 * with flock, or change the file's kind or mode, to check that the list stays as it was whenever
 * Load ends with END_FAILED.
 */
#include "Ranklet.h"
#include "ScoreListFile.h"
#include "HostileFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zyl;

namespace
{

// Five name and score pairs, highest first, on one line ending in CRLF. Its lowest score is 50, so
// a new 50 does not enter, while 77 lands third and pushes E,50 off the end.
const char gs_acHyrule[] = "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n";

// Answers the name prompt from a script and records every dialog.
class ScriptedDialogs : public RankletDialogs
{
public:
    // Each prompt is recorded as title|message|default. m_kWhilePrompting then runs while the
    // prompt counts as open, and m_kAnswer is returned; an empty optional acts as Cancel.
    std::optional<QString> Prompt (const QString& rkTitle,
        const QString& rkMessage, const QString& rkDefault) override
    {
        m_kPrompts.push_back(rkTitle + "|" + rkMessage + "|" + rkDefault);
        if (m_kWhilePrompting)
            m_kWhilePrompting();
        return m_kAnswer;
    }

    void ShowMessage (const QString& rkTitle, const QString& rkText) override
    {
        m_kMessages.push_back(rkTitle + "|" + rkText);
    }

    // With no m_kWhileWaiting set this returns false at once, as if the player gave up, and the
    // try never runs.
    bool WaitUntil (const QString& rkTitle, const QString& rkText,
        const std::function<bool ()>& rkTry) override
    {
        m_kWaits.push_back(rkTitle + "|" + rkText);
        return m_kWhileWaiting && m_kWhileWaiting(rkTry);
    }

    std::optional<QString> m_kAnswer;
    // What happens while the player types.
    std::function<void ()> m_kWhilePrompting;
    // What happens while the wait window is shown, given its try; true
    // when the try succeeded, false when the player gave up.
    std::function<bool (const std::function<bool ()>&)> m_kWhileWaiting;
    // Each dialog is appended with its parts joined by |; tests that loop clear these between
    // cases.
    QStringList m_kPrompts, m_kMessages, m_kWaits;
};

class RankletTest : public testing::Test
{
protected:
    // m_kForm is initialised from m_kFolder and m_kDialogs, which works only because both are
    // declared, and so constructed, before it.
    RankletTest ()
        :
        m_kForm(QString::fromStdString(m_kFolder.Path().string()), m_kDialogs)
    {
        // Written after the form is made, which is given only the folder's path; Load reads the
        // file later.
        m_kFolder.Write("Hyrule.dat", gs_acHyrule);
    }

    // A missing label yields <no label> rather than a null dereference, so a failed lookup shows
    // up as a plain mismatch.
    std::string Text (const char* acLabel)
    {
        QLabel* pkLabel = m_kForm.findChild<QLabel*>(acLabel);
        return pkLabel ? pkLabel->text().toStdString() : "<no label>";
    }

    // Counts every entry of the folder, subfolders included, so a leftover lock or temporary file,
    // or a list made where none should be, changes the count.
    int FileCount () const
    {
        int iCount = 0;
        for (auto kIt = std::filesystem::directory_iterator(m_kFolder.Path());
            kIt != std::filesystem::directory_iterator(); ++kIt)
        {
            iCount++;
        }
        return iCount;
    }

    TemporaryFolder m_kFolder;
    ScriptedDialogs m_kDialogs;
    Ranklet m_kForm;
};

}

// 77 lies between B,80 and C,70, so it becomes third, D,60 moves to fifth and E,50 drops off; the
// labels are numbered from 1.
TEST_F(RankletTest, AGoodScoreAsksForTheNameAndRewritesTheLevelsList)
{
    m_kDialogs.m_kAnswer = QStringLiteral("Zed");
    EXPECT_EQ(m_kForm.Load({ "Hyrule", "77" }), Ranklet::SHOW_WINDOW);

    EXPECT_EQ(m_kDialogs.m_kPrompts,
        QStringList{ "New High Score: 77|Enter your name|Anonymous" });
    EXPECT_TRUE(m_kDialogs.m_kMessages.isEmpty());
    EXPECT_TRUE(m_kDialogs.m_kWaits.isEmpty());
    EXPECT_EQ(m_kFolder.Read("Hyrule.dat"),
        "\"A\",90,\"B\",80,\"Zed\",77,\"C\",70,\"D\",60\r\n");

    EXPECT_EQ(Text("LevelName"), "Hyrule");
    EXPECT_EQ(Text("Player3"), "Zed");
    EXPECT_EQ(Text("Score3"), "77");
    EXPECT_EQ(Text("Player5"), "D");
    EXPECT_EQ(Text("Score1"), "90");
}

// A cancelled prompt and an empty name both store Anonymous; the list is rewritten on each pass
// because the first save changed it.
TEST_F(RankletTest, CancelOrAnEmptyNameStoresAnonymous)
{
    for (const std::optional<QString>& rkAnswer :
        { std::optional<QString>(), std::optional<QString>("") })
    {
        m_kFolder.Write("Hyrule.dat", gs_acHyrule);
        m_kDialogs.m_kAnswer = rkAnswer;
        EXPECT_EQ(m_kForm.Load({ "Hyrule", "95" }), Ranklet::SHOW_WINDOW);
        EXPECT_EQ(m_kFolder.Read("Hyrule.dat"),
            "\"Anonymous\",95,\"A\",90,\"B\",80,\"C\",70,\"D\",60\r\n");
    }
}

// 50 only ties the lowest entry and does not enter: there is a message but no prompt, and the file
// stays byte for byte.
TEST_F(RankletTest, AScoreOffTheListOnlyCongratulates)
{
    EXPECT_EQ(m_kForm.Load({ "Hyrule", "50" }), Ranklet::SHOW_WINDOW);
    EXPECT_EQ(m_kDialogs.m_kMessages,
        QStringList{ "You Win!|You saved the forest! Final score: 50" });
    EXPECT_TRUE(m_kDialogs.m_kPrompts.isEmpty());
    EXPECT_EQ(m_kFolder.Read("Hyrule.dat"), gs_acHyrule);
    EXPECT_EQ(Text("Player5"), "E");
}

// A score of -1 marks a lost level: Load returns END_DONE, and a FileCount of 1 shows that no
// Delta.dat was made.
TEST_F(RankletTest, ALostLevelOnlyShowsGameOver)
{
    EXPECT_EQ(m_kForm.Load({ "Delta", "-1" }), Ranklet::END_DONE);
    EXPECT_EQ(m_kDialogs.m_kMessages,
        QStringList{ "Game Over|Too much of the forest burned down. Game Over." });
    EXPECT_TRUE(m_kDialogs.m_kPrompts.isEmpty());
    EXPECT_EQ(FileCount(), 1);
}

// With no Delta.dat the list starts as five Anonymous entries of 0, so 87 goes first and four of
// them remain.
TEST_F(RankletTest, AMissingListStartsEmpty)
{
    m_kDialogs.m_kAnswer = QStringLiteral("Jo");
    EXPECT_EQ(m_kForm.Load({ "Delta", "87" }), Ranklet::SHOW_WINDOW);
    EXPECT_EQ(m_kFolder.Read("Delta.dat"), "\"Jo\",87,\"Anonymous\",0,\"Anonymous\",0,"
        "\"Anonymous\",0,\"Anonymous\",0\r\n");
}

TEST_F(RankletTest, RefusedCommandLinesAndMalformedListsEndWithAnError)
{
    // The first four cases are refused by the command line, and only the last reaches the damaged
    // Delta.dat. So after the loop, m_kMessages holds that case's message, which names the file.
    m_kFolder.Write("Delta.dat", "\"A\",90,broken\r\n");
    const std::vector<std::string> akCases[] =
    {
        { "../x", "5" }, { "delta", "5" }, { "Delta", "abc" }, { "Delta" }, { "Delta", "87" },
    };
    for (const std::vector<std::string>& rkArguments : akCases)
    {
        m_kDialogs.m_kMessages.clear();
        EXPECT_EQ(m_kForm.Load(rkArguments), Ranklet::END_FAILED) << rkArguments[0];
        ASSERT_EQ(m_kDialogs.m_kMessages.size(), 1);
        EXPECT_TRUE(m_kDialogs.m_kMessages[0].startsWith("Ranklet|"));
    }
    EXPECT_TRUE(m_kDialogs.m_kMessages[0].contains("Delta.dat"));
    EXPECT_TRUE(m_kDialogs.m_kPrompts.isEmpty());
    EXPECT_EQ(m_kFolder.Read("Delta.dat"), "\"A\",90,broken\r\n");
    // Hyrule.dat and the damaged Delta.dat: nothing else was created.
    EXPECT_EQ(FileCount(), 2);
}

TEST_F(RankletTest, AListThatIsNoRegularFileEndsWithAnErrorAndIsLeftAlone)
{
    Watchdog kWatchdog("Ranklet on score lists that are pipes, devices, folders "
        "and large files", std::chrono::seconds(20));
    std::filesystem::path kPath = m_kFolder.Path() / "Delta.dat";
    // For each hostile kind, the file's type is taken before Load and compared after it, so a save
    // that put a plain file in the place of a pipe, device or folder is caught.
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        MakeHostileFile(kPath, eKind, ScoreListFile::MAX_FILE_SIZE, ScoreList().Compose());
        std::filesystem::file_type eType = std::filesystem::symlink_status(kPath).type();
        m_kDialogs.m_kMessages.clear();
        EXPECT_EQ(m_kForm.Load({ "Delta", "87" }), Ranklet::END_FAILED) << Describe(eKind);
        ASSERT_EQ(m_kDialogs.m_kMessages.size(), 1) << Describe(eKind);
        EXPECT_TRUE(m_kDialogs.m_kMessages[0].startsWith("Ranklet|"));
        EXPECT_TRUE(m_kDialogs.m_kMessages[0].contains(QString::fromStdString(kPath.string())))
            << m_kDialogs.m_kMessages[0].toStdString();
        EXPECT_EQ(std::filesystem::symlink_status(kPath).type(), eType) << Describe(eKind);
        EXPECT_EQ(FileCount(), 2) << Describe(eKind);
    }
    EXPECT_TRUE(m_kDialogs.m_kPrompts.isEmpty());
}

// A list that is a link may be another level's list or a file elsewhere,
// and a save would put a plain file in the link's place: it is refused
// before the player is asked for a name, and stays as it is.
TEST_F(RankletTest, AListThatIsALinkIsRefusedBeforeTheNamePromptAndStaysALink)
{
    std::filesystem::path kPath = m_kFolder.Path() / "Delta.dat";
    std::filesystem::path kElsewhere = m_kFolder.Write("elsewhere/Delta.dat", gs_acHyrule);
    // The first target is relative and resolves beside the link, to Hyrule.dat; the second points
    // into a subfolder. Both targets are checked unchanged after each Load.
    for (const std::filesystem::path& rkTarget : { std::filesystem::path("Hyrule.dat"),
        kElsewhere })
    {
        std::filesystem::remove(kPath);
        std::filesystem::create_symlink(rkTarget, kPath);
        m_kDialogs.m_kMessages.clear();
        EXPECT_EQ(m_kForm.Load({ "Delta", "95" }), Ranklet::END_FAILED) << rkTarget;
        ASSERT_EQ(m_kDialogs.m_kMessages.size(), 1) << rkTarget;
        EXPECT_EQ(m_kDialogs.m_kMessages[0].toStdString(), "Ranklet|Couldn't read "
            + kPath.string() + ": it is a symbolic link, which a save would replace "
            "by a plain file; it has been left as it is.");
        EXPECT_EQ(std::filesystem::read_symlink(kPath), rkTarget);
        EXPECT_EQ(m_kFolder.Read("Hyrule.dat"), gs_acHyrule);
        EXPECT_EQ(m_kFolder.Read("elsewhere/Delta.dat"), gs_acHyrule);
    }
    EXPECT_TRUE(m_kDialogs.m_kPrompts.isEmpty());
    // Hyrule.dat, the Delta.dat link and the elsewhere folder.
    EXPECT_EQ(FileCount(), 3);
}

// A list whose mode grants no write permission is refused before the
// player is asked for a name, also for a program run as root, and left
// byte for byte; a score that does not enter only reads it.
TEST_F(RankletTest, AListWithoutWritePermissionIsRefusedBeforeTheNamePrompt)
{
    std::filesystem::path kPath = m_kFolder.Path() / "Hyrule.dat";
    struct Case
    {
        unsigned m_uiMode;
        int m_iScore;
        Ranklet::LoadResult m_eResult;
        std::string m_kMessage;
    };
    // 0500 shows that an owner's execute bit does not count as write permission. The third case
    // shows that a score of 50, which does not enter, needs no write permission and still ends
    // with SHOW_WINDOW.
    const Case akCases[] =
    {
        { 0444, 95, Ranklet::END_FAILED, "Ranklet|Couldn't save " + kPath.string()
            + ": it is read-only (mode 0444); it has been left as it is." },
        { 0500, 95, Ranklet::END_FAILED, "Ranklet|Couldn't save " + kPath.string()
            + ": it is read-only (mode 0500); it has been left as it is." },
        { 0444, 50, Ranklet::SHOW_WINDOW, "You Win!|You saved the forest! Final score: 50" },
    };
    for (const Case& rkCase : akCases)
    {
        std::filesystem::permissions(kPath, (std::filesystem::perms)rkCase.m_uiMode);
        // Comparing the inode and mode before and after shows the file was neither replaced, since
        // a rename over it would give a new inode, nor given another mode.
        struct stat kBefore {}, kAfter {};
        stat(kPath.c_str(), &kBefore);
        m_kDialogs.m_kMessages.clear();
        EXPECT_EQ(m_kForm.Load({ "Hyrule", std::to_string(rkCase.m_iScore) }),
            rkCase.m_eResult) << rkCase.m_uiMode;
        EXPECT_EQ(m_kDialogs.m_kMessages.join("\n").toStdString(), rkCase.m_kMessage);
        stat(kPath.c_str(), &kAfter);
        EXPECT_EQ(kAfter.st_ino, kBefore.st_ino) << rkCase.m_uiMode;
        EXPECT_EQ(kAfter.st_mode, kBefore.st_mode) << rkCase.m_uiMode;
        EXPECT_EQ(m_kFolder.Read("Hyrule.dat"), gs_acHyrule) << rkCase.m_uiMode;
    }
    EXPECT_TRUE(m_kDialogs.m_kPrompts.isEmpty());
    EXPECT_EQ(FileCount(), 1);
}

// Another score program saves the same level's list while this one's
// player types a name: the score goes into the list as it is by then, or,
// when it no longer enters, the player is only congratulated.
TEST_F(RankletTest, AListSavedWhileThePlayerTypesKeepsTheOtherEntry)
{
    struct Case
    {
        int m_iScore, m_iOtherScore;
        const char* m_acList;
        const char* m_acShownLast;
        const char* m_acMessages;
    };
    // With Other at 75 saved first, Zed's 65 still beats D,60 and ends fifth. With Other at 95,
    // D,60 is fifth and 55 no longer enters, so the player is only congratulated and the window
    // shows D last.
    const Case akCases[] =
    {
        { 65, 75, "\"A\",90,\"B\",80,\"Other\",75,\"C\",70,\"Zed\",65\r\n", "Zed", "" },
        { 55, 95, "\"Other\",95,\"A\",90,\"B\",80,\"C\",70,\"D\",60\r\n", "D",
            "You Win!|You saved the forest! Final score: 55" },
    };
    for (const Case& rkCase : akCases)
    {
        m_kFolder.Write("Hyrule.dat", gs_acHyrule);
        m_kDialogs.m_kMessages.clear();
        m_kDialogs.m_kAnswer = QStringLiteral("Zed");
        // The other Ranklet runs to completion inside this prompt, on the same folder; its own
        // ScriptedDialogs has no m_kWhilePrompting, so it does not recurse.
        m_kDialogs.m_kWhilePrompting = [this, &rkCase] ()
        {
            ScriptedDialogs kOtherDialogs;
            kOtherDialogs.m_kAnswer = QStringLiteral("Other");
            Ranklet kOther(QString::fromStdString(m_kFolder.Path().string()), kOtherDialogs);
            EXPECT_EQ(kOther.Load({ "Hyrule", std::to_string(rkCase.m_iOtherScore) }),
                Ranklet::SHOW_WINDOW);
        };
        EXPECT_EQ(m_kForm.Load({ "Hyrule", std::to_string(rkCase.m_iScore) }),
            Ranklet::SHOW_WINDOW);
        EXPECT_EQ(m_kFolder.Read("Hyrule.dat"), rkCase.m_acList) << rkCase.m_iScore;
        EXPECT_EQ(m_kDialogs.m_kMessages.join("\n").toStdString(), rkCase.m_acMessages)
            << rkCase.m_iScore;
        EXPECT_EQ(Text("Player5"), rkCase.m_acShownLast) << rkCase.m_iScore;
        // Only Hyrule.dat remains: neither save left a lock or temporary file.
        EXPECT_EQ(FileCount(), 1);
    }
}

// Another program holds the list's lock (any holder, a shared one too)
// once the player has given a name: a window says so until the lock is
// free and the entry is saved, or until the player gives up, and then the
// list is left as it is and the program ends.
TEST_F(RankletTest, AHeldLockShowsAWindowUntilItIsFreeOrThePlayerGivesUp)
{
    Watchdog kWatchdog("Ranklet while another program holds the list's lock",
        std::chrono::seconds(20));
    struct Case
    {
        int m_iHeldAs;
        bool m_bGiveUp;
        Ranklet::LoadResult m_eResult;
        const char* m_acList;
    };
    // 95 enters first, pushing E,50 off.
    const char acSaved[] = "\"Zed\",95,\"A\",90,\"B\",80,\"C\",70,\"D\",60\r\n";
    const Case akCases[] =
    {
        { LOCK_EX, false, Ranklet::SHOW_WINDOW, acSaved },
        { LOCK_SH, false, Ranklet::SHOW_WINDOW, acSaved },
        { LOCK_EX, true, Ranklet::END_FAILED, gs_acHyrule },
    };
    std::filesystem::path kLockPath = m_kFolder.Path() / "Hyrule.dat.lock";
    for (const Case& rkCase : akCases)
    {
        m_kFolder.Write("Hyrule.dat", gs_acHyrule);
        // A read-only descriptor is enough for flock; both LOCK_EX and LOCK_SH must make the save
        // wait.
        int iHolder = open(kLockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(flock(iHolder, rkCase.m_iHeldAs), 0);
        m_kDialogs.m_kAnswer = QStringLiteral("Zed");
        m_kDialogs.m_kWaits.clear();
        // The first try must fail and leave the list untouched while the lock is held. The give-up
        // case returns false there; the others release the lock and return the second try's
        // result.
        m_kDialogs.m_kWhileWaiting = [&] (const std::function<bool ()>& rkTry)
        {
            EXPECT_FALSE(rkTry());
            EXPECT_EQ(m_kFolder.Read("Hyrule.dat"), gs_acHyrule);
            if (rkCase.m_bGiveUp)
                return false;
            close(iHolder);
            iHolder = -1;
            return rkTry();
        };
        EXPECT_EQ(m_kForm.Load({ "Hyrule", "95" }), rkCase.m_eResult);
        // Only the give-up case still holds its descriptor here.
        if (iHolder >= 0)
            close(iHolder);

        EXPECT_EQ(m_kFolder.Read("Hyrule.dat"), rkCase.m_acList);
        ASSERT_EQ(m_kDialogs.m_kWaits.size(), 1);
        EXPECT_EQ(m_kDialogs.m_kWaits[0].toStdString(), "Ranklet|Waiting for "
            + kLockPath.string() + ": another program holds it.\n\n"
            "Your entry is saved as soon as it is free. If you give up, "
            "your entry is not saved.");
        EXPECT_TRUE(m_kDialogs.m_kMessages.isEmpty());
        // The test made the lock file itself, so it is removed before the count, which then shows
        // that Load left nothing else.
        std::filesystem::remove(kLockPath);
        EXPECT_EQ(FileCount(), 1);
    }
    // After the give-up case, whose list still starts with A, the form still shows Zed first.
    EXPECT_EQ(Text("Player1"), "Zed");
}

TEST_F(RankletTest, TheWindowShowsNamesAsPlainTextAndClosesOnOk)
{
    // A name with markup must come back exactly as typed, and every label must use plain text, so
    // that no name is rendered as rich text.
    m_kDialogs.m_kAnswer = QStringLiteral("<b>x</b>");
    ASSERT_EQ(m_kForm.Load({ "Hyrule", "99" }), Ranklet::SHOW_WINDOW);
    EXPECT_EQ(Text("Player1"), "<b>x</b>");
    for (QLabel* pkLabel : m_kForm.findChildren<QLabel*>())
        EXPECT_EQ(pkLabel->textFormat(), Qt::PlainText) << pkLabel->objectName().toStdString();

    EXPECT_EQ(m_kForm.windowTitle(), "High Scores");
    // The form is shown first so that the OK click has a visible window to hide.
    m_kForm.show();
    QTest::mouseClick(m_kForm.findChild<QPushButton*>("OK"), Qt::LeftButton);
    EXPECT_FALSE(m_kForm.isVisible());
}

// The message box that refuses a damaged list fits the screen, whatever
// the list holds.
TEST_F(RankletTest, TheMessageAboutADamagedListFitsTheScreen)
{
    // A name of 700 lines makes the damaged list's text far taller than a screen.
    std::string kLines;
    for (int i = 0; i < 700; i++)
        kLines += "line\n";
    m_kFolder.Write("Delta.dat",
        "\"" + kLines + "\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n");

    // The real QtRankletDialogs is used, so its modal box blocks Load. The timer polls every 20
    // ms, records the active message box's size and accepts it, letting Load return.
    QtRankletDialogs kDialogs;
    Ranklet kForm(QString::fromStdString(m_kFolder.Path().string()), kDialogs);
    QSize kShown;
    QTimer kCloser;
    QObject::connect(&kCloser, &QTimer::timeout, [&kShown] ()
    {
        if (QMessageBox* pkBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            kShown = pkBox->size();
            pkBox->accept();
        }
    });
    kCloser.start(20);
    EXPECT_EQ(kForm.Load({ "Delta", "87" }), Ranklet::END_FAILED);
    QSize kScreen = QApplication::primaryScreen()->availableSize();
    // kShown stays invalid if no box was ever seen.
    ASSERT_TRUE(kShown.isValid());
    EXPECT_LE(kShown.height(), kScreen.height());
    EXPECT_LE(kShown.width(), kScreen.width());
}
