// The main of the Qt Quick Test suites without a main of their own. Built as tst_qml_quick, it runs
// any of them: the first argument names the suite (`tst_qml_quick tst_qml_pos [Qt Quick Test
// options]`) and the table the build writes (QuickSuites.cpp) gives its folder. A program of one suite
// (the benchmarks') is built from this file with KESL_QUICK_SUITE (its name) and its folder from
// kesl_build_paths (QuickSuitePaths.h), and takes no suite argument.
#include <QtQuickTest>

#include <cstdio>
#include <cstring>
#include <vector>

#include "QmlTestHarness.h"

struct KeslQuickSuite
{
    const char *name;
    const char *dir;
};

#ifdef KESL_QUICK_SUITE
#include "QuickSuitePaths.h"
#define KESL_QUICK_TEXT(x) #x
#define KESL_QUICK_NAME(x) KESL_QUICK_TEXT(x)
static const KeslQuickSuite keslQuickSuites[] = { { KESL_QUICK_NAME(KESL_QUICK_SUITE), QUICK_TEST_SOURCE_DIR } };
static const int keslQuickSuiteCount = 1;
static constexpr bool suiteNamedByArgument = false;
#else
extern const KeslQuickSuite keslQuickSuites[];
extern const int keslQuickSuiteCount;
static constexpr bool suiteNamedByArgument = true;
#endif

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    std::vector<char *> args(argv, argv + argc);
    const KeslQuickSuite *suite = &keslQuickSuites[0];
    if (suiteNamedByArgument) {
        suite = nullptr;
        if (argc > 1) {
            for (int i = 0; i < keslQuickSuiteCount; ++i) {
                if (std::strcmp(keslQuickSuites[i].name, argv[1]) == 0)
                    suite = &keslQuickSuites[i];
            }
        }
        if (!suite) {
            std::fprintf(stderr, "%s: %s%s\nusage: %s <suite> [Qt Quick Test options]\nsuites:\n", argv[0],
                         argc > 1 ? "no suite named " : "name a suite", argc > 1 ? argv[1] : "", argv[0]);
            for (int i = 0; i < keslQuickSuiteCount; ++i)
                std::fprintf(stderr, "  %s  (%s)\n", keslQuickSuites[i].name, keslQuickSuites[i].dir);
            return 2;
        }
        args.erase(args.begin() + 1);
    }
    // Reference pictures are in the suite's own folder, screenshots in a folder of its name.
    BenchControl::suiteSourceDir() = QString::fromUtf8(suite->dir);
    BenchControl::suiteName() = QString::fromUtf8(suite->name);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    QmlTestSetup setup;
    return quick_test_main_with_setup(count, args.data(), suite->name, suite->dir, &setup);
}
