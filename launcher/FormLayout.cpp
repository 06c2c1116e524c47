/*
 * Creates labels at twip positions converted to pixels, and refits a label to its text whenever
 * its font changes.
 */
#include "FormLayout.h"

#include <QLabel>

namespace Zyl
{

QLabel* FormLayout::AddLabel (QWidget* pkForm, const char* acName,
    const QString& rkText, int iTwipsX, int iTwipsY)
{
    QLabel* pkLabel = new QLabel(pkForm);
    pkLabel->setObjectName(QString::fromLatin1(acName));
    pkLabel->setTextFormat(Qt::PlainText);
    pkLabel->setText(rkText);
    pkLabel->move(Pixels(iTwipsX), Pixels(iTwipsY));
    // Runs after the text is set, so the size fits that text.
    pkLabel->adjustSize();
    return pkLabel;
}

void FormLayout::SetFont (QLabel* pkLabel, const QFont& rkFont)
{
    pkLabel->setFont(rkFont);
    pkLabel->adjustSize();
}

}
