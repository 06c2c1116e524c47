// The form tests need a QApplication; it runs on the offscreen platform so
// that no display is needed and no window appears.
#include <QApplication>
#include <gtest/gtest.h>

int main (int iArgc, char** apcArgv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication kApplication(iArgc, apcArgv);
    testing::InitGoogleTest(&iArgc, apcArgv);
    return RUN_ALL_TESTS();
}
