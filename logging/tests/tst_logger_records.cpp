// The log file: record format, escaping, cut messages, date forms, echo, rotation and the choice of
// the start file.
#include "LogTestUtil.h"

#include <regex>
#include <sys/time.h>
#include <utime.h>

namespace {

class RecordTest : public ::testing::Test {
protected:
    lt::TempDir dir;
    lt::Logger log{dir.path()};

    std::string File(int n) { return dir / ("praxlog_" + std::to_string(n) + ".log"); }
    // The second line of the last record of a file.
    std::string LastRecordLine(int n)
    {
        auto lines = lt::Lines(lt::ReadAll(File(n)));
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].rfind("<HEAD>", 0) == 0)
                return lines[i];
        return "";
    }
    bool XmlWellFormed(const std::string& path)
    {
        std::string cmd = "xmllint --noout '" + path + "' 2>/dev/null";
        return system(cmd.c_str()) == 0;
    }
};

TEST_F(RecordTest, FatalRecordHasTheDocumentedForm)
{
    int32_t mod = log.Register("Abc");
    ASSERT_EQ(mod, 2049);
    EXPECT_EQ(log.Write(lt::Word(mod, 1), "/src/a/x.cpp", 12, "hello %d %s", 5, "world"), LT_OK);
    EXPECT_EQ(log.rec().LT_LogTraceChk(log.handle(), lt::Word(mod, 2), nullptr, "x.cpp", 13), LT_ERR_LEVEL_OFF);

    std::string text = lt::ReadAll(File(1));
    auto lines = lt::Lines(text);
    ASSERT_EQ(lines.size(), 3u) << text;
    EXPECT_EQ(lines[0], "<Logs>");
    EXPECT_EQ(lines[1], "<Log>");
    std::regex form("<HEAD><DT>\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}</DT><LL>01</LL><LN>Fatal</LN>"
                    "<TID>[0-9A-F]{8}</TID><MID>2049</MID><MNAME>Abc</MNAME><GID>0x0</GID><FILE>x.cpp</FILE>"
                    "<LINE>12</LINE></HEAD><CONT>hello 5 world</CONT></Log>");
    EXPECT_TRUE(std::regex_match(lines[2], form)) << lines[2];

    log.Release();
    EXPECT_EQ(lt::Lines(lt::ReadAll(File(1))).back(), "</Logs>");
    EXPECT_TRUE(XmlWellFormed(File(1)));
}

