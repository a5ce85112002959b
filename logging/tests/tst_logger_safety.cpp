// Bad folders and files, a deleted log folder, and the lock protocol.
#include "LogTestUtil.h"

#include <atomic>
#include <chrono>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(LoggerSafety, FolderThatCannotBeCreatedGives2)
{
    // Tests run as root, which mode bits do not stop: try as an unprivileged user instead.
    lt::TempDir dir;   // mode 0700, owned by this user
    std::string target = dir / "sub/deeper";
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
        tLogTraceInterface rec;
        EXPECT_EQ(LogTrace_Init(target.c_str(), &rec), LT_ERR_MKDIR);
        chmod(dir.path().c_str(), 0700);
        return;
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        tLogTraceInterface rec;
        _exit(LogTrace_Init(target.c_str(), &rec));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), LT_ERR_MKDIR);
    EXPECT_FALSE(lt::Exists(dir / "sub"));
}

TEST(LoggerSafety, PlantedSymlinkIsNotFollowed)
{
    lt::TempDir dir;
    lt::TempDir elsewhere;
    std::string canary = elsewhere / "canary.txt";
    lt::WriteAll(canary, "canary contents\n");
    ASSERT_EQ(symlink(canary.c_str(), (dir / "praxlog_1.log").c_str()), 0);
    {
        // The link counts as a present file; the record goes to the next name.
        lt::Logger log(dir.path());
        EXPECT_EQ(log.Write(lt::Word(1, 1), "x.cpp", 1, "next to the link"), LT_OK);
        EXPECT_NE(lt::ReadAll(dir / "praxlog_2.log").find("next to the link"), std::string::npos);
    }
    // Every name of the cycle a link: the oldest is chosen and replaced by a file of its own.
    for (int n = 2; n <= 5; ++n) {
        std::string name = dir / ("praxlog_" + std::to_string(n) + ".log");
        unlink(name.c_str());
        ASSERT_EQ(symlink(canary.c_str(), name.c_str()), 0);
    }
    lt::Logger log(dir.path());
    EXPECT_EQ(log.Write(lt::Word(1, 1), "x.cpp", 1, "must not land in the canary"), LT_OK);
    log.Release();
    EXPECT_EQ(lt::ReadAll(canary), "canary contents\n");
    int files = 0;
    for (int n = 1; n <= 5; ++n) {
        std::string name = dir / ("praxlog_" + std::to_string(n) + ".log");
        struct stat st;
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        if (S_ISREG(st.st_mode)) {
            ++files;
            EXPECT_NE(lt::ReadAll(name).find("must not land in the canary"), std::string::npos);
        }
    }
    EXPECT_EQ(files, 1);

    // A name taken by something that is not a file cannot be replaced: the record is dropped.
    lt::TempDir other;
    for (int n = 1; n <= 5; ++n)
        ASSERT_EQ(mkdir((other / ("praxlog_" + std::to_string(n) + ".log")).c_str(), 0755), 0);
    lt::Logger blocked(other.path());
    EXPECT_EQ(blocked.Write(lt::Word(1, 1), nullptr, 0, "no room"), LT_ERR_FILE_OPEN);
}

TEST(LoggerSafety, FolderOfAnotherUserOrWritableByOthers)
{
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
    };
    const Case cases[] = {
        {"owned by another user", 65534, 0755},
        {"writable by others", 0, 0777},
        {"writable by others, sticky", 0, 01777},
    };
    std::string notRun;
    for (const Case& c : cases) {
        if (c.owner != 0 && geteuid() != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + c.what; // giving a folder away needs root
            continue;
        }
        lt::TempDir dir;
        std::string logs = dir / "logs";
        ASSERT_EQ(mkdir(logs.c_str(), 0755), 0);
        ASSERT_EQ(chown(logs.c_str(), c.owner == 0 ? geteuid() : c.owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(logs.c_str(), c.mode), 0);

        lt::Logger log(logs);
        ASSERT_EQ(log.initResult(), LT_OK) << c.what << ": the logger still exists";
        EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "dropped"), LT_ERR_FILE_OPEN) << c.what;
        EXPECT_TRUE(lt::ListDir(logs).empty()) << c.what;

        // Option 17 can move it to a sound folder.
        std::string good = dir / "good";
        log.OptionText(LT_OPT_LOG_FOLDER, good.c_str());
        EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "kept"), LT_OK) << c.what;
        EXPECT_NE(lt::ReadAll(good + "/praxlog_1.log").find("kept"), std::string::npos);
    }
    if (!notRun.empty())
        GTEST_SKIP() << "needs root: " << notRun;
}

TEST(LoggerSafety, DeletedFolderDropsRecordsUntilItIsBack)
{
    lt::TempDir dir;
    std::string logs = dir / "logs";
    lt::Logger log(logs);
    ASSERT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "before"), LT_OK);

    lt::RemoveTree(logs);
    // The writer looks at its file once per second of the clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "lost %d", i), LT_ERR_FILE_OPEN) << i;

    ASSERT_EQ(mkdir(logs.c_str(), 0755), 0);
    EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "after"), LT_OK);
    std::string text = lt::ReadAll(logs + "/praxlog_1.log");
    EXPECT_EQ(text.rfind("<Logs>\n", 0), 0u);
    EXPECT_NE(text.find("<CONT>after</CONT>"), std::string::npos);
    EXPECT_EQ(text.find("lost"), std::string::npos);
}

