// One Qt Quick Test program per suite; the suite's documents are in QUICK_TEST_SOURCE_DIR.
#include <QtQuickTest>

#include "QmlTestBench.h"

// Reference pictures are in the suite's own folder.
static const bool s_suiteDirKnown = (BenchControl::suiteSourceDir() = QStringLiteral(QUICK_TEST_SOURCE_DIR), true);

// The suite name is a macro of the build: expand it before the test macro turns it into text.
#define KESL_QUICK_TEST_MAIN(name) QUICK_TEST_MAIN_WITH_SETUP(name, QmlTestSetup)
KESL_QUICK_TEST_MAIN(KESL_QUICK_SUITE)
