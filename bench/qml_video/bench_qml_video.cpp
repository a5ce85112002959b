// Layout engine changes against their floor, measured in the same run: setScheme 1 x 1 -> 8 x 8
// -> 1 x 1 and a merge of 16 cells in 8 x 8, on KvLayout with small cells, against a bare Repeater
// of 64 Rectangles placed from the same rectangles. For each change: the time of the call itself
// and the time until the window has drawn the result, and the frames swapped until then. Medians of
// interleaved rounds; ratios against the floor; the goal is 2x the floor and one 16.7 ms frame.
//
// Then the timeline following playback (movingTo at 25 steps a second for KESL_BENCH_TIMELINE_SECONDS,
// default 20, a subject, in KESL_BENCH_ROUNDS rounds, at least 5, that take the subjects in turn) with 1k and 10k interval bars in its under layer, at one hour and three days, against a
// stock horizontal ListView of the same intervals scrolled by contentX: ms per step, ms per repaint
// (the bars shown re-placed; the peer re-lays its delegates) and late frames (swap intervals over 20 ms
// while a spinner keeps the window drawing), and the render thread's time a frame (from the start of
// its sync to the end of its swap; median and 90th percentile). The subject "layers" is the same timeline with the
// timeline panel's decoration layers instead: as many recording intervals, bookmarks (with their
// recorded parts) and events. The goal, for both: steps within 2x of the peer and under 2 ms, no late
// frame at 1k bars.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "KeslQmlResources.h"
#include "BenchPaths.h"
#include "PacedRun.h"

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

struct FollowFigures
{
    std::vector<double> stepMs, repaintMs;
    // the render thread's time per frame, from the start of its sync to the end of its swap
    std::vector<double> renderMs;
    int frames = 0;
    int late = 0;
};

// Times each frame on the render thread while it lives: a late frame is the window waiting for it.
// What the render thread writes is shared with its calls, so that a call still running when the
// clock goes writes into memory that lives.
class RenderClock
{
public:
    explicit RenderClock(QQuickWindow *window) : m_state(std::make_shared<State>())
    {
        m_state->clock.start();
        const std::shared_ptr<State> state = m_state;
        m_sync = QObject::connect(window, &QQuickWindow::beforeSynchronizing, window,
                                  [state]() { state->start = state->clock.nsecsElapsed(); }, Qt::DirectConnection);
        m_swap = QObject::connect(window, &QQuickWindow::frameSwapped, window, [state]() {
            if (state->start >= 0) {
                const double ms = (state->clock.nsecsElapsed() - state->start) / 1e6;
                QMutexLocker lock(&state->mutex);
                state->ms.push_back(ms);
            }
            state->start = -1;
        }, Qt::DirectConnection);
    }
    ~RenderClock()
    {
        QObject::disconnect(m_sync);
        QObject::disconnect(m_swap);
    }
    std::vector<double> take()
    {
        QMutexLocker lock(&m_state->mutex);
        return std::move(m_state->ms);
    }

private:
    struct State
    {
        QElapsedTimer clock;
        qint64 start = -1; // written and read on the render thread only
        QMutex mutex;
        std::vector<double> ms;
    };
    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_sync, m_swap;
};

// One configuration of the timeline case: the subject set up, 30 repaints timed, then playback
// followed in real time.
FollowFigures follow(QQuickView *view, const char *subject, int items, int level, double seconds)
{
    FollowFigures fig;
    QObject *root = view->rootObject();
    QMetaObject::invokeMethod(root, "setUp", Q_ARG(QVariant, QString::fromLatin1(subject)), Q_ARG(QVariant, items),
                              Q_ARG(QVariant, level));
    // The layers of the subject before go now: no event loop runs here, and processEvents alone never
    // deletes what was let go outside one, so every earlier subject would stay, drawn and placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(root, "replaceAll");
        fig.repaintMs.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    const double start = root->property("startTime").toDouble();
    RenderClock renderClock(view);
    const PacedRun run = pacedRun(view, int(25 * seconds), 40, [&](int i) {
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(root, "step", Q_ARG(QVariant, start + i * 40.0));
        return t.nsecsElapsed() / 1e6;
    });
    fig.stepMs = run.stepMs;
    fig.renderMs = renderClock.take();
    fig.frames = run.frames;
    fig.late = run.late;
    return fig;
}

