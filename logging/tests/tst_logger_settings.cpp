// The settings document (option 16): global part, level lists, modules, init calls, waiting for
// the file, and documents that cannot be used.
#include "LogTestUtil.h"
#include "LogTraceHandle.h"
#include "PraxLogClient.h"
#include "LogTestPaths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    lt::TempDir dir;
    lt::Logger log{dir / "logs"};
    std::string settings = dir / "UIFLogSetting.xml";

    tLogTraceHandle* State() { return static_cast<tLogTraceHandle*>(log.handle()); }
    int32_t Apply(const std::string& body)
    {
        lt::WriteAll(settings, body);
        return log.OptionText(LT_OPT_SETTINGS_FILE, settings.c_str());
    }
    // The levels of a module's table that are on, as "1,2,5"; runs longer than 8 as "4-255".
    std::string Levels(uint32_t id)
    {
        const uint8_t* flags = State()->modules[id].levels;
        std::string out;
        for (int l = 0; l < 256;) {
            if (!flags[l]) {
                ++l;
                continue;
            }
            int e = l;
            while (e + 1 < 256 && flags[e + 1])
                ++e;
            if (e - l + 1 > 8) {
                out += (out.empty() ? "" : ",") + std::to_string(l) + "-" + std::to_string(e);
            } else {
                for (int k = l; k <= e; ++k)
                    out += (out.empty() ? "" : ",") + std::to_string(k);
            }
            l = e + 1;
        }
        return out;
    }
    static std::string Filter(const std::string& inner) { return "<Filter>" + inner + "</Filter>"; }
    static std::string Doc(const std::string& inner) { return "<?xml version=\"1.0\"?>\n<PRAXLog>" + inner + "</PRAXLog>\n"; }
};

TEST_F(SettingsTest, LevelListsOfTheGlobalModule)
{
    struct Case {
        std::string filter;
        std::string levels;
    };
    const Case cases[] = {
        {"<LogLevel>1-4</LogLevel><LogLevelName>trace</LogLevelName>", "1,2,3,4,5"},
        {"", ""},
        {"<LogLevel>1-3</LogLevel>", "1,2,3"},
        {"<LogLevel>5,2</LogLevel>", "2,5"},
        {"<LogLevel>4~</LogLevel>", "4-255"},
        {"<LogLevel>3-1</LogLevel>", "1,2,3"},
        {"<LogLevel>1,x</LogLevel>", "1"},
        {"<LogLevel>300</LogLevel>", "255"},
        {"<LogLevel> 2 , 4 </LogLevel>", "2,4"},
        {"<LogLevel>1,,3</LogLevel>", "1"},
        {"<LogLevel>1-2-3</LogLevel>", ""},
        {"<LogLevel>-3</LogLevel>", ""},
        {"<LogLevel>2,</LogLevel>", "2"},
        {"<LogLevelName>deb, e ,Cu</LogLevelName>", "2,4,6"},
        {"<LogLevelName>nothing, ,info</LogLevelName>", "3"},
        {"<LogLevelName>,Fatal</LogLevelName><LogLevel>1-6</LogLevel>", ""},
        {"<LogLevelName>Fatal,,Error</LogLevelName><LogLevel>1-6</LogLevel>", "1"},
        {"<LogLevelName>Fatal,</LogLevelName><LogLevel>3</LogLevel>", "1,3"},
        {"<LogLevel><x/>1</LogLevel><LogLevelName>error</LogLevelName>", "2"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Apply(Doc(Filter(c.filter))), LT_OK);
        EXPECT_EQ(Levels(0), c.levels) << c.filter;
    }
    // Without a Filter element nothing changes.
    Apply(Doc(Filter("<LogLevel>2</LogLevel>")));
    Apply(Doc("<OtherOutFlags>1</OtherOutFlags>"));
    EXPECT_EQ(Levels(0), "2");
    EXPECT_EQ(State()->otherOutFlags, 1u);
}

