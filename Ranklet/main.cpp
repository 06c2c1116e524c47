/*
 * Builds the Qt application and the form over the program's own folder, then lets the form's Load
 * choose the outcome: show the window and run Qt's event loop, exit with 0, or exit with 1.
 */
#include "Ranklet.h"

#include <QApplication>

int main (int iArgc, char** apcArgv)
{
    // Taken before Qt removes the arguments it understands itself.
    std::vector<std::string> kArguments(apcArgv + 1, apcArgv + iArgc);

    QApplication kApplication(iArgc, apcArgv);
    Zyl::QtRankletDialogs kDialogs;
    Zyl::Ranklet kForm(QCoreApplication::applicationDirPath(), kDialogs);
    switch (kForm.Load(kArguments))
    {
    case Zyl::Ranklet::SHOW_WINDOW:
        kForm.show();
        return kApplication.exec();
    case Zyl::Ranklet::END_DONE:
        return 0;
    case Zyl::Ranklet::END_FAILED:
        break;
    }
    return 1;
}
