#include "UIFWorkThread.h"

#include "LogModules.h"

#include <QMutexLocker>

void UIFWorkThreadWorker::CommandProcWorkProc()
{
    for (int ran = 0; ran < UIFWorkThread::BatchSize; ++ran) {
        if (owner->stopping.load())
            return; // the rest stays queued and goes with the thread object
        HDLR_WORKER_DOPROC job;
        if (!owner->Take(job))
            return;
        // Termination (on a stop that timed out) may act only inside a plug-in's job: anywhere else
        // in the event loop a cancellation could land in a destructor and end the process.
        struct TerminationWindow {
            TerminationWindow() { UIFWorkThread::AllowTermination(true); }
            ~TerminationWindow() { UIFWorkThread::AllowTermination(false); }
        } window;
        if (job)
            job();
    }
    // A full batch: the other events of this thread go first, then the queue again.
    if (!owner->Wake())
        UIF_ERROR("%s, cannot reach the work thread", "CommandProcWorkProc");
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
    QMutexLocker lock(&queueLock);
    queue.push_back(std::move(job));
    if (awake)
        return true;
    if (!Wake()) {
        queue.pop_back();
        return false;
    }
    awake = true;
    return true;
}

bool UIFWorkThread::Wake()
{
    return QMetaObject::invokeMethod(worker.data(), "CommandProcWorkProc", Qt::QueuedConnection);
}

bool UIFWorkThread::Take(HDLR_WORKER_DOPROC& job)
{
    QMutexLocker lock(&queueLock);
    if (queue.empty()) {
        awake = false;
        return false;
    }
    job = std::move(queue.front());
    queue.pop_front();
    return true;
}

bool UIFWorkThread::Stop(unsigned long timeoutMs)
{
    stopping.store(true);
    if (!isRunning())
        return true;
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
