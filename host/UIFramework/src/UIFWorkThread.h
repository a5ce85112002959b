#pragma once
// The host's one work thread. Reply and event processors of plug-ins that set useWorkThread run
// here, one job at a time, in the order the jobs were queued.

#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QThread>

#include <atomic>
#include <functional>

// A job: a callable that owns copies of everything it needs.
typedef std::function<void()> HDLR_WORKER_DOPROC;
Q_DECLARE_METATYPE(HDLR_WORKER_DOPROC)

class UIFWorkThreadWorker : public QObject {
    Q_OBJECT
public:
    explicit UIFWorkThreadWorker(const std::atomic<bool>* stopping) : QObject(nullptr), stopping(stopping) {}

public slots:
    // Runs one job (queued to this object, so on the work thread). Once the thread is being
    // stopped, jobs still in the queue are dropped instead: they would call into a host and
    // plug-ins that are going away.
    void CommandProcWorkProc(HDLR_WORKER_DOPROC workProc);

private:
    const std::atomic<bool>* stopping;
};

class UIFWorkThread : public QThread {
public:
    // Makes the worker, moves it to this thread and starts the thread.
    UIFWorkThread();
    // Stops the thread (see Stop) and deletes the worker. The owner must not delete an object whose
    // Stop returned false: its thread may still be inside the worker and the plug-ins it called.
    ~UIFWorkThread() override;

    UIFWorkThreadWorker* Worker() const { return worker.data(); }

    // Queues a job to the worker; false once the thread is stopping.
    bool Post(HDLR_WORKER_DOPROC job);

    // Lets the running job finish, drops every queued one and ends the thread. Waits up to
    // `timeoutMs` for the running job; a thread that does not end by then is terminated (logged)
    // and waited for up to TerminateWaitMs more: a job that never reaches a cancellation point
    // (spinning, or blocked on a mutex) cannot be ended, and must not hang the caller for ever.
    // True when the thread has ended; false (logged) when it still runs. Safe to call more than once.
    bool Stop(unsigned long timeoutMs = 5000);

    static constexpr unsigned long TerminateWaitMs = 5000;

    // True from the start of Stop on; jobs that wait for the GUI thread give up when it is set.
    bool IsStopping() const { return stopping.load(); }

protected:
    void run() override;

private:
    friend class UIFWorkThreadWorker;
    static void AllowTermination(bool on) { setTerminationEnabled(on); }

    std::atomic<bool> stopping{false};
    QSharedPointer<UIFWorkThreadWorker> worker;
    QMetaMethod procMethod; // the worker's CommandProcWorkProc
};
