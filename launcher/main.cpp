#include "Form1.h"

#include <QApplication>

int main (int iArgc, char** apcArgv)
{
    QApplication kApplication(iArgc, apcArgv);
    Zyl::QtLaunchServices kServices;
    Zyl::Form1 kForm(QCoreApplication::applicationDirPath(), kServices);
    kForm.show();
    return kApplication.exec();
}
