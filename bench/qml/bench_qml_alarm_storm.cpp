// An alarm storm in the alarm list: 2,000 live alarms appended at 50 a second to the live list, the
// tab's result panel in list mode over the tab's view model, beside the floor, a bare Quick
// Controls 1 TableView with its default delegates over the same kind of list doing nothing else.
// Each side runs in a child process of its own, rendering on the UI thread (basic render loop) on
// the display the benchmark runs on; sides alternate by round (at least five like every benchmark here;
// KESL_BENCH_ROUNDS asks for more; a round is 40 s a side). Per side:
// - UI-thread busy time per second (its CPU time, drawing included: software backend, basic render
//   loop), over the whole storm and over its last 10 s (1,500 to 2,000 rows);
// - frames (synchronising to swapped) over 16 ms and over 50 ms, and the longest;
// - event-loop stalls: how late a 5 ms heartbeat comes, over 16 ms and over 50 ms.
// Goals: busy time within 2x of the floor's; no frame or stall over 50 ms once the list nears 2,000
// rows (the last 10 s).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <ctime>

#include "BenchChild.h"
#include "BenchPairs.h"
#include "BenchPaths.h"
#include "FixtureRecordItem.h"
#include "IKRVNTreeModel.h"
#include "KeslQmlResources.h"
#include "ModelFixtureBuilder.h"

namespace {

constexpr int kAlarms = 2000;
constexpr int kPerSecond = 50;
constexpr int kTailSeconds = 10;

QVariant call(QQuickView &view, const char *name, const QVariant &arg = QVariant())
{
    QVariant ret;
    if (arg.isValid())
        QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, arg));
    else
        QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret));
    return ret;
}

