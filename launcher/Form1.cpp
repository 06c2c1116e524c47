/*
 * Builds the launcher window from twip coordinates converted to pixels: level pictures laid out in
 * two rows of five with a Play button under each, the audio-scheme list, the instructions and a
 * hidden loading label. The constructor creates every control before Load fills the pictures and
 * the scheme list. A Play click writes the level file and then the sound-choice files through
 * LaunchFiles, reporting a write error through the services and stopping there. Otherwise it swaps
 * the levels for the loading text, starts the game in the program folder and shows the levels
 * again.
 */
#include "Form1.h"
#include "AudioScheme.h"
#include "FormLayout.h"
#include "LaunchFiles.h"
#include "LevelConfigFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <stdexcept>

namespace Zyl
{

// Resolved against the program folder when a game starts, so the game program must lie beside the
// launcher.
const char Form1::ms_acGameProgram[] = "Ashvane";

namespace
{

// Twips to pixels at 15 twips per pixel, truncated: 4215 twips gives 281 px.
constexpr int Px (int iTwips)
{
    return FormLayout::Pixels(iTwips);
}

// Picture boxes are given in pixels, unlike the twip column and row positions.
constexpr int gs_iPictureSize = 128;
// Left edges in twips; level i takes column i % 5 and row i / 5, so level 7 sits at 5160 twips
// (344 px) in the second row.
constexpr int gs_aiColumnX[5] = { 600, 2880, 5160, 7440, 9720 };
constexpr int gs_aiPictureRowY[2] = { 480, 3360 };
constexpr int gs_aiButtonRowY[2] = { 2760, 5640 };
constexpr int gs_iBarLength = 57;

// Encodes the Qt path in the local 8-bit file-name encoding that the std::string file code
// expects.
std::string ToLocalPath (const QString& rkPath)
{
    return QFile::encodeName(rkPath).toStdString();
}

// Changes only the WindowText role of a copy of the palette, so the label's other colours stay as
// they were.
void SetTextColor (QLabel* pkLabel, const QColor& rkColor)
{
    QPalette kPalette = pkLabel->palette();
    kPalette.setColor(QPalette::WindowText, rkColor);
    pkLabel->setPalette(kPalette);
}

}

// Every control exists before Load runs, since Load fills the pictures and the scheme list.
Form1::Form1 (const QString& rkProgramFolder, LaunchServices& rkServices,
    QWidget* pkParent)
    :
    QWidget(pkParent),
    m_kProgramFolder(rkProgramFolder),
    m_rkServices(rkServices)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Choose a map..."));
    // Twips converted to pixels: width 12360 twips gives 824 px.
    move(Px(4215), Px(1170));
    resize(Px(12360), Px(11940));

    CreateLevelControls();
    CreateAudioControls();
    CreateInstructions();
    m_pkRunning = AddLabel("lblRunning",
        QStringLiteral("Game is loading.  Please be patient....  "), 240, 240);
    m_pkRunning->hide();

    Load();
}

void Form1::CreateLevelControls ()
{
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        int iX = Px(gs_aiColumnX[i % 5]);
        QLabel* pkPicture = new QLabel(this);
        pkPicture->setObjectName(QStringLiteral("level_pics%1").arg(i));
        // Plain text, so a level name shown in place of a missing picture is never read as markup.
        pkPicture->setTextFormat(Qt::PlainText);
        pkPicture->setGeometry(iX, Px(gs_aiPictureRowY[i / 5]), gs_iPictureSize,
            gs_iPictureSize);
        m_apkLevelPics[i] = pkPicture;

        QPushButton* pkButton = new QPushButton(QStringLiteral("Play"), this);
        pkButton->setObjectName(QStringLiteral("play_button%1").arg(i));
        int iWidth = Px(1215);
        // Centres the button under its picture: Px(1215) is 81 px, so it starts (128 - 81) / 2 =
        // 23 px right of the picture's left edge.
        pkButton->setGeometry(iX + (gs_iPictureSize - iWidth) / 2,
            Px(gs_aiButtonRowY[i / 5]), iWidth, Px(375));
        // i is captured by value, so each button reports its own level index.
        connect(pkButton, &QPushButton::clicked, this,
            [this, i]() { PlayButtonClick(i); });
        m_apkPlayButtons[i] = pkButton;
    }
}

void Form1::CreateAudioControls ()
{
    AddLabel("AudioLabel", QStringLiteral("Audio Scheme"), 3720, 6960);
    m_pkAudioSelect = new QComboBox(this);
    m_pkAudioSelect->setObjectName(QStringLiteral("AudioSelect"));
    m_pkAudioSelect->setGeometry(Px(3720), Px(7320), Px(5175), Px(315));
}

