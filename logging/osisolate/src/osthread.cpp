// Thread record: start detached, wait by polling, cancel as a last resort. The library itself
// starts no thread; these functions are exported for other users.
#include "osisolate.h"

#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

// Runs a caller's function on a detached thread and follows it through an OSThread record.
// OSThread_Start sets the running flag and hands the record to OSThread_ThreadProc, which stores
// the result and clears the flag; waiting means polling that flag, since a detached thread cannot
// be joined. The process-wide key lets code on such a thread find its own record. The record must
// outlive the thread, which writes to it at its end.
pthread_key_t g_threadKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
bool g_keyValid = false;
pthread_t g_creatorThread;
int g_creatorPolicy = 0;
struct sched_param g_creatorParam;

void CreateKey()
{
    g_keyValid = pthread_key_create(&g_threadKey, nullptr) == 0;
}

// The acquire load pairs with the release store at the end of OSThread_ThreadProc: whoever reads 0
// here after a normal end also sees the result stored before it.
bool IsRunning(const OSThread* t)
{
    return __atomic_load_n(&t->running, __ATOMIC_ACQUIRE) != 0;
}

} // namespace

int32_t OSThread_KeyCreate(void)
{
    // One key for the whole process, however many loggers are made: keys are a scarce resource.
    pthread_once(&g_keyOnce, CreateKey);
    g_creatorThread = pthread_self();
    pthread_getschedparam(g_creatorThread, &g_creatorPolicy, &g_creatorParam);
    return g_keyValid ? 0 : -1;
}

int32_t OSThread_KeyDestroy(void)
{
    // The key lives as long as the process: a logger made later would otherwise find it gone.
    return 0;
}

int32_t OSThread_Initial(OSThread** thread, const OSThreadParam* param)
{
    if (!thread || !param)
        return 3;
    *thread = nullptr;
    OSThread* t = static_cast<OSThread*>(calloc(1, sizeof(OSThread)));
    if (!t)
        return 2;
    t->priority = param->priority > 255 ? 255 : param->priority;
    t->stackSize = param->stackSize;
    t->arg = param->arg;
    t->func = param->func;
    *thread = t;
    return 0;
}

void* OSThread_ThreadProc(void* arg)
{
    OSThread* t = static_cast<OSThread*>(arg);
    if (g_keyValid)
        pthread_setspecific(g_threadKey, t);
    int32_t r = t->func ? t->func(t->arg) : 0;
    t->result = r;
    __atomic_store_n(&t->running, 0, __ATOMIC_RELEASE);
    return nullptr;
}

int32_t OSThread_Start(OSThread* t)
{
    if (!t || IsRunning(t))
        return -1;
    // The key has to exist before the thread does, because the thread files its record only when
    // g_keyValid is set.
    OSThread_KeyCreate();
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return -1;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (t->stackSize)
        pthread_attr_setstacksize(&attr, t->stackSize);
    // Set before the thread exists: a short function may finish and clear the flag before
    // pthread_create returns, and setting it afterwards would leave the record marked as running
    // for good.
    __atomic_store_n(&t->running, 1, __ATOMIC_RELEASE);
    int rc = pthread_create(&t->handle, &attr, OSThread_ThreadProc, t);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        __atomic_store_n(&t->running, 0, __ATOMIC_RELEASE);
        return -1;
    }
    return 0;
}

int32_t OSThread_Suspend(OSThread*)
{
    return -1;
}

int32_t OSThread_Resume(OSThread*)
{
    return -1;
}

int32_t OSThread_Terminate(OSThread* t)
{
    if (!t || !IsRunning(t))
        return 0;
    for (int i = 0; i < 100 && IsRunning(t); ++i)
        usleep(10000);
    if (IsRunning(t)) {
        pthread_cancel(t->handle);
        __atomic_store_n(&t->running, 0, __ATOMIC_RELEASE);
    }
    return 0;
}

int32_t OSThread_Release(OSThread** thread)
{
    if (!thread || !*thread)
        return 0;
    OSThread_Terminate(*thread);
    free(*thread);
    *thread = nullptr;
    return 0;
}

int32_t OSThread_WaitFor(OSThread* t, uint32_t timeoutMs, int32_t* result)
{
    if (!t)
        return -1;
    uint64_t waited = 0;
    while (IsRunning(t)) {
        if (timeoutMs != OS_WAIT_FOREVER && waited >= timeoutMs)
            return -1;
        // Time is counted in steps of at most 500 ms, the last one cut to what is left: 1200 ms
        // gives 500, 500 and 200. Each step sleeps in whole slices of 10 ms, so a limit of 25 ms
        // sleeps three times, about 30 ms.
        uint64_t step = 500;
        if (timeoutMs != OS_WAIT_FOREVER && timeoutMs - waited < step)
            step = timeoutMs - waited;
        // Poll in small slices so a short thread is noticed quickly.
        for (uint64_t slept = 0; slept < step && IsRunning(t); slept += 10)
            usleep(10000);
        waited += step;
    }
    if (result)
        *result = t->result;
    return 0;
}

// Null on a thread that OSThread_Start did not create, since only OSThread_ThreadProc stores a
// value under the key.
OSThread* OSThread_GetCurrentHandle(void)
{
    if (!g_keyValid)
        return nullptr;
    return static_cast<OSThread*>(pthread_getspecific(g_threadKey));
}

int32_t OSThread_GetPriority(OSThread* t)
{
    return t ? static_cast<int32_t>(t->priority) : -1;
}

int32_t OSThread_SetPriority(OSThread*, int32_t)
{
    return -1;
}

int32_t OSThread_Yield(void)
{
    sched_yield();
    return 0;
}
