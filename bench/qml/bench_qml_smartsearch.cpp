// The smart search region's cell mask (getActiveCells of the region canvas: a 64 x 64 grid sampled
// every 5 pixels against one hexagon) on canvases of 640 x 360, 1280 x 720 and 1920 x 1080, beside
// the floor: the same sampling in C++ with QPainterPath::contains (ActiveCellsReference.h), in the
// same run. Both masks are compared first. Goal: under 100 ms at 1920 x 1080 and within 20x of the
// C++ peer.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScopedPointer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ActiveCellsReference.h"
#include "BenchDocument.h"
#include "BenchPaths.h"

namespace {

QVariant call(QObject *root, const char *name, const QVariant &a = QVariant(), const QVariant &b = QVariant())
{
    QVariant ret;
    if (a.isValid())
        QMetaObject::invokeMethod(root, name, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    else
        QMetaObject::invokeMethod(root, name, Q_RETURN_ARG(QVariant, ret));
    return ret;
}

// The mask a call answered, as the C++ sampling gives it.
QVector<int> toCells(const QVariant &answer)
{
    const QVariantList list = answer.toList();
    QVector<int> cells;
    cells.reserve(list.size());
    std::transform(list.cbegin(), list.cend(), std::back_inserter(cells), [](const QVariant &c) { return c.toInt(); });
    return cells;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QScopedPointer<QObject> root(makeBenchDocument(engine, KESL_BENCH_QML, KESL_QML_BUILD_IMPORT_DIR));
    const QVariantList shape = root->property("shape").toList();

    benchpairs::PrintLoad();
    bool allMet = true;
    for (const QSize size : {QSize(640, 360), QSize(1280, 720), QSize(1920, 1080)}) {
        if (call(root.data(), "setup", size.width(), size.height()).toInt() != shape.size())
            benchpairs::Fail("the hexagon was not drawn on the canvas");
        QPolygonF hexagon;
        for (const QVariant &p : shape)
            hexagon << QPointF(p.toList().value(0).toDouble() * size.width(), p.toList().value(1).toDouble() * size.height());
        const QVector<int> ours = toCells(call(root.data(), "activeCells"));
        const QVector<int> floor = activeCellsReference({hexagon}, size.width(), size.height());
        if (ours != floor)
            benchpairs::Fail("the canvas's mask differs from the C++ sampling at " + std::to_string(size.width()) + " x "
                             + std::to_string(size.height()));
        const int set = int(std::count(floor.cbegin(), floor.cend(), 1));
        const int repeats = 5;
        std::vector<double> canvas, cpp;
        benchpairs::Interleave(
            benchpairs::Rounds(),
            {[&] {
                 QElapsedTimer t;
                 t.start();
                 for (int i = 0; i < repeats; ++i)
                     call(root.data(), "activeCells");
                 return t.nsecsElapsed() / 1e6 / repeats;
             },
             [&] {
                 QElapsedTimer t;
                 t.start();
                 int sum = 0;
                 for (int i = 0; i < repeats; ++i)
                     sum += activeCellsReference({hexagon}, size.width(), size.height()).at(0);
                 const double ms = t.nsecsElapsed() / 1e6 / repeats;
                 return sum >= 0 ? ms : -1.0;
             }},
            {&canvas, &cpp}, "a mask");
        const bool full = size.width() == 1920;
        const double ratio = benchpairs::Summarize(canvas).median / benchpairs::Summarize(cpp).median;
        const double median = benchpairs::Summarize(canvas).median;
        std::string note = std::to_string(set) + " of 4096 cells set";
        if (full) {
            const bool met = median < 100 && ratio <= 20;
            allMet = allMet && met;
            note += met ? "  (goal: < 100 ms and ratio <= 20: met)" : "  (goal: < 100 ms and ratio <= 20: MISSED)";
        }
        benchpairs::PrintPair(std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", per mask", "ms",
                              "getActiveCells", canvas, "QPainterPath::contains", cpp, note.c_str());
    }
    std::printf("%s\n", allMet ? "all goals met" : "a goal was MISSED");
    return 0;
}
