// One Qt Quick Test suite: its name (KESL_QUICK_SUITE) and the folder of its documents
// (QUICK_TEST_SOURCE_DIR), given by the build. The main is shared (quick_main.cpp): this file has no
// includes, so a suite costs the build one tiny compile and a link.
#define KESL_QUICK_TEXT(x) #x
#define KESL_QUICK_NAME(x) KESL_QUICK_TEXT(x)

extern const char keslQuickSuiteName[] = KESL_QUICK_NAME(KESL_QUICK_SUITE);
extern const char keslQuickSuiteDir[] = QUICK_TEST_SOURCE_DIR;
