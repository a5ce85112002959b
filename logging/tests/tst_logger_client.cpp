// A separate client process binds the library by name and writes through the shared client header;
// the library's own set-up and unload run in that process.
#include "LogTestUtil.h"
#include "LogTestPaths.h"

#include <glob.h>
#include <functional>
#include <regex>
#include <sys/wait.h>

namespace {

// Environment of the client: each name set to its value, or unset when the value is null.
using Env = std::vector<std::pair<const char*, const char*>>;

int RunClient(const std::vector<std::string>& args, const Env& env = {})
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        for (const auto& e : env) {
            if (e.second)
                setenv(e.first, e.second, 1);
            else
                unsetenv(e.first);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PRAXLOG_CLIENT_DEMO));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PRAXLOG_CLIENT_DEMO, argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void ExpectClientRecord(const std::string& file, const std::string& marker)
{
    std::string text = lt::ReadAll(file);
    auto lines = lt::Lines(text);
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_EQ(lines[0], "<Logs>");
    EXPECT_EQ(lines[1], "<Log>");
    std::regex form("<HEAD><DT>[^<]+</DT><LL>01</LL><LN>Fatal</LN><TID>[0-9A-F]{8}</TID><MID>2049</MID>"
                    "<MNAME>UIFramework</MNAME><GID>0x0</GID><FILE>client_demo.cpp</FILE><LINE>\\d+</LINE></HEAD>"
                    "<CONT>main, client " + marker + "</CONT></Log>");
    EXPECT_TRUE(std::regex_match(lines[2], form)) << lines[2];
    EXPECT_EQ(lines[3], "</Logs>") << "the library's unload closes the file";
}

TEST(LoggerClient, BindsByNameAndWritesIntoItsFolder)
{
    lt::TempDir dir;
    std::string folder = dir / "client/logs";
    ASSERT_EQ(RunClient({folder, "alpha"}), 0);
    ExpectClientRecord(folder + "/praxlog_1.log", "alpha");
}

#ifdef PRAXLOG_DEFAULT_FOLDER_TEST
// The folder of a process that names none: the user's own state or runtime folder, or a folder under
// $TMPDIR (here a test folder, standing for /tmp) that is checked to be the user's own with mode 0700.
TEST(LoggerClient, LoadTimeDefaultFolder)
{
    const std::string uid = std::to_string(geteuid());
    struct Case {
        const char* what;
        std::function<void(const std::string& root)> prepare;
        bool xdgState, home, runtime;
        std::string expected;     // relative to the test folder; ending in "-*": a fresh folder
        bool needsRoot;
    };
    auto none = [](const std::string&) {};
    auto plantOwned = [uid](uid_t owner, mode_t mode) {
        return [uid, owner, mode](const std::string& root) {
            std::string planted = root + "/tmp/praxlog-" + uid;
            ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
            ASSERT_EQ(chown(planted.c_str(), owner, static_cast<gid_t>(-1)), 0);
            ASSERT_EQ(chmod(planted.c_str(), mode), 0);
        };
    };
    const Case cases[] = {
        {"state folder", none, true, true, true, "state/praxlog", false},
        {"home's state folder", none, false, true, true, "home/.local/state/praxlog", false},
        {"runtime folder", none, false, false, true, "run/praxlog", false},
        {"temporary folder", none, false, false, false, "tmp/praxlog-" + uid, false},
        {"home of another user", [](const std::string& root) {
             ASSERT_EQ(chown((root + "/home").c_str(), 65534, static_cast<gid_t>(-1)), 0);
         }, false, true, true, "run/praxlog", true},
        {"temporary folder of another user", plantOwned(65534, 0700), false, false, false, "tmp/praxlog-" + uid + "-*", true},
        {"temporary folder open to others", plantOwned(geteuid(), 0777), false, false, false, "tmp/praxlog-" + uid + "-*", false},
        {"temporary folder replaced by a link", [uid](const std::string& root) {
             ASSERT_EQ(mkdir((root + "/elsewhere").c_str(), 0700), 0);
             ASSERT_EQ(symlink((root + "/elsewhere").c_str(), (root + "/tmp/praxlog-" + uid).c_str()), 0);
         }, false, false, false, "tmp/praxlog-" + uid + "-*", false},
    };
    std::string notRun;
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + c.what;   // giving a folder away needs root
            continue;
        }
        lt::TempDir dir;
        for (const char* sub : {"state", "home", "run", "tmp"})
            ASSERT_EQ(mkdir((dir / sub).c_str(), 0700), 0);
        c.prepare(dir.path());
        const std::string state = dir / "state", home = dir / "home", run = dir / "run", tmp = dir / "tmp";
        Env env{{"XDG_STATE_HOME", c.xdgState ? state.c_str() : nullptr},
                {"HOME", c.home ? home.c_str() : nullptr},
                {"XDG_RUNTIME_DIR", c.runtime ? run.c_str() : nullptr},
                {"TMPDIR", tmp.c_str()}};
        std::string marker = "default" + std::to_string(getpid());
        ASSERT_EQ(RunClient({"-", marker}, env), 0) << c.what;

        std::string folder = dir / c.expected;
        if (c.expected.back() == '*') {
            glob_t found{};
            ASSERT_EQ(glob(folder.c_str(), 0, nullptr, &found), 0) << c.what;
            ASSERT_EQ(found.gl_pathc, 1u) << c.what;
            folder = found.gl_pathv[0];
            globfree(&found);
        }
        ExpectClientRecord(folder + "/praxlog_1.log", marker);
        struct stat st;
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_uid, geteuid()) << c.what;
        EXPECT_EQ(st.st_mode & 022, 0u) << c.what;
        // Nothing went into a folder that was not to be used (nor through a link planted as one).
        if (c.expected.back() == '*') {
            EXPECT_TRUE(lt::ListDir(dir / ("tmp/praxlog-" + uid)).empty()) << c.what;
        }
    }
    if (!notRun.empty())
        GTEST_SKIP() << "needs root: " << notRun;
}
#endif

} // namespace
