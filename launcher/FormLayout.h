#ifndef FORMLAYOUT_H
#define FORMLAYOUT_H

#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace Zyl
{

// Placing the controls of the two form programs, whose layouts are given
// in twips.
class FormLayout
{
public:
    static constexpr int Pixels (int iTwips)
    {
        return iTwips / 15;
    }

    // An autosized label showing its text as plain text, never as markup.
    static QLabel* AddLabel (QWidget* pkForm, const char* acName,
        const QString& rkText, int iTwipsX, int iTwipsY);

    // Sets the label's font and fits the label to its text again.
    static void SetFont (QLabel* pkLabel, const QFont& rkFont);
};

}

#endif
