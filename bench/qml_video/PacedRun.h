#pragma once
// A paced run of a window benchmark: step(i) is called every periodMs for `steps` steps while the
// window keeps drawing; each call's own figure (what step returns, in ms) is kept, and the window's
// frames and late frames (swap intervals over 20 ms) are counted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <vector>

struct PacedRun
{
    std::vector<double> stepMs;
    int frames = 0;
    int late = 0;
};

template <typename Step>
PacedRun pacedRun(QQuickWindow *window, int steps, double periodMs, Step step)
{
    PacedRun run;
    QElapsedTimer clock;
    std::vector<qint64> swaps;
    const QMetaObject::Connection c =
        QObject::connect(window, &QQuickWindow::frameSwapped, [&]() { swaps.push_back(clock.nsecsElapsed()); });
    clock.start();
    for (int i = 0; i < steps; ++i) {
        // Events (and so frames) at least once a step, also when the steps fall behind the period.
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        while (clock.elapsed() < i * periodMs);
        run.stepMs.push_back(step(i));
    }
    QObject::disconnect(c);
    run.frames = int(swaps.size());
    for (size_t i = 1; i < swaps.size(); ++i)
        run.late += (swaps[i] - swaps[i - 1]) > 20000000 ? 1 : 0;
    return run;
}
