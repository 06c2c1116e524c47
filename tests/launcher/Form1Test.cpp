/*
 * Runs the launcher's Form1 on a temporary program folder, with RecordingServices standing in for
 * starting the game and showing errors. Clicking a level's Play button writes the level file and
 * three sound files under data, then asks the services to start Ashvane with the folder as its
 * working folder. While the start is requested, the loading label is shown and the level buttons
 * are hidden. The tests check the written text, the read-back through LevelConfig, the failure
 * reports and the layout. A final test uses AccountProcess to play as another account in sticky
 * folders.
 */
#include "Form1.h"
#include "LevelConfig.h"
#include "AccountProcess.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Zyl;

namespace
{

// Records the start requests, with what the form showed at that moment,
// and the errors.
class RecordingServices : public LaunchServices
{
public:
    // A snapshot of what the form showed at the moment a start was requested.
    struct Start
    {
        QString m_kProgram, m_kWorkingFolder;
        bool m_bLoadingShown, m_bLevelsShown;
    };

    // m_pkForm must be set before any click, because the visibility of the loading label and the
    // first Play button is read here. The return value lets a test simulate a game that cannot be
    // started.
    bool StartProgram (const QString& rkProgram,
        const QString& rkWorkingFolder) override
    {
        m_kStarts.push_back({ rkProgram, rkWorkingFolder,
            m_pkForm->findChild<QLabel*>("lblRunning")->isVisible(),
            m_pkForm->findChild<QPushButton*>("play_button0")->isVisible() });
        return m_bStartSucceeds;
    }

    void ShowError (const QString& rkText) override
    {
        m_kErrors.push_back(rkText);
    }

    QWidget* m_pkForm = nullptr;
    bool m_bStartSucceeds = true;
    std::vector<Start> m_kStarts;
    QStringList m_kErrors;
};

class Form1Test : public testing::Test
{
protected:
    Form1Test ()
    {
        // The form writes into data/levels and data/sound, so both must exist unless a test
        // removes one.
        std::filesystem::create_directories(m_kFolder.Path() / "data" / "levels");
        std::filesystem::create_directories(m_kFolder.Path() / "data" / "sound");
        QImage kPreview(128, 128, QImage::Format_RGB888);
        kPreview.fill(Qt::darkGreen);
        // Only this one preview image exists; levels whose preview is missing show their name
        // instead.
        kPreview.save(Folder() + "/data/levels/delta.bmp");
    }

    QString Folder () const
    {
        return QString::fromStdString(m_kFolder.Path().string());
    }

    // The form under test, shown as a player sees it.
    Form1& Form ()
    {
        // Built on first use, so a test can change the services or the folder before the form
        // reads or writes anything.
        if (!m_pkForm)
        {
            m_pkForm = std::make_unique<Form1>(Folder(), m_kServices);
            m_kServices.m_pkForm = m_pkForm.get();
            // Qt reports widgets of an unshown window as invisible, so the visibility checks need
            // the form shown.
            m_pkForm->show();
        }
        return *m_pkForm;
    }

    void ClickPlay (int iIndex)
    {
        QPushButton* pkButton = Form().findChild<QPushButton*>(
            QStringLiteral("play_button%1").arg(iIndex));
        // A failed ASSERT only returns from this helper; the test then goes on without clicking.
        ASSERT_NE(pkButton, nullptr);
        QTest::mouseClick(pkButton, Qt::LeftButton);
    }

    void SelectScheme (const char* acName)
    {
        QComboBox* pkSelect = Form().findChild<QComboBox*>("AudioSelect");
        // findText gives -1 for an unknown name, which leaves nothing selected.
        pkSelect->setCurrentIndex(pkSelect->findText(acName));
    }

    TemporaryFolder m_kFolder;
    RecordingServices m_kServices;
    // Declared last, so it is destroyed first, while the services it refers to and the folder
    // still exist.
    std::unique_ptr<Form1> m_pkForm;
};

}