TEST_F(SettingsTest, ModulesByNameAndId)
{
    ASSERT_EQ(Apply(Doc("<Modules><Module Name=\"Cam\"/></Modules>")), LT_OK);
    EXPECT_EQ(std::string(State()->modules[2049].name), "Cam");
    EXPECT_EQ(State()->modules[2049].ownLevels, 0) << "a new module follows module 0";
    EXPECT_EQ(log.Register("Cam"), 2049);

    Apply(Doc("<Modules><Module Name=\"Cam\">" + Filter("<LogLevel>2</LogLevel><Global>0</Global>") +
              "</Module></Modules>"));
    EXPECT_EQ(State()->modules[2049].ownLevels, 1);
    EXPECT_EQ(Levels(2049), "2");
    EXPECT_EQ(log.Write(lt::Word(2049, 1), nullptr, 0, "fatal"), LT_ERR_LEVEL_OFF) << "own table: only 2";
    EXPECT_EQ(log.Write(lt::Word(2049, 2), nullptr, 0, "error"), LT_OK);

    Apply(Doc("<Modules><Module Name=\"X\" ID=\"0\">" + Filter("<LogLevel>1-4</LogLevel>") +
              "</Module><Module Name=\"Y\" ID=\"77\">" + Filter("<LogLevel>3</LogLevel><Global>0</Global>") +
              "</Module></Modules>"));
    EXPECT_EQ(Levels(0), "1,2,3,4");
    EXPECT_EQ(Levels(77), "3");
    EXPECT_EQ(State()->modules[77].name[0], '\0') << "a numbered module keeps no name";
    EXPECT_EQ(State()->modules[2050].name[0], '\0') << "X and Y were not registered";

    // Ids with no entry are skipped, negative ones included.
    Apply(Doc("<Modules><Module Name=\"Nobody\" ID=\"5000\">" + Filter("") + "</Module><Module Name=\"Neg\" ID=\"-1\">" +
              Filter("") + "</Module><Module ID=\"5\">" + Filter("") + "</Module></Modules>"));
    EXPECT_EQ(State()->modules[2050].name[0], '\0');
    EXPECT_EQ(Levels(5), "1") << "a Module without Name is skipped";
    EXPECT_EQ(Levels(0), "1,2,3,4");
}

// The level words that clients test before any call give the check step's answer in every state the
// options and the settings document leave; a client whose record was replaced asks the new record.
int32_t TakeEverything(void*, uint64_t, void*, const char*, int32_t)
{
    return LT_OK;
}

TEST_F(SettingsTest, LevelWordsAnswerAsTheCheckStep)
{
    const int32_t cam = log.Register("Cam");
    ASSERT_EQ(cam, 2049);
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"fresh logger", [] {}},
        {"module 0 up to debug", [&] { log.Option(LT_OPT_MODULE_MAX_LEVEL, 4, 0); }},
        {"module 0 exactly error",
         [&] {
             log.Option(LT_OPT_MODULE_EXACT_LEVEL, 1, 0);
             log.Option(LT_OPT_MODULE_MAX_LEVEL, 2, 0);
         }},
        {"Cam with levels of its own up to trace",
         [&] {
             log.Option(LT_OPT_MODULE_OWN_LEVELS, 1, uintptr_t(cam));
             log.Option(LT_OPT_MODULE_MAX_LEVEL, 5, uintptr_t(cam));
         }},
        {"document: module 0 levels 3 and 40, module 77 level 2 of its own",
         [&] {
             Apply(Doc(Filter("<LogLevel>3,40</LogLevel>") + "<Modules><Module Name=\"Y\" ID=\"77\">" +
                       Filter("<LogLevel>2</LogLevel><Global>0</Global>") + "</Module></Modules>"));
         }},
        {"Cam back on module 0's levels", [&] { log.Option(LT_OPT_MODULE_OWN_LEVELS, 0, uintptr_t(cam)); }},
        {"another module registered", [&] { log.Register("Other"); }},
    };
    tLogTraceInterface* rec = &log.rec();
    praxlog::LevelGate gate;
    praxlog::BindGate(RTLD_DEFAULT, rec, &gate);
    ASSERT_NE(gate.words, nullptr);
    ASSERT_EQ(gate.record, rec);
    for (const Step& step : steps) {
        step.apply();
        for (int32_t mid : {0, 5, 77, cam, cam + 1, LT_MODULE_MAX}) {
            for (int32_t level = 0; level < 64; ++level) {
                const bool byWords = (gate.words->pass[mid] >> level) & 1;
                const bool client = praxlog::Check(rec, mid, level, nullptr, 0, &gate);
                if (client)
                    log.Output("passed");
                const int32_t rc = rec->LT_LogTraceChk(log.handle(), lt::Word(mid, level), nullptr, nullptr, 0);
                if (rc == LT_OK)
                    log.Output("passed");
                EXPECT_EQ(byWords, rc == LT_OK) << step.what << ": module " << mid << ", level " << level;
                EXPECT_EQ(client, rc == LT_OK) << step.what << ": module " << mid << ", level " << level;
            }
        }
    }
    // A record put in place of the bound one (a test's capture, say) answers for itself.
    tLogTraceInterface capture = *rec;
    capture.LT_LogTraceChk = TakeEverything;
    EXPECT_FALSE(praxlog::Check(rec, 0, LT_LEVEL_TRACE, nullptr, 0, &gate));
    EXPECT_TRUE(praxlog::Check(&capture, 0, LT_LEVEL_TRACE, nullptr, 0, &gate));
}

