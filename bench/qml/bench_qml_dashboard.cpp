// The dashboard tab on generated topologies of 50, 500 and 2,000 stations (gen_site.py), in one run:
// - updateStationInfo() (station filter, copy, d3-hierarchy layout, lists) beside the floor: the same
//   rebuild in plain JavaScript run by node over the same topology as plain records (every row the
//   view model reads, cameras too): the stations copied, d3-hierarchy's tree().nodeSize([100, 100]),
//   the stations, links, extent and disconnected lists (timed inside node, without its start-up;
//   the first run, node's warm-up, left out). Goal: within 10x of the floor, and under 200 ms at
//   500 stations.
// - select() at 2,000 stations with 10,000 cameras (the management server: every camera counted),
//   reported.
// - the three resource charts fed one refresh a second with 60-point usage lists, 60 refreshes, at
//   500 stations in the diagram: the UI thread's busy time for one refresh (the handlers, then the
//   window drawn and read back, as grabWindow does) beside the floor, three Qt Charts ChartViews
//   with a line and an area series set to the same values, drawn the same way. Goal: within 2x.
// Every pair runs in interleaved rounds (KESL_BENCH_ROUNDS asks for more than five); a row gives
// the median of the rounds.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchDocument.h"
#include "BenchPairs.h"
#include "BenchPaths.h"
#include "FixturePaths.h"
#include "ModelFixture.h"

namespace {

QVariant call(QObject *root, const char *name, const QVariant &a = QVariant())
{
    QVariant ret;
    const bool ok = a.isValid() ? QMetaObject::invokeMethod(root, name, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a))
                                : QMetaObject::invokeMethod(root, name, Q_RETURN_ARG(QVariant, ret));
    if (!ok)
        benchpairs::Fail(std::string("the bench document has no ") + name);
    return ret;
}

QObject *part(QObject *standins, const char *name)
{
    return standins->property(name).value<QObject *>();
}

// Milliseconds per call of `fn` over `n` calls.
template <class F>
double perCall(int n, F fn)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        fn();
    return t.nsecsElapsed() / 1e6 / n;
}