void timelineCase(QQuickView *view)
{
    // The seconds of following each subject does per row, spread over rounds that take the three
    // subjects in turn (a different one first each round), so that a stall of the machine falls on
    // one round of one side instead of deciding a whole row.
    const int seconds = qEnvironmentVariableIsSet("KESL_BENCH_TIMELINE_SECONDS")
                            ? std::max(1, qEnvironmentVariableIntValue("KESL_BENCH_TIMELINE_SECONDS"))
                            : 20;
    const int rounds = std::max(5, qEnvironmentVariableIntValue("KESL_BENCH_ROUNDS"));
    const double perRound = double(seconds) / rounds;
    view->setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_TIMELINE_QML)));
    if (view->status() != QQuickView::Ready) {
        for (const auto &e : view->errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        std::printf("benchmark failed: the timeline document did not load\n");
        std::exit(1);
    }
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadavg.open(QIODevice::ReadOnly) ? loadavg.readLine().trimmed() : QByteArray("?");
    std::printf("\ntimeline following playback vs stock ListView (peer), %d s a subject at 25 steps/s in %d interleaved "
                "rounds, window %dx%d, load %s\n",
                seconds, rounds, view->width(), view->height(), load.constData());
    std::printf("%-6s %6s %-9s %9s %21s %9s %11s %7s %5s %15s  %s\n", "level", "items", "subject", "step ms",
                "[round min .. max]", "step max", "repaint ms", "frames", "late", "render ms p50/90",
                "late by round");
    bool met = true;
    const struct { const char *name; int level; } levels[] = {{"_1hr", 2}, {"_3day", 7}};
    const char *subjects[] = {"timeline", "layers", "listview"};
    for (const auto &l : levels) {
        for (int items : {1000, 10000}) {
            std::map<std::string, std::vector<FollowFigures>> runs;
            for (int r = 0; r < rounds; ++r)
                for (int k = 0; k < 3; ++k) {
                    const char *subject = subjects[(k + r) % 3];
                    runs[subject].push_back(follow(view, subject, items, l.level, perRound));
                }
            std::map<std::string, double> stepMedian;
            std::map<std::string, int> lateTotal;
            for (const char *subject : subjects) {
                std::vector<double> roundMedians, repaints, renders;
                double worst = 0;
                int frames = 0, late = 0;
                QByteArray byRound;
                for (const FollowFigures &f : runs[subject]) {
                    roundMedians.push_back(median(f.stepMs));
                    repaints.insert(repaints.end(), f.repaintMs.begin(), f.repaintMs.end());
                    renders.insert(renders.end(), f.renderMs.begin(), f.renderMs.end());
                    worst = std::max(worst, *std::max_element(f.stepMs.begin(), f.stepMs.end()));
                    frames += f.frames;
                    late += f.late;
                    byRound += QByteArray::number(f.late) + ' ';
                }
                stepMedian[subject] = median(roundMedians);
                lateTotal[subject] = late;
                std::sort(renders.begin(), renders.end());
                const double render90 = renders.empty() ? -1 : renders[renders.size() * 9 / 10];
                std::printf("%-6s %6d %-9s %9.4f   [%7.4f .. %7.4f] %9.3f %11.3f %7d %5d %7.2f/%7.2f  %s\n", l.name,
                            items, subject, stepMedian[subject],
                            *std::min_element(roundMedians.begin(), roundMedians.end()),
                            *std::max_element(roundMedians.begin(), roundMedians.end()), worst, median(repaints),
                            frames, late, median(renders), render90, byRound.trimmed().constData());
            }
            const double peer = stepMedian["listview"];
            for (const char *subject : {"timeline", "layers"}) {
                const double mine = stepMedian[subject];
                const bool ok = mine <= 2 * std::max(peer, 0.01) && mine < 2 && (items > 1000 || lateTotal[subject] == 0);
                std::printf("%-6s %6d %-9s step ratio of medians %.2f, late %d (peer %d): %s\n", l.name, items, subject,
                            mine / std::max(peer, 1e-6), lateTotal[subject], lateTotal["listview"],
                            ok ? "met" : "missed");
                met = met && ok;
            }
        }
    }
    std::printf("timeline goal (steps within 2x of the peer (0.01 ms floor) and under 2 ms, no late frame at 1k): %s\n",
                met ? "met" : "missed");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    keslInitQmlResources();
    QQuickView view;
    view.engine()->addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(view.engine());
    view.setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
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
    timelineCase(&view);
    return 0;
}
