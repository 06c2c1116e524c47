/*
 * Starts the launcher: refuses to run when no display is configured, then shows the level window
 * rooted at the executable's folder and runs Qt's event loop.
 */
#include "Form1.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace
{

bool IsSet (const char* acVariable)
{
    const char* acValue = std::getenv(acVariable);
    // A variable set to an empty value counts as unset.
    return acValue && *acValue;
}

}

int main (int iArgc, char** apcArgv)
{
    // Without a display Qt aborts, advising to reinstall the program.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM"))
    {
        std::fprintf(stderr, "Mapfold needs a display: neither DISPLAY nor WAYLAND_DISPLAY "
            "is set.\n");
        return 1;
    }
    QApplication kApplication(iArgc, apcArgv);
    Zyl::QtLaunchServices kServices;
    // The executable's folder, not the working folder, is where the game's files are written.
    Zyl::Form1 kForm(QCoreApplication::applicationDirPath(), kServices);
    kForm.show();
    return kApplication.exec();
}