TEST_F(SettingsTest, GlobalPartSetsFolderFileAndFormat)
{
    std::string moved = dir / "moved here";
    std::string body = Doc("<Location>" + moved + "</Location>"
                           "<File><NameBase>uif</NameBase><NameExt>xml</NameExt><MaxSequence>0</MaxSequence>"
                           "<MaxOperPerFile>50</MaxOperPerFile><MaxBackupFiles>9</MaxBackupFiles>"
                           "<EnableBackup>257</EnableBackup><FlushEachTime>1</FlushEachTime></File>"
                           "<Format><DateTimeFormat>0</DateTimeFormat><ThreadID>0</ThreadID><ShowGroupID>0</ShowGroupID>"
                           "<ShowLogLevelName>0</ShowLogLevelName><ProcessID>1</ProcessID></Format>"
                           "<OtherOut>0</OtherOut>");
    ASSERT_EQ(Apply(body), LT_OK);
    EXPECT_EQ(log.Folder(), moved + "/");
    EXPECT_EQ(State()->maxSequence, 5u) << "MaxSequence 0 is ignored";
    EXPECT_EQ(State()->maxOperPerFile, 100u);
    EXPECT_EQ(State()->maxBackupFiles, 9u);
    EXPECT_EQ(State()->enableBackup, 1u);

    ASSERT_EQ(log.Write(lt::Word(3, 1), "a.cpp", 5, "moved"), LT_OK);
    std::string text = lt::ReadAll(moved + "/uif_1.xml");
    EXPECT_NE(text.find("<Log>\n<HEAD><LL>01</LL><PID>"), std::string::npos) << text;
    EXPECT_NE(text.find("</PID><MID>0003</MID><FILE>a.cpp</FILE><LINE>5</LINE></HEAD><CONT>moved</CONT></Log>"),
              std::string::npos)
        << text;

    // An empty Location is the working directory; a Location with children counts as empty.
    char cwd[512];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Apply(Doc("<Location><sub/></Location>"));
    EXPECT_EQ(log.Folder(), dir.path() + "/");
    ASSERT_EQ(chdir(cwd), 0);
    Apply(Doc("<Location>" + std::string(230, 'z') + "</Location>"));
    EXPECT_EQ(log.Folder(), dir.path() + "/") << "a folder that cannot be prepared changes nothing";
}

TEST_F(SettingsTest, EchoFlags)
{
    ASSERT_EQ(Apply(Doc("<OtherOut>1</OtherOut><OtherOutFlags>3</OtherOutFlags><Modules><Module Name=\"Cam\"/></Modules>")),
              LT_OK);
    testing::internal::CaptureStdout();
    log.Write(lt::Word(2049, 1), "/x/cam.cpp", 7, "named");
    log.Write(lt::Word(12, 1), nullptr, 0, "numbered");
    std::string out = testing::internal::GetCapturedStdout();
    auto lines = lt::Lines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_EQ(lines[0].substr(lines[0].find("] ") + 2), "[Cam][cam.cpp:7]named");
    EXPECT_EQ(lines[1].substr(lines[1].find("] ") + 2), "[]numbered");
}

TEST_F(SettingsTest, DocumentsThatCannotBeUsedApplyNothing)
{
    Apply(Doc(Filter("<LogLevel>1-2</LogLevel>")));
    const std::string bad[] = {
        "<PRAXLog><Filter><LogLevel>5</LogLevel></Filter>",            // not closed
        "<PRAXLog><Filter><LogLevel>5</LogLevel></Filtr></PRAXLog>",   // mismatched
        "<Other><Filter><LogLevel>5</LogLevel></Filter></Other>",      // another root
        "",                                                            // empty file
        Doc(Filter("") + std::string("<a/>") + [] {
            std::string many;
            for (int i = 0; i < 2100; ++i)
                many += "<e/>";
            return many;
        }()),                                                          // too many elements
    };
    for (const std::string& body : bad) {
        EXPECT_EQ(Apply(body), LT_OK);
        EXPECT_EQ(Levels(0), "1,2") << body.substr(0, 60);
    }
    EXPECT_EQ(log.OptionText(LT_OPT_SETTINGS_FILE, (dir / "missing.xml").c_str()), LT_OK);
    EXPECT_EQ(Levels(0), "1,2");

    // An unknown entity is plain text: the document parses and its empty Filter turns module 0 off.
    EXPECT_EQ(Apply("<PRAXLog>&bogus;<Filter/></PRAXLog>"), LT_OK);
    EXPECT_EQ(Levels(0), "");
}

