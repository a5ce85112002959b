// Layout engine changes against their floor, measured in the same run: setScheme 1 x 1 -> 8 x 8
// -> 1 x 1 and a merge of 16 cells in 8 x 8, on KvLayout with small cells, against a bare Repeater
// of 64 Rectangles placed from the same rectangles. For each change: the time of the call itself
// and the time until the window has drawn the result, and the frames swapped until then. Medians of
// interleaved rounds; ratios against the floor; the goal is 2x the floor and one 16.7 ms frame.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "KeslQmlResources.h"

namespace {

struct Figures
{
    std::vector<double> callMs, drawnMs, frames;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class Bench
{
public:
    explicit Bench(QQuickView *view) : m_view(view)
    {
        QObject::connect(view, &QQuickWindow::frameSwapped, [this]() { ++m_swapped; });
    }

    // Waits until the window has drawn a frame after now; false on a time-out.
    bool waitForFrame(int *frames)
    {
        const int before = m_swapped;
        QElapsedTimer t;
        t.start();
        m_view->update();
        while (m_swapped == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        *frames = m_swapped - before;
        return m_swapped != before;
    }

    void setSubject(const char *subject)
    {
        m_view->rootObject()->setProperty("subject", QString::fromLatin1(subject));
        int f = 0;
        waitForFrame(&f);
    }

    void change(const char *kind, Figures &fig)
    {
        QObject *root = m_view->rootObject();
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(root, "change", Q_ARG(QVariant, QString::fromLatin1(kind)));
        const double call = t.nsecsElapsed() / 1e6;
        int frames = 0;
        // The first frame that starts after the change shows it.
        const int before = m_swapped;
        while (m_swapped == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        frames = m_swapped - before;
        fig.callMs.push_back(call);
        fig.drawnMs.push_back(t.nsecsElapsed() / 1e6);
        fig.frames.push_back(frames);
    }

private:
    QQuickView *m_view;
    int m_swapped = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    keslInitQmlResources();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(view.engine());
    view.setSource(QUrl::fromLocalFile(QStringLiteral(KESL_BENCH_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const auto &e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    Bench bench(&view);
    int f = 0;
    if (!bench.waitForFrame(&f)) {
        std::fprintf(stderr, "the window never drew\n");
        return 1;
    }

    const char *kinds[] = {"8x8", "1x1", "merge"};
    std::map<std::string, std::map<std::string, Figures>> results;
    const int rounds = 25;
    for (int round = 0; round < rounds + 2; ++round) {
        for (const char *subject : {"layout", "floor"}) {
            bench.setSubject(subject);
            Figures scratch;
            // From 1 x 1: up to 8 x 8, back to 1 x 1, up to 8 x 8 and merge the 4 x 4 block.
            bench.change("1x1", scratch);
            for (const char *kind : {"8x8", "1x1"})
                bench.change(kind, round < 2 ? scratch : results[subject][kind]);
            bench.change("8x8", scratch);
            bench.change("merge", round < 2 ? scratch : results[subject]["merge"]);
        }
    }

    std::printf("layout engine vs bare repeater (floor), %d rounds, medians, window %dx%d\n", rounds,
                view.width(), view.height());
    std::printf("%-8s %12s %12s %14s %14s %8s %8s %10s %10s\n", "change", "call ms", "floor ms", "drawn ms",
                "floor drawn", "frames", "floor fr", "ratio", "goal");
    bool allMet = true;
    for (const char *kind : kinds) {
        const Figures &l = results["layout"][kind];
        const Figures &p = results["floor"][kind];
        const double ratio = median(l.drawnMs) / std::max(median(p.drawnMs), 1e-6);
        const bool met = median(l.callMs) <= 2 * std::max(median(p.callMs), 1e-6) && median(l.callMs) < 16.7;
        allMet = allMet && met;
        std::printf("%-8s %12.3f %12.3f %14.3f %14.3f %8.0f %8.0f %10.2f %10s\n", kind, median(l.callMs),
                    median(p.callMs), median(l.drawnMs), median(p.drawnMs), median(l.frames), median(p.frames),
                    ratio, met ? "met" : "missed");
        std::printf("%-8s call ratio %.2f\n", "", median(l.callMs) / std::max(median(p.callMs), 1e-6));
    }
    std::printf("goal (each change within 2x of the floor and under 16.7 ms): %s\n", allMet ? "met" : "missed");
    return 0;
}
