// The offline log tools over files the logger itself wrote: the text converter, the record filter
// and its lists, the outputs, documents that cannot be used and a full disk.
#include "LogTestUtil.h"
#include "LogTools.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <regex>
#include <set>

namespace {

// A log file written by a logger of its own and closed (it ends with "</Logs>").
class LogFile {
public:
    LogFile(const lt::TempDir& dir, const std::string& name, const std::function<void(lt::Logger&)>& setup)
        : m_folder(dir / name), m_logger(new lt::Logger(m_folder))
    {
        m_logger->Option(LT_OPT_MODULE_MAX_LEVEL, 255, 0);
        setup(*m_logger);
    }
    lt::Logger& log() { return *m_logger; }
    // One record with a group id and a file.
    void Write(int32_t module, int32_t level, const std::string& message, void* gid = nullptr,
               const char* file = nullptr, int32_t line = 0)
    {
        tLogTraceInterface& r = m_logger->rec();
        ASSERT_EQ(r.LT_LogTraceChk(r.handle, lt::Word(module, level), gid, file, line), LT_OK);
        ASSERT_EQ(m_logger->Output("%s", message.c_str()), LT_OK);
    }
    // Releases the logger, which closes the file; its path.
    std::string Close()
    {
        m_logger.reset();
        return Path();
    }
    std::string Path() const { return m_folder + "/praxlog_1.log"; }

private:
    std::string m_folder;
    std::unique_ptr<lt::Logger> m_logger;
};

// The fields the record options leave: no date, no thread, no group.
void Minimal(lt::Logger& log)
{
    log.Option(LT_OPT_DT_FORMAT, 0);
    log.Option(LT_OPT_SHOW_TID, 0);
    log.Option(LT_OPT_SHOW_GID, 0);
}

std::string Convert(const std::string& log, const std::string& text, int32_t create, int32_t* rc)
{
    *rc = LogTrace_ConvertXmlToLog(log.c_str(), text.c_str(), create);
    return lt::ReadAll(text);
}

std::vector<std::string> HeaderLines(const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& line : lt::Lines(text))
        if (line.empty() || line[0] != '\t')
            out.push_back(line);
    return out;
}

class ToolsTest : public ::testing::Test {
protected:
    lt::TempDir dir;
    std::string text = dir / "out.txt";
};

TEST_F(ToolsTest, HeaderLinesOfMinimalRecords)
{
    LogFile f(dir, "levels", [](lt::Logger& log) {
        Minimal(log);
        log.Option(LT_OPT_SHOW_LINE, 0);   // LN hidden: the name comes from LL
    });
    f.Write(0, 3, "info");
    f.Write(0, 0x0B, "eleven");
    f.Write(0, 7, "seven");
    f.Write(12, 1, "numbered");
    int32_t rc;
    std::string out = Convert(f.Close(), text, 1, &rc);
    EXPECT_EQ(rc, LT_OK);
    // With date form 0 each line begins with the level name; without GID, MNAME, FILE and LINE it
    // ends after the "]" of MID.
    EXPECT_EQ(out, "Info [0000]\n\tinfo\nOther(11) [0000]\n\televen\nOther(07) [0000]\n\tseven\n"
                   "Fatal [0012]\n\tnumbered\n");
}

TEST_F(ToolsTest, HeaderLineWithEveryField)
{
    LogFile f(dir, "all", [](lt::Logger& log) { log.Option(LT_OPT_SHOW_PID, 1); });
    int32_t mod = f.log().Register("UIFramework");
    ASSERT_EQ(mod, 2049);
    f.Write(mod, 1, "message text", nullptr, "/src/ui/main_window", 12);
    int32_t rc;
    std::string out = Convert(f.Close(), text, 1, &rc);
    EXPECT_EQ(rc, LT_OK);
    char pid[16];
    snprintf(pid, sizeof(pid), "%08X", static_cast<unsigned>(getpid()));
    std::regex form(std::string("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} Fatal ") + pid +
                    " [0-9A-F]{8} \\[2049\\] \\{0x0\\} UIFramework FILE main_window, LINE 12\n\tmessage text\n");
    EXPECT_TRUE(std::regex_match(out, form)) << out;
}

