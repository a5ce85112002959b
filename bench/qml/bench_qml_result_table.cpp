// The result table over 100,000 event rows beside a bare Quick Controls 1 TableView with its default
// delegates over the same model, each case in a child process of its own (its memory is its own),
// on the display the benchmark runs on:
// - time from setting the model to the first frame drawn;
// - 200 screens paged down by the Page Down key, each key with its frame: mean and worst frame, and
//   the first page's frame; paging starts a second after the first frame (an operator reads the
//   first screen before asking for the next: the event loop runs meanwhile, for either side);
// - peak resident memory of each process.
// Goals: first frame and mean paging frame within 1.5x of the peer, no paging frame over 50 ms.
// The sides run in rounds that alternate (result, peer, result, ...); a row gives the medians of
// the rounds (KESL_BENCH_ROUNDS asks for more than five).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <cstdio>

#include "BenchChild.h"
#include "BenchPairs.h"
#include "BenchPaths.h"
#include "KeslQmlResources.h"
#include "ModelFixtureBuilder.h"

namespace {

constexpr int kRows = 100000;
constexpr int kPages = 200;
constexpr int kReadFirstScreenMs = 1000;

QVariant call(QQuickView &view, const char *name, const QVariant &arg = QVariant())
{
    QVariant ret;
    if (arg.isValid())
        QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, arg));
    else
        QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret));
    return ret;
}