TEST_F(Form1Test, PlayWritesTheFilesAndStartsTheGameInTheProgramFolder)
{
    SelectScheme("Lost Woods");
    ClickPlay(6);

    // The level file is CRLF lines: map file, start X and Y, fire count, that many X/Y pairs, then
    // the level index.
    EXPECT_EQ(m_kFolder.Read("data/levels/config.dat"),
        "exumas.tvi\r\n100\r\n250\r\n5\r\n100\r\n200\r\n378\r\n184\r\n99\r\n221\r\n"
        "275\r\n300\r\n480\r\n580\r\n6\r\n");
    EXPECT_EQ(m_kFolder.Read("data/sound/music.dat"),
        ".\\data\\sound\\zelda_overworld.mid\r\n");
    EXPECT_EQ(m_kFolder.Read("data/sound/water_sound.dat"),
        ".\\data\\sound\\zelda_sword.wav\r\n");
    EXPECT_EQ(m_kFolder.Read("data/sound/refill_sound.dat"),
        ".\\data\\sound\\zelda_heart.wav\r\n");

    ASSERT_EQ(m_kServices.m_kStarts.size(), 1u);
    const RecordingServices::Start& rkStart = m_kServices.m_kStarts[0];
    EXPECT_EQ(rkStart.m_kProgram, Folder() + "/Ashvane");
    EXPECT_EQ(rkStart.m_kWorkingFolder, Folder());
    // During the start request the loading label is up and the level buttons are hidden;
    // afterwards the form returns to the level list.
    EXPECT_TRUE(rkStart.m_bLoadingShown);
    EXPECT_FALSE(rkStart.m_bLevelsShown);

    EXPECT_FALSE(Form().findChild<QLabel*>("lblRunning")->isVisible());
    EXPECT_TRUE(Form().findChild<QLabel*>("level_pics6")->isVisible());
    EXPECT_TRUE(m_kServices.m_kErrors.isEmpty());
}

TEST_F(Form1Test, WithoutASchemeWritesTheFirstSchemesSounds)
{
    // Nothing was selected, so the first scheme's sounds are written.
    ClickPlay(0);
    EXPECT_EQ(m_kFolder.Read("data/sound/music.dat"), ".\\data\\sound\\wood_man.mid\r\n");
    EXPECT_EQ(m_kFolder.Read("data/sound/water_sound.dat"),
        ".\\data\\sound\\mega_man_blaster.wav\r\n");
    EXPECT_EQ(m_kFolder.Read("data/sound/refill_sound.dat"),
        ".\\data\\sound\\mega_man_refill.wav\r\n");
}

TEST_F(Form1Test, EveryLevelReadsBackThroughTheGamesReader)
{
    std::string kConfigPath = (m_kFolder.Path() / "data" / "levels" / "config.dat").string();
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        SCOPED_TRACE(i);
        ClickPlay(i);
        const LevelInfo& rkLevel = LevelTable::Get(i);
        // Each click overwrites config.dat, so the file is read again after every level.
        LevelConfig kConfig(kConfigPath.c_str());
        EXPECT_EQ(kConfig.GetLevelIndex(), i);
        EXPECT_EQ(kConfig.GetTerrainPath(),
            std::string(".\\data\\levels\\") + rkLevel.m_acMapFile);
        double dX, dY;
        kConfig.GetStartPosition(dX, dY);
        EXPECT_EQ(dX, rkLevel.m_iStartX);
        EXPECT_EQ(dY, rkLevel.m_iStartY);
        std::vector<Vector2> kPoints;
        kConfig.GetFirePoints(kPoints);
        ASSERT_EQ((int)kPoints.size(), rkLevel.m_iFireCount);
        for (int j = 0; j < rkLevel.m_iFireCount; j++)
        {
            EXPECT_EQ(kPoints[j].X(), rkLevel.m_aiFireX[j]);
            EXPECT_EQ(kPoints[j].Y(), rkLevel.m_aiFireY[j]);
        }
    }
    // One start request per level, since every start succeeds here.
    EXPECT_EQ(m_kServices.m_kStarts.size(), (std::size_t)LevelTable::LEVEL_COUNT);
}

TEST_F(Form1Test, AMissingGameIsReportedAndTheLauncherStaysOpen)
{
    m_kServices.m_bStartSucceeds = false;
    ClickPlay(2);
    ASSERT_EQ(m_kServices.m_kErrors.size(), 1);
    // The error names the full program path that could not be started.
    EXPECT_TRUE(m_kServices.m_kErrors[0].contains(Folder() + "/Ashvane"));
    EXPECT_TRUE(Form().findChild<QPushButton*>("play_button2")->isVisible());

    m_kServices.m_bStartSucceeds = true;
    ClickPlay(2);
    EXPECT_EQ(m_kServices.m_kStarts.size(), 2u);
    // The retry succeeds and adds no new error, so the failure left no state behind.
    EXPECT_EQ(m_kServices.m_kErrors.size(), 1);
}

