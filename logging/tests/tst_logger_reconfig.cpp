// Live reconfiguration between processes: a fixture process that binds the library by name is
// changed through real signals and the real "KvLG" queue. The queue key is machine-wide, so these
// tests run one at a time with every other user of it (ctest RESOURCE_LOCK).
#include "LogTestUtil.h"
#include "LogTraceHandle.h"
#include "LogTraceMessage.h"
#include "LogTestPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

bool QueueExists(pid_t target)
{
    return msgget(LT_MSGQ_KEY_OF(target), 0) >= 0;
}

bool WaitUntil(const std::function<bool()>& done, long timeoutMs)
{
    auto start = Clock::now();
    while (!done()) {
        if (MsSince(start) > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void RemoveQueueIfAny(pid_t target)
{
    int id = msgget(LT_MSGQ_KEY_OF(target), 0);
    if (id >= 0)
        msgctl(id, IPC_RMID, nullptr);
}

// Sends a raw message into the target's queue once it is there (a sender that does not signal).
bool SendRaw(pid_t target, long type, const char* text, size_t size)
{
    tLogTraceMessage msg;
    memset(&msg, 0, sizeof(msg));
    msg.type = type;
    memcpy(msg.text, text, size < sizeof(msg.text) ? size : sizeof(msg.text));
    int id = -1;
    if (!WaitUntil([&] { return (id = msgget(LT_MSGQ_KEY_OF(target), 0)) >= 0; }, 15000))
        return false;
    return msgsnd(id, &msg, sizeof(msg.text), 0) == 0;
}

std::string LevelText(int32_t level)
{
    tLogTraceMessage msg;
    LogTrace_EncodeMessage(0, level, 0, 0, nullptr, nullptr, &msg);
    return std::string(msg.text, sizeof(msg.text));
}

// The fixture process with its standard input and output.
class Target {
public:
    explicit Target(const std::string& folder, std::vector<std::string> args = {},
                    const std::string& probeFile = std::string())
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]), close(in[1]), close(out[0]), close(out[1]);
            if (!probeFile.empty())
                setenv("PRAXLOG_INIT_PROBE_FILE", probeFile.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(PRAXLOG_RECONFIG_TARGET), const_cast<char*>(folder.c_str())};
            for (auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(PRAXLOG_RECONFIG_TARGET, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        std::string first = ReadLine(10000);
        if (sscanf(first.c_str(), "pid %d", &m_reportedPid) != 1 || m_reportedPid != m_pid)
            ADD_FAILURE() << "fixture did not start: '" << first << "'";
    }
    ~Target()
    {
        if (m_pid > 0)
            RemoveQueueIfAny(m_pid);
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_in >= 0)
            close(m_in);
        if (m_out >= 0)
            close(m_out);
    }
    pid_t pid() const { return m_pid; }

    // Sends one command and returns its answer ("ok <own signals> <library mapped>"), "" on failure.
    std::string Send(const std::string& command, int timeoutMs = 30000)
    {
        std::string line = command + "\n";
        if (write(m_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "";
        return ReadLine(timeoutMs);
    }
    // Sends one command whose answer comes later (with the next Send).
    void Post(const std::string& command)
    {
        std::string line = command + "\n";
        EXPECT_EQ(write(m_in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    int OwnSignals()
    {
        int n = -1, mapped = -1;
        sscanf(Send("s").c_str(), "ok %d %d", &n, &mapped);
        return n;
    }
    // Levels of the records that one "w <tag>" line writes into `folder` (1-5).
    std::set<int> Levels(const std::string& folder, const std::string& tag)
    {
        EXPECT_EQ(Send("w " + tag).rfind("ok", 0), 0u);
        std::string all;
        for (const auto& name : lt::ListDir(folder))
            all += lt::ReadAll(folder + "/" + name);
        std::set<int> levels;
        for (int l = 1; l <= 5; ++l)
            if (all.find("<CONT>" + tag + " level " + std::to_string(l) + " #") != std::string::npos)
                levels.insert(l);
        return levels;
    }
    // Writes a line now and then until its levels are `want` (a reconfiguration is applied by the
    // target's own thread, shortly after the sender returns).
    bool WaitForLevels(const std::string& folder, const std::set<int>& want, long timeoutMs = 10000)
    {
        // Each line a tag of its own, also across calls: the records of an earlier wait stay in the files.
        return WaitUntil([&] { return Levels(folder, "poll" + std::to_string(m_polls++)) == want; }, timeoutMs);
    }
    // Ends it with "q" (or a signal) and returns its wait status.
    int Finish(bool quit = true)
    {
        if (quit)
            Send("q", 1000);
        int status = -1;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return status;
    }

private:
    std::string ReadLine(int timeoutMs)
    {
        std::string line;
        auto start = Clock::now();
        char c;
        while (MsSince(start) < timeoutMs) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            if (read(m_out, &c, 1) != 1)
                return line;
            if (c == '\n')
                return line;
            line += c;
        }
        return line;
    }

    pid_t m_pid = -1;
    int m_polls = 0;
    int m_reportedPid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_reaped = false;
};

const std::set<int> kFatalOnly{1};
const std::set<int> kAllFive{1, 2, 3, 4, 5};

class Reconfig : public ::testing::Test {
protected:
    lt::TempDir dir;
    std::string logs = dir / "logs";
};

TEST_F(Reconfig, LevelMessageOpensEveryLevelOfModuleZero)
{
    Target t(logs);
    EXPECT_EQ(t.Levels(logs, "before"), kFatalOnly) << "until configured only fatal records pass";
    LogTrace_InjectOtherProcess(t.pid(), 5, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(t.WaitForLevels(logs, kAllFive));
    EXPECT_FALSE(QueueExists(t.pid()));
    EXPECT_EQ(t.Finish(), 0);
}

TEST_F(Reconfig, CycleRecordsPerFileAndFolder)
{
    Target t(logs);
    LogTrace_InjectOtherProcess(t.pid(), 5, 2, 100, nullptr, nullptr);
    ASSERT_TRUE(t.WaitForLevels(logs, kAllFive));
    EXPECT_EQ(t.Send("f 450").rfind("ok", 0), 0u);
    EXPECT_EQ(lt::ListDir(logs), (std::vector<std::string>{"praxlog_1.log", "praxlog_2.log"}));
    for (const auto& name : lt::ListDir(logs))
        EXPECT_LE(lt::CountOf(lt::ReadAll(logs + "/" + name), "<Log>"), 100u) << name;

    std::string moved = dir / "moved";
    LogTrace_InjectOtherProcess(t.pid(), -1, 0, 0, nullptr, moved.c_str());
    EXPECT_TRUE(t.WaitForLevels(moved, kAllFive)) << "the level is left as it was, the records move";
    EXPECT_EQ(t.Finish(), 0);
}

TEST_F(Reconfig, SettingsPathAppliesNowAndAgainAtTheNextCheck)
{
    std::string probe = dir / "probe.txt";
    std::string settings = dir / "live.xml";
    lt::WriteAll(settings, std::string("<?xml version=\"1.0\"?>\n<PRAXLog><Filter><LogLevel>1-3</LogLevel></Filter>"
                                       "<InitModules><Module><Name>") +
                               PRAXLOG_INIT_PROBE_LIBRARY +
                               "</Name><Function>PraxLogInitProbe</Function></Module></InitModules></PRAXLog>\n");
    Target t(logs, {}, probe);
    auto calls = [&] { return lt::Lines(lt::ReadAll(probe)).size(); };
    LogTrace_InjectOtherProcess(t.pid(), 5, 0, 0, settings.c_str(), nullptr);
    EXPECT_TRUE(t.WaitForLevels(logs, {1, 2, 3})) << "the document, not the level of the message";
    EXPECT_TRUE(WaitUntil([&] { t.Levels(logs, "more"); return calls() >= 2; }, 10000));
    t.Levels(logs, "again");
    EXPECT_EQ(calls(), 2u) << "once on receipt, once at the next check step, then no more";
    EXPECT_EQ(t.Finish(), 0);
}

TEST_F(Reconfig, FailedReceiveOrWrongTypeChangesNothing)
{
    Target t(logs);
    // A bare signal: the target waits its window, removes its queue and keeps its levels.
    ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
    EXPECT_TRUE(WaitUntil([&] { return QueueExists(t.pid()); }, 15000));
    // The window is 2 s of the target's clock; a loaded machine (sanitizers, parallel tests) stretches it.
    EXPECT_TRUE(WaitUntil([&] { return !QueueExists(t.pid()); }, 15000));
    EXPECT_EQ(t.Levels(logs, "bare"), kFatalOnly);

    // A message of type 2 that would open every level is consumed and ignored.
    ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
    std::string text = LevelText(5);
    ASSERT_TRUE(SendRaw(t.pid(), 2, text.data(), text.size()));
    EXPECT_TRUE(WaitUntil([&] { return !QueueExists(t.pid()); }, 15000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(t.Levels(logs, "type2"), kFatalOnly);
    EXPECT_EQ(t.Finish(), 0);
}

TEST_F(Reconfig, QueuesThatAreNotItsOwnAreIgnored)
{
    Target t(logs);
    std::string text = LevelText(5);

    // Its own queue, while it waits: this user's, for this user only.
    ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
    ASSERT_TRUE(WaitUntil([&] { return QueueExists(t.pid()); }, 15000));
    struct msqid_ds ds;
    ASSERT_EQ(msgctl(msgget(LT_MSGQ_KEY_OF(t.pid()), 0), IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.msg_perm.mode & 0777, 0600u);
    EXPECT_EQ(ds.msg_perm.uid, geteuid());
    EXPECT_EQ(ds.msg_perm.cuid, geteuid());
    ASSERT_TRUE(WaitUntil([&] { return !QueueExists(t.pid()); }, 15000));

    struct Case {
        const char* what;
        std::function<bool()> plant;
        bool needsRoot;
    };
    const Case cases[] = {
        {"open to everyone",
         [&] {
             int id = msgget(LT_MSGQ_KEY_OF(t.pid()), IPC_CREAT | IPC_EXCL | 0666);
             tLogTraceMessage msg;
             msg.type = t.pid();
             memcpy(msg.text, text.data(), sizeof(msg.text));
             return id >= 0 && msgsnd(id, &msg, sizeof(msg.text), 0) == 0;
         },
         false},
        {"another user's, private to that user",
         [&] {
             pid_t child = fork();
             if (child == 0) {
                 if (setgid(65534) != 0 || setuid(65534) != 0)
                     _exit(1);
                 int id = msgget(LT_MSGQ_KEY_OF(t.pid()), IPC_CREAT | IPC_EXCL | 0600);
                 tLogTraceMessage msg;
                 msg.type = t.pid();
                 memcpy(msg.text, text.data(), sizeof(msg.text));
                 _exit(id >= 0 && msgsnd(id, &msg, sizeof(msg.text), 0) == 0 ? 0 : 2);
             }
             int status = -1;
             waitpid(child, &status, 0);
             return WIFEXITED(status) && WEXITSTATUS(status) == 0;
         },
         true},
    };
    std::string notRun;
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + c.what;   // acting as another user needs root
            continue;
        }
        ASSERT_TRUE(c.plant()) << c.what;
        ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        EXPECT_EQ(t.Levels(logs, "planted"), kFatalOnly) << c.what;
        RemoveQueueIfAny(t.pid());
    }
    EXPECT_EQ(t.Finish(), 0);
    if (!notRun.empty())
        GTEST_SKIP() << "needs root: " << notRun;
}

// The sending side: a queue under the target's key that is not the target user's own, for that user
// alone, gets nothing (whoever made it would read the settings path and the folder), and the caller
// is told.
TEST_F(Reconfig, InjectRefusesAQueueThatIsNotTheTargetUsersOwn)
{
    const uid_t me = geteuid();
    const uid_t other = me == 65534 ? 65533 : 65534;
    struct Case {
        const char* what;
        uid_t owner;
        int mode;
    };
    const Case cases[] = {
        {"this user's, open to everyone", me, 0666},
        {"this user's, readable by its group", me, 0640},
        {"another user's, private to that user", other, 0600},
        {"another user's, open to everyone", other, 0666},
    };
    std::string notRun;
    for (const Case& c : cases) {
        if (c.owner != me && me != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + c.what;   // acting as another user needs root
            continue;
        }
        // A target of its own per case: once signalled, a target makes its own queue as soon as the
        // key is free, which it would be between two cases.
        Target t(logs);
        const key_t key = LT_MSGQ_KEY_OF(t.pid());
        pid_t maker = fork();
        ASSERT_GE(maker, 0);
        if (maker == 0) {
            if (c.owner != me && (setgid(c.owner) != 0 || setuid(c.owner) != 0))
                _exit(1);
            _exit(msgget(key, IPC_CREAT | IPC_EXCL | c.mode) >= 0 ? 0 : 2);
        }
        int status = -1;
        waitpid(maker, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        int id = msgget(key, 0);
        ASSERT_GE(id, 0) << c.what;

        EXPECT_EQ(LogTrace_InjectOtherProcessEx(t.pid(), 5, 0, 0, "/secret/settings.xml", "/secret/logs"),
                  LT_ERR_MSGQ_FOREIGN) << c.what;
        struct msqid_ds ds;
        ASSERT_EQ(msgctl(id, IPC_STAT, &ds), 0);
        EXPECT_EQ(ds.msg_qnum, 0u) << c.what << ": nothing was sent into it";
        EXPECT_EQ(t.Levels(logs, "refused"), kFatalOnly) << c.what;
        EXPECT_EQ(t.Finish(), 0);
        msgctl(id, IPC_RMID, nullptr);
    }

    // The other failures the caller is told about.
    Target t(logs);
    EXPECT_EQ(LogTrace_InjectOtherProcessEx(0, 5, 0, 0, nullptr, nullptr), LT_ERR_NULL_ARG);
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    EXPECT_EQ(LogTrace_InjectOtherProcessEx(gone, 5, 0, 0, nullptr, nullptr), LT_ERR_NO_TARGET);
    // With the key free again, the target's own queue takes the message.
    EXPECT_EQ(LogTrace_InjectOtherProcessEx(t.pid(), 5, 0, 0, nullptr, nullptr), LT_OK);
    EXPECT_TRUE(t.WaitForLevels(logs, kAllFive));
    EXPECT_EQ(t.Finish(), 0);
    if (!notRun.empty())
        GTEST_SKIP() << "needs root: " << notRun;
}

// Two processes of one user reconfigured at the same moment: each takes the message sent to it.
TEST_F(Reconfig, TwoTargetsReconfiguredAtOnceEachGetTheirOwnMessage)
{
    lt::TempDir otherDir;
    const std::string otherLogs = otherDir / "logs";
    Target a(logs), b(otherLogs);
    auto upTo = [](int level) {
        std::set<int> levels;
        for (int l = 1; l <= level; ++l)
            levels.insert(l);
        return levels;
    };
    for (int round = 0; round < 12; ++round) {
        const int levelA = round % 2 ? 2 : 4;
        const int levelB = round % 2 ? 4 : 2;
        int32_t rcA = -1, rcB = -1;
        std::thread toA([&] { rcA = LogTrace_InjectOtherProcessEx(a.pid(), levelA, 0, 0, nullptr, nullptr); });
        std::thread toB([&] { rcB = LogTrace_InjectOtherProcessEx(b.pid(), levelB, 0, 0, nullptr, nullptr); });
        toA.join();
        toB.join();
        EXPECT_EQ(rcA, LT_OK) << "round " << round;
        EXPECT_EQ(rcB, LT_OK) << "round " << round;
        ASSERT_TRUE(a.WaitForLevels(logs, upTo(levelA), 5000)) << "round " << round;
        ASSERT_TRUE(b.WaitForLevels(otherLogs, upTo(levelB), 5000)) << "round " << round;
    }
    EXPECT_EQ(a.Finish(), 0);
    EXPECT_EQ(b.Finish(), 0);
}

TEST_F(Reconfig, TextsWithoutTerminatorAreCut)
{
    tLogTraceMessage msg;
    memset(msg.text, 'A', sizeof(msg.text));
    tLogTraceReconfig decoded;
    LogTrace_DecodeMessage(msg.text, sizeof(msg.text), &decoded);
    EXPECT_EQ(strlen(decoded.settingsPath), 255u);
    EXPECT_EQ(strlen(decoded.folder), 255u);
    LogTrace_DecodeMessage(msg.text, 3, &decoded);
    EXPECT_EQ(decoded.settingsPath[0], '\0') << "a short message counts as zeros";

    // The same message sent to a process: a path of 255 "A"s that does not exist applies nothing.
    Target t(logs);
    ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
    ASSERT_TRUE(SendRaw(t.pid(), t.pid(), msg.text, sizeof(msg.text)));
    EXPECT_TRUE(WaitUntil([&] { return !QueueExists(t.pid()); }, 15000));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(t.Levels(logs, "unterminated"), kFatalOnly);
    EXPECT_EQ(t.Finish(), 0);
}

TEST_F(Reconfig, PreviousHandlerRunsOnEverySignal)
{
    for (const char* form : {"prev=plain", "prev=info"}) {
        lt::TempDir own;
        Target t(own.path(), {form});
        for (int i = 1; i <= 3; ++i) {
            LogTrace_InjectOtherProcess(t.pid(), i == 3 ? 5 : 2, 0, 0, nullptr, nullptr);
            EXPECT_TRUE(WaitUntil([&] { return !QueueExists(t.pid()); }, 15000)) << form;
        }
        EXPECT_TRUE(t.WaitForLevels(own.path(), kAllFive)) << form;
        EXPECT_EQ(t.OwnSignals(), 3) << form;
        EXPECT_EQ(t.Finish(), 0) << form;
    }
}

TEST_F(Reconfig, UnloadGivesTheSignalBack)
{
    {
        Target t(logs, {"prev=info"});
        EXPECT_EQ(t.Send("c"), "ok 0 0") << "the library is gone from the process";
        ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
        EXPECT_TRUE(WaitUntil([&] { return t.OwnSignals() == 1; }, 5000));
        EXPECT_FALSE(QueueExists(t.pid()));
        EXPECT_EQ(t.Finish(), 0);
    }
    Target t(logs);
    EXPECT_EQ(t.Send("c"), "ok 0 0");
    ASSERT_EQ(kill(t.pid(), SIGUSR2), 0);
    int status = t.Finish(false);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGUSR2) << "as if the library had never been loaded";
}

TEST_F(Reconfig, InjectIntoAProcessWithoutTheLibraryGivesUp)
{
    Target t(logs, {"nolib"});
    auto start = Clock::now();
    LogTrace_InjectOtherProcess(t.pid(), 5, 0, 0, nullptr, nullptr);
    long waited = MsSince(start);
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 8000);
    EXPECT_FALSE(QueueExists(t.pid()));
    EXPECT_EQ(t.Finish(), 0);

    // Ids that name process groups are refused at once: tried from a group of its own.
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        signal(SIGUSR2, SIG_IGN);
        auto t0 = Clock::now();
        LogTrace_InjectOtherProcess(0, 5, 0, 0, nullptr, nullptr);
        _exit(MsSince(t0) < 1000 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(Reconfig, SignalsWhileThreadsWriteAndChangeOptions)
{
    Target t(logs);
    std::atomic<bool> finished{false};
    // Watchdog: a deadlock ends the fixture, and the test fails on its status.
    std::thread watchdog([&] {
        auto start = Clock::now();
        while (!finished.load() && MsSince(start) < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!finished.load())
            kill(t.pid(), SIGKILL);
    });
    t.Post("stress");
    for (int i = 0; i < 50; ++i) {
        LogTrace_InjectOtherProcess(t.pid(), 1 + i % 5, 0, 0, nullptr, nullptr);
        WaitUntil([&] { return !QueueExists(t.pid()); }, 15000);
    }
    EXPECT_EQ(t.Send("stop", 60000).rfind("ok", 0), 0u);
    LogTrace_InjectOtherProcess(t.pid(), 3, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(t.WaitForLevels(logs, {1, 2, 3})) << "still reconfigurable afterwards";
    int status = t.Finish();
    finished = true;
    watchdog.join();
    ASSERT_TRUE(WIFEXITED(status)) << "no deadlock";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto names = lt::ListDir(logs);
    ASSERT_FALSE(names.empty());
    std::string xmllint = "xmllint --noout";
    for (const auto& name : names)
        xmllint += " '" + logs + "/" + name + "'";
    EXPECT_EQ(system(xmllint.c_str()), 0);
}

// The same work in this process: LogTrace_HandleSignal receives on the calling thread and returns
// when the message is applied, so the pending path can be watched step by step.
class InProcess : public Reconfig {
protected:
    void SetUp() override
    {
        RemoveQueueIfAny(getpid());
        setenv("PRAXLOG_INIT_PROBE_FILE", probe.c_str(), 1);
        ASSERT_NE(State(), nullptr);
        g_tGlobalInterface.LT_SetLogOption(State(), LT_OPT_LOG_FOLDER, const_cast<char*>(logs.c_str()), nullptr);
        lt::WriteAll(settings, std::string("<?xml version=\"1.0\"?>\n<PRAXLog><InitModules><Module><Name>") +
                                   PRAXLOG_INIT_PROBE_LIBRARY +
                                   "</Name><Function>PraxLogInitProbe</Function></Module></InitModules></PRAXLog>\n");
    }
    void TearDown() override
    {
        unsetenv("PRAXLOG_INIT_PROBE_FILE");
        g_tGlobalInterface.LT_SetLogOption(State(), LT_OPT_MODULE_MAX_LEVEL, reinterpret_cast<void*>(1), nullptr);
        RemoveQueueIfAny(getpid());
    }
    static tLogTraceHandle* State() { return static_cast<tLogTraceHandle*>(g_tGlobalInterface.handle); }
    // One message received and applied on this thread, sent from another.
    int32_t Deliver(int32_t level, const char* path)
    {
        tLogTraceMessage msg;
        LogTrace_EncodeMessage(getpid(), level, 0, 0, path, nullptr, &msg);
        std::thread sender([&] { SendRaw(getpid(), msg.type, msg.text, sizeof(msg.text)); });
        int32_t rc = LogTrace_HandleSignal();
        sender.join();
        return rc;
    }
    int32_t CheckStep()
    {
        int32_t rc = g_tGlobalInterface.LT_LogTraceChk(State(), lt::Word(0, 200), nullptr, nullptr, 0);
        EXPECT_EQ(rc, LT_ERR_LEVEL_OFF);
        return rc;
    }
    size_t Calls() { return lt::Lines(lt::ReadAll(probe)).size(); }

    std::string probe = dir / "probe.txt";
    std::string settings = dir / "inproc.xml";
};

TEST_F(InProcess, PendingPathIsAppliedOnceByTheNextCheck)
{
    ASSERT_EQ(Deliver(5, settings.c_str()), LT_OK);
    EXPECT_EQ(Calls(), 1u);
    EXPECT_STREQ(State()->pendingSettings, settings.c_str());
    CheckStep();
    EXPECT_EQ(Calls(), 2u) << "the first check step reads the document again, init calls included";
    EXPECT_STREQ(State()->pendingSettings, "");
    CheckStep();
    EXPECT_EQ(Calls(), 2u);

    // A level message in between clears the pending path.
    ASSERT_EQ(Deliver(5, settings.c_str()), LT_OK);
    EXPECT_EQ(Calls(), 3u);
    ASSERT_EQ(Deliver(3, nullptr), LT_OK);
    EXPECT_STREQ(State()->pendingSettings, "");
    CheckStep();
    EXPECT_EQ(Calls(), 3u);
    EXPECT_EQ(State()->modules[0].maxLevel, 3u);
}

TEST_F(InProcess, NoMessageReturns23AndChangesNothing)
{
    auto start = Clock::now();
    EXPECT_EQ(LogTrace_HandleSignal(), LT_ERR_MSGQ_TIMEOUT);
    EXPECT_GE(MsSince(start), 1900);
    EXPECT_FALSE(QueueExists(getpid()));
    EXPECT_EQ(State()->modules[0].maxLevel, 1u);
    EXPECT_EQ(State()->modules[0].levels[1], 1);

    std::string text = LevelText(5);
    std::thread sender([&] { SendRaw(getpid(), 7, text.data(), text.size()); });
    EXPECT_EQ(LogTrace_HandleSignal(), LT_ERR_MSGQ_TYPE);
    sender.join();
    EXPECT_EQ(State()->modules[0].maxLevel, 1u);
    EXPECT_FALSE(QueueExists(getpid()));
}

} // namespace