// What the calls in `run` write to standard error.
std::string StderrOf(const std::string& capture, const std::function<void()>& run)
{
    fflush(stderr);
    int saved = dup(2);
    int fd = open(capture.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    dup2(fd, 2);
    close(fd);
    run();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return lt::ReadAll(capture);
}

// A settings file that cannot be used does not leave a fresh logger at fatal records only, without
// a word: it says why on standard error and logs fatal, error and info records. None of them holds
// the caller up (a FIFO is not opened, a huge file not read).
TEST(SettingsFaults, UnusableFileFallsBackAndSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    auto text = [](const std::string& body) { return [body](const std::string& path) { lt::WriteAll(path, body); }; };
    std::string nested = "<PRAXLog>";
    for (int i = 0; i < 100; ++i)
        nested += "<a>";
    for (int i = 0; i < 100; ++i)
        nested += "</a>";
    nested += "<Filter><LogLevel>1-5</LogLevel></Filter></PRAXLog>";
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "the file is missing"},
        {"empty", text(""), "the file is empty"},
        {"corrupt", text("<PRAXLog><Filter><LogLevel>5</LogLevel></Filtr>"), "does not parse as XML"},
        {"another root", text("<Other><Filter><LogLevel>5</LogLevel></Filter></Other>"), "root element is not PRAXLog"},
        {"nested 100 deep", text(nested), "nested deeper than 32 levels"},
        {"100 MB",
         [](const std::string& path) {
             lt::WriteAll(path, "<PRAXLog><Filter><LogLevel>1-5</LogLevel></Filter></PRAXLog>\n");
             ASSERT_EQ(truncate(path.c_str(), 100 << 20), 0);
         },
         "more than the 1048576 it may have"},
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        lt::TempDir dir;
        lt::Logger log(dir / "logs");
        const std::string settings = dir / "UIFLogSetting.xml";
        c.make(settings);
        auto start = std::chrono::steady_clock::now();
        std::string err = StderrOf(dir / "stderr.txt", [&] {
            EXPECT_EQ(log.OptionText(LT_OPT_SETTINGS_FILE, settings.c_str()), LT_OK) << c.what;
        });
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 5000) << c.what;
        EXPECT_NE(err.find("praxlog: settings file \"" + settings + "\" not used: "), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("logging fatal, error and info records into " + dir.path() + "/logs/"), std::string::npos)
            << c.what << ": " << err;

        for (int level = 1; level <= 4; ++level)
            log.Write(lt::Word(0, level), nullptr, 0, "%s level %d", c.what, level);
        const std::string written = lt::ReadAll(dir / "logs/praxlog_1.log");
        for (int level = 1; level <= 3; ++level)
            EXPECT_NE(written.find(std::string(c.what) + " level " + std::to_string(level)), std::string::npos)
                << c.what << " " << level;
        EXPECT_EQ(written.find(std::string(c.what) + " level 4"), std::string::npos) << c.what;

        // A logger whose levels are set keeps them; the document is still named.
        log.Option(LT_OPT_MODULE_MAX_LEVEL, 1);
        err = StderrOf(dir / "stderr.txt", [&] { log.OptionText(LT_OPT_SETTINGS_FILE, settings.c_str()); });
        EXPECT_NE(err.find("not used: "), std::string::npos) << c.what;
        EXPECT_NE(err.find("the logger keeps its settings"), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(log.Write(lt::Word(0, 2), nullptr, 0, "off"), LT_ERR_LEVEL_OFF) << c.what;
    }
}