TEST_F(Form1Test, AnUnwritableDataFolderIsReportedAndNothingStarts)
{
    // Removing the empty sound folder makes writing music.dat fail.
    std::filesystem::remove(m_kFolder.Path() / "data" / "sound");
    ClickPlay(1);
    ASSERT_EQ(m_kServices.m_kErrors.size(), 1);
    EXPECT_TRUE(m_kServices.m_kErrors[0].contains("music.dat"));
    // A failed write stops the launch before any start is requested.
    EXPECT_TRUE(m_kServices.m_kStarts.empty());
}

TEST_F(Form1Test, ShowsTheLevelsSchemesAndTextsInPlace)
{
    EXPECT_EQ(Form().windowTitle(), "Choose a map...");

    QLabel* pkPicture = Form().findChild<QLabel*>("level_pics7");
    // The eighth level's picture sits at 344, 224 and is 128 square, with its Play button at y
    // 376.
    EXPECT_EQ(pkPicture->geometry(), QRect(344, 224, 128, 128));
    EXPECT_EQ(Form().findChild<QPushButton*>("play_button7")->y(), 376);
    EXPECT_EQ(Form().findChild<QPushButton*>("play_button0")->text(), "Play");

    // A missing preview leaves the level's name in its place.
    EXPECT_FALSE(Form().findChild<QLabel*>("level_pics0")->pixmap().isNull());
    EXPECT_EQ(pkPicture->text(), "Snowflake");

    QComboBox* pkSelect = Form().findChild<QComboBox*>("AudioSelect");
    // No scheme is selected when the form opens.
    EXPECT_EQ(pkSelect->currentIndex(), -1);
    ASSERT_EQ(pkSelect->count(), 3);
    EXPECT_EQ(pkSelect->itemText(0), "Mega Fire Man");
    EXPECT_EQ(pkSelect->itemText(2), "Coneria Forest");

    EXPECT_FALSE(Form().findChild<QLabel*>("lblRunning")->isVisible());
    EXPECT_EQ(Form().findChild<QLabel*>("Label6")->text(),
        QString(57, '|') + " Forest Health");
    for (QLabel* pkLabel : Form().findChildren<QLabel*>())
        EXPECT_EQ(pkLabel->textFormat(), Qt::PlainText) << pkLabel->objectName().toStdString();
}

namespace
{

// What "Play" under the first level does in the program folder, as the
// account (the test's own where none is given): "started", or the errors
// shown.
std::string PlayAs (const AccountProcess::Account* pkPlayer, const QString& rkFolder)
{
    // Builds a fresh, unshown form on the given folder and clicks the first level's Play. Any
    // errors, joined by newlines, take precedence over the start result.
    auto Play = [&rkFolder] () -> std::string
    {
        RecordingServices kServices;
        Form1 kForm(rkFolder, kServices);
        kServices.m_pkForm = &kForm;
        kForm.PlayButtonClick(0);
        if (!kServices.m_kErrors.isEmpty())
            return kServices.m_kErrors.join('\n').toStdString();
        return kServices.m_kStarts.size() == 1 ? "started" : "not started";
    };
    // Without an account, the click runs in this process as the test's own account.
    if (!pkPlayer)
        return Play();
    // Otherwise the click runs as that account in another process, and its answer comes back
    // through Tell and Hear.
    AccountProcess kProcess(*pkPlayer, [&] (AccountProcess& rkTest) { rkTest.Tell(Play()); });
    return kProcess.Hear();
}

}