// One case in this process: prints "key value" lines for the parent.
int runCase(const QString &kind)
{
    QQuickView view;
    keslInstallQmlUrlFixup(view.engine());
    view.engine()->addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    view.rootContext()->setContextProperty(QStringLiteral("benchKind"), kind);
    view.setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            std::fprintf(stderr, "bench_qml_result_table: %s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    view.grabWindow();
    if (kind == QLatin1String("empty")) {
        std::printf("peakKb %ld\n", statusKb("VmHWM:"));
        return 0;
    }

    QVariantList items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        items.append(QVariantMap{{"stationName", QStringLiteral("Station %1").arg(i % 20)},
                                 {"deviceName", QStringLiteral("Camera %1").arg(i % 500)},
                                 {"eventType", i % 12},
                                 {"time", QStringLiteral("2026/12/13 %1").arg(i)},
                                 {"description", QStringLiteral("Motion detected in zone %1").arg(i % 7)},
                                 {"deviceID", QStringLiteral("C_%1").arg(i % 500)},
                                 {"timestamp", qlonglong(1765620000000LL + i * 1000LL)}});
    QString error;
    QObject *model = ModelFixtureBuilder::build(QVariantMap{{"kind", "searchEvent"}, {"items", items}},
                                                view.engine(), &error);
    items.clear();
    if (!model) {
        std::fprintf(stderr, "bench_qml_result_table: %s\n", qPrintable(error));
        return 1;
    }

    QElapsedTimer t;
    t.start();
    call(view, "setModel", QVariant::fromValue(model));
    view.grabWindow();
    std::printf("firstFrameMs %.2f\nrows %d\n", t.nsecsElapsed() / 1e6, call(view, "rowCount").toInt());

    QTest::qWait(kReadFirstScreenMs);
    if (!call(view, "focusTable").toBool()) {
        std::fprintf(stderr, "bench_qml_result_table: the table takes no focus\n");
        return 1;
    }
    double worst = 0, total = 0, first = 0;
    int worstAt = 0, over50 = 0;
    const double startY = call(view, "contentY").toDouble();
    for (int page = 0; page < kPages; ++page) {
        QElapsedTimer f;
        f.start();
        QTest::keyClick(&view, Qt::Key_PageDown);
        view.grabWindow();
        const double ms = f.nsecsElapsed() / 1e6;
        if (page == 0)
            first = ms;
        if (ms > worst)
            worst = ms, worstAt = page + 1;
        over50 += ms > 50;
        total += ms;
    }
    const double moved = call(view, "contentY").toDouble() - startY;
    std::printf("pageFirstMs %.2f\n", first);
    std::printf("pageMeanMs %.3f\npageWorstMs %.2f\npageWorstAt %d\npagesOver50 %d\npagedPx %.0f\npeakKb %ld\n",
                total / kPages, worst, worstAt, over50, moved, statusKb("VmHWM:"));
    return 0;
}

QVariantMap child(const QString &kind)
{
    return runChildCase({QStringLiteral("--case"), kind}, QProcessEnvironment::systemEnvironment(), 10 * 60 * 1000);
}

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--case") == 0) {
        QGuiApplication app(argc, argv);
        keslInitQmlResources();
        return runCase(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    benchpairs::PrintLoad();

    const QStringList kinds{QStringLiteral("result"), QStringLiteral("peer"), QStringLiteral("empty")};
    QMap<QString, QMap<QString, std::vector<double>>> values;
    for (int r = 0; r < benchpairs::Rounds(); ++r)
        for (const QString &kind : kinds) {
            const QVariantMap one = child(kind);
            if (one.isEmpty())
                benchpairs::Fail(("the " + kind + " case failed").toStdString());
            for (auto it = one.cbegin(); it != one.cend(); ++it)
                values[kind][it.key()].push_back(it.value().toDouble());
        }
    auto of = [&](const char *kind, const char *key) { return values[QLatin1String(kind)][QLatin1String(key)]; };
    auto median = [&](const char *kind, const char *key) { return benchpairs::Summarize(of(kind, key)).median; };

    std::printf("%d rows, %d pages by Page Down (child process per case)\n", kRows, kPages);
    const double first = benchpairs::PrintPair("model to first frame", "ms", "ResultTableViewer", of("result", "firstFrameMs"),
                                               "TableView", of("peer", "firstFrameMs"));
    const double mean = benchpairs::PrintPair("paging, mean frame", "ms", "ResultTableViewer", of("result", "pageMeanMs"),
                                              "TableView", of("peer", "pageMeanMs"));
    benchpairs::PrintPair("paging, first page", "ms", "ResultTableViewer", of("result", "pageFirstMs"), "TableView",
                          of("peer", "pageFirstMs"));
    benchpairs::PrintPair("paging, worst frame", "ms", "ResultTableViewer", of("result", "pageWorstMs"), "TableView",
                          of("peer", "pageWorstMs"));
    const double worstAll = benchpairs::Summarize(of("result", "pageWorstMs")).max;
    // which page each round's worst frame fell on, and how many frames a round went over 50 ms
    auto list = [&](const char *kind, const char *key) {
        QStringList out;
        for (double v : of(kind, key))
            out << QString::number(v);
        return out.join(QLatin1Char(' '));
    };
    std::printf("worst frame at page (by round): ResultTableViewer %s; TableView %s\n",
                qPrintable(list("result", "pageWorstAt")), qPrintable(list("peer", "pageWorstAt")));
    std::printf("frames over 50 ms (by round): ResultTableViewer %s; TableView %s\n",
                qPrintable(list("result", "pagesOver50")), qPrintable(list("peer", "pagesOver50")));
    std::printf("peak RSS: ResultTableViewer %.0f MB, TableView %.0f MB, empty window %.0f MB\n",
                median("result", "peakKb") / 1024, median("peer", "peakKb") / 1024, median("empty", "peakKb") / 1024);
    std::printf("rows shown %.0f / %.0f; paged %.0f / %.0f px\n", median("result", "rows"), median("peer", "rows"),
                median("result", "pagedPx"), median("peer", "pagedPx"));
    const bool paged = median("result", "pagedPx") > 0 && median("result", "rows") == kRows;
    const bool met = first <= 1.5 && mean <= 1.5 && worstAll <= 50 && paged;
    std::printf("goals: first frame within 1.5x: %s; mean paging frame within 1.5x: %s; no paging frame over 50 ms "
                "(worst %.1f): %s\n%s\n",
                verdict(first <= 1.5), verdict(mean <= 1.5), worstAll, verdict(worstAll <= 50),
                met ? "all goals met" : "a goal was MISSED");
    return paged ? 0 : 1;
}