TEST_F(ToolsTest, MessageLines)
{
    struct Case {
        std::string message;
        std::string lines;
    };
    const Case cases[] = {
        {"a\r\n\r\nb", "\ta\n\tb\n"},
        {"\nb", ""},
        {"", ""},
        {"a\n", "\ta\n"},
        {"one\rtwo\n\nthree", "\tone\n\ttwo\n\tthree\n"},
        {"x<y & z > w", "\tx<y & z > w\n"},
        {"&lt;", "\t&lt;\n"},
    };
    LogFile f(dir, "messages", Minimal);
    for (const Case& c : cases)
        f.Write(0, 1, c.message);
    int32_t rc;
    std::string out = Convert(f.Close(), text, 1, &rc);
    ASSERT_EQ(rc, LT_OK);
    std::string expected;
    for (const Case& c : cases)
        expected += "Fatal [0000]\n" + c.lines;
    EXPECT_EQ(out, expected);
}

TEST_F(ToolsTest, AppendingAndCounting)
{
    LogFile f(dir, "hundred", [](lt::Logger&) {});
    for (int i = 0; i < 100; ++i)
        f.Write(0, 1, "record " + std::to_string(i));
    std::string log = f.Close();
    lt::WriteAll(text, "kept line\n");
    int32_t rc;
    std::string out = Convert(log, text, 0, &rc);
    ASSERT_EQ(rc, LT_OK);
    ASSERT_EQ(out.compare(0, 10, "kept line\n"), 0) << "create flag 0 appends";
    EXPECT_EQ(HeaderLines(out.substr(10)).size(), 100u);
    out = Convert(log, text, 0x100, &rc);
    EXPECT_EQ(HeaderLines(out).size(), 201u) << "only the low byte of the create flag counts";
    out = Convert(log, text, 1, &rc);
    EXPECT_EQ(HeaderLines(out).size(), 100u);
}

// A full file of 10240 records with the default fields holds about 123000 elements.
TEST_F(ToolsTest, FullFileWithDefaultFields)
{
    LogFile f(dir, "full", [](lt::Logger& log) { log.Option(LT_OPT_FLUSH_EACH_TIME, 0); });
    int32_t mod = f.log().Register("UIFramework");
    for (int i = 0; i < 10240; ++i)
        f.Write(mod, 1, "record " + std::to_string(i), nullptr, "main_window.cpp", i);
    std::string log = f.Close();
    ASSERT_FALSE(lt::Exists(dir / "full/praxlog_2.log")) << "one full file";
    int32_t rc;
    std::string out = Convert(log, text, 1, &rc);
    ASSERT_EQ(rc, LT_OK);
    auto headers = HeaderLines(out);
    ASSERT_EQ(headers.size(), 10240u);
    EXPECT_NE(headers.back().find("UIFramework FILE main_window.cpp, LINE 10239"), std::string::npos);
    EXPECT_EQ(lt::Lines(out).back(), "\trecord 10239");
}

TEST_F(ToolsTest, DocumentsThatCannotBeReadWriteNothing)
{
    LogFile writing(dir, "open", Minimal);
    writing.Write(0, 1, "still being written");
    lt::WriteAll(text, "unchanged\n");
    int32_t rc;
    EXPECT_EQ(Convert(writing.Path(), text, 1, &rc), "unchanged\n");
    EXPECT_EQ(rc, LT_ERR_PARSE) << "no </Logs> yet";

    struct Case {
        std::string document;
        int32_t code;
    };
    const Case cases[] = {
        {"<Other>\n<Log>\n<HEAD><MID>0000</MID></HEAD><CONT>x</CONT></Log>\n</Other>\n", LT_ERR_ELEMENT_MISSING},
        {"<Logs>\n</Logs>\n", LT_ERR_ELEMENT_MISSING},
        {"<Logs>\n<Log>\n<HEAD><MID>0000</MID></HEAD><CONT>1 > 0</CONT></Log>\n</Logs>\n", LT_ERR_PARSE},
    };
    for (const Case& c : cases) {
        lt::WriteAll(dir / "hand.log", c.document);
        EXPECT_EQ(Convert(dir / "hand.log", text, 1, &rc), "unchanged\n") << c.document;
        EXPECT_EQ(rc, c.code) << c.document;
        EXPECT_EQ(LogTrace_FilterXml((dir / "hand.log").c_str(), nullptr, text.c_str(), 1, 1), c.code);
        EXPECT_EQ(lt::ReadAll(text), "unchanged\n");
    }

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Convert(dir / "missing.log", text, 1, &rc), "unchanged\n");
    EXPECT_EQ(rc, LT_ERR_FILE_OPEN);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count(),
              200)
        << "the reader waits about a quarter of a second for the file";
    EXPECT_EQ(LogTrace_ConvertXmlToLog(nullptr, text.c_str(), 1), LT_ERR_NULL_ARG);
    EXPECT_EQ(LogTrace_ConvertXmlToLog(writing.Path().c_str(), nullptr, 1), LT_ERR_NULL_ARG);
}