// The median of node's runs of the floor over the tree in `treeFile` (its first run left out).
double nodeFloor(const QString &treeFile, int runs)
{
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs"));
    node.setProcessEnvironment(env);
    node.start(QString::fromUtf8(KESL_NODE), {QString::fromUtf8(KESL_BENCH_FLOOR_JS), treeFile, QString::number(runs + 1)});
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        benchpairs::Fail("node did not run the floor: " + node.readAllStandardError().toStdString());
    std::vector<double> times;
    for (const QByteArray &line : node.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(line.toDouble());
    if (times.size() < 2)
        return -1;
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);   // Qt Charts draws through the graphics view
    QQmlEngine engine;
    ModelFixture fixture;
    QQmlContext *ctx = engine.rootContext();
    ctx->setContextProperty(QStringLiteral("benchFixture"), &fixture);
    QScopedPointer<QObject> standins(makeBenchDocument(engine, KESL_BENCH_STANDINS, KESL_QML_BUILD_IMPORT_DIR));
    QObject *topology = part(standins.data(), "topology");
    QObject *monitor = part(standins.data(), "monitor");
    QObject *panel = part(standins.data(), "panel");
    ctx->setContextProperty(QStringLiteral("TopologyMgtPlugin"), topology);
    ctx->setContextProperty(QStringLiteral("SystemMonitorPlugin"), monitor);
    ctx->setContextProperty(QStringLiteral("benchMonitor"), monitor);
    ctx->setContextProperty(QStringLiteral("kesl2MainPanel"), panel);
    ctx->setContextProperty(QStringLiteral("framework"), part(standins.data(), "host"));
    QScopedPointer<QObject> root(makeBenchDocument(engine, KESL_BENCH_QML, KESL_QML_BUILD_IMPORT_DIR));

    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    benchpairs::PrintLoad();
    QTemporaryDir dir;
    // The program's main panel holds the plug-in's list models.
    auto useTopology = [&](int stations) {
        QString error;
        const QVariantMap models = fixture.buildTopologyFile(
            QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/topology_stations_%1.json").arg(stations), &error);
        if (!error.isEmpty())
            benchpairs::Fail("topology not built: " + error.toStdString());
        topology->setProperty("std", models.value(QStringLiteral("standardTopology")));
        panel->setProperty("mdStdTopologyModel", models.value(QStringLiteral("standardTopology")));
        panel->setProperty("mdFailoverTopologyModel", models.value(QStringLiteral("failoverTopology")));
    };

    for (const int stations : {50, 500, 2000}) {
        useTopology(stations);
        const int shown = call(root.data(), "makeViewModel").toInt();
        if (shown != stations + 1)
            benchpairs::Fail("the diagram holds " + std::to_string(shown) + " stations, not " + std::to_string(stations + 1));
        const QString treeFile = dir.filePath(QStringLiteral("tree_%1.json").arg(stations));
        QFile f(treeFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(call(root.data(), "topologyJson").toString().toUtf8()) < 0)
            benchpairs::Fail("cannot write the tree for node");
        f.close();
        const int calls = stations >= 2000 ? 5 : 10;
        perCall(1, [&] { call(root.data(), "update"); });   // warm-up
        std::vector<double> ours, floor;
        benchpairs::Interleave(benchpairs::Rounds(),
                               {[&] { return perCall(calls, [&] { call(root.data(), "update"); }); },
                                [&] { return nodeFloor(treeFile, calls); }},
                               {&ours, &floor}, "a rebuild");
        benchpairs::PrintPair(std::to_string(stations) + " stations, rebuild", "ms", "updateStationInfo", ours,
                              "d3 in node", floor, stations == 500 ? "(goals: ratio <= 10, under 200 ms)" : "(goal: ratio <= 10)");
        if (stations == 2000) {
            const QString last = call(root.data(), "lastStation").toString();
            std::vector<double> selects;
            int cameras = 0;
            for (int r = 0; r < benchpairs::Rounds(); ++r) {
                call(root.data(), "select", last);
                selects.push_back(perCall(1, [&] { cameras = call(root.data(), "select", QString()).toInt(); }));
            }
            benchpairs::PrintOne("2000 stations, select", "ms", ("select() of the server (" + std::to_string(cameras) + " cameras)").c_str(), selects);
        }
    }

    useTopology(500);
    auto *dashboardWindow = root->property("dashboardWindow").value<QQuickWindow *>();
    auto *chartsWindow = root->property("chartsWindow").value<QQuickWindow *>();
    if (!dashboardWindow || !chartsWindow || !QTest::qWaitForWindowExposed(dashboardWindow)
        || !QTest::qWaitForWindowExposed(chartsWindow))
        benchpairs::Fail("the windows were not shown (no display?)");
    if (call(root.data(), "showView").toInt() != 501)
        benchpairs::Fail("the tab does not show the 500 stations");
    timeWindowSteps(root.data(), "stepDashboard", dashboardWindow, 2);   // first paints: caches, fonts, textures
    timeWindowSteps(root.data(), "stepCharts", chartsWindow, 2);
    std::vector<double> tab, charts;
    benchpairs::Interleave(benchpairs::Rounds(),
                           {[&] { return timeWindowSteps(root.data(), "stepDashboard", dashboardWindow, 60); },
                            [&] { return timeWindowSteps(root.data(), "stepCharts", chartsWindow, 60); }},
                           {&tab, &charts}, "a minute of refreshes");
    benchpairs::PrintPair("500 stations, one refresh a second", "ms busy", "dashboard tab", tab, "3 Qt Charts views", charts,
                          "(goal: ratio <= 2)");
    return 0;
}