// A file-name base or extension holding a path separator or ".." is refused with a message; the
// records stay in the log folder under the name the logger had.
TEST(SettingsFaults, FileNamesThatLeaveTheFolderAreRefused)
{
    struct Case {
        const char* element;
        const char* name;
    };
    const Case cases[] = {
        {"NameBase", "../../x"}, {"NameBase", "a/b"}, {"NameBase", "..\\x"}, {"NameBase", ".."}, {"NameExt", "/x"},
        {"NameExt", ".."},
    };
    for (const Case& c : cases) {
        lt::TempDir dir;
        const std::string logs = dir / "a/b/logs";
        lt::Logger log(logs);
        const std::string settings = dir / "UIFLogSetting.xml";
        lt::WriteAll(settings, std::string("<PRAXLog><File><") + c.element + ">" + c.name + "</" + c.element +
                                   "></File><Filter><LogLevel>1-3</LogLevel></Filter></PRAXLog>");
        std::string err = StderrOf(dir / "stderr.txt", [&] { log.OptionText(LT_OPT_SETTINGS_FILE, settings.c_str()); });
        EXPECT_NE(err.find(std::string("\"") + c.name + "\" refused"), std::string::npos) << c.name << ": " << err;
        ASSERT_EQ(log.Write(lt::Word(0, 3), nullptr, 0, "kept inside"), LT_OK) << c.name;
        EXPECT_NE(lt::ReadAll(logs + "/praxlog_1.log").find("kept inside"), std::string::npos) << c.name;
        EXPECT_EQ(lt::ListDir(logs), std::vector<std::string>{"praxlog_1.log"}) << c.name;
        EXPECT_EQ(lt::ListDir(dir / "a"), std::vector<std::string>{"b"}) << c.name;
        EXPECT_EQ(lt::ListDir(dir / "a/b"), std::vector<std::string>{"logs"}) << c.name;

        // The option refuses the same names.
        err = StderrOf(dir / "stderr.txt", [&] { log.OptionText(LT_OPT_FILE_BASE, "../y"); });
        EXPECT_NE(err.find("\"../y\" refused"), std::string::npos) << err;
        ASSERT_EQ(log.Write(lt::Word(0, 3), nullptr, 0, "still inside"), LT_OK);
        EXPECT_NE(lt::ReadAll(logs + "/praxlog_1.log").find("still inside"), std::string::npos) << c.name;
    }
}

TEST_F(SettingsTest, MarkupOfTheReader)
{
    std::string body = "\xEF\xBB\xBF<?xml version='1.0'?><!DOCTYPE PRAXLog><!-- c --><PRAXLog>"
                       "<Modules><Module Name='a&amp;&lt;b&#x41;&#66;'><!-- c --><Filter><LogLevel><![CDATA[3]]>,4"
                       "</LogLevel><Global>0</Global></Filter></Module></Modules></PRAXLog><!-- end -->";
    ASSERT_EQ(Apply(body), LT_OK);
    // Attribute values are taken as written; a leading CDATA section is the whole text.
    EXPECT_EQ(std::string(State()->modules[2049].name), "a&amp;&lt;b&#x41;&#66;");
    EXPECT_EQ(Levels(2049), "3");

    // Text after the root is not read; a ">" in a text fails the parse and applies nothing.
    ASSERT_EQ(Apply(Doc(Filter("<LogLevel>2</LogLevel>")) + "<after>&bogus; > <"), LT_OK);
    EXPECT_EQ(Levels(0), "2");
    ASSERT_EQ(Apply(Doc(Filter("<LogLevel>1 > 0</LogLevel>"))), LT_OK);
    EXPECT_EQ(Levels(0), "2");
}

TEST_F(SettingsTest, DocumentWrittenWhileTheReaderWaits)
{
    std::thread writer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lt::WriteAll(settings + ".tmp", Doc(Filter("<LogLevel>1-3</LogLevel>")));
        rename((settings + ".tmp").c_str(), settings.c_str());
    });
    EXPECT_EQ(log.OptionText(LT_OPT_SETTINGS_FILE, settings.c_str()), LT_OK);
    writer.join();
    EXPECT_EQ(Levels(0), "1,2,3");
}