QVariantMap alarm(int i)
{
    static const char *statuses[] = {"New", "In progress", "False alarm", "Close"};
    return {{"nameRole", QStringLiteral("Alarm %1 at the %2 door").arg(i).arg(i % 3 ? "north" : "loading bay")},
            {"stationRole", i % 4 ? QString() : QStringLiteral("S_%1").arg(i % 7)},
            {"eventTypeRole", i % 2 ? QStringLiteral("Motion") : QStringLiteral("Digital input")},
            {"sourceRole", QStringLiteral("Camera %1").arg(i % 40)},
            {"timeRole", QStringLiteral("2026/12/15 03:%1:%2").arg(i / 60 % 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'))},
            {"statusRole", QString::fromLatin1(statuses[i % 4])},
            {"soundingRole", i % 5 == 0},
            {"alarmIDRole", QStringLiteral("A%1").arg(i)},
            {"recordToCameraRole", QStringLiteral("C_1")},
            {"alarmRawXMLRole", QStringLiteral("<Alarm><Cam>C_1</Cam></Alarm>")},
            {"timecardIdRole", QStringLiteral("T%1").arg(i)}};
}

// The UI thread's CPU time (the time it was busy), in ms.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the storm costs the UI thread: its CPU time, the frames (synchronising to swapped) and the
// lateness of a 5 ms heartbeat (the event loop held up that long: a stall).
struct Meter
{
    QElapsedTimer clock;
    double cpuAtStart = 0, cpuAtTail = 0, wallAtTail = 0;
    qint64 frameStart = -1, lastBeat = -1;
    int frames = 0, framesOver16 = 0, framesOver50 = 0, tailFramesOver50 = 0;
    int stallsOver16 = 0, stallsOver50 = 0, tailStallsOver50 = 0;
    double longestFrameMs = 0, longestStallMs = 0, tailLongestMs = 0;
    bool inTail = false;

    double now() const { return clock.nsecsElapsed() / 1e6; }
    void frameBegins() { frameStart = clock.nsecsElapsed(); }
    void frameEnds()
    {
        if (frameStart < 0)
            return;
        const double ms = (clock.nsecsElapsed() - frameStart) / 1e6;
        frameStart = -1;
        ++frames;
        longestFrameMs = qMax(longestFrameMs, ms);
        framesOver16 += ms > 16;
        framesOver50 += ms > 50;
        if (inTail) {
            tailFramesOver50 += ms > 50;
            tailLongestMs = qMax(tailLongestMs, ms);
        }
    }
    void beat(double intervalMs)
    {
        const qint64 t = clock.nsecsElapsed();
        if (lastBeat >= 0) {
            const double late = (t - lastBeat) / 1e6 - intervalMs;
            longestStallMs = qMax(longestStallMs, late);
            stallsOver16 += late > 16;
            stallsOver50 += late > 50;
            if (inTail) {
                tailStallsOver50 += late > 50;
                tailLongestMs = qMax(tailLongestMs, late);
            }
        }
        lastBeat = t;
    }
};

int runCase(const QString &kind)
{
    QQuickView view;
    keslInstallQmlUrlFixup(view.engine());
    view.engine()->addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    view.rootContext()->setContextProperty(QStringLiteral("benchKind"), kind);
    view.setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            std::fprintf(stderr, "bench_qml_alarm_storm: %s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    QString error;
    auto *list = dynamic_cast<IKRVNTreeModel *>(
        ModelFixtureBuilder::build(QVariantMap{{"kind", "alarm"}, {"items", QVariantList{}}}, view.engine(), &error));
    if (!list) {
        std::fprintf(stderr, "bench_qml_alarm_storm: %s\n", qPrintable(error));
        return 1;
    }
    const FixtureRoleTable roles = ModelFixtureBuilder::rolesOf(QStringLiteral("alarm"));
    call(view, "setModel", QVariant::fromValue<QObject *>(list));
    QTest::qWait(500);

    Meter meter;
    meter.clock.start();
    meter.cpuAtStart = threadCpuMs();
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, [&meter] { meter.frameBegins(); });
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&meter] { meter.frameEnds(); });
    constexpr double kBeatMs = 5;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(int(kBeatMs));
    QObject::connect(&heartbeat, &QTimer::timeout, [&meter] { meter.beat(kBeatMs); });

    int sent = 0;
    QTimer storm;
    storm.setTimerType(Qt::PreciseTimer);
    storm.setInterval(1000 / kPerSecond);
    QEventLoop loop;
    QObject::connect(&storm, &QTimer::timeout, [&] {
        list->AppendItem(new FixtureRecordItem(alarm(sent), roles));
        if (++sent == kAlarms - kTailSeconds * kPerSecond) {
            meter.inTail = true;
            meter.cpuAtTail = threadCpuMs();
            meter.wallAtTail = meter.now();
        }
        if (sent == kAlarms) {
            storm.stop();
            loop.quit();
        }
    });
    heartbeat.start();
    storm.start();
    loop.exec();
    heartbeat.stop();
    const double cpu = threadCpuMs();
    const double wall = meter.now();
    // the last rows reach the views on the next turns
    QTest::qWait(200);
    std::printf("rows %d\nbusyMsPerS %.3f\ntailBusyMsPerS %.3f\nframes %d\nframesOver16 %d\nframesOver50 %d\n"
                "tailFramesOver50 %d\nlongestFrameMs %.2f\nstallsOver16 %d\nstallsOver50 %d\ntailStallsOver50 %d\n"
                "longestStallMs %.2f\ntailLongestMs %.2f\n",
                call(view, "rowCount").toInt(), (cpu - meter.cpuAtStart) / (wall / 1e3),
                (cpu - meter.cpuAtTail) / ((wall - meter.wallAtTail) / 1e3), meter.frames, meter.framesOver16,
                meter.framesOver50, meter.tailFramesOver50, meter.longestFrameMs, meter.stallsOver16,
                meter.stallsOver50, meter.tailStallsOver50, meter.longestStallMs, meter.tailLongestMs);
    if (kind == QLatin1String("panel"))
        std::fprintf(stderr, "bench_qml_alarm_storm: panel column widths %s\n", qPrintable(call(view, "widths").toString()));
    return 0;
}

