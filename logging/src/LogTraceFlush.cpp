// Records reach the disk even when nothing else is written after them, and when the process dies.
//
// A record waits in its logger's buffer for the next ones, so that a busy program writes its log in
// large blocks. Left alone, a quiet program's last records would wait until the buffer fills or the
// logger closes, and a crash would take them with it. So:
// - fatal and error records are written at once by their writer (see WriteRecord);
// - the first other record after a write arms a flusher thread of the library, which writes the
//   buffer out about half a second later (the writer only stores a time and, once per arming, wakes
//   the thread: nothing more per record);
// - a fatal signal (segmentation fault, bus error, abort ...) writes every buffer with plain write
//   calls, the only work a handler can do safely in a process in any state, and then lets the
//   signal do what it did before (the previous handler, or the default action that ends the process).
//
// The loggers are kept in a fixed table of atomic pointers, so that the signal handler can walk it
// without a lock. A logger that finds no room writes every record at once.
#include "LogTraceHandle.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

const int kSlots = 64;
const uint64_t kFlushDelayMs = 500;
// How long the flusher waits for a logger's lock before it tries again on its next round.
const uint32_t kLockWaitMs = 100;
const uint64_t kRetryMs = 20;

std::atomic<tLogTraceHandle*> g_loggers[kSlots];
// Held while a slot is filled or emptied and while the flusher works on a logger of the table, so
// that a logger is never freed under the flusher.
pthread_mutex_t g_tableGate = PTHREAD_MUTEX_INITIALIZER;

// The flusher thread and its wake-up.
pthread_mutex_t g_wakeGate = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_wakeCond;
bool g_condReady = false;
bool g_wakeup = false;
bool g_stop = false;
bool g_running = false;
pthread_t g_thread;

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
const int kFatalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
struct sigaction g_prevFatal[kFatalCount];
bool g_fatalInstalled[kFatalCount];
volatile sig_atomic_t g_inFatal = 0;

uint64_t RealMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void InitCond()
{
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&g_wakeCond, &attr);
    pthread_condattr_destroy(&attr);
    g_condReady = true;
}

// Writes one logger's buffer out when it has waited long enough; how long until it is due
// otherwise (0: nothing waits).
uint64_t FlushIfDue(tLogTraceHandle* L, uint64_t now)
{
    if (!__atomic_load_n(&L->flushArmed, __ATOMIC_RELAXED))
        return 0;
    uint64_t armed = __atomic_load_n(&L->armedAtMs, __ATOMIC_RELAXED);
    // A clock set back counts as due.
    if (now >= armed && now - armed < kFlushDelayMs)
        return kFlushDelayMs - (now - armed);
    if (!LogLock_Take(&L->lock, kLockWaitMs))
        return kRetryMs;
    LogTrace_FlushLocked(L);
    __atomic_store_n(&L->flushArmed, 0, __ATOMIC_RELAXED);
    LogLock_Give(&L->lock);
    return 0;
}

void* FlusherMain(void*)
{
    uint64_t waitMs = 0;   // 0: until woken
    for (;;) {
        pthread_mutex_lock(&g_wakeGate);
        if (!g_wakeup && !g_stop) {
            if (waitMs == 0) {
                pthread_cond_wait(&g_wakeCond, &g_wakeGate);
            } else {
                struct timespec until;
                clock_gettime(CLOCK_MONOTONIC, &until);
                until.tv_sec += static_cast<time_t>(waitMs / 1000);
                until.tv_nsec += static_cast<long>(waitMs % 1000) * 1000000L;
                if (until.tv_nsec >= 1000000000L) {
                    until.tv_sec += 1;
                    until.tv_nsec -= 1000000000L;
                }
                pthread_cond_timedwait(&g_wakeCond, &g_wakeGate, &until);
            }
        }
        g_wakeup = false;
        bool stop = g_stop;
        pthread_mutex_unlock(&g_wakeGate);
        if (stop)
            break;

        waitMs = 0;
        uint64_t now = RealMs();
        for (int i = 0; i < kSlots; ++i) {
            if (!g_loggers[i].load(std::memory_order_relaxed))
                continue;
            pthread_mutex_lock(&g_tableGate);
            if (tLogTraceHandle* L = g_loggers[i].load(std::memory_order_acquire)) {
                uint64_t due = FlushIfDue(L, now);
                if (due && (waitMs == 0 || due < waitMs))
                    waitMs = due;
            }
            pthread_mutex_unlock(&g_tableGate);
        }
    }
    return nullptr;
}

bool StartFlusher()
{
    return LogTrace_StartThreadWithoutSignals(&g_thread, FlusherMain);
}

// A forked child has no flusher: the next record there starts one. The buffers it inherited hold
// records of the parent, which the parent writes: the child forgets them rather than write them twice.
void AfterForkInChild()
{
    pthread_mutex_init(&g_tableGate, nullptr);
    pthread_mutex_init(&g_wakeGate, nullptr);
    if (g_condReady)
        InitCond();
    g_running = false;
    g_wakeup = false;
    g_stop = false;
    for (int i = 0; i < kSlots; ++i) {
        if (tLogTraceHandle* L = g_loggers[i].load(std::memory_order_relaxed)) {
            L->fileUsed = 0;
            L->flushArmed = 0;
        }
    }
}