// In a sticky folder only a file's owner, the folder's owner and a program
// that may act as the owner of any file may replace a file. Where the
// launcher may not replace one of its four files, the player is told why,
// in the score program's words, and the game is not started; wherever the
// kernel lets the launcher replace a file, it does. Bo plays; the file is
// Ada's unless said otherwise, and every account may write it.
TEST(Form1Accounts, AFileThatAStickyFolderKeepsTheLauncherFromReplacingIsReportedWithTheReason)
{
    // Changing accounts needs root, so the test is skipped otherwise.
    if (!AccountProcess::CanChangeAccount())
        GTEST_SKIP() << "only root can run a test as other accounts";
    // Bounds the whole test, child processes included, to 60 seconds.
    Watchdog kWatchdog("plays in sticky folders", std::chrono::seconds(60));
    // Bo is account 4102, as the cases below expect.
    const AccountProcess::Account kBo { 4102, 4102, {}, 022 };
    struct Case
    {
        const char* m_acWhat;
        const char* m_acFile;
        mode_t m_uiFolder;
        uid_t m_uiFolderOwner, m_uiFileOwner;
        const AccountProcess::Account* m_pkPlayer;
        bool m_bRefused;
    };
    // Only the first three cases combine a sticky folder owned by account 0, a file owned by 4101,
    // and player Bo. Changing the file owner to Bo, the folder owner to Bo, dropping the sticky
    // bit, or playing as root each lets the write through.
    const Case akCases[] =
    {
        { "Ada's level file", "data/levels/config.dat", 01777, 0, 4101, &kBo, true },
        { "Ada's music file", "data/sound/music.dat", 01777, 0, 4101, &kBo, true },
        { "Ada's refill sound file", "data/sound/refill_sound.dat", 01777, 0, 4101, &kBo, true },
        { "Bo's own level file", "data/levels/config.dat", 01777, 0, 4102, &kBo, false },
        { "Ada's level file in Bo's folder", "data/levels/config.dat", 01777, 4102, 4101, &kBo,
            false },
        { "Ada's level file in a folder that is not sticky", "data/levels/config.dat", 0777, 0,
            4101, &kBo, false },
        { "Ada's level file, as root", "data/levels/config.dat", 01777, 0, 4101, nullptr, false },
    };
    for (const Case& rkCase : akCases)
    {
        TemporaryFolder kFolder;
        // The top folder is not writable by others, so only the data folders below it are in play.
        ASSERT_EQ(chmod(kFolder.Path().c_str(), 0755), 0);
        for (const char* acFolder : { "data", "data/levels", "data/sound" })
        {
            std::filesystem::create_directory(kFolder.Path() / acFolder);
            // World-writable data folders let every account create files there.
            ASSERT_EQ(chmod((kFolder.Path() / acFolder).c_str(), 0777), 0);
        }
        std::filesystem::path kFile = kFolder.Write(rkCase.m_acFile, "kept\r\n");
        // The file's owner and group both take the case's account id.
        ASSERT_EQ(chown(kFile.c_str(), rkCase.m_uiFileOwner, rkCase.m_uiFileOwner), 0);
        // Mode 0666 lets every account write the file, so a refusal can only come from the folder.
        ASSERT_EQ(chmod(kFile.c_str(), 0666), 0);
        ASSERT_EQ(chown(kFile.parent_path().c_str(), rkCase.m_uiFolderOwner, 0), 0);
        // 01777 sets the sticky bit on a world-writable folder; 0777 leaves it off.
        ASSERT_EQ(chmod(kFile.parent_path().c_str(), rkCase.m_uiFolder), 0);

        std::string kPlayed = PlayAs(rkCase.m_pkPlayer,
            QString::fromStdString(kFolder.Path().string()));
        if (rkCase.m_bRefused)
        {
            // The message must name the file, its owner, the folder's mode and owner, and who can
            // remove the file.
            EXPECT_EQ(kPlayed, "Couldn't write " + kFile.string() + ": account 4101 owns it, "
                "in a folder where only a file's owner may replace it: the folder (mode 1777, "
                "account 0's) is sticky, and lets every account that may put files in it add "
                "files of its own but replace or remove only those; account 4101 or account 0 "
                "must remove it before this account can save it") << rkCase.m_acWhat;
            // The refused file keeps its marker content.
            EXPECT_EQ(kFolder.Read(rkCase.m_acFile), "kept\r\n") << rkCase.m_acWhat;
        }
        else
        {
            EXPECT_EQ(kPlayed, "started") << rkCase.m_acWhat;
            // Where the write is allowed, the marker content is replaced.
            EXPECT_NE(kFolder.Read(rkCase.m_acFile), "kept\r\n") << rkCase.m_acWhat;
        }
    }
}