void Form1::CreateInstructions ()
{
    QLabel* pkControls = AddLabel("Controls", QStringLiteral("How To Play"),
        360, 9240);
    // A copy of the label's own font with only the size changed; SetFont then fits the label to
    // the larger text.
    QFont kHeading = pkControls->font();
    kHeading.setPointSize(18);
    FormLayout::SetFont(pkControls, kHeading);

    AddLabel("Instructions",
        QStringLiteral("Use your hose to put out the fires and save the forest!"),
        360, 9720);
    AddLabel("Label1",
        QStringLiteral("Up: Move forward           Down: Move backwards"), 360, 10200);
    AddLabel("Label2",
        QStringLiteral("Left: Turn left                  Right: Turn right"), 360, 10560);
    AddLabel("Label3",
        QStringLiteral("Pg Up: Look up              Pg Dn: Look down"), 360, 10920);
    AddLabel("Label4",
        QStringLiteral("Mouse: Aim                     Click: Shoot water"), 360, 11280);

    // The two bars show what the game's health and water bars look like.
    QFont kBarFont(QStringLiteral("Arial"));
    kBarFont.setPointSizeF(9.75);
    // Each bar is 57 '|' characters followed by its caption, drawn in Arial and coloured below,
    // green for health and dark blue for water.
    QLabel* pkHealth = AddLabel("Label6",
        QString(gs_iBarLength, QLatin1Char('|')) + QStringLiteral(" Forest Health"),
        4920, 10200);
    QLabel* pkWater = AddLabel("Label7",
        QString(gs_iBarLength, QLatin1Char('|')) + QStringLiteral(" Water Tank"),
        4920, 10560);
    FormLayout::SetFont(pkHealth, kBarFont);
    FormLayout::SetFont(pkWater, kBarFont);
    SetTextColor(pkHealth, QColor(0, 255, 0));
    SetTextColor(pkWater, QColor(0, 0, 153));
    AddLabel("Label5",
        QStringLiteral("To refill water tank, walk through a river or lake."),
        4920, 11040);

    QLabel* pkCredits = AddLabel("Label8", QStringLiteral("Created By:"),
        10200, 10080);
    QFont kBold = pkCredits->font();
    kBold.setBold(true);
    FormLayout::SetFont(pkCredits, kBold);
    AddLabel("Credit1", QStringLiteral("The Zyl engine"), 10200, 10440);
    AddLabel("Credit2", QStringLiteral("Ashvane, the game"), 10200, 10800);
    AddLabel("Credit3", QStringLiteral("Mapfold, Ranklet"), 10200, 11160);
}

QLabel* Form1::AddLabel (const char* acName, const QString& rkText,
    int iTwipsX, int iTwipsY)
{
    return FormLayout::AddLabel(this, acName, rkText, iTwipsX, iTwipsY);
}

void Form1::Load ()
{
    FillAudioSchemes();
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        const LevelInfo& rkLevel = LevelTable::Get(i);

        // A missing picture leaves the level playable: its box shows the
        // level's name instead.
        QPixmap kPicture(InProgramFolder(std::string(
            LevelConfigFile::ms_acLevelFolder) + rkLevel.m_acPreviewFile));
        QLabel* pkPicture = m_apkLevelPics[i];
        if (kPicture.isNull())
        {
            pkPicture->setText(QString::fromLatin1(rkLevel.m_acName));
            pkPicture->setAlignment(Qt::AlignCenter);
            pkPicture->setFrameStyle(QFrame::Box);
        }
        else
        {
            pkPicture->setPixmap(kPicture);
            // A picture larger than its 128-pixel box is clipped, not scaled.
            pkPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
}

void Form1::FillAudioSchemes ()
{
    for (int i = 0; i < AudioScheme::SCHEME_COUNT; i++)
        m_pkAudioSelect->addItem(QString::fromLatin1(AudioScheme::Get(i).m_acName));
    // Nothing is selected at first, so currentText stays empty and the first scheme's files are
    // written unless the player picks one.
    m_pkAudioSelect->setCurrentIndex(-1);
}

// Passes the shown scheme name; LaunchFiles looks the scheme up again by that name.
void Form1::WriteSoundFiles ()
{
    LaunchFiles::WriteSoundFiles(ToLocalPath(m_kProgramFolder),
        m_pkAudioSelect->currentText().toStdString());
}

void Form1::PlayButtonClick (int iIndex)
{
    if (!LevelTable::IsValidIndex(iIndex))
        return;

    try
    {
        // The level file is written before the sound files, so a failure on a sound file leaves
        // the new level file in place.
        LaunchFiles::WriteLevelFile(ToLocalPath(m_kProgramFolder), iIndex);
        WriteSoundFiles();
    }
    catch (const std::runtime_error& rkError)
    {
        // Decoded with the local 8-bit encoding, the same encoding the paths quoted in the message
        // were built with.
        m_rkServices.ShowError(QString::fromLocal8Bit(rkError.what()));
        return;
    }

    // The loading text shows only while the start is requested; the player
    // may start another game at once.
    ShowLevels(false);
    // repaint paints at once instead of waiting for the event loop, so the loading text is on
    // screen while StartProgram runs.
    repaint();
    // The game finds its files relative to its working folder, so it runs
    // in the program folder wherever the launcher was started from.
    QString kProgram = InProgramFolder(ms_acGameProgram);
    bool bStarted = m_rkServices.StartProgram(kProgram, m_kProgramFolder);
    ShowLevels(true);
    repaint();

    if (!bStarted)
    {
        // Shows the path with the platform's own separators.
        m_rkServices.ShowError(QStringLiteral("Couldn't start the game program ")
            + QDir::toNativeSeparators(kProgram));
    }
}

// The folder is encoded for LaunchFiles::InFolder, which joins and normalises the path, and the
// result is decoded back into a QString.
QString Form1::InProgramFolder (const std::string& rkRelativePath) const
{
    return QFile::decodeName(LaunchFiles::InFolder(ToLocalPath(m_kProgramFolder),
        rkRelativePath.c_str()).c_str());
}

// Levels and buttons are shown exactly when the loading label is hidden, and the reverse.
void Form1::ShowLevels (bool bShow)
{
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        m_apkLevelPics[i]->setVisible(bShow);
        m_apkPlayButtons[i]->setVisible(bShow);
    }
    m_pkRunning->setVisible(!bShow);
}

}
