#include "RankletDialogs.h"
#include "Watchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Zyl;

// The window that waits for a held list, as the player meets it: it stays
// and tries again until the try succeeds, and its one button, Escape and
// an error of the try each end it; Enter does not.
TEST(QtRankletDialogs, TheWaitWindowStaysUntilTheTrySucceedsOrThePlayerGivesUp)
{
    Watchdog kWatchdog("the wait window", std::chrono::seconds(30));
    struct Case
    {
        const char* m_acWhat;
        // Given the try's number, from 1, and the window; true: taken.
        std::function<bool (int, QMessageBox&)> m_kTry;
        int m_iTries;
        bool m_bTaken;
    };
    const Case akCases[] =
    {
        { "free at the third try", [] (int iTry, QMessageBox&) { return iTry == 3; }, 3, true },
        { "Give Up", [] (int, QMessageBox& rkBox)
            {
                rkBox.buttons().at(0)->click();
                return false;
            }, 1, false },
        { "Escape", [] (int, QMessageBox& rkBox)
            {
                QTest::keyClick(&rkBox, Qt::Key_Escape);
                return false;
            }, 1, false },
        // An Enter meant for the name prompt must not throw the entry away.
        { "Enter", [] (int iTry, QMessageBox& rkBox)
            {
                QTest::keyClick(&rkBox, Qt::Key_Return);
                return iTry == 2;
            }, 2, true },
    };
    for (const Case& rkCase : akCases)
    {
        int iTries = 0;
        QStringList kSeen;
        QtRankletDialogs kDialogs;
        bool bTaken = kDialogs.WaitUntil(QStringLiteral("Title"), QStringLiteral("Waiting."),
            [&] ()
            {
                QMessageBox* pkBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!pkBox)
                {
                    ADD_FAILURE() << rkCase.m_acWhat << ": no window while waiting";
                    return true;
                }
                QStringList kButtons;
                for (QAbstractButton* pkButton : pkBox->buttons())
                    kButtons << pkButton->text();
                kSeen << pkBox->windowTitle() + "|" + pkBox->text() + "|" + kButtons.join(",");
                return rkCase.m_kTry(++iTries, *pkBox);
            });
        EXPECT_EQ(bTaken, rkCase.m_bTaken) << rkCase.m_acWhat;
        EXPECT_EQ(iTries, rkCase.m_iTries) << rkCase.m_acWhat;
        EXPECT_EQ(kSeen.value(0), "Title|Waiting.|Give Up") << rkCase.m_acWhat;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << rkCase.m_acWhat;
    }

    QtRankletDialogs kDialogs;
    try
    {
        kDialogs.WaitUntil(QStringLiteral("Title"), QStringLiteral("Waiting."),
            [] () -> bool { throw std::runtime_error("Couldn't lock it"); });
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& rkError)
    {
        EXPECT_STREQ(rkError.what(), "Couldn't lock it");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
