// The main of every Qt Quick Test suite program, built once (kesl_qml_quick_main) and linked into
// each suite's program; the suite's name and the folder of its documents come from the suite's own
// source, quick_suite.cpp.
#include <QtQuickTest>

#include "QmlTestBench.h"

extern const char keslQuickSuiteName[];
extern const char keslQuickSuiteDir[];

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    // Reference pictures are in the suite's own folder.
    BenchControl::suiteSourceDir() = QString::fromUtf8(keslQuickSuiteDir);
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, keslQuickSuiteName, keslQuickSuiteDir, &setup);
}
