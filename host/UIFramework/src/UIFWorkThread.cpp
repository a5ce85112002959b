#include "UIFWorkThread.h"

#include "LogModules.h"

void UIFWorkThreadWorker::CommandProcWorkProc(HDLR_WORKER_DOPROC workProc)
{
    UIF_SCOPE("CommandProcWorkProc");
    if (stopping && stopping->load())
        return;
    if (!workProc)
        return;
    // Termination (on a stop that timed out) may act only inside a plug-in's job: anywhere else in
    // the event loop a cancellation could land in a destructor and end the process.
    struct TerminationWindow {
        TerminationWindow() { UIFWorkThread::AllowTermination(true); }
        ~TerminationWindow() { UIFWorkThread::AllowTermination(false); }
    } window;
    workProc();
}

UIFWorkThread::UIFWorkThread() : QThread(nullptr)
{
    worker = QSharedPointer<UIFWorkThreadWorker>(new UIFWorkThreadWorker(&stopping));
    worker->moveToThread(this);
    // Looked up once: every reply and event for a work-thread plug-in goes through it.
    const QMetaObject* meta = worker->metaObject();
    procMethod = meta->method(meta->indexOfMethod(QMetaObject::normalizedSignature(
        "CommandProcWorkProc(HDLR_WORKER_DOPROC)").constData()));
    start(QThread::InheritPriority);
}

UIFWorkThread::~UIFWorkThread()
{
    if (!Stop()) {
        // Deleting a running QThread ends the process; waiting is all that is left. Owners keep
        // such an object instead of deleting it (see Stop).
        wait();
    }
    // The thread has ended: the worker and the jobs still queued to it (never run) go here.
    worker.reset();
}

bool UIFWorkThread::Post(HDLR_WORKER_DOPROC job)
{
    if (stopping.load() || !worker)
        return false;
    return procMethod.invoke(worker.data(), Qt::AutoConnection, Q_ARG(HDLR_WORKER_DOPROC, job));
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
