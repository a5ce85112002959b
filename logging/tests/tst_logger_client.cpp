// A separate client process binds the library by name and writes through the shared client header;
// the library's own set-up and unload run in that process.
#include "LogTestUtil.h"
#include "LogTestPaths.h"

#include <glob.h>
#include <regex>
#include <sys/wait.h>

namespace {

int RunClient(const std::vector<std::string>& args)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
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
// Serialised with every other user of /tmp/praxlog (ctest RESOURCE_LOCK).
TEST(LoggerClient, LoadTimeDefaultFolder)
{
    const std::string folder = "/tmp/praxlog";
    glob_t found{};
    if (glob("/tmp/praxlog/praxlog_*.log", 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i)
            unlink(found.gl_pathv[i]);
    globfree(&found);

    std::string marker = "default" + std::to_string(getpid());
    ASSERT_EQ(RunClient({"-", marker}), 0);
    ExpectClientRecord(folder + "/praxlog_1.log", marker);
}
#endif

} // namespace
