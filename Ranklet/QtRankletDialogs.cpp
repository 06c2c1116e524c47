#include "RankletDialogs.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <exception>

namespace Zyl
{

std::optional<QString> QtRankletDialogs::Prompt (const QString& rkTitle,
    const QString& rkMessage, const QString& rkDefault)
{
    QInputDialog kDialog;
    kDialog.setWindowTitle(rkTitle);
    kDialog.setLabelText(rkMessage);
    kDialog.setTextValue(rkDefault);
    if (kDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return kDialog.textValue();
}

void QtRankletDialogs::ShowMessage (const QString& rkTitle, const QString& rkText)
{
    // The text may quote the command line, which must not be read as markup.
    QMessageBox kBox(QMessageBox::NoIcon, rkTitle, rkText, QMessageBox::Ok);
    kBox.setTextFormat(Qt::PlainText);
    kBox.exec();
}

bool QtRankletDialogs::WaitUntil (const QString& rkTitle, const QString& rkText,
    const std::function<bool ()>& rkTry)
{
    QMessageBox kBox(QMessageBox::NoIcon, rkTitle, rkText);
    kBox.setTextFormat(Qt::PlainText);
    // The only button, so Escape and the window's close button give up too;
    // but not the default one, so that an Enter meant for the name prompt
    // does not throw the entry away.
    QPushButton* pkGiveUp = kBox.addButton(QStringLiteral("Give Up"), QMessageBox::RejectRole);
    pkGiveUp->setAutoDefault(false);
    bool bDone = false;
    // An exception must not pass through Qt's event loop: it ends the wait
    // and is thrown again once the window is gone.
    std::exception_ptr pkError;
    QTimer kTimer;
    QObject::connect(&kTimer, &QTimer::timeout, &kBox, [&] ()
    {
        try
        {
            bDone = rkTry();
        }
        catch (...)
        {
            pkError = std::current_exception();
        }
        if (bDone || pkError)
            kBox.done(0);
    });
    kTimer.start(RETRY_MILLISECONDS);
    kBox.exec();
    if (pkError)
        std::rethrow_exception(pkError);
    return bDone;
}

}
