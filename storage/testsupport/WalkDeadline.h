#pragma once
// A reader walk that must end: a walk that meets the same rows again and again never returns by itself,
// so the test program ends with a failure instead of waiting for ctest's time limit.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zerc_test {

template <class Fn> void EndsWithin(std::chrono::seconds limit, const char* what, Fn&& walk)
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> held(lock);
        if (!changed.wait_for(held, limit, [&] { return done; })) {
            std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", what, (long long)limit.count());
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    walk();
    {
        std::lock_guard<std::mutex> held(lock);
        done = true;
    }
    changed.notify_one();
    watch.join();
}

} // namespace zerc_test
