#include "UIFWorkThread.h"

#include "LogModules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

void UIFWorkThreadWorker::CommandProcWorkProc(HDLR_WORKER_DOPROC workProc)
{
    UIF_SCOPE("CommandProcWorkProc");
    if (owner->stopping.load() || !workProc)
        return;
    // Termination (on a stop that timed out) may act only inside a plug-in's job: anywhere else in
    // the event loop a cancellation could land in a destructor and end the process.
    struct TerminationWindow {
        TerminationWindow() { UIFWorkThread::AllowTermination(true); }
        ~TerminationWindow() { UIFWorkThread::AllowTermination(false); }
    } window;
    workProc();
}

void UIFWorkThreadWorker::RunQueue()
{
    std::deque<HDLR_WORKER_DOPROC> batch;
    for (int ran = 0; ran < UIFWorkThread::BatchSize;) {
        if (!owner->TakeBatch(batch, UIFWorkThread::BatchSize - ran))
            return;
        for (HDLR_WORKER_DOPROC& job : batch) {
            if (owner->stopping.load())
                return; // the rest is dropped with the thread object
            ++ran;
            CommandProcWorkProc(std::move(job));
        }
        batch.clear();
    }
    // A full batch: the other events of this thread go first, then the queue again.
    owner->Wake();
}

UIFWorkThread::UIFWorkThread() : QThread(nullptr)
{
    worker = QSharedPointer<UIFWorkThreadWorker>(new UIFWorkThreadWorker(this));
    worker->moveToThread(this);
    start(QThread::InheritPriority);
}

UIFWorkThread::~UIFWorkThread()
{
    if (!Stop()) {
        // Deleting a running QThread ends the process; waiting is all that is left. Owners keep
        // such an object instead of deleting it (see Stop).
        wait();
    }
    // The thread has ended: the worker and the jobs still queued (never run) go here.
    worker.reset();
    queue.clear();
}

bool UIFWorkThread::Post(HDLR_WORKER_DOPROC job)
{
    if (stopping.load() || !worker)
        return false;
    std::lock_guard<UIFQueueLock> lock(queueLock);
    queue.push_back(std::move(job));
    queued.store(int(queue.size()), std::memory_order_relaxed);
    if (!awake) {
        awake = true;
        Wake();
    }
    return true;
}

namespace {
// The worker's wake-up: a plain event, the cheapest thing to post to another thread's loop.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

bool UIFWorkThreadWorker::event(QEvent* e)
{
    if (e->type() != kWakeEvent)
        return QObject::event(e);
    RunQueue();
    return true;
}

void UIFWorkThread::Wake()
{
    QCoreApplication::postEvent(worker.data(), new QEvent(kWakeEvent));
}

bool UIFWorkThread::TakeBatch(std::deque<HDLR_WORKER_DOPROC>& batch, int most)
{
    // A burst of events arrives some microseconds apart: a short wait for the next job keeps the
    // worker awake through it, so that posting needs no wake-up (a system call and a thread switch).
    QElapsedTimer waited;
    bool waiting = false;
    for (;;) {
        {
            std::lock_guard<UIFQueueLock> lock(queueLock);
            if (!queue.empty()) {
                while (!queue.empty() && most-- > 0) {
                    batch.push_back(std::move(queue.front()));
                    queue.pop_front();
                }
                queued.store(int(queue.size()), std::memory_order_relaxed);
                return true;
            }
            if (waiting && waited.nsecsElapsed() > IdleWaitNs) {
                awake = false;
                return false;
            }
        }
        if (!waiting) {
            waited.start();
            waiting = true;
        }
        while (queued.load(std::memory_order_relaxed) == 0 && waited.nsecsElapsed() <= IdleWaitNs &&
               !stopping.load(std::memory_order_relaxed))
            QThread::yieldCurrentThread();
        if (stopping.load())
            return false;
    }
}

bool UIFWorkThread::Stop(unsigned long timeoutMs)
{
    stopping.store(true);
    if (!isRunning())
        return true;
    // Waits that a job makes on the GUI thread (a model change handed to it) end on this request:
    // the GUI thread runs no events while it waits here.
    requestInterruption();
    quit();
    if (wait(timeoutMs))
        return true;
    UIF_ERROR("%s, work thread did not end within %lu ms, terminating it", "~UIFWorkThread", timeoutMs);
    terminate();
    if (wait(TerminateWaitMs))
        return true;
    UIF_ERROR("%s, work thread did not end within %lu ms of being terminated, leaving it running",
              "~UIFWorkThread", TerminateWaitMs);
    return false;
}

void UIFWorkThread::run()
{
    QThread::setTerminationEnabled(false); // enabled per job, see CommandProcWorkProc
    exec();
}