TEST_F(SettingsTest, InitCalls)
{
    std::string probe = dir / "probe.txt";
    setenv("PRAXLOG_INIT_PROBE_FILE", probe.c_str(), 1);
    std::string lib = PRAXLOG_INIT_PROBE_LIBRARY;
    std::string body = Doc("<InitModules>"
                           "<Module><Name>" + lib + "</Name><Function>PraxLogInitProbe</Function></Module>"
                           "<Module><Function>PraxLogInitProbe</Function><Name>" + lib + "</Name></Module>"
                           "<Module><Name>" + lib + "</Name><Function>Missing</Function></Module>"
                           "<Module><Name>libDoesNotExist.so</Name><Function>X</Function></Module>"
                           "</InitModules>" + Filter("<LogLevel>1-2</LogLevel>"));
    ASSERT_EQ(Apply(body), LT_OK);
    char expected[32];
    snprintf(expected, sizeof(expected), "%p\n", static_cast<void*>(&g_tGlobalInterface));
    EXPECT_EQ(lt::ReadAll(probe), expected) << "called once: Function before Name calls nothing";
    EXPECT_EQ(Levels(0), "1,2");

    // More elements than the settings allow: the init calls run, the settings do not apply.
    std::string many;
    for (int i = 0; i < 2100; ++i)
        many += "<e/>";
    unlink(probe.c_str());
    Apply(Doc("<InitModules><Module><Name>" + lib + "</Name><Function>PraxLogInitProbe</Function></Module>"
              "</InitModules>" + Filter("<LogLevel>4</LogLevel>") + many));
    EXPECT_EQ(lt::ReadAll(probe), expected);
    EXPECT_EQ(Levels(0), "1,2");
    unsetenv("PRAXLOG_INIT_PROBE_FILE");
}

TEST(SettingsGlobal, SetInitCallerAppliesToTheProcessWideLogger)
{
    EXPECT_EQ(LogTrace_SetInitCaller(nullptr), LT_OK);
    EXPECT_EQ(LogTrace_SetInitCaller(""), LT_OK);
    lt::TempDir dir;
    std::string path = dir / "s.xml";
    lt::WriteAll(path, "<PRAXLog><Modules><Module Name=\"SetInitProbe\"/></Modules></PRAXLog>");
    EXPECT_EQ(LogTrace_SetInitCaller(path.c_str()), LT_OK);
    int32_t id = 0;
    g_tGlobalInterface.LT_SetLogOption(g_tGlobalInterface.handle, LT_OPT_REGISTER_MODULE,
                                       const_cast<char*>("SetInitProbe"), &id);
    auto* state = static_cast<tLogTraceHandle*>(g_tGlobalInterface.handle);
    ASSERT_GE(id, LT_MODULE_FIRST_NAMED);
    EXPECT_EQ(std::string(state->modules[id].name), "SetInitProbe");
    EXPECT_EQ(LogTrace_SetInitCaller((dir / "missing.xml").c_str()), LT_ERR_FILE_OPEN);
}

// Option 16 applies the document under the logger's lock, so an init function that logs through
// the process-wide logger waits the lock out and fails with 8; LogTrace_SetInitCaller runs the init
// calls without the lock and the same function logs.
TEST(SettingsGlobal, InitFunctionsLogOnlyWithoutTheLock)
{
    lt::TempDir dir;
    std::string result = dir / "result.txt";
    std::string path = dir / "s.xml";
    setenv("PRAXLOG_INIT_LOGGER_FILE", result.c_str(), 1);
    lt::WriteAll(path, std::string("<PRAXLog><InitModules><Module><Name>") + PRAXLOG_INIT_LOGGER_LIBRARY +
                           "</Name><Function>PraxLogInitLogger</Function></Module></InitModules></PRAXLog>");
    tLogTraceInterface& global = g_tGlobalInterface;
    char before[300] = {};
    global.LT_SetLogOption(global.handle, LT_OPT_GET_LOG_FOLDER, before, reinterpret_cast<void*>(sizeof(before) - 1));
    ASSERT_EQ(global.LT_SetLogOption(global.handle, LT_OPT_LOG_FOLDER, const_cast<char*>(dir.path().c_str()), nullptr),
              LT_OK);

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(global.LT_SetLogOption(global.handle, LT_OPT_SETTINGS_FILE, const_cast<char*>(path.c_str()), nullptr),
              LT_OK);
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(lt::ReadAll(result), std::to_string(LT_ERR_LOCK_TIMEOUT) + "\n");
    EXPECT_GE(waited.count(), 2500) << "the init function waited for the lock";

    unlink(result.c_str());
    EXPECT_EQ(LogTrace_SetInitCaller(path.c_str()), LT_OK);
    EXPECT_EQ(lt::ReadAll(result), std::to_string(LT_OK) + "\n");
    unsetenv("PRAXLOG_INIT_LOGGER_FILE");
    global.LT_SetLogOption(global.handle, LT_OPT_LOG_FOLDER, before, nullptr);
}

} // namespace
