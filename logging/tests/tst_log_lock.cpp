// The logger's lock: exclusion under contention, time-outs, and sleeping takers each woken in turn
// (none left asleep while the lock is free), also after a taker gave up.
#include "LogTraceLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

TEST(LogLock, TakeTimesOutAndGiveWakesASleeper)
{
    tLogLock lock{};
    ASSERT_TRUE(LogLock_Take(&lock, 1000));

    auto start = Clock::now();
    EXPECT_FALSE(LogLock_Take(&lock, 300)) << "held by this thread: a second take waits its time out";
    long waited = ElapsedMs(start);
    EXPECT_GE(waited, 290);
    EXPECT_LT(waited, 2500);

    std::thread giver([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        LogLock_Give(&lock);
    });
    start = Clock::now();
    EXPECT_TRUE(LogLock_Take(&lock, 10000));
    EXPECT_LT(ElapsedMs(start), 5000);
    giver.join();
    LogLock_Give(&lock);
    EXPECT_EQ(lock.state.load(), 0) << "given back by its only taker, the lock is free and unmarked";
}

TEST(LogLock, ExcludesUnderContention)
{
    tLogLock lock{};
    long counter = 0;   // guarded by the lock alone
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                if (!LogLock_Take(&lock, 10000)) {
                    ++failures;
                    continue;
                }
                long v = counter;
                if (i % 64 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));   // others go to sleep
                counter = v + 1;
                LogLock_Give(&lock);
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(counter, 8 * 20000);
    EXPECT_EQ(lock.state.load(), 0);
}

// Several takers asleep behind a long hold, one of them giving up meanwhile: when the lock is given
// back, each remaining sleeper gets it in turn, long before its own time-out.
TEST(LogLock, EverySleeperIsWokenInTurnAfterOneGaveUp)
{
    for (int round = 0; round < 3; ++round) {
        tLogLock lock{};
        ASSERT_TRUE(LogLock_Take(&lock, 1000));
        std::atomic<int> took{0};
        std::vector<long> waitedMs(6, -1);
        std::vector<std::thread> sleepers;
        const auto start = Clock::now();
        for (int t = 0; t < 6; ++t) {
            sleepers.emplace_back([&, t] {
                if (LogLock_Take(&lock, 20000)) {
                    waitedMs[t] = ElapsedMs(start);
                    ++took;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    LogLock_Give(&lock);
                }
            });
        }
        std::thread quitter([&] { EXPECT_FALSE(LogLock_Take(&lock, 150)); });
        quitter.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(took.load(), 0) << "nobody takes a held lock";
        LogLock_Give(&lock);
        for (std::thread& s : sleepers)
            s.join();
        EXPECT_EQ(took.load(), 6);
        for (long ms : waitedMs)
            EXPECT_LT(ms, 10000) << "a sleeper was left asleep while the lock was free";
        EXPECT_EQ(lock.state.load(), 0);
    }
}

} // namespace
