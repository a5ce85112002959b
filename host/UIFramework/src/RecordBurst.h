#pragma once
// Rate limit for log records that outside input can repeat at will (a server sending bad frames):
// one place in the code writes at most Burst records per Window; the records it holds back are
// counted and the count is said with the next record that place writes. A flood then costs a few
// records a window instead of one per frame, and the earlier log files are not rotated away.

#include <chrono>
#include <cstdint>
#include <mutex>

namespace praxlog {

class RecordBurst {
public:
    static constexpr int Burst = 10;
    static constexpr int64_t WindowMs = 10000;

    // Whether a record may be written now; `suppressed` gets the number held back since the last
    // one written (0 when none), to be said with it.
    bool admit(int64_t nowMs, int& suppressed)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_windowStart < 0 || nowMs - m_windowStart >= WindowMs) {
            m_windowStart = nowMs;
            m_written = 0;
        }
        if (m_written >= Burst) {
            ++m_suppressed;
            return false;
        }
        ++m_written;
        suppressed = m_suppressed;
        m_suppressed = 0;
        return true;
    }

    static int64_t nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    std::mutex m_mutex;
    int64_t m_windowStart = -1;
    int m_written = 0;
    int m_suppressed = 0;
};

} // namespace praxlog

// PRAXLOG with a RecordBurst of its own call site: a record held back is not formatted at all.
#define PRAXLOG_LIMITED(M, LEVEL, ...)                                                                    \
    do {                                                                                                  \
        static praxlog::RecordBurst praxlogBurst_;                                                        \
        int praxlogSuppressed_ = 0;                                                                       \
        if (praxlogBurst_.admit(praxlog::RecordBurst::nowMs(), praxlogSuppressed_)) {                     \
            if (praxlogSuppressed_ > 0)                                                                   \
                PRAXLOG(M, LEVEL, "%d records like the next one were suppressed (at most %d in %d s)",    \
                        praxlogSuppressed_, praxlog::RecordBurst::Burst,                                  \
                        int(praxlog::RecordBurst::WindowMs / 1000));                                      \
            PRAXLOG(M, LEVEL, __VA_ARGS__);                                                               \
        }                                                                                                 \
    } while (0)
