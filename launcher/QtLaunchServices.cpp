#include "LaunchServices.h"

#include <QMessageBox>
#include <QProcess>

namespace Zyl
{

bool QtLaunchServices::StartProgram (const QString& rkProgram,
    const QString& rkWorkingFolder)
{
    return QProcess::startDetached(rkProgram, QStringList(), rkWorkingFolder);
}

void QtLaunchServices::ShowError (const QString& rkText)
{
    // The text quotes paths, which must not be read as markup.
    QMessageBox kBox(QMessageBox::Critical, QStringLiteral("Mapfold"), rkText,
        QMessageBox::Ok);
    kBox.setTextFormat(Qt::PlainText);
    kBox.exec();
}

}
