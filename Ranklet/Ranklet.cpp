/*
 * Builds the high-score window with its labels at fixed layout positions, then lets Load do the
 * program's work before it is shown. Load parses the arguments and either reports a lost level or
 * passes the level and score to EnterScore. EnterScore reads the level's list, asks for a name
 * only when the score enters it, and inserts that name under the list's lock into the list as it
 * stands by then. ShowScores then fills the labels. Every dialog goes through m_rkDialogs, and a
 * std::runtime_error from parsing or the file code ends in a message and END_FAILED.
 */
#include "Ranklet.h"
#include "FormLayout.h"
#include "ScoreCommandLine.h"
#include "ScoreListFile.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace Zyl
{

namespace
{

constexpr int Px (int iTwips)
{
    return FormLayout::Pixels(iTwips);
}

// One row per list entry, 600 apart; each row is 495 high, so neighbouring rows leave a 105 gap.
constexpr int gs_aiRowY[ScoreList::ENTRY_COUNT] = { 2160, 2760, 3360, 3960, 4560 };
constexpr int gs_iPlayerX = 960, gs_iPlayerWidth = 1815;
constexpr int gs_iScoreX = 3960, gs_iScoreWidth = 975;
constexpr int gs_iRowHeight = 495;

}

Ranklet::Ranklet (const QString& rkProgramFolder, RankletDialogs& rkDialogs,
    QWidget* pkParent)
    :
    QWidget(pkParent),
    m_kProgramFolder(rkProgramFolder),
    m_rkDialogs(rkDialogs)
{
    setObjectName(QStringLiteral("Ranklet"));
    setWindowTitle(QStringLiteral("High Scores"));
    move(Px(6600), Px(4770));
    resize(Px(6000), Px(6390));

    QLabel* pkTitle = AddLabel("Title", QStringLiteral("High Scores"), 480, 240,
        QFont(QStringLiteral("Arial Black"), 24));
    pkTitle->setAlignment(Qt::AlignCenter);
    pkTitle->resize(Px(5175), Px(735));

    AddLabel("Label2", QStringLiteral("Level: "), 1800, 1200, ListFont(true, false));
    m_pkLevelName = AddLabel("LevelName", QStringLiteral("Level Name"), 3000, 1200,
        ListFont(false, false));
    AddLabel("Player", QStringLiteral("Player"), gs_iPlayerX, 1680,
        ListFont(false, true));
    QLabel* pkScore = AddLabel("Label1", QStringLiteral("Score"), 3480, 1680,
        ListFont(false, true));
    // Right-aligned over the right edge of the score column.
    pkScore->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The width is 3960 + 975 - 3480 = 1455, so the header ends at 4935, the same right edge as
    // the score labels below it.
    pkScore->resize(Px(gs_iScoreX + gs_iScoreWidth - 3480), pkScore->height());

    CreateScoreLabels();

    QPushButton* pkOk = new QPushButton(QStringLiteral("OK"), this);
    pkOk->setObjectName(QStringLiteral("OK"));
    pkOk->setGeometry(Px(2400), Px(5400), Px(1335), Px(495));
    // The only control that takes the keyboard: Enter closes the list too.
    pkOk->setAutoDefault(true);
    pkOk->setFocus();
    connect(pkOk, &QPushButton::clicked, this, &QWidget::close);
}

QFont Ranklet::ListFont (bool bBold, bool bUnderline) const
{
    QFont kFont = font();
    kFont.setPointSize(12);
    kFont.setBold(bBold);
    kFont.setUnderline(bUnderline);
    return kFont;
}

QLabel* Ranklet::AddLabel (const char* acName, const QString& rkText,
    int iTwipsX, int iTwipsY, const QFont& rkFont)
{
    QLabel* pkLabel = FormLayout::AddLabel(this, acName, rkText, iTwipsX, iTwipsY);
    FormLayout::SetFont(pkLabel, rkFont);
    return pkLabel;
}

void Ranklet::CreateScoreLabels ()
{
    QFont kFont = ListFont(false, false);
    for (int i = 0; i < ScoreList::ENTRY_COUNT; i++)
    {
        // The rows are numbered from 1, giving object names Player1 to Player5 and Score1 to
        // Score5.
        std::string kRow = std::to_string(i + 1);
        m_apkPlayers[i] = AddLabel(("Player" + kRow).c_str(), QString(),
            gs_iPlayerX, gs_aiRowY[i], kFont);
        m_apkPlayers[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_apkPlayers[i]->resize(Px(gs_iPlayerWidth), Px(gs_iRowHeight));

        m_apkScores[i] = AddLabel(("Score" + kRow).c_str(), QString(),
            gs_iScoreX, gs_aiRowY[i], kFont);
        m_apkScores[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_apkScores[i]->resize(Px(gs_iScoreWidth), Px(gs_iRowHeight));
    }
}

Ranklet::LoadResult Ranklet::Load (const std::vector<std::string>& rkArguments)
{
    try
    {
        ScoreCommandLine kCommand = ScoreCommandLine::Parse(rkArguments);
        m_pkLevelName->setText(QString::fromStdString(kCommand.GetLevelName()));
        // The label starts sized for its placeholder text, so a longer level name would be clipped
        // without this.
        m_pkLevelName->adjustSize();
        if (kCommand.IsLost())
        {
            m_rkDialogs.ShowMessage(QStringLiteral("Game Over"),
                QStringLiteral("Too much of the forest burned down. Game Over."));
            // A lost level reads no list and shows no window.
            return END_DONE;
        }
        return EnterScore(kCommand.GetLevelName(), kCommand.GetScore());
    }
    catch (const std::runtime_error& rkError)
    {
        m_rkDialogs.ShowMessage(QStringLiteral("Ranklet"),
            QString::fromLocal8Bit(rkError.what()));
        return END_FAILED;
    }
}

Ranklet::LoadResult Ranklet::EnterScore (const std::string& rkLevelName, int iScore)
{
    std::string kPath = ScoreListFile::PathFor(
        QFile::encodeName(m_kProgramFolder).toStdString(), rkLevelName);
    ScoreList kList = ScoreListFile::Load(kPath);
    // Enters needs a score strictly above the fifth entry's: with a fifth score of 40, a score of
    // 40 does not enter.
    bool bEnters = kList.Enters(iScore);
    if (bEnters)
    {
        // The player is not asked for a name that could not be saved.
        ScoreListFile::CheckSavable(kPath);
        // Another score program may save the list while the player types:
        // the score goes into the list as it is by then, and only when it
        // still enters.
        std::string kName = AskPlayerName(iScore);
        // Change takes the lock (or waits for it through WaitForLock), reloads the list, runs the
        // first lambda and saves only when that lambda returns true.
        std::optional<ScoreList> kChanged = ScoreListFile::Change(kPath,
            [&] (ScoreList& rkList)
            {
                // bEnters is overwritten with the answer for the reloaded list. A score pushed out
                // while the player typed therefore gets the win message, and the list is shown
                // without it.
                bEnters = rkList.Enters(iScore);
                if (bEnters)
                    rkList.Insert(kName, iScore);
                return bEnters;
            },
            [this] (const std::string& rkLockPath, const std::function<bool ()>& rkTryLock)
            {
                return WaitForLock(rkLockPath, rkTryLock);
            });
        // No list comes back only when the player gave up waiting for the lock.
        if (!kChanged)
            return END_FAILED;
        // From here the window shows the reloaded list, whether or not the score went in.
        kList = *kChanged;
    }
    if (!bEnters)
    {
        m_rkDialogs.ShowMessage(QStringLiteral("You Win!"),
            QStringLiteral("You saved the forest! Final score: ")
            + QString::number(iScore));
    }
    ShowScores(kList);
    return SHOW_WINDOW;
}

bool Ranklet::WaitForLock (const std::string& rkLockPath,
    const std::function<bool ()>& rkTryLock)
{
    return m_rkDialogs.WaitUntil(QStringLiteral("Ranklet"),
        QStringLiteral("Waiting for ") + QString::fromLocal8Bit(rkLockPath.c_str())
        + QStringLiteral(": another program holds it.\n\nYour entry is saved as soon "
            "as it is free. If you give up, your entry is not saved."), rkTryLock);
}

std::string Ranklet::AskPlayerName (int iScore)
{
    std::optional<QString> kAnswer = m_rkDialogs.Prompt(
        QStringLiteral("New High Score: ") + QString::number(iScore),
        QStringLiteral("Enter your name"),
        QString::fromLatin1(ScoreList::ms_acDefaultName));
    // A cancelled prompt gives an empty string, which SanitiseName turns into the default name.
    return ScoreList::SanitiseName(kAnswer ? kAnswer->toStdString() : std::string());
}

void Ranklet::ShowScores (const ScoreList& rkList)
{
    for (int i = 0; i < ScoreList::ENTRY_COUNT; i++)
    {
        const ScoreEntry& rkEntry = rkList.Get(i);
        m_apkPlayers[i]->setText(QString::fromStdString(rkEntry.m_kName));
        m_apkScores[i]->setText(QString::number(rkEntry.m_iScore));
    }
}

}
