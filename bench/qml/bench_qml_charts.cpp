// Paint time of the canvas line chart (KorvQuick/KvVChartView) with one line and one area series of
// 60, 1,000 and 10,000 points, a full repaint per new point as the dashboard does every second, beside
// the floor: a Qt Charts ChartView with a LineSeries and an AreaSeries of the same points, in the same
// run. Each step moves the window of points on by one and has the side's window drawn (polish, paint,
// render and read back, as grabWindow does: the same read-back on both sides). Goal: within 2x of the
// floor at 60 and 1,000 points; 10,000 is reported.
#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchDocument.h"
#include "BenchPairs.h"
#include "KeslQmlResources.h"
#include "BenchPaths.h"


int main(int argc, char **argv)
{
    QApplication app(argc, argv);   // Qt Charts draws through the graphics view
    keslInitQmlResources();
    QQmlEngine engine;
    keslInstallQmlUrlFixup(&engine);
    engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    QScopedPointer<QObject> root(component.create());
    if (!root)
        benchpairs::Fail("the bench document did not load: " + component.errorString().toStdString());
    auto *canvasWindow = root->property("canvasWindow").value<QQuickWindow *>();
    auto *chartsWindow = root->property("chartsWindow").value<QQuickWindow *>();
    if (!canvasWindow || !chartsWindow)
        benchpairs::Fail("the bench document has no windows");

    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    if (!QTest::qWaitForWindowExposed(canvasWindow) || !QTest::qWaitForWindowExposed(chartsWindow))
        benchpairs::Fail("the windows were not shown (no display?)");
    benchpairs::PrintLoad();
    for (const int points : {60, 1000, 10000}) {
        QMetaObject::invokeMethod(root.data(), "reset", Q_ARG(QVariant, points));
        const int steps = points >= 10000 ? 5 : 20;
        // One warm-up step each: first paints make caches, fonts and textures.
        timeWindowSteps(root.data(), "stepCanvas", canvasWindow, 1);
        timeWindowSteps(root.data(), "stepCharts", chartsWindow, 1);
        std::vector<double> canvas, charts;
        benchpairs::Interleave(benchpairs::Rounds(),
                               {[&] { return timeWindowSteps(root.data(), "stepCanvas", canvasWindow, steps); },
                                [&] { return timeWindowSteps(root.data(), "stepCharts", chartsWindow, steps); }},
                               {&canvas, &charts}, "a repaint");
        const std::string label = std::to_string(points) + " points, per repaint";
        benchpairs::PrintPair(label, "ms", "canvas chart", canvas, "Qt Charts", charts,
                              points <= 1000 ? "(goal: ratio <= 2)" : "");
    }
    return 0;
}
