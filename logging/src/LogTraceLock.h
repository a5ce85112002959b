// The logger's lock: taken by a passing check and given back by its output, by the option setter and
// by the settings paths. Built on a futex word of three states (free, held, held with a thread that
// may be asleep on it), so that giving it back makes a system call only when a thread went to sleep
// on it since it was last given back: while a woken thread has not yet run, the lock passes between
// the other writers without waking anyone again.
#pragma once

#include <atomic>
#include <cstdint>

struct tLogLock {
    std::atomic<int32_t> state;   // 0 free, 1 held, 2 held and a thread may be asleep on it
};

static_assert(sizeof(tLogLock) == sizeof(int32_t), "the futex word is the state itself");

// Takes the lock; false when it was not had within `timeoutMs` milliseconds.
bool LogLock_Take(tLogLock* lock, uint32_t timeoutMs);
// Gives the lock back; wakes one sleeping taker when one may be asleep.
void LogLock_Give(tLogLock* lock);
