// The chart suites: Qt Charts draws through the graphics view, which needs a QApplication, so the
// application is made here before the Qt Quick Test main (which takes the one it finds) sets up the
// harness.
#include "QuickSuitePaths.h"

#include <QApplication>
#include <QtQuickTest>

#include "QmlTestHarness.h"

#define KESL_CHARTS_TEXT(x) #x
#define KESL_CHARTS_NAME(x) KESL_CHARTS_TEXT(x)

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    BenchControl::suiteSourceDir() = QString::fromUtf8(QUICK_TEST_SOURCE_DIR);
    QApplication app(argc, argv);
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, KESL_CHARTS_NAME(KESL_QUICK_SUITE), QUICK_TEST_SOURCE_DIR, &setup);
}