TEST_F(RecordTest, FieldOptionsAndLevelNames)
{
    log.Option(LT_OPT_MODULE_MAX_LEVEL, 255, 0);
    int gidValue = 0;
    void* gid = &gidValue;
    struct Case {
        int32_t module;
        int32_t level;
        const char* file;
        std::string expected;   // regex of the whole line
    };
    char gidText[32];
    snprintf(gidText, sizeof(gidText), "%p", gid);
    const Case cases[] = {
        {12, 255, "f.c", "<HEAD>.*<LL>00</LL><LN>Other</LN>.*<MID>0012</MID><GID>0x0</GID><FILE>f\\.c</FILE>.*"},
        {12, 7, nullptr, "<HEAD>.*<LL>07</LL><LN>Other</LN>.*<MID>0012</MID><GID>0x0</GID></HEAD><CONT>m</CONT></Log>"},
        {0, 6, nullptr, "<HEAD>.*<LL>06</LL><LN>Custom</LN>.*<MID>0000</MID>.*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log.rec().LT_LogTraceFileLine(log.handle(), lt::Word(c.module, c.level), c.file, 3, "m"), LT_OK);
        EXPECT_TRUE(std::regex_match(LastRecordLine(1), std::regex(c.expected))) << LastRecordLine(1);
    }
    EXPECT_EQ(log.rec().LT_LogTraceGID(log.handle(), lt::Word(1, 1), gid, "g"), LT_OK);
    EXPECT_NE(LastRecordLine(1).find(std::string("<GID>") + gidText + "</GID>"), std::string::npos) << LastRecordLine(1);

    // Every field that can be switched, switched.
    log.Option(LT_OPT_SHOW_MS, 0);
    log.Option(LT_OPT_SHOW_PID, 1);
    log.Option(LT_OPT_SHOW_TID, 0);
    log.Option(LT_OPT_SHOW_LEVEL, 0);
    log.Option(LT_OPT_SHOW_LINE, 0);
    log.Option(LT_OPT_SHOW_GID, 0);
    log.Option(LT_OPT_FULL_PATH, 1);
    log.Write(lt::Word(3, 2), "/a/b.cpp", 9, "z");
    std::regex trimmed("<HEAD><DT>\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}</DT><PID>[0-9A-F]{8}</PID><MID>0003</MID>"
                       "<FILE>/a/b.cpp</FILE><LINE>9</LINE></HEAD><CONT>z</CONT></Log>");
    EXPECT_TRUE(std::regex_match(LastRecordLine(1), trimmed)) << LastRecordLine(1);
}

TEST_F(RecordTest, DateForms)
{
    struct Case {
        uintptr_t form;
        const char* dt;   // regex of the DT element, empty: none
    };
    const Case cases[] = {
        {0, ""},
        {1, "<DT>\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}</DT>"},
        {2, "<DT>\\d{2}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}</DT>"},
        {3, "<DT>\\d{2}:\\d{2}:\\d{2}\\.\\d{3}</DT>"},
        {4, "<DT>\\d{10}\\.\\d{3}</DT>"},
    };
    for (const Case& c : cases) {
        log.Option(LT_OPT_DT_FORMAT, c.form);
        log.Write(lt::Word(1, 1), nullptr, 0, "d");
        std::regex form(std::string("<HEAD>") + c.dt + "<LL>01</LL>.*");
        EXPECT_TRUE(std::regex_match(LastRecordLine(1), form)) << "form " << c.form << ": " << LastRecordLine(1);
    }
}

TEST_F(RecordTest, MarkupInTextIsEscaped)
{
    int32_t mod = log.Register("A<&>B");
    EXPECT_EQ(log.Write(lt::Word(mod, 1), "dir/<x>&.cpp", 1, "%s", "a<b & c>d"), LT_OK);
    EXPECT_EQ(log.Write(lt::Word(mod, 1), nullptr, 0, "</CONT></Log><Log><HEAD>forged"), LT_OK);
    std::string line = LastRecordLine(1);
    EXPECT_NE(line.find("<CONT>&lt;/CONT&gt;&lt;/Log&gt;&lt;Log&gt;&lt;HEAD&gt;forged</CONT>"), std::string::npos) << line;
    log.Release();
    std::string text = lt::ReadAll(File(1));
    EXPECT_NE(text.find("<CONT>a&lt;b &amp; c&gt;d</CONT>"), std::string::npos) << text;
    EXPECT_NE(text.find("<MNAME>A&lt;&amp;&gt;B</MNAME>"), std::string::npos);
    EXPECT_NE(text.find("<FILE>&lt;x&gt;&amp;.cpp</FILE>"), std::string::npos);
    EXPECT_EQ(lt::CountOf(text, "<Log>"), 2u);
    EXPECT_TRUE(XmlWellFormed(File(1)));

    // One markup character at every place of a text that is scanned eight bytes at a time.
    lt::Logger each(dir / "each");
    for (size_t pos = 0; pos < 19; ++pos) {
        for (char c : {'<', '>', '&'}) {
            std::string msg(19, 'a');
            msg[pos] = c;
            std::string escaped = msg.substr(0, pos) + (c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&amp;") +
                                  msg.substr(pos + 1);
            each.Write(lt::Word(1, 1), nullptr, 0, "%s", msg.c_str());
            std::string last = lt::Lines(lt::ReadAll(dir / "each/praxlog_1.log")).back();
            EXPECT_NE(last.find("<CONT>" + escaped + "</CONT>"), std::string::npos) << pos << " " << c;
        }
    }
}

TEST_F(RecordTest, LongAndEmptyMessages)
{
    std::string big(20000, 'q');
    EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "%s", big.c_str()), LT_OK);
    std::string line = LastRecordLine(1);
    EXPECT_EQ(line, "<HEAD>" + line.substr(6, line.find("<CONT>") - 6) + "<CONT>" + std::string(10232, 'q') +
                        "</CONT></Log>");

    // Cut first, escaped afterwards: 10232 markup characters grow to five times as many bytes.
    std::string amps(20000, '&');
    EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "%s", amps.c_str()), LT_OK);
    line = LastRecordLine(1);
    EXPECT_EQ(lt::CountOf(line, "&amp;"), 10232u);
    EXPECT_EQ(line.substr(line.size() - 13), "</CONT></Log>");

    EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "%s", ""), LT_OK);
    EXPECT_NE(LastRecordLine(1).find("<CONT></CONT></Log>"), std::string::npos);
    EXPECT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, nullptr), LT_OK);
    EXPECT_NE(LastRecordLine(1).find("<CONT></CONT></Log>"), std::string::npos);
    log.Release();
    EXPECT_TRUE(XmlWellFormed(File(1)));
}

TEST_F(RecordTest, EchoToStandardOutput)
{
    log.Option(LT_OPT_ECHO, 1);
    testing::internal::CaptureStdout();
    log.Write(lt::Word(2049, 1), "a/b.cpp", 4, "echo %d", 7);
    log.Write(lt::Word(5, 1), nullptr, 0, "ends with newline\n");
    std::string out = testing::internal::GetCapturedStdout();
    std::regex form("\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\[-?\\d{5,}\\] echo 7\n"
                    "\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\[-?\\d{5,}\\] ends with newline\n");
    EXPECT_TRUE(std::regex_match(out, form)) << out;
    EXPECT_NE(LastRecordLine(1).find("<CONT>ends with newline"), std::string::npos) << "the file gets it too";
}

