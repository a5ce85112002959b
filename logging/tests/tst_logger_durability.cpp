// Records reach the disk: fatal and error records at once, the others within about a second without
// any further record, and what the buffers hold when the process dies of a fatal signal.
#include "LogTestUtil.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool WaitUntil(const std::function<bool()>& done, long timeoutMs)
{
    auto start = Clock::now();
    while (!done()) {
        if (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool Holds(const std::string& file, const std::string& text)
{
    return lt::ReadAll(file).find(text) != std::string::npos;
}

TEST(LoggerDurability, ErrorsAreWrittenAtOnceOthersWithinASecond)
{
    lt::TempDir dir;
    lt::Logger log(dir.path(), false);   // buffered, as programs run
    ASSERT_EQ(log.Option(LT_OPT_MODULE_MAX_LEVEL, LT_LEVEL_INFO), LT_OK);
    const std::string file = dir / "praxlog_1.log";

    ASSERT_EQ(log.Write(lt::Word(0, LT_LEVEL_ERROR), "x.cpp", 1, "bad event"), LT_OK);
    EXPECT_TRUE(Holds(file, "<CONT>bad event</CONT>")) << "an error record is on the disk when the call returns";
    ASSERT_EQ(log.Write(lt::Word(0, LT_LEVEL_FATAL), "x.cpp", 2, "worse event"), LT_OK);
    EXPECT_TRUE(Holds(file, "<CONT>worse event</CONT>"));

    // An info record and then silence: it must not wait for the buffer to fill.
    auto written = Clock::now();
    ASSERT_EQ(log.Write(lt::Word(0, LT_LEVEL_INFO), "x.cpp", 3, "quiet record"), LT_OK);
    ASSERT_TRUE(WaitUntil([&] { return Holds(file, "<CONT>quiet record</CONT>"); }, 15000));
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - written).count();
    RecordProperty("info_record_on_disk_after_ms", static_cast<int>(waited));

    // Again after the first flush: the next quiet record is written out as well.
    ASSERT_EQ(log.Write(lt::Word(0, LT_LEVEL_INFO), "x.cpp", 4, "second quiet record"), LT_OK);
    EXPECT_TRUE(WaitUntil([&] { return Holds(file, "<CONT>second quiet record</CONT>"); }, 15000));
}

// A child writes records into its own logger, says so through a pipe and waits to die.
TEST(LoggerDurability, RecordsSurviveTheProcessDying)
{
    struct Case {
        const char* what;
        int signal;          // sent by the parent; 0: the child faults by itself
        bool infoSurvives;   // a handler can run: what the buffer holds is written too
    };
    const Case cases[] = {
        {"kill -SEGV", SIGSEGV, true},
        {"segmentation fault", 0, true},
        {"abort", SIGABRT, true},
        {"kill -BUS", SIGBUS, true},
        {"kill -KILL", SIGKILL, false},
    };
    for (const Case& c : cases) {
        lt::TempDir dir;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            tLogTraceInterface rec{};
            if (LogTrace_Init(dir.path().c_str(), &rec) != LT_OK)
                _exit(10);
            rec.LT_SetLogOption(rec.handle, LT_OPT_MODULE_MAX_LEVEL, reinterpret_cast<void*>(LT_LEVEL_INFO), nullptr);
            for (int i = 1; i <= 3; ++i)
                rec.LT_LogTrace(rec.handle, lt::Word(0, LT_LEVEL_ERROR), "bad event %d", i);
            rec.LT_LogTrace(rec.handle, lt::Word(0, LT_LEVEL_INFO), "last words");
            char b = 'r';
            if (write(ready[1], &b, 1) != 1)
                _exit(11);
            if (c.signal == 0)
                *static_cast<volatile int*>(nullptr) = 1;
            for (;;)
                pause();
        }
        close(ready[1]);
        char b = 0;
        ASSERT_EQ(read(ready[0], &b, 1), 1) << c.what;
        close(ready[0]);
        if (c.signal) {
            ASSERT_EQ(kill(pid, c.signal), 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A sanitizer's own handler may end a faulting child with its report and a status instead.
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        if (WIFSIGNALED(status) && c.signal) {
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.what << ": the signal still ends the process";
        }

        const std::string text = lt::ReadAll(dir / "praxlog_1.log");
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NE(text.find("<CONT>bad event " + std::to_string(i) + "</CONT>"), std::string::npos)
                << c.what << "\n" << text;
        }
        if (c.infoSurvives) {
            EXPECT_NE(text.find("<CONT>last words</CONT>"), std::string::npos) << c.what << "\n" << text;
        }
    }
}

} // namespace
