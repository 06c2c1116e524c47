#ifndef RANKLET_H
#define RANKLET_H

#include "RankletDialogs.h"
#include "ScoreList.h"

#include <QFont>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace Zyl
{

// The score program's window: a level's five best names and scores. Load
// does the program's work before the window is shown: it takes the game's
// level name and score, shows the game-over message for a lost level, and
// otherwise enters a good enough score in the level's list.
class Ranklet : public QWidget
{
public:
    enum LoadResult
    {
        SHOW_WINDOW,    // show the list until the player presses OK
        END_DONE,       // end without the window, successfully
        END_FAILED      // the reason has been shown; end with an error
    };

    Ranklet (const QString& rkProgramFolder, RankletDialogs& rkDialogs,
        QWidget* pkParent = nullptr);

    // rkArguments are the program's arguments after its name.
    LoadResult Load (const std::vector<std::string>& rkArguments);

    // Cancel and an empty answer give ScoreList::ms_acDefaultName.
    std::string AskPlayerName (int iScore);

private:
    QFont ListFont (bool bBold, bool bUnderline) const;
    QLabel* AddLabel (const char* acName, const QString& rkText, int iTwipsX,
        int iTwipsY, const QFont& rkFont);
    void CreateScoreLabels ();

    // Reads the level's list, enters the score when it is good enough (in
    // the list as it is once the player has given a name) and shows the
    // list; a list that cannot be read or written throws
    // std::runtime_error. END_FAILED when the player gave up waiting for
    // the list.
    LoadResult EnterScore (const std::string& rkLevelName, int iScore);
    // Shows that another program holds the list's lock until it is free.
    bool WaitForLock (const std::string& rkLockPath,
        const std::function<bool ()>& rkTryLock);
    void ShowScores (const ScoreList& rkList);

    QString m_kProgramFolder;
    RankletDialogs& m_rkDialogs;
    QLabel* m_pkLevelName;
    QLabel* m_apkPlayers[ScoreList::ENTRY_COUNT];
    QLabel* m_apkScores[ScoreList::ENTRY_COUNT];
};

}

#endif