TEST(LoggerSafety, CheckWithoutOutputLocksOutTheNextCaller)
{
    lt::TempDir dir;
    lt::Logger log(dir.path());
    tLogTraceInterface& r = log.rec();
    ASSERT_EQ(r.LT_LogTraceChk(log.handle(), lt::Word(1, 1), nullptr, "x.cpp", 1), LT_OK);

    auto start = Clock::now();
    EXPECT_EQ(r.LT_LogTraceChk(log.handle(), lt::Word(1, 1), nullptr, "x.cpp", 2), LT_ERR_LOCK_TIMEOUT);
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_GE(waited, 2900);
    EXPECT_LT(waited, 6000);
    EXPECT_EQ(r.LT_LogTraceChk(log.handle(), lt::Word(1, 2), nullptr, "x.cpp", 3), LT_ERR_LEVEL_OFF)
        << "a level that is off answers at once, lock or no lock";

    // The held check is finished by its output; the logger works again.
    EXPECT_EQ(log.Output("held record"), LT_OK);
    EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "next"), LT_OK);
    std::string text = lt::ReadAll(dir / "praxlog_1.log");
    EXPECT_NE(text.find("<LINE>1</LINE></HEAD><CONT>held record</CONT>"), std::string::npos) << text;
}

TEST(LoggerSafety, OutputWithoutItsOwnCheckWritesNothing)
{
    lt::TempDir dir;
    lt::Logger log(dir.path());
    tLogTraceInterface& r = log.rec();
    EXPECT_EQ(log.Output("no check at all"), LT_ERR_NO_HANDLE);
    EXPECT_EQ(r.LT_LogTraceChk(log.handle(), lt::Word(1, 2), nullptr, "x.cpp", 1), LT_ERR_LEVEL_OFF);
    EXPECT_EQ(log.Output("after a check that failed"), LT_ERR_NO_HANDLE);

    // Another thread's passing check: an output here neither writes over its record nor frees its lock.
    std::atomic<int> stage{0};
    std::thread holder([&] {
        EXPECT_EQ(r.LT_LogTraceChk(log.handle(), lt::Word(1, 1), nullptr, "holder.cpp", 7), LT_OK);
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        EXPECT_EQ(log.Output("the holder's record"), LT_OK);
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    EXPECT_EQ(log.Output("stray output"), LT_ERR_NO_HANDLE);
    EXPECT_EQ(r.LT_LogTraceChk(log.handle(), lt::Word(1, 1), nullptr, "x.cpp", 2), LT_ERR_LOCK_TIMEOUT)
        << "the lock is still the holder's";
    stage = 2;
    holder.join();
    EXPECT_EQ(log.Write(lt::Word(1, 1), "x.cpp", 3, "next"), LT_OK);

    std::string text = lt::ReadAll(dir / "praxlog_1.log");
    EXPECT_EQ(lt::CountOf(text, "<Log>"), 2u) << text;
    EXPECT_NE(text.find("<FILE>holder.cpp</FILE><LINE>7</LINE></HEAD><CONT>the holder's record</CONT>"),
              std::string::npos) << text;
    EXPECT_EQ(text.find("stray"), std::string::npos);
    EXPECT_EQ(text.find("no check"), std::string::npos);
}

TEST(LoggerSafety, LongHeaderFieldsAreCutBeforeTheirTags)
{
    struct Case {
        const char* what;
        std::string file;
        bool whole;   // the field fits and is written in full
    };
    const Case cases[] = {
        {"plain 5000 characters", std::string(5000, 'f'), true},
        {"5000 markup characters", std::string(5000, '<'), false},
        {"ampersands after a long plain run", std::string(9000, 'p') + std::string(2000, '&'), false},
        {"plain, longer than the header", std::string(12000, 'q'), false},
    };
    for (const Case& c : cases) {
        lt::TempDir dir;
        {
            lt::Logger log(dir.path());
            int32_t mod = log.Register(std::string(64, '&').c_str());
            log.Option(LT_OPT_FULL_PATH, 1);
            ASSERT_EQ(log.Write(lt::Word(mod, 1), c.file.c_str(), 42, "body"), LT_OK) << c.what;
        }
        std::string text = lt::ReadAll(dir / "praxlog_1.log");
        auto lines = lt::Lines(text);
        ASSERT_EQ(lines.size(), 4u) << c.what;
        const std::string& rec = lines[2];
        std::string name;
        for (int i = 0; i < 64; ++i)
            name += "&amp;";
        EXPECT_NE(rec.find("<MNAME>" + name + "</MNAME>"), std::string::npos) << c.what;
        const std::string tail = "</FILE><LINE>42</LINE></HEAD><CONT>body</CONT></Log>";
        ASSERT_GT(rec.size(), tail.size()) << c.what;
        EXPECT_EQ(rec.compare(rec.size() - tail.size(), tail.size(), tail), 0) << c.what;
        if (c.whole) {
            EXPECT_NE(rec.find("<FILE>" + c.file + "</FILE>"), std::string::npos) << c.what;
        }
        EXPECT_EQ(system(("xmllint --noout '" + (dir / "praxlog_1.log") + "'").c_str()), 0) << c.what;
    }
}

} // namespace