// Runs `work` in a child whose files may not grow beyond `limit` bytes; its result code.
int32_t WithFileSizeLimit(rlim_t limit, const std::function<int32_t()>& work)
{
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ToolsTest, AFullDiskIsAnError)
{
    LogFile f(dir, "many", Minimal);
    for (int i = 0; i < 2000; ++i)
        f.Write(0, 1, "record " + std::to_string(i) + std::string(60, '.'));
    std::string log = f.Close();
    int32_t rc;
    std::string whole = Convert(log, dir / "whole.txt", 1, &rc);
    ASSERT_EQ(rc, LT_OK);
    ASSERT_GT(whole.size(), 100000u);

    const rlim_t limit = 100000;
    EXPECT_EQ(WithFileSizeLimit(limit, [&] { return LogTrace_ConvertXmlToLog(log.c_str(), text.c_str(), 1); }),
              LT_ERR_FILE_WRITE);
    std::string cut = lt::ReadAll(text);
    EXPECT_EQ(cut.size(), limit);
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << "the records before the failure stay";

    std::string xml = dir / "out.xml";
    EXPECT_EQ(WithFileSizeLimit(limit, [&] { return LogTrace_FilterXml(log.c_str(), nullptr, xml.c_str(), 1, 1); }),
              LT_ERR_FILE_WRITE);
    std::string partial = lt::ReadAll(xml);
    EXPECT_EQ(partial.size(), limit);
    EXPECT_EQ(partial.compare(0, 7, "<Logs>\n"), 0);
}

// ---- the filter ----------------------------------------------------------------------------------

class FilterTest : public ToolsTest {
protected:
    std::string log;
    std::string filter = dir / "filter.xml";
    std::string xml = dir / "out.xml";

    void SetUp() override
    {
        LogFile f(dir, "mixed", [](lt::Logger& l) { l.Option(LT_OPT_SHOW_PID, 1); });
        int32_t ui = f.log().Register("UIFramework");
        int32_t player = f.log().Register("Player");
        f.Write(0, 1, "m1");
        f.Write(ui, 2, "m2", reinterpret_cast<void*>(0x1234));
        f.Write(7, 3, "m3");
        f.Write(player, 4, "m4", nullptr, "player.cpp", 9);
        f.Write(0, 5, "m5");
        f.Write(0, 255, "m7");
        log = f.Close();
        // A record the logger cannot write: no MID, no GID, a chosen PID.
        std::string body = lt::ReadAll(log);
        size_t end = body.rfind("</Logs>");
        ASSERT_NE(end, std::string::npos);
        body.insert(end, "<Log>\n<HEAD><LL>02</LL><LN>Error</LN><PID>00001A2B</PID></HEAD><CONT>m6</CONT></Log>\n");
        lt::WriteAll(log, body);
    }

