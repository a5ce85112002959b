// The client contract: options, module registration, level tables, the binary formatter.
#include "LogTestUtil.h"
#include "LogTraceHandle.h"

#include <memory>

namespace {

tLogTraceHandle* State(lt::Logger& log)
{
    return static_cast<tLogTraceHandle*>(log.handle());
}

class LoggerTest : public ::testing::Test {
protected:
    lt::TempDir dir;
    lt::Logger log{dir.path()};
};

// Writes a record when the check passes (so the lock is always given back); the check's answer.
int32_t Probe(lt::Logger& log, int32_t module, int32_t level)
{
    return log.Write(lt::Word(module, level), nullptr, 0, "probe");
}

TEST_F(LoggerTest, OptionValuesAreClampedOrRefused)
{
    ASSERT_EQ(log.initResult(), LT_OK);
    struct Case {
        int32_t option;
        uintptr_t value;
        uint64_t tLogTraceHandle::*field;
        uint64_t expected;
    };
    const Case cases[] = {
        {LT_OPT_MAX_OPER_PER_FILE, 10, &tLogTraceHandle::maxOperPerFile, 100},
        {LT_OPT_MAX_OPER_PER_FILE, 1000, &tLogTraceHandle::maxOperPerFile, 1000},
        {LT_OPT_DT_FORMAT, 7, &tLogTraceHandle::dtFormat, 1},
        {LT_OPT_DT_FORMAT, 4, &tLogTraceHandle::dtFormat, 4},
        {LT_OPT_RESERVED_12, 0, &tLogTraceHandle::option12, 1},
        {LT_OPT_RESERVED_12, 5000, &tLogTraceHandle::option12, 1024},
        {LT_OPT_MAX_SEQUENCE, 0, &tLogTraceHandle::maxSequence, 5},
        {LT_OPT_MAX_SEQUENCE, static_cast<uintptr_t>(-3), &tLogTraceHandle::maxSequence, 5},
        {LT_OPT_MAX_SEQUENCE, 7, &tLogTraceHandle::maxSequence, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log.Option(c.option, c.value), LT_OK);
        EXPECT_EQ(State(log)->*c.field, c.expected) << "option " << c.option << " value " << c.value;
    }
    EXPECT_EQ(log.Option(27, 1), LT_OK) << "unknown codes are accepted and change nothing";
    EXPECT_EQ(log.Option(1000, 1), LT_OK);
}

TEST_F(LoggerTest, ModuleOptionsIgnoreIdsBeyondTheTable)
{
    auto before = std::make_unique<tTraceModule[]>(LT_MODULE_COUNT);
    memcpy(before.get(), State(log)->modules, sizeof(tTraceModule) * LT_MODULE_COUNT);
    for (int32_t option : {LT_OPT_MODULE_MAX_LEVEL, LT_OPT_MODULE_EXACT_LEVEL, LT_OPT_MODULE_OWN_LEVELS})
        EXPECT_EQ(log.Option(option, 5, 4097), LT_OK);
    EXPECT_EQ(memcmp(before.get(), State(log)->modules, sizeof(tTraceModule) * LT_MODULE_COUNT), 0);
}

TEST_F(LoggerTest, FolderReadsBack)
{
    std::string expected = dir.path() + "/";
    EXPECT_EQ(log.Folder(), expected);
    uint32_t len = 0;
    log.Option(LT_OPT_GET_LOG_FOLDER_LEN, reinterpret_cast<uintptr_t>(&len));
    EXPECT_EQ(len, expected.size());

    // A short buffer gets the first bytes and no terminator.
    char small[8];
    memset(small, '#', sizeof(small));
    log.Option(LT_OPT_GET_LOG_FOLDER, reinterpret_cast<uintptr_t>(small), 4);
    EXPECT_EQ(std::string(small, 8), expected.substr(0, 4) + "####");
    EXPECT_EQ(log.Option(LT_OPT_GET_LOG_FOLDER, 0, 10), LT_OK);

    std::string sub = dir / "a/b/c";
    EXPECT_EQ(log.OptionText(LT_OPT_LOG_FOLDER, sub.c_str()), LT_OK);
    EXPECT_EQ(log.Folder(), sub + "/");
    EXPECT_EQ(log.OptionText(LT_OPT_LOG_FOLDER, std::string(221, 'x').c_str()), LT_OK);
    EXPECT_EQ(log.Folder(), sub + "/") << "a folder that cannot be prepared changes nothing";
}

TEST_F(LoggerTest, RegistrationByPrefix)
{
    EXPECT_EQ(log.Register("Abc"), 2049);
    EXPECT_EQ(log.Register("Abc"), 2049);
    EXPECT_EQ(log.Register("AbcD"), 2049) << "a stored name that starts the request matches";
    EXPECT_EQ(log.Register("Ab"), 2050);
    EXPECT_EQ(std::string(State(log)->modules[2049].name), "Abc");

    std::string longName(100, 'L');
    int32_t id = log.Register(longName.c_str());
    EXPECT_EQ(id, 2051);
    EXPECT_EQ(strlen(State(log)->modules[id].name), 64u);
    EXPECT_EQ(log.OptionText(LT_OPT_REGISTER_MODULE, "NoOut", nullptr), LT_OK);
}

TEST_F(LoggerTest, RegistrationTableFull)
{
    for (int i = 0; i < 2048; ++i) {
        std::string name = "m" + std::to_string(i) + "_";
        ASSERT_EQ(log.Register(name.c_str()), 2049 + i);
    }
    EXPECT_EQ(log.Register("oneMore"), 0);
    EXPECT_EQ(log.Register("m7_"), 2056) << "known names still resolve";
}

TEST_F(LoggerTest, LevelTables)
{
    int32_t mod = log.Register("Abc");
    // Fresh: only level 1 of every module.
    EXPECT_EQ(Probe(log, mod, 1), LT_OK);
    EXPECT_EQ(Probe(log, mod, 2), LT_ERR_LEVEL_OFF);
    EXPECT_EQ(Probe(log, 7, 1), LT_OK);
    EXPECT_EQ(log.rec().LT_LogTrace(log.handle(), lt::Word(mod, 2), "off"), LT_OK)
        << "one-call forms fold 25 into 0";

    // Module 0 up to level 3: every module that follows it.
    log.Option(LT_OPT_MODULE_MAX_LEVEL, 3, 0);
    for (int level : {1, 2, 3})
        EXPECT_EQ(Probe(log, mod, level), LT_OK) << level;
    EXPECT_EQ(Probe(log, mod, 4), LT_ERR_LEVEL_OFF);
    EXPECT_EQ(Probe(log, mod, 0), LT_ERR_LEVEL_OFF);

    // Exact level on module 0.
    log.Option(LT_OPT_MODULE_EXACT_LEVEL, 1, 0);
    EXPECT_EQ(Probe(log, mod, 3), LT_OK);
    EXPECT_EQ(Probe(log, mod, 2), LT_ERR_LEVEL_OFF);
    log.Option(LT_OPT_MODULE_EXACT_LEVEL, 0, 0);

    // Own levels: the module leaves module 0's table (level 1 alone, as registered).
    log.Option(LT_OPT_MODULE_OWN_LEVELS, 1, static_cast<uintptr_t>(mod));
    EXPECT_EQ(Probe(log, mod, 2), LT_ERR_LEVEL_OFF);
    EXPECT_EQ(Probe(log, mod, 1), LT_OK);
    log.Option(LT_OPT_MODULE_MAX_LEVEL, 300, static_cast<uintptr_t>(mod));
    EXPECT_EQ(Probe(log, mod, 255), LT_OK) << "maximum above 255 becomes 255";
    log.Option(LT_OPT_MODULE_MAX_LEVEL, 0, static_cast<uintptr_t>(mod));
    EXPECT_EQ(Probe(log, mod, 1), LT_ERR_LEVEL_OFF) << "maximum 0 leaves no level";

    // Own levels on module 0 is ignored.
    log.Option(LT_OPT_MODULE_OWN_LEVELS, 1, 0);
    EXPECT_EQ(State(log)->modules[0].ownLevels, 0);
}

TEST_F(LoggerTest, ModuleIdBeyondTableIsNeverWritten)
{
    // Bits 8-20 hold up to 8191: ids above 4096 have no entry.
    for (int32_t mod : {4097, 5000, 8191}) {
        EXPECT_EQ(log.rec().LT_LogTraceChk(log.handle(), lt::Word(mod, 1), nullptr, "x.cpp", 1), LT_ERR_LEVEL_OFF);
        EXPECT_EQ(log.rec().LT_LogTrace(log.handle(), lt::Word(mod, 1), "x"), LT_OK);
    }
    // Higher bits are ignored: module 4096 + bit 21.
    EXPECT_EQ(Probe(log, 4096 | (1 << 13), 1), LT_OK);
    EXPECT_TRUE(lt::ListDir(dir.path()).size() == 1u);
}

TEST_F(LoggerTest, NullHandleAnswers7)
{
    tLogTraceInterface& r = log.rec();
    EXPECT_EQ(r.LT_LogTraceChk(nullptr, lt::Word(0, 1), nullptr, nullptr, 0), LT_ERR_NO_HANDLE);
    EXPECT_EQ(r.LT_SetLogOption(nullptr, LT_OPT_ECHO, nullptr, nullptr), LT_ERR_NO_HANDLE);
    EXPECT_EQ(r.LT_LogTrace(nullptr, lt::Word(0, 1), "x"), LT_ERR_NO_HANDLE);
}

TEST_F(LoggerTest, FormatBinary)
{
    const uint8_t bytes[] = {0x0A, 0xFF};
    char text[16];
    auto fmt = log.rec().LT_LogTraceFormatBinary;
    EXPECT_STREQ(fmt(log.handle(), bytes, 2, text, 1), "0A FF");
    EXPECT_STREQ(fmt(log.handle(), bytes, 2, text, 0), "0AFF");
    log.Option(LT_OPT_LOWER_HEX, 1);
    EXPECT_STREQ(fmt(log.handle(), bytes, 2, text, 0), "0aff");
    strcpy(text, "keep");
    EXPECT_STREQ(fmt(log.handle(), bytes, 0, text, 0), "");
    EXPECT_STREQ(fmt(nullptr, bytes, 2, text, 0), "");
    EXPECT_STREQ(fmt(log.handle(), nullptr, 2, text, 0), "");
    EXPECT_STREQ(fmt(log.handle(), bytes, 2, nullptr, 0), "");
    EXPECT_STREQ(text, "keep");
}

TEST(LoggerInit, ArgumentsAndFolders)
{
    tLogTraceInterface rec;
    memset(&rec, 0xAB, sizeof(rec));
    EXPECT_EQ(LogTrace_Init(nullptr, &rec), LT_ERR_NULL_ARG);
    EXPECT_EQ(rec.handle, nullptr) << "the record is cleared first";
    EXPECT_EQ(rec.LT_LogTraceChk, nullptr);
    lt::TempDir dir;
    EXPECT_EQ(LogTrace_Init(dir.path().c_str(), nullptr), LT_ERR_NULL_ARG);
    EXPECT_EQ(LogTrace_Init(std::string(221, 'a').c_str(), &rec), LT_ERR_PATH_TOO_LONG);
    EXPECT_EQ(LogTrace_Release(nullptr), LT_ERR_NULL_ARG);
    EXPECT_EQ(LogTrace_Release(&rec), LT_ERR_NULL_ARG);

    // A file where the folder should be.
    lt::WriteAll(dir / "plain", "x");
    EXPECT_EQ(LogTrace_Init((dir / "plain").c_str(), &rec), LT_ERR_MKDIR);

    // A relative folder is kept relative, with "/" appended; missing parents are made.
    char cwd[512];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    lt::Logger rel("rel/deep");
    EXPECT_EQ(rel.initResult(), LT_OK);
    EXPECT_EQ(rel.Folder(), "rel/deep/");
    EXPECT_TRUE(lt::Exists(dir / "rel/deep"));
    lt::Logger here("");
    EXPECT_EQ(here.Folder(), dir.path() + "/") << "an empty folder is the working directory";
    ASSERT_EQ(chdir(cwd), 0);

    // The process-wide record is never released by clients.
    EXPECT_EQ(LogTrace_Release(&g_tGlobalInterface), LT_OK);
    EXPECT_NE(g_tGlobalInterface.handle, nullptr);
}

TEST(LoggerInit, GlobalObjectSetsFolderWithoutOutPointer)
{
    lt::TempDir dir;
    ASSERT_NE(g_tGlobalInterface.handle, nullptr);
    EXPECT_EQ(LogTrace_GetGlobalObject(dir.path().c_str(), nullptr), 0);
    char buf[300] = {};
    g_tGlobalInterface.LT_SetLogOption(g_tGlobalInterface.handle, LT_OPT_GET_LOG_FOLDER, buf,
                                       reinterpret_cast<void*>(sizeof(buf) - 1));
    EXPECT_EQ(std::string(buf), dir.path() + "/");
    tLogTraceInterface* rec = nullptr;
    EXPECT_EQ(LogTrace_GetGlobalObject(nullptr, &rec), 0);
    EXPECT_EQ(rec, &g_tGlobalInterface);
    EXPECT_STREQ(g_pszLogLevelName[0], "Other");
    EXPECT_STREQ(g_pszLogLevelName[6], "Custom");
}

} // namespace
