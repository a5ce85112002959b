#include "UIFWorkThread.h"

#include "LogModules.h"

void UIFWorkThreadWorker::CommandProcWorkProc(HDLR_WORKER_DOPROC workProc)
{
    UIF_SCOPE("CommandProcWorkProc");
    if (stopping && stopping->load())
        return;
    if (workProc)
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
    Stop();
    // The thread has ended: the worker and the jobs still queued to it (never run) go here.
    worker.reset();
}

bool UIFWorkThread::Post(HDLR_WORKER_DOPROC job)
{
    if (stopping.load() || !worker)
        return false;
    return procMethod.invoke(worker.data(), Qt::AutoConnection, Q_ARG(HDLR_WORKER_DOPROC, job));
}

void UIFWorkThread::Stop(unsigned long timeoutMs)
{
    stopping.store(true);
    if (!isRunning())
        return;
    quit();
    if (wait(timeoutMs))
        return;
    UIF_ERROR("%s, work thread did not end within %lu ms, terminating it", "~UIFWorkThread", timeoutMs);
    terminate();
    wait();
}

void UIFWorkThread::run()
{
    exec();
}