    // The messages of the records that pass `document`.
    std::set<std::string> Kept(const std::string& document, int32_t* rc = nullptr)
    {
        lt::WriteAll(filter, document);
        int32_t code = LogTrace_FilterXml(log.c_str(), filter.c_str(), xml.c_str(), 1, 1);
        if (rc)
            *rc = code;
        std::set<std::string> kept;
        std::string out = lt::ReadAll(xml);
        for (size_t p = out.find("<CONT>"); p != std::string::npos; p = out.find("<CONT>", p + 1))
            kept.insert(out.substr(p + 6, out.find("</CONT>", p) - p - 6));
        return kept;
    }
    static std::string Doc(const std::string& inner) { return "<PRAXLogFilter>" + inner + "</PRAXLogFilter>"; }
    static std::string Field(const char* name, const char* kind, const std::string& list)
    {
        return std::string("<") + name + "><" + kind + ">" + list + "</" + kind + "></" + name + ">";
    }
};

TEST_F(FilterTest, Lists)
{
    using Set = std::set<std::string>;
    const std::string moduleSeven = Field("ModuleID", "Include", "7");
    std::string many;
    for (int i = 0; i < 256; ++i)
        many += i ? ",1" : "1";
    struct Case {
        std::string filter;
        Set kept;
    };
    const Case cases[] = {
        {"", {"m1", "m2", "m3", "m4", "m5", "m6", "m7"}},
        {Field("LogLevel", "Include", "1-2"), {"m1", "m2", "m6"}},
        {Field("ModuleID", "Exclude", "2049"), {"m1", "m3", "m4", "m5", "m6", "m7"}},
        {Field("ModuleID", "Include", "2049-2050"), {"m2", "m4", "m6"}},
        {Field("ProcessID", "Include", "x1A2B"), {"m6"}},
        {Field("LogLevel", "Include", "3-1") + moduleSeven, {"m3", "m6"}},
        {Field("LogLevel", "Include", "x10-x") + moduleSeven, {"m3", "m6"}},
        {Field("LogLevel", "Include", "300") + moduleSeven, {"m3", "m6"}},
        {Field("LogLevel", "Include", many) + moduleSeven, {"m3", "m6"}},
        {Field("LogLevel", "Include", "-1") + moduleSeven, {"m3", "m6"}},
        {Field("LogLevel", "Include", "1,,2"), {"m1", "m2", "m6"}},
        {Field("LogLevel", "Include", " 1 ,<!-- two -->,\n 3\n"), {"m1", "m3"}},
        {Field("LogLevel", "Include", "x"), {"m7"}},
        {Field("LogLevel", "Include", "x4-"), {"m4", "m5"}},
        {Field("LogLevel", "Include", ""), {"m1", "m2", "m3", "m4", "m5", "m6", "m7"}},
        {"<LogLevel><Exclude>1</Exclude><Include>1</Include></LogLevel>", {"m1"}},
        {Field("ModuleName", "Exclude", "UI"), {"m4"}},
        {Field("ModuleName", "Include", "Play,Nothing"), {"m4"}},
        {Field("LogLevelName", "Include", "Err"), {"m2", "m6"}},
        {Field("LogLevelName", "Exclude", "Fatal, Other"), {"m2", "m3", "m4", "m5", "m6"}},
        {Field("GroupID", "Include", "x0"), {"m1", "m3", "m4", "m5", "m6", "m7"}},
        {Field("GroupID", "Include", "x1234"), {"m2", "m6"}},
        {Field("ThreadID", "Exclude", "x0-"), {"m6"}},
    };
    for (const Case& c : cases) {
        int32_t rc = -1;
        EXPECT_EQ(Kept(Doc(c.filter), &rc), c.kept) << c.filter.substr(0, 200);
        EXPECT_EQ(rc, LT_OK);
    }
}

