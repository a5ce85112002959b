#pragma once
// Thin layer over POSIX used by the logging library: a find-first / find-next directory search, a
// counting semaphore with a millisecond time-out and a small thread record. Exported from
// libPraxLogUtl for other users as well.

#include <stdint.h>
#include <time.h>
#include <pthread.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef OS_API
#define OS_API __attribute__((visibility("default")))
#endif

#define OS_WAIT_FOREVER 0xFFFFFFFFu

// ---- Directory search -------------------------------------------------------------------------
struct _finddata_t {
    uint32_t attrib;       // always 0
    int64_t time_create;   // status-change time
    int64_t time_access;
    int64_t time_write;    // modification time, seconds since 1970
    uint32_t size;         // low 32 bits of the size
    char name[260];        // the part after the last "/"
};

// Expands `pattern` (shell wildcards) and fills `data` from the first match (name order).
// Returns a handle, or -1 when nothing matches or the first match cannot be examined.
OS_API intptr_t _findfirst(const char* pattern, struct _finddata_t* data);
// 0, or -1 when there is no further match (or it cannot be examined).
OS_API int _findnext(intptr_t handle, struct _finddata_t* data);
// 0, or -1 for a null / invalid handle.
OS_API int _findclose(intptr_t handle);

// ---- Semaphore --------------------------------------------------------------------------------
typedef struct OSSemaphore OSSemaphore;

// 0; 2 when out of memory (*sem is then null); -1 for a null address.
OS_API int32_t OSSemaphore_Initial(OSSemaphore** sem, int32_t initialCount, int32_t maxCount);
// 0 when a unit was taken, -1 otherwise. OS_WAIT_FOREVER waits without limit, 0 only tries.
OS_API int32_t OSSemaphore_Get(OSSemaphore* sem, uint32_t timeoutMs);
// Adds a unit unless the count is at its maximum and wakes one waiter; 0.
OS_API int32_t OSSemaphore_Post(OSSemaphore* sem);
// Destroys and frees the semaphore and nulls the pointer; a null address is accepted. 0.
OS_API int32_t OSSemaphore_Release(OSSemaphore** sem);

// ---- Threads ----------------------------------------------------------------------------------
typedef int32_t (*OSThreadFunc)(void* arg);

typedef struct OSThreadParam {
    uint32_t stackSize;    // 0: the system default
    void* arg;
    uint32_t priority;     // 0..255 (clamped)
    OSThreadFunc func;
} OSThreadParam;

typedef struct OSThread {
    pthread_t handle;
    uint32_t priority;
    uint32_t stackSize;
    void* arg;
    volatile int32_t running;
    int32_t result;
    OSThreadFunc func;
} OSThread;

// Creates the process's thread-specific key once and notes the calling thread; 0, -1 on failure.
OS_API int32_t OSThread_KeyCreate(void);
// Keeps the key: it lives as long as the process (loggers made later still need it). 0.
OS_API int32_t OSThread_KeyDestroy(void);
// 0; 2 when out of memory; 3 for a null argument.
OS_API int32_t OSThread_Initial(OSThread** thread, const OSThreadParam* param);
// Starts the thread detached; -1 when it is already running or cannot start.
OS_API int32_t OSThread_Start(OSThread* thread);
OS_API void* OSThread_ThreadProc(void* thread);
// Not supported: stopping one thread by signal stops the whole process. Always -1.
OS_API int32_t OSThread_Suspend(OSThread* thread);
OS_API int32_t OSThread_Resume(OSThread* thread);
// When running: waits up to 1 second for it to end, then cancels it. 0.
OS_API int32_t OSThread_Terminate(OSThread* thread);
// As terminate, then frees the record and nulls the pointer. 0.
OS_API int32_t OSThread_Release(OSThread** thread);
// Waits until the thread stops (polling every 10 ms) for at most timeoutMs (OS_WAIT_FOREVER: no
// limit). 0 with the thread's result in *result (when not null), -1 when it still runs.
OS_API int32_t OSThread_WaitFor(OSThread* thread, uint32_t timeoutMs, int32_t* result);
OS_API OSThread* OSThread_GetCurrentHandle(void);
OS_API int32_t OSThread_GetPriority(OSThread* thread);
OS_API int32_t OSThread_SetPriority(OSThread* thread, int32_t priority);
OS_API int32_t OSThread_Yield(void);

#ifdef __cplusplus
}
#endif