QVariantMap child(const QString &kind)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    // drawn by the UI thread itself, so that its time counts what drawing costs
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    return runChildCase({QStringLiteral("--case"), kind}, env, 10 * 60 * 1000);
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

    const int rounds = benchpairs::Rounds();
    const QStringList kinds{QStringLiteral("panel"), QStringLiteral("floor")};
    QMap<QString, QMap<QString, std::vector<double>>> values;
    for (int r = 0; r < rounds; ++r)
        for (const QString &kind : kinds) {
            const QVariantMap one = child(kind);
            if (one.isEmpty())
                benchpairs::Fail(("the " + kind + " case failed").toStdString());
            for (auto it = one.cbegin(); it != one.cend(); ++it)
                values[kind][it.key()].push_back(it.value().toDouble());
        }
    auto of = [&](const char *kind, const char *key) { return values[QLatin1String(kind)][QLatin1String(key)]; };
    auto max = [&](const char *kind, const char *key) { return benchpairs::Summarize(of(kind, key)).max; };
    // A side that did not list every alarm of a round did not take the storm: no row of it is a figure.
    for (const char *kind : {"panel", "floor"}) {
        const benchpairs::Figures rows = benchpairs::Summarize(of(kind, "rows"));
        if (rows.runs != size_t(rounds) || !(rows.min == kAlarms)) {
            char why[96];
            std::snprintf(why, sizeof why, "the %s side listed %.0f of %d alarms in a round", kind, rows.min, kAlarms);
            benchpairs::Fail(why);
        }
    }

    std::printf("%d alarms at %d a second, %d round(s), one child process per side\n", kAlarms, kPerSecond, rounds);
    const double busy = benchpairs::PrintPair("UI busy, whole storm", "ms/s", "ResultPanel", of("panel", "busyMsPerS"),
                                              "TableView", of("floor", "busyMsPerS"));
    const double tail = benchpairs::PrintPair("UI busy, last 10 s", "ms/s", "ResultPanel", of("panel", "tailBusyMsPerS"),
                                              "TableView", of("floor", "tailBusyMsPerS"));
    benchpairs::PrintPair("frames drawn", "", "ResultPanel", of("panel", "frames"), "TableView", of("floor", "frames"));
    benchpairs::PrintPair("frames over 16 ms", "", "ResultPanel", of("panel", "framesOver16"), "TableView", of("floor", "framesOver16"));
    benchpairs::PrintPair("frames over 50 ms", "", "ResultPanel", of("panel", "framesOver50"), "TableView", of("floor", "framesOver50"));
    benchpairs::PrintPair("longest frame", "ms", "ResultPanel", of("panel", "longestFrameMs"), "TableView", of("floor", "longestFrameMs"));
    benchpairs::PrintPair("loop stalls over 16 ms", "", "ResultPanel", of("panel", "stallsOver16"), "TableView", of("floor", "stallsOver16"));
    benchpairs::PrintPair("loop stalls over 50 ms", "", "ResultPanel", of("panel", "stallsOver50"), "TableView", of("floor", "stallsOver50"));
    benchpairs::PrintPair("longest loop stall", "ms", "ResultPanel", of("panel", "longestStallMs"), "TableView", of("floor", "longestStallMs"));
    std::printf("rows listed: ResultPanel %.0f, TableView %.0f\n", max("panel", "rows"), max("floor", "rows"));
    const double tailOver50 = max("panel", "tailFramesOver50") + max("panel", "tailStallsOver50");
    const bool met = busy <= 2 && tail <= 2 && tailOver50 == 0;
    std::printf("goals: busy time within 2x of the floor (whole %.2fx, last 10 s %.2fx): %s; no frame or stall over "
                "50 ms at 2,000 rows (longest %.1f ms): %s\n%s\n",
                busy, tail, verdict(busy <= 2 && tail <= 2), max("panel", "tailLongestMs"), verdict(tailOver50 == 0),
                met ? "all goals met" : "a goal was MISSED");
    return 0;
}