TEST_F(FilterTest, ListParsing)
{
    struct Case {
        std::string list;
        uint64_t largest;
        int32_t code;
        uint32_t count;
        uint32_t first[2];
    };
    const Case cases[] = {
        {"1,,2", 255, LT_OK, 2, {1, 1}},
        {"x1A2B", UINT32_MAX, LT_OK, 1, {0x1A2B, 0x1A2B}},
        {"X10-xFF", 255, LT_OK, 1, {16, 255}},
        {"x10-FF", 255, LT_OK, 1, {16, 255}},
        {"4-", 255, LT_OK, 1, {4, 255}},
        {"x", 255, LT_OK, 1, {0, 0}},
        {"4294967295", UINT32_MAX, LT_OK, 1, {UINT32_MAX, UINT32_MAX}},
        {"4294967296", UINT32_MAX, LT_ERR_FILTER_RANGE, 0, {0, 0}},
        {"3-1", 255, LT_ERR_FILTER_RANGE, 0, {0, 0}},
        {"256", 255, LT_ERR_FILTER_RANGE, 0, {0, 0}},
        {"x10-x", 255, LT_ERR_FILTER_TOKEN, 0, {0, 0}},
        {"1-x2", 255, LT_ERR_FILTER_TOKEN, 0, {0, 0}},
        {"1,a", 255, LT_ERR_FILTER_TOKEN, 0, {0, 0}},
        {"-1", 255, LT_ERR_FILTER_TOKEN, 0, {0, 0}},
        {"1 2", 255, LT_ERR_FILTER_TOKEN, 0, {0, 0}},
        {"<!-- never closed, 1", 255, LT_OK, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        tFilterSet set{};
        EXPECT_EQ(LogFilter_ParseNumbers(c.list, c.largest, LT_FILTER_INCLUDE, set), c.code) << c.list;
        EXPECT_EQ(set.count, c.count) << c.list;
        EXPECT_EQ(set.mode, c.count ? LT_FILTER_INCLUDE : LT_FILTER_OFF) << c.list;
        if (c.count) {
            EXPECT_EQ(set.ranges[0][0], c.first[0]) << c.list;
            EXPECT_EQ(set.ranges[0][1], c.first[1]) << c.list;
        }
    }
    std::string tokens;
    for (int i = 0; i < 255; ++i)
        tokens += "1,";
    tFilterSet set{};
    EXPECT_EQ(LogFilter_ParseNumbers(tokens, 255, LT_FILTER_EXCLUDE, set), LT_OK);
    EXPECT_EQ(set.count, 255u);
    EXPECT_EQ(LogFilter_ParseNumbers(tokens + "2", 255, LT_FILTER_EXCLUDE, set), LT_ERR_FILTER_TOO_MANY);
    EXPECT_EQ(set.mode, LT_FILTER_OFF);

    tFilterSetNL names{};
    EXPECT_EQ(LogFilter_ParseNames(" UI , " + std::string(80, 'n') + ",,x", LT_FILTER_INCLUDE, names), LT_OK);
    ASSERT_EQ(names.count, 3u);
    EXPECT_STREQ(names.names[0], "UI");
    EXPECT_EQ(std::string(names.names[1]), std::string(64, 'n'));
}

TEST_F(FilterTest, LevelNamesFromLLWhenLNIsHidden)
{
    LogFile f(dir, "noln", [](lt::Logger& l) { l.Option(LT_OPT_SHOW_LINE, 0); });
    f.Write(0, 2, "error");
    f.Write(0, 3, "info");
    log = f.Close();
    EXPECT_EQ(Kept(Doc(Field("LogLevelName", "Include", "Err"))), std::set<std::string>{"error"});
}

TEST_F(FilterTest, Outputs)
{
    // Documents that cannot be used write nothing.
    lt::WriteAll(filter, "<Other><LogLevel><Include>1</Include></LogLevel></Other>");
    EXPECT_EQ(LogTrace_FilterXml(log.c_str(), filter.c_str(), xml.c_str(), 1, 1), LT_ERR_NO_FILTER_ROOT);
    EXPECT_FALSE(lt::Exists(xml));
    EXPECT_EQ(LogTrace_TransFilterXmlToLog(log.c_str(), filter.c_str(), text.c_str(), 1), LT_ERR_NO_FILTER_ROOT);
    EXPECT_EQ(LogTrace_TransFilterXmlToLog(log.c_str(), nullptr, text.c_str(), 1), LT_ERR_FILE_OPEN);
    lt::WriteAll(filter, "<PRAXLogFilter><unclosed></PRAXLogFilter>");
    EXPECT_EQ(LogTrace_FilterXml(log.c_str(), filter.c_str(), xml.c_str(), 1, 1), LT_ERR_PARSE);
    EXPECT_FALSE(lt::Exists(xml));
    EXPECT_FALSE(lt::Exists(text));

    // The filter's text form is the converter's.
    lt::WriteAll(filter, Doc(""));
    ASSERT_EQ(LogTrace_TransFilterXmlToLog(log.c_str(), filter.c_str(), text.c_str(), 1), LT_OK);
    int32_t rc;
    std::string converted = Convert(log, dir / "converted.txt", 1, &rc);
    EXPECT_EQ(lt::ReadAll(text), converted);
    lt::WriteAll(filter, Doc(Field("LogLevel", "Include", "2")));
    ASSERT_EQ(LogTrace_TransFilterXmlToLog(log.c_str(), filter.c_str(), text.c_str(), 1), LT_OK);
    auto lines = lt::Lines(lt::ReadAll(text));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("[2049] {0x1234} UIFramework"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "\tm2");
    EXPECT_EQ(lines[2], "Error 00001A2B") << "without DT the line begins with the level; without MID the text ends";
}

TEST_F(FilterTest, ANumberThatIsNotOneEndsTheOutput)
{
    lt::WriteAll(log, "<Logs>\n"
                      "<Log>\n<HEAD><PID>00000001</PID><MID>0000</MID></HEAD><CONT>first</CONT></Log>\n"
                      "<Log>\n<HEAD><PID>0000G001</PID><MID>0000</MID></HEAD><CONT>bad</CONT></Log>\n"
                      "<Log>\n<HEAD><PID>00000001</PID><MID>0000</MID></HEAD><CONT>after</CONT></Log>\n"
                      "</Logs>\n");
    int32_t rc;
    EXPECT_EQ(Kept(Doc(Field("ProcessID", "Include", "x1")), &rc), std::set<std::string>{"first"});
    EXPECT_EQ(rc, LT_OK);
    EXPECT_EQ(lt::Lines(lt::ReadAll(xml)).back(), "</Logs>") << "the closing line is still written";
    EXPECT_EQ(Kept(Doc(Field("ThreadID", "Include", "x1"))), (std::set<std::string>{"first", "bad", "after"}))
        << "only an active list reads the field";
}

TEST_F(FilterTest, RecordsAreCopiedWhole)
{
    LogFile f(dir, "long", [](lt::Logger&) {});
    std::string message(10232, 'm');
    message[0] = '<';
    message[10231] = '&';
    f.Write(0, 1, message);
    f.Write(0, 1, "short");
    log = f.Close();
    ASSERT_EQ(LogTrace_FilterXml(log.c_str(), nullptr, xml.c_str(), 1, 1), LT_OK);
    EXPECT_EQ(system(("xmllint --noout '" + xml + "'").c_str()), 0) << lt::ReadAll(xml).substr(0, 300);
    int32_t rc;
    std::string out = Convert(xml, text, 1, &rc);
    EXPECT_EQ(rc, LT_OK);
    EXPECT_EQ(lt::Lines(out)[1], "\t" + message);
    EXPECT_EQ(lt::Lines(out)[3], "\tshort");
}

TEST_F(FilterTest, DocumentsMadeByTheFilterReadBack)
{
    LogFile f(dir, "ten", [](lt::Logger&) {});
    for (int i = 0; i < 10; ++i)
        f.Write(0, 1, "r" + std::to_string(i));
    log = f.Close();
    ASSERT_EQ(LogTrace_FilterXml(log.c_str(), nullptr, xml.c_str(), 1, 1), LT_OK);
    int32_t rc;
    EXPECT_EQ(HeaderLines(Convert(xml, text, 1, &rc)).size(), 10u);
    EXPECT_EQ(rc, LT_OK);

    // One call opens the document, a second one adds to it and closes it.
    ASSERT_EQ(LogTrace_FilterXml(log.c_str(), nullptr, xml.c_str(), 1, 0), LT_OK);
    ASSERT_EQ(LogTrace_FilterXml(log.c_str(), nullptr, xml.c_str(), 0, 1), LT_OK);
    EXPECT_EQ(system(("xmllint --noout '" + xml + "'").c_str()), 0);
    EXPECT_EQ(HeaderLines(Convert(xml, text, 1, &rc)).size(), 20u);
    EXPECT_EQ(rc, LT_OK);
}

} // namespace