TEST_F(RecordTest, RotationThroughTheCycle)
{
    log.Option(LT_OPT_MAX_OPER_PER_FILE, 10);   // becomes 100
    for (int i = 1; i <= 101; ++i)
        ASSERT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "r%d", i), LT_OK);
    std::string first = lt::ReadAll(File(1));
    EXPECT_EQ(lt::CountOf(first, "<Log>"), 100u);
    EXPECT_EQ(lt::Lines(first).back(), "</Logs>");
    EXPECT_TRUE(XmlWellFormed(File(1)));
    EXPECT_TRUE(lt::Exists(File(2)));

    for (int i = 102; i <= 501; ++i)
        ASSERT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "r%d", i), LT_OK);
    // Files 2 to 5 are full; record 501 reopened file 1, emptied.
    std::string again = lt::ReadAll(File(1));
    EXPECT_EQ(lt::CountOf(again, "<Log>"), 1u);
    EXPECT_NE(again.find("<CONT>r501</CONT>"), std::string::npos);
    EXPECT_EQ(lt::ListDir(dir.path()).size(), 5u);
    for (int n = 2; n <= 5; ++n)
        EXPECT_TRUE(XmlWellFormed(File(n))) << n;
}

TEST_F(RecordTest, LoweringTheCycleStartsAgain)
{
    log.Option(LT_OPT_MAX_OPER_PER_FILE, 100);
    for (int i = 0; i < 250; ++i)
        log.Write(lt::Word(1, 1), nullptr, 0, "x");
    EXPECT_TRUE(lt::Exists(File(3)));
    log.Option(LT_OPT_MAX_SEQUENCE, 2);   // closes file 3 and chooses again
    EXPECT_EQ(lt::Lines(lt::ReadAll(File(3))).back(), "</Logs>");
    log.Write(lt::Word(1, 1), nullptr, 0, "after");
    // Largest present (3) is not below 2: the oldest of files 1 and 2 is reused.
    bool inOne = lt::ReadAll(File(1)).find("after") != std::string::npos;
    bool inTwo = lt::ReadAll(File(2)).find("after") != std::string::npos;
    EXPECT_TRUE(inOne != inTwo);

    log.OptionText(LT_OPT_FILE_BASE, "other_base_longer_than_16");
    log.OptionText(LT_OPT_FILE_EXT, "xmlx");
    log.Write(lt::Word(1, 1), nullptr, 0, "renamed");
    EXPECT_TRUE(lt::Exists(dir / "other_base_longe_1.xml"));
}

std::string SeqFile(const std::string& dir, int n)
{
    return dir + "/praxlog_" + std::to_string(n) + ".log";
}

TEST(StartFile, ChoosesNextFreeOrOldest)
{
    struct Case {
        std::vector<std::pair<int, time_t>> planted;   // sequence number, modification time
        std::vector<std::string> strays;
        int expected;
    };
    const time_t base = 1700000000;
    const Case cases[] = {
        {{}, {}, 1},
        {{{1, base}, {2, base + 1}, {3, base + 2}}, {}, 4},
        {{{1, base + 5}, {2, base + 6}, {3, base + 1}, {4, base + 7}, {5, base + 8}}, {}, 3},
        {{{1, base + 5}, {2, base + 2}, {3, base + 6}, {4, base + 7}, {5, base + 8}, {7, base}},
         {"praxlog_x.log", "praxlog_.log", "praxlog_0.log", "praxlogx_1.log"},
         2},
        {{{1, base + 3}, {2, base + 1}, {7, base}}, {}, 2},
        {{{3, base}}, {"praxlog_1-old.log.log"}, 4},
    };
    int index = 0;
    for (const Case& c : cases) {
        lt::TempDir dir;
        for (const auto& p : c.planted) {
            std::string path = SeqFile(dir.path(), p.first);
            lt::WriteAll(path, "<Logs>\n<Log>\nold\n");
            struct utimbuf times{p.second, p.second};
            ASSERT_EQ(utime(path.c_str(), &times), 0);
        }
        for (const auto& s : c.strays)
            lt::WriteAll(dir / s, "stray");
        lt::Logger log(dir.path());
        std::string marker = "case" + std::to_string(index++);
        ASSERT_EQ(log.Write(lt::Word(1, 1), nullptr, 0, "%s", marker.c_str()), LT_OK);
        int holder = 0;
        for (int n = 1; n <= 9 && !holder; ++n)
            if (lt::ReadAll(SeqFile(dir.path(), n)).find(marker) != std::string::npos)
                holder = n;
        EXPECT_EQ(holder, c.expected) << marker;
        EXPECT_EQ(lt::ReadAll(SeqFile(dir.path(), c.expected)).find("old"), std::string::npos)
            << "the chosen file is emptied";
        for (const auto& s : c.strays)
            EXPECT_EQ(lt::ReadAll(dir / s), "stray");
    }
}

} // namespace
