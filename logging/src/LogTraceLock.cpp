#include "LogTraceLock.h"
#include "../osisolate/src/ospause.h"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

int32_t* Word(tLogLock* lock)
{
    return reinterpret_cast<int32_t*>(&lock->state);
}

bool TryFree(tLogLock* lock)
{
    int32_t expected = 0;
    return lock->state.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
}

} // namespace

bool LogLock_Take(tLogLock* lock, uint32_t timeoutMs)
{
    // Looked at before the exchange: a failed compare-and-swap still takes the line for writing, away
    // from the holder, which needs it to give the lock back.
    if (lock->state.load(std::memory_order_relaxed) == 0 && TryFree(lock))
        return true;
    // Spin for some tens of microseconds before sleeping: the lock is held for about a microsecond
    // per record, while a taker that sleeps pays a wake-up of tens of microseconds, and with many
    // writers those wake-ups are what the slowest records are made of.
    for (int i = 0; i < 2048; ++i) {
        OSCpuRelax();
        if (lock->state.load(std::memory_order_relaxed) == 0 && TryFree(lock))
            return true;
    }

    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // A taker about to sleep marks the lock 2 (so that its holder wakes someone), and so does a woken
    // one that finds it held again: while any taker sleeps, the lock is marked or a woken taker is on
    // its way to mark it. Taken this way it stays marked, as other takers may still sleep.
    int32_t seen = lock->state.exchange(2, std::memory_order_acquire);
    while (seen != 0) {
        if (syscall(SYS_futex, Word(lock), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 2, &deadline, nullptr,
                    FUTEX_BITSET_MATCH_ANY) != 0 &&
            errno == ETIMEDOUT) {
            // A taker that gives up may have used up the wake meant for another sleeper: it leaves the
            // lock marked, so that the holder wakes the next one.
            return lock->state.exchange(2, std::memory_order_acquire) == 0;
        }
        seen = lock->state.exchange(2, std::memory_order_acquire);
    }
    return true;
}

void LogLock_Give(tLogLock* lock)
{
    if (lock->state.exchange(0, std::memory_order_release) == 2)
        syscall(SYS_futex, Word(lock), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
}
