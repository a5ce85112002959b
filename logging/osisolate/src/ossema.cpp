// Counting semaphore on a futex. A unit is taken or given back with one atomic operation when
// nobody waits; a caller that finds no unit spins briefly, then sleeps in the kernel on the count
// itself, so a post between its look and its sleep is never lost (the kernel compares the count
// before it sleeps). Deadlines are measured on the monotonic clock.
#include "osisolate.h"
#include "ospause.h"

#include <errno.h>
#include <linux/futex.h>
#include <new>
#include <stdlib.h>
#include <sys/syscall.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>

struct OSSemaphore {
    int32_t maxCount;
    std::atomic<int32_t> count;
    std::atomic<int32_t> waiters;
};

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t), "the futex word is the count itself");

namespace {

bool TryTake(OSSemaphore* s)
{
    int32_t c = s->count.load(std::memory_order_relaxed);
    while (c > 0) {
        if (s->count.compare_exchange_weak(c, c - 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    }
    return false;
}

int32_t* Word(std::atomic<int32_t>& a)
{
    return reinterpret_cast<int32_t*>(&a);
}

// Sleeps while the count is 0, until woken or the absolute monotonic deadline (null: none).
int FutexWait(OSSemaphore* s, const struct timespec* deadline)
{
    return static_cast<int>(syscall(SYS_futex, Word(s->count), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 0, deadline,
                                    nullptr, FUTEX_BITSET_MATCH_ANY));
}

void FutexWakeOne(OSSemaphore* s)
{
    syscall(SYS_futex, Word(s->count), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
}

} // namespace

int32_t OSSemaphore_Initial(OSSemaphore** sem, int32_t initialCount, int32_t maxCount)
{
    if (!sem)
        return -1;
    *sem = nullptr;
    void* mem = calloc(1, sizeof(OSSemaphore));
    if (!mem)
        return 2;
    OSSemaphore* s = new (mem) OSSemaphore;
    s->maxCount = maxCount;
    s->count.store(initialCount);
    s->waiters.store(0);
    *sem = s;
    return 0;
}

int32_t OSSemaphore_Get(OSSemaphore* s, uint32_t timeoutMs)
{
    if (!s)
        return -1;
    if (TryTake(s))
        return 0;
    if (timeoutMs == 0)
        return -1;
    // Spin for some tens of microseconds before sleeping: a logger's lock is held for well under a
    // microsecond per record, while a waiter that sleeps pays a wake-up of tens of microseconds, and
    // with many writers those wake-ups are what the slowest records are made of.
    for (int i = 0; i < 2048; ++i) {
        OSCpuRelax();
        if (s->count.load(std::memory_order_relaxed) > 0 && TryTake(s))
            return 0;
    }

    struct timespec deadline;
    const struct timespec* until = nullptr;
    if (timeoutMs != OS_WAIT_FOREVER) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        until = &deadline;
    }
    int32_t seen = s->count.load();
    if (seen > s->maxCount)
        syslog(LOG_DEBUG, "%s:%d: %ld, %ld", "osisolate/src/ossema", __LINE__, static_cast<long>(seen),
               static_cast<long>(s->maxCount));

    // A waiter counts itself before it looks at the count: either it sees the unit or the poster
    // sees the waiter and wakes it.
    s->waiters.fetch_add(1);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    int32_t result = 0;
    while (!TryTake(s)) {
        if (FutexWait(s, until) != 0 && errno == ETIMEDOUT) {
            result = -1;
            break;
        }
    }
    s->waiters.fetch_sub(1);
    return result;
}

int32_t OSSemaphore_Post(OSSemaphore* s)
{
    if (!s)
        return -1;
    int32_t c = s->count.load(std::memory_order_relaxed);
    while (c < s->maxCount) {
        if (s->count.compare_exchange_weak(c, c + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
            break;
    }
    if (s->waiters.load(std::memory_order_seq_cst) > 0)
        FutexWakeOne(s);
    return 0;
}

int32_t OSSemaphore_Release(OSSemaphore** sem)
{
    if (!sem || !*sem)
        return 0;
    OSSemaphore* s = *sem;
    s->~OSSemaphore();
    free(s);
    *sem = nullptr;
    return 0;
}