// Async-signal-safe: loads, write and sigaction only.
void OnFatalSignal(int sig, siginfo_t* info, void* context)
{
    (void)context;
    int savedErrno = errno;
    if (!g_inFatal) {
        g_inFatal = 1;
        for (int i = 0; i < kSlots; ++i) {
            tLogTraceHandle* L = g_loggers[i].load(std::memory_order_acquire);
            if (!L || !L->fileOpen || L->fileUsed == 0)
                continue;
            const char* data = L->fill;
            size_t size = L->fileUsed;
            L->fileUsed = 0;
            while (size > 0) {
                ssize_t n = write(L->fileFd, data, size);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                data += n;
                size -= static_cast<size_t>(n);
            }
        }
    }
    for (int k = 0; k < kFatalCount; ++k) {
        if (kFatalSignals[k] != sig)
            continue;
        sigaction(sig, &g_prevFatal[k], nullptr);
        g_fatalInstalled[k] = false;
    }
    // A signal sent by a process (kill, raise, abort) is raised again and reaches the previous
    // disposition when this handler returns; a fault happens again at the same instruction.
    if (!info || info->si_code <= 0)
        raise(sig);
    errno = savedErrno;
}

} // namespace

bool LogTrace_StartThreadWithoutSignals(pthread_t* thread, void* (*main)(void*))
{
    // The thread inherits a mask that blocks every signal, so no handler ever runs on it.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    bool ok = pthread_create(thread, nullptr, main, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

bool LogTrace_RegisterLogger(tLogTraceHandle* logger)
{
    bool placed = false;
    pthread_mutex_lock(&g_tableGate);
    for (int i = 0; i < kSlots && !placed; ++i) {
        if (!g_loggers[i].load(std::memory_order_relaxed)) {
            g_loggers[i].store(logger, std::memory_order_release);
            placed = true;
        }
    }
    pthread_mutex_unlock(&g_tableGate);
    return placed;
}

void LogTrace_UnregisterLogger(tLogTraceHandle* logger)
{
    pthread_mutex_lock(&g_tableGate);
    for (int i = 0; i < kSlots; ++i)
        if (g_loggers[i].load(std::memory_order_relaxed) == logger)
            g_loggers[i].store(nullptr, std::memory_order_release);
    pthread_mutex_unlock(&g_tableGate);
}

void LogTrace_ArmFlush(tLogTraceHandle* logger, uint64_t nowMs)
{
    __atomic_store_n(&logger->armedAtMs, nowMs, __ATOMIC_RELAXED);
    __atomic_store_n(&logger->flushArmed, 1, __ATOMIC_RELEASE);
    pthread_mutex_lock(&g_wakeGate);
    if (!g_condReady)
        InitCond();
    if (!g_running && !g_stop)
        g_running = StartFlusher();
    g_wakeup = true;
    pthread_cond_signal(&g_wakeCond);
    bool running = g_running;
    pthread_mutex_unlock(&g_wakeGate);
    // Without a flusher the record must not wait for one.
    if (!running)
        LogTrace_FlushLocked(logger);
}

void LogTrace_StartFlushing(void)
{
    static bool forkHandled = false;
    if (!forkHandled)
        forkHandled = pthread_atfork(nullptr, nullptr, AfterForkInChild) == 0;
    struct sigaction ours;
    memset(&ours, 0, sizeof(ours));
    ours.sa_sigaction = OnFatalSignal;
    // On the alternate stack when the program has one: a stack overflow is one of these faults.
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    for (int k = 0; k < kFatalCount; ++k) {
        struct sigaction prev;
        if (sigaction(kFatalSignals[k], nullptr, &prev) != 0)
            continue;
        // A signal the program ignores stays ignored.
        if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler == SIG_IGN)
            continue;
        if (sigaction(kFatalSignals[k], &ours, &g_prevFatal[k]) == 0)
            g_fatalInstalled[k] = true;
    }
}

void LogTrace_StopFlushing(void)
{
    // The handlers' code leaves with the library: the signals go back to whoever had them, unless
    // someone installed another handler after us.
    for (int k = 0; k < kFatalCount; ++k) {
        if (!g_fatalInstalled[k])
            continue;
        struct sigaction current;
        if (sigaction(kFatalSignals[k], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
            current.sa_sigaction == OnFatalSignal)
            sigaction(kFatalSignals[k], &g_prevFatal[k], nullptr);
        g_fatalInstalled[k] = false;
    }
    pthread_mutex_lock(&g_wakeGate);
    bool running = g_running;
    g_stop = true;
    if (g_condReady)
        pthread_cond_signal(&g_wakeCond);
    pthread_mutex_unlock(&g_wakeGate);
    if (running)
        pthread_join(g_thread, nullptr);
    pthread_mutex_lock(&g_wakeGate);
    g_running = false;
    pthread_mutex_unlock(&g_wakeGate);
}
