#ifndef FORM1_H
#define FORM1_H

#include "LaunchServices.h"
#include "LevelTable.h"

#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace Zyl
{

// The launcher's window: the ten level pictures with their "Play" buttons,
// the audio-scheme list and the instructions. "Play" leaves the level and
// sound-choice files for the game under the program folder and starts the
// game there.
class Form1 : public QWidget
{
public:
    Form1 (const QString& rkProgramFolder, LaunchServices& rkServices,
        QWidget* pkParent = nullptr);

    // Nothing for an index outside the level table.
    void PlayButtonClick (int iIndex);

    // The game program the launcher starts.
    static const char ms_acGameProgram[];

private:
    void Load ();
    void CreateLevelControls ();
    void CreateAudioControls ();
    void CreateInstructions ();
    QLabel* AddLabel (const char* acName, const QString& rkText, int iTwipsX,
        int iTwipsY);
    void FillAudioSchemes ();
    void WriteSoundFiles ();
    void ShowLevels (bool bShow);
    QString InProgramFolder (const std::string& rkRelativePath) const;

    QString m_kProgramFolder;
    LaunchServices& m_rkServices;
    QLabel* m_apkLevelPics[LevelTable::LEVEL_COUNT];
    QPushButton* m_apkPlayButtons[LevelTable::LEVEL_COUNT];
    QComboBox* m_pkAudioSelect;
    QLabel* m_pkRunning;
};

}

#endif
