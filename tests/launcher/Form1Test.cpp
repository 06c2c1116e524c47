#include "Form1.h"
#include "LevelConfig.h"
#include "TemporaryFolder.h"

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
    struct Start
    {
        QString m_kProgram, m_kWorkingFolder;
        bool m_bLoadingShown, m_bLevelsShown;
    };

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
        std::filesystem::create_directories(m_kFolder.Path() / "data" / "levels");
        std::filesystem::create_directories(m_kFolder.Path() / "data" / "sound");
        QImage kPreview(128, 128, QImage::Format_RGB888);
        kPreview.fill(Qt::darkGreen);
        kPreview.save(Folder() + "/data/levels/delta.bmp");
    }

    QString Folder () const
    {
        return QString::fromStdString(m_kFolder.Path().string());
    }

    // The form under test, shown as a player sees it.
    Form1& Form ()
    {
        if (!m_pkForm)
        {
            m_pkForm = std::make_unique<Form1>(Folder(), m_kServices);
            m_kServices.m_pkForm = m_pkForm.get();
            m_pkForm->show();
        }
        return *m_pkForm;
    }

    void ClickPlay (int iIndex)
    {
        QPushButton* pkButton = Form().findChild<QPushButton*>(
            QStringLiteral("play_button%1").arg(iIndex));
        ASSERT_NE(pkButton, nullptr);
        QTest::mouseClick(pkButton, Qt::LeftButton);
    }

    void SelectScheme (const char* acName)
    {
        QComboBox* pkSelect = Form().findChild<QComboBox*>("AudioSelect");
        pkSelect->setCurrentIndex(pkSelect->findText(acName));
    }

    TemporaryFolder m_kFolder;
    RecordingServices m_kServices;
    std::unique_ptr<Form1> m_pkForm;
};

}

TEST_F(Form1Test, PlayWritesTheFilesAndStartsTheGameInTheProgramFolder)
{
    SelectScheme("Lost Woods");
    ClickPlay(6);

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
    EXPECT_TRUE(rkStart.m_bLoadingShown);
    EXPECT_FALSE(rkStart.m_bLevelsShown);

    EXPECT_FALSE(Form().findChild<QLabel*>("lblRunning")->isVisible());
    EXPECT_TRUE(Form().findChild<QLabel*>("level_pics6")->isVisible());
    EXPECT_TRUE(m_kServices.m_kErrors.isEmpty());
}

TEST_F(Form1Test, WithoutASchemeWritesTheFirstSchemesSounds)
{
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
    EXPECT_EQ(m_kServices.m_kStarts.size(), (std::size_t)LevelTable::LEVEL_COUNT);
}

TEST_F(Form1Test, AMissingGameIsReportedAndTheLauncherStaysOpen)
{
    m_kServices.m_bStartSucceeds = false;
    ClickPlay(2);
    ASSERT_EQ(m_kServices.m_kErrors.size(), 1);
    EXPECT_TRUE(m_kServices.m_kErrors[0].contains(Folder() + "/Ashvane"));
    EXPECT_TRUE(Form().findChild<QPushButton*>("play_button2")->isVisible());

    m_kServices.m_bStartSucceeds = true;
    ClickPlay(2);
    EXPECT_EQ(m_kServices.m_kStarts.size(), 2u);
    EXPECT_EQ(m_kServices.m_kErrors.size(), 1);
}

TEST_F(Form1Test, AnUnwritableDataFolderIsReportedAndNothingStarts)
{
    std::filesystem::remove(m_kFolder.Path() / "data" / "sound");
    ClickPlay(1);
    ASSERT_EQ(m_kServices.m_kErrors.size(), 1);
    EXPECT_TRUE(m_kServices.m_kErrors[0].contains("music.dat"));
    EXPECT_TRUE(m_kServices.m_kStarts.empty());
}

TEST_F(Form1Test, ShowsTheLevelsSchemesAndTextsInPlace)
{
    EXPECT_EQ(Form().windowTitle(), "Choose a map...");

    QLabel* pkPicture = Form().findChild<QLabel*>("level_pics7");
    EXPECT_EQ(pkPicture->geometry(), QRect(344, 224, 128, 128));
    EXPECT_EQ(Form().findChild<QPushButton*>("play_button7")->y(), 376);
    EXPECT_EQ(Form().findChild<QPushButton*>("play_button0")->text(), "Play");

    // A missing preview leaves the level's name in its place.
    EXPECT_FALSE(Form().findChild<QLabel*>("level_pics0")->pixmap().isNull());
    EXPECT_EQ(pkPicture->text(), "Snowflake");

    QComboBox* pkSelect = Form().findChild<QComboBox*>("AudioSelect");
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
