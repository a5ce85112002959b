#pragma once
// The host's one work thread. Reply and event processors of plug-ins that set useWorkThread run
// here, one job at a time, in the order the jobs were queued.
//
// Jobs wait in a queue of their own; the thread's event loop is woken once for a run of them and
// works through up to a batch before it lets its other events in. Posting costs a lock and, when
// the queue was idle, one event: a burst of server events does not pay one event-loop turn each.

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

// A job: a callable that owns copies of everything it needs.
typedef std::function<void()> HDLR_WORKER_DOPROC;
Q_DECLARE_METATYPE(HDLR_WORKER_DOPROC)

class UIFWorkThread;

// Guards the job queue. Held for a push or a pop only: a thread that finds it taken spins (and
// yields) rather than sleep in the kernel, so that a burst of jobs costs no system call per job.
class UIFQueueLock {
public:
    void lock()
    {
        for (int spins = 0; flag.test_and_set(std::memory_order_acquire); ++spins)
            if (spins >= 64)
                QThread::yieldCurrentThread();
    }
    void unlock() { flag.clear(std::memory_order_release); }

private:
    std::atomic_flag flag = ATOMIC_FLAG_INIT;
};

class UIFWorkThreadWorker : public QObject {
    Q_OBJECT
public:
    explicit UIFWorkThreadWorker(UIFWorkThread* owner) : QObject(nullptr), owner(owner) {}

public slots:
    // Runs one job on the work thread. Once the thread is being stopped, jobs are dropped instead:
    // they would call into a host and plug-ins that are going away.
    void CommandProcWorkProc(HDLR_WORKER_DOPROC workProc);

protected:
    // The wake-up event: runs the queued jobs, in order, through CommandProcWorkProc.
    bool event(QEvent* e) override;

private:
    void RunQueue();

private:
    UIFWorkThread* owner;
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

    // Lets the running job finish, drops every queued one and ends the thread; the thread's stop is
    // requested (QThread::requestInterruption) so that a job waiting on the GUI thread gives up. Waits up to
    // `timeoutMs` for the running job; a thread that does not end by then is terminated (logged)
    // and waited for up to TerminateWaitMs more: a job that never reaches a cancellation point
    // (spinning, or blocked on a mutex) cannot be ended, and must not hang the caller for ever.
    // True when the thread has ended; false (logged) when it still runs. Safe to call more than once.
    bool Stop(unsigned long timeoutMs = 5000);

    static constexpr unsigned long TerminateWaitMs = 5000;
    // Jobs run in one event-loop turn at most.
    static constexpr int BatchSize = 64;
    // How long the worker waits for the next job before it sleeps until woken.
    static constexpr qint64 IdleWaitNs = 30000;

    // True from the start of Stop on; jobs that wait for the GUI thread give up when it is set.
    bool IsStopping() const { return stopping.load(); }

protected:
    void run() override;

private:
    friend class UIFWorkThreadWorker;
    static void AllowTermination(bool on) { setTerminationEnabled(on); }
    // Moves up to `most` queued jobs into `batch`, waiting up to IdleWaitNs for one to come; false
    // when none came (the worker is then no longer awake) or the thread is stopping.
    bool TakeBatch(std::deque<HDLR_WORKER_DOPROC>& batch, int most);
    // Asks the worker to run the queue (an event to its thread).
    void Wake();

    std::atomic<bool> stopping{false};
    QSharedPointer<UIFWorkThreadWorker> worker;
    UIFQueueLock queueLock;
    std::deque<HDLR_WORKER_DOPROC> queue; // under queueLock
    bool awake = false;                   // under queueLock: a run of the queue is asked for or going on
    std::atomic<int> queued{0};           // the queue's length, for the worker's wait without the lock
};
