// Live reconfiguration of the process-wide logger. Another process sends SIGUSR2 and then one
// settings message on the System V queue of this process ("KvLG" plus its pid); this process creates
// the queue when the signal arrives, takes one message and applies it.
//
// A signal handler may run on any thread, in the middle of malloc, stdio or a record being written
// under the logger's lock, so the handler only posts a semaphore. A watcher thread, started when
// the library is loaded and deaf to every signal, does the queue, file and library work and changes
// the logger under its lock like any other writer.
#include "LogTraceHandle.h"
#include "LogTraceMessage.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <mutex>

extern "C" {
void (*g_pfPrevHandler)(int) = SIG_DFL;
}

namespace {

const uint32_t kWindowMs = 2000;   // how long either side waits for the other
const uint32_t kPollMs = 16;
const int32_t kMaxPendingWakes = 16;

// The disposition in force before the library's handler, in full (handler form, mask, flags);
// g_pfPrevHandler mirrors its handler for outside readers.
struct sigaction g_prevAction;
bool g_handlerInstalled = false;
// Set while the previous handler runs: a signal it raises again is not counted as a new request.
volatile sig_atomic_t g_nesting = 0;

OSSemaphore* g_wake = nullptr;     // one unit per signal, up to kMaxPendingWakes
pthread_t g_watcher;
bool g_watcherStarted = false;
pid_t g_watcherPid = 0;            // a forked child has no watcher thread to stop
volatile bool g_stopping = false;
// The watcher and LogTrace_HandleSignal on a caller's thread take turns on the queue.
std::mutex g_receiveTurn;

uint64_t NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void SleepMs(uint32_t ms)
{
    struct timespec ts = {0, static_cast<long>(ms) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool Stopping()
{
    return __atomic_load_n(&g_stopping, __ATOMIC_RELAXED);
}

// The queue to wait on. Made here with room for this user only; one that exists already is used
// only when this user made and owns it and it grants nothing to others, since anything written
// into it decides which folder this process logs into and which libraries it loads.
// -1 with *foreign set: a queue of someone else holds the key.
// Whether the queue belongs to `owner` (who made it and who owns it) and grants nothing to others.
bool QueueIsPrivateTo(int id, uid_t owner)
{
    struct msqid_ds ds;
    if (msgctl(id, IPC_STAT, &ds) != 0)
        return false;
    return ds.msg_perm.uid == owner && ds.msg_perm.cuid == owner && (ds.msg_perm.mode & 0777) == 0600;
}

int OpenOwnQueue(bool* foreign)
{
    *foreign = false;
    const key_t key = LT_MSGQ_KEY_OF(getpid());
    int id = msgget(key, IPC_CREAT | IPC_EXCL | 0600);
    if (id >= 0 || errno != EEXIST)
        return id;
    *foreign = true;
    id = msgget(key, 0);
    if (id < 0 || !QueueIsPrivateTo(id, geteuid()))
        return -1;
    *foreign = false;
    return id;
}

// Takes one message within the window. 0, 22 (no queue of our own could be made), 23 (nothing
// came, or the key is held by someone else's queue), 24 (a message of another type). Our queue is
// removed in every case.
int32_t ReceiveMessage(tLogTraceReconfig* out)
{
    bool foreign = false;
    int id = OpenOwnQueue(&foreign);
    if (id < 0)
        return foreign ? LT_ERR_MSGQ_TIMEOUT : LT_ERR_MSGQ_CREATE;
    int32_t rc = LT_ERR_MSGQ_TIMEOUT;
    uint64_t start = NowMs();
    for (;;) {
        tLogTraceMessage msg;
        memset(&msg, 0, sizeof(msg));
        // MSG_NOERROR: a longer message is cut to the layout rather than left to block the queue.
        ssize_t n = msgrcv(id, &msg, sizeof(msg.text), 0, IPC_NOWAIT | MSG_NOERROR);
        if (n >= 0) {
            rc = LT_ERR_MSGQ_TYPE;
            if (msg.type == static_cast<long>(getpid())) {
                LogTrace_DecodeMessage(msg.text, static_cast<size_t>(n), out);
                rc = LT_OK;
            }
            break;
        }
        if (errno != ENOMSG && errno != EINTR)
            break;
        if (NowMs() - start >= kWindowMs || Stopping())
            break;
        SleepMs(kPollMs);
    }
    msgctl(id, IPC_RMID, nullptr);
    return rc;
}

tLogTraceHandle* GlobalLogger()
{
    tLogTraceHandle* L = static_cast<tLogTraceHandle*>(g_tGlobalInterface.handle);
    return L;
}

// Applies a received message to the process-wide logger under its lock. A settings path is applied
// as LogTrace_SetInitCaller does (its init calls outside the lock) and left pending for the next
// check step; a message without one sets the folder, module 0's level, the cycle and the records
// per file, and clears a pending path.
int32_t ApplyMessage(const tLogTraceReconfig& m)
{
    tLogTraceHandle* L = GlobalLogger();
    if (!L)
        return LT_ERR_NO_HANDLE;
    if (m.settingsPath[0]) {
        int32_t rc = LogTrace_SetInitCaller(m.settingsPath);
        if (rc != LT_OK)
            return rc;
    }
    if (!LogLock_Take(&L->lock, LT_LOCK_WAIT_MS))
        return LT_ERR_LOCK_TIMEOUT;
    if (m.settingsPath[0]) {
        LogTrace_SetPendingSettings(L, m.settingsPath);
    } else {
        if (m.folder[0])
            LogTrace_ApplyOptionLocked(L, LT_OPT_LOG_FOLDER, const_cast<char*>(m.folder), nullptr);
        if (m.level >= 0)
            LogTrace_ApplyOptionLocked(L, LT_OPT_MODULE_MAX_LEVEL, reinterpret_cast<void*>(static_cast<intptr_t>(m.level)),
                                       nullptr);
        if (m.maxSequence > 0)
            LogTrace_ApplyOptionLocked(L, LT_OPT_MAX_SEQUENCE,
                                       reinterpret_cast<void*>(static_cast<intptr_t>(m.maxSequence)), nullptr);
        if (m.maxOperPerFile > 0)
            LogTrace_ApplyOptionLocked(L, LT_OPT_MAX_OPER_PER_FILE,
                                       reinterpret_cast<void*>(static_cast<intptr_t>(m.maxOperPerFile)), nullptr);
        LogTrace_SetPendingSettings(L, "");
    }
    LogLock_Give(&L->lock);
    return LT_OK;
}

// One request: receive and apply. A failed receive changes nothing.
int32_t HandleOneRequest()
{
    std::lock_guard<std::mutex> turn(g_receiveTurn);
    tLogTraceReconfig m;
    int32_t rc = ReceiveMessage(&m);
    if (rc != LT_OK)
        return rc;
    return ApplyMessage(m);
}

void* WatcherMain(void*)
{
    for (;;) {
        OSSemaphore_Get(g_wake, OS_WAIT_FOREVER);
        if (Stopping())
            break;
        HandleOneRequest();
    }
    return nullptr;
}

// Async-signal-safe: a semaphore post (atomics and one futex call) and the previous handler.
void OnSignal(int sig, siginfo_t* info, void* context)
{
    int savedErrno = errno;
    if (!g_nesting)
        OSSemaphore_Post(g_wake);
    g_nesting = 1;
    if (g_prevAction.sa_flags & SA_SIGINFO) {
        if (g_prevAction.sa_sigaction)
            g_prevAction.sa_sigaction(sig, info, context);
    } else if (g_prevAction.sa_handler != SIG_DFL && g_prevAction.sa_handler != SIG_IGN) {
        g_prevAction.sa_handler(sig);
    }
    g_nesting = 0;
    errno = savedErrno;
}

bool StartWatcher()
{
    return LogTrace_StartThreadWithoutSignals(&g_watcher, WatcherMain);
}

} // namespace

void LogTrace_StartReconfiguration(void)
{
    if (OSSemaphore_Initial(&g_wake, 0, kMaxPendingWakes) != 0 || !g_wake)
        return;
    g_watcherStarted = StartWatcher();
    g_watcherPid = getpid();

    struct sigaction ours;
    memset(&ours, 0, sizeof(ours));
    ours.sa_sigaction = OnSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    if (sigaction(SIGUSR2, &ours, &g_prevAction) == 0) {
        g_handlerInstalled = true;
        g_pfPrevHandler = g_prevAction.sa_handler;
    }
}

void LogTrace_StopReconfiguration(void)
{
    // The handler's code leaves with the library: give the signal back to whoever had it, unless
    // someone installed another handler after us.
    if (g_handlerInstalled) {
        struct sigaction current;
        if (sigaction(SIGUSR2, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
            current.sa_sigaction == OnSignal)
            sigaction(SIGUSR2, &g_prevAction, nullptr);
        g_handlerInstalled = false;
    }
    if (g_watcherStarted && g_watcherPid == getpid()) {
        __atomic_store_n(&g_stopping, true, __ATOMIC_RELAXED);
        OSSemaphore_Post(g_wake);
        pthread_join(g_watcher, nullptr);
    }
    g_watcherStarted = false;
    if (g_watcherPid == getpid())
        OSSemaphore_Release(&g_wake);
}

extern "C" int32_t LogTrace_HandleSignal(void)
{
    if (g_nesting)
        return LT_OK;
    return HandleOneRequest();
}

namespace {

// Whose queue the target makes: its own user's. A caller that is not root can signal only processes
// of its own user; root reads the owner of the process.
bool TargetUser(pid_t pid, uid_t* user)
{
    uid_t me = geteuid();
    if (me != 0) {
        *user = me;
        return true;
    }
    char path[32];
    snprintf(path, sizeof(path), "/proc/%d", static_cast<int>(pid));
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    *user = st.st_uid;
    return true;
}

} // namespace

extern "C" int32_t LogTrace_InjectOtherProcessEx(int32_t pid, int32_t level, int32_t maxSequence,
                                                 int32_t maxOperPerFile, const char* settingsPath, const char* folder)
{
    // 0 and negative ids name process groups or every process there is.
    if (pid <= 0)
        return LT_ERR_NULL_ARG;
    uid_t owner = 0;
    if (kill(static_cast<pid_t>(pid), SIGUSR2) != 0 || !TargetUser(static_cast<pid_t>(pid), &owner))
        return LT_ERR_NO_TARGET;
    tLogTraceMessage msg;
    LogTrace_EncodeMessage(pid, level, maxSequence, maxOperPerFile, settingsPath, folder, &msg);
    const key_t key = LT_MSGQ_KEY_OF(pid);
    uint64_t start = NowMs();
    while (NowMs() - start < kWindowMs) {
        int id = msgget(key, 0);
        if (id >= 0) {
            // The message names a settings document and a folder: it goes only where nobody but the
            // target's user can read it or put something of their own beside it.
            if (!QueueIsPrivateTo(id, owner))
                return LT_ERR_MSGQ_FOREIGN;
            if (msgsnd(id, &msg, sizeof(msg.text), IPC_NOWAIT) == 0)
                return LT_OK;
            // A full queue is waited out within the window; a queue that went away is looked for again.
            if (errno != EAGAIN && errno != EINTR && errno != EIDRM)
                return LT_ERR_MSGQ_SEND;
        }
        SleepMs(kPollMs);
    }
    return LT_ERR_MSGQ_TIMEOUT;
}

extern "C" void LogTrace_InjectOtherProcess(int32_t pid, int32_t level, int32_t maxSequence, int32_t maxOperPerFile,
                                            const char* settingsPath, const char* folder)
{
    LogTrace_InjectOtherProcessEx(pid, level, maxSequence, maxOperPerFile, settingsPath, folder);
}
