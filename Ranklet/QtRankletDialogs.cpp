#include "RankletDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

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

}
