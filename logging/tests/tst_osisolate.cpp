// The OS layer: semaphore time-outs and counting, directory search.
#include "osisolate.h"
#include "LogTestUtil.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

TEST(OSSemaphore, GetTimesOutAndPostWakesWaiter)
{
    OSSemaphore* sem = nullptr;
    // The semaphore starts with one unit and holds at most one, so the first Get succeeds and the
    // next finds nothing.
    ASSERT_EQ(OSSemaphore_Initial(&sem, 1, 1), 0);
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(OSSemaphore_Get(sem, 3000), 0);
    EXPECT_EQ(OSSemaphore_Get(sem, 0), -1) << "time-out 0 only tries";

    auto start = Clock::now();
    EXPECT_EQ(OSSemaphore_Get(sem, 300), -1);
    long waited = ElapsedMs(start);
    // The lower bound gives 10 ms of slack under the 300 ms time-out for timer rounding; the upper
    // one tolerates a busy machine.
    EXPECT_GE(waited, 290);
    EXPECT_LT(waited, 2000);

    // The post comes after about 100 ms while the waiter allows 3000. Finishing below 2000 shows
    // that the post woke it.
    std::thread poster([sem] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        OSSemaphore_Post(sem);
    });
    start = Clock::now();
    EXPECT_EQ(OSSemaphore_Get(sem, 3000), 0);
    EXPECT_LT(ElapsedMs(start), 2000);
    poster.join();

    // This unit must be there first, or the endless wait on the next line would hang the test.
    OSSemaphore_Post(sem);
    EXPECT_EQ(OSSemaphore_Get(sem, OS_WAIT_FOREVER), 0);
    EXPECT_EQ(OSSemaphore_Release(&sem), 0);
    EXPECT_EQ(sem, nullptr);
    EXPECT_EQ(OSSemaphore_Release(nullptr), 0);
}

TEST(OSSemaphore, PostOnFullSemaphoreKeepsMaximum)
{
    OSSemaphore* sem = nullptr;
    ASSERT_EQ(OSSemaphore_Initial(&sem, 1, 1), 0);
    // The one unit is still free here, so both posts meet a full semaphore.
    OSSemaphore_Post(sem);
    OSSemaphore_Post(sem);
    EXPECT_EQ(OSSemaphore_Get(sem, 0), 0);
    EXPECT_EQ(OSSemaphore_Get(sem, 0), -1) << "two posts on a full semaphore must not add units";
    OSSemaphore_Release(&sem);
}

TEST(OSSemaphore, ExcludesUnderContention)
{
    OSSemaphore* sem = nullptr;
    ASSERT_EQ(OSSemaphore_Initial(&sem, 1, 1), 0);
    long counter = 0;   // guarded by the semaphore alone
    int failures = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                if (OSSemaphore_Get(sem, 3000) != 0) {
                    // This thread holds no unit here, so the shared count needs an atomic add. The
                    // continue also skips the Post, which would otherwise hand out a unit nobody
                    // took.
                    __atomic_add_fetch(&failures, 1, __ATOMIC_RELAXED);
                    continue;
                }
                // Read and write are separate steps on a plain long. Two holders at once could
                // both read 7 and both store 8, leaving the total below 160000.
                long v = counter;
                if (i % 64 == 0)
                    std::this_thread::yield();   // widen the window for a second holder
                counter = v + 1;
                OSSemaphore_Post(sem);
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(counter, 8 * 20000);
    OSSemaphore_Release(&sem);
}

TEST(OSFind, FirstNextClose)
{
    lt::TempDir dir;
    EXPECT_EQ(_findfirst((dir / "*.log").c_str(), nullptr), -1);

    // The names are created out of order, so the sorted list expected below must come from the
    // search. d.txt must be filtered out by the pattern.
    for (const char* name : {"b.log", "a.log", "c.log", "d.txt"})
        lt::WriteAll(dir / name, "xyz");
    struct _finddata_t data;
    intptr_t h = _findfirst((dir / "*.log").c_str(), &data);
    ASSERT_NE(h, -1);
    std::vector<std::string> names{data.name};
    EXPECT_EQ(data.size, 3u);
    EXPECT_EQ(data.attrib, 0u);
    EXPECT_GT(data.time_write, 0);
    EXPECT_EQ(_findnext(h, &data), 0);
    names.push_back(data.name);
    EXPECT_EQ(_findnext(h, &data), 0);
    names.push_back(data.name);
    // Reaching the end does not close the search; the handle still has to be given to _findclose.
    EXPECT_EQ(_findnext(h, &data), -1);
    EXPECT_EQ(_findclose(h), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"a.log", "b.log", "c.log"}));
    EXPECT_EQ(_findclose(0), -1);
}

int32_t AddOne(void* arg)
{
    return *static_cast<int32_t*>(arg) + 1;
}

TEST(OSThread, StartWaitRelease)
{
    int32_t value = 41;
    // The requested priority 999 is read back as 255. value must stay alive until the thread has
    // been waited for, since the thread reads it through the pointer.
    OSThreadParam param{0, &value, 999, &AddOne};
    OSThread* t = nullptr;
    ASSERT_EQ(OSThread_Initial(&t, &param), 0);
    EXPECT_EQ(OSThread_GetPriority(t), 255);
    ASSERT_EQ(OSThread_Start(t), 0);
    int32_t result = 0;
    // The return value of AddOne arrives through the last argument: 41 + 1 = 42.
    EXPECT_EQ(OSThread_WaitFor(t, 5000, &result), 0);
    EXPECT_EQ(result, 42);
    // The test's own thread was not started through OSThread, so it has no handle.
    EXPECT_EQ(OSThread_GetCurrentHandle(), nullptr);
    EXPECT_EQ(OSThread_Release(&t), 0);
    EXPECT_EQ(t, nullptr);
}

} // namespace
