// Loading of the database module and the connection holders. The scenarios that need another module
// on the library path run as their own ctest processes, chosen by ZERC_LOADER_SCENARIO.
#include "DBTestSupport.h"
#include "ZercDBSchema.h"

#include <cstring>
#include <map>

using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

std::string Scenario()
{
    const char* s = getenv("ZERC_LOADER_SCENARIO");
    return s ? s : "";
}

#define REQUIRE_SCENARIO(name)                                                                         \
    if (Scenario() != name)                                                                            \
    GTEST_SKIP() << "runs in the ctest process with ZERC_LOADER_SCENARIO=" name

// A copy of the module's table whose entries count their calls before forwarding.
struct CountingTable {
    static CountingTable* self;
    TQUERNASO_WORKING_FN real{};
    TQUERNASO_WORKING_FN fn{};
    std::map<std::string, int> calls;

    explicit CountingTable(const TQUERNASO_WORKING_FN& module) : real(module), fn(module)
    {
        self = this;
        fn.pfInitConnection = [](uint32_t r, void** c, uint32_t f) { return self->hit("init", self->real.pfInitConnection(r, c, f)); };
        fn.pfReleaseConnection = [](void** c) { return self->hit("release_conn", self->real.pfReleaseConnection(c)); };
        fn.pfConnect = [](void* c, const char* p, const char* u, const char* w, uint32_t f) {
            return self->hit("connect", self->real.pfConnect(c, p, u, w, f));
        };
        fn.pfDisconnect = [](void* c) { return self->hit("disconnect", self->real.pfDisconnect(c)); };
        fn.pfCreateStmt = [](void* c, void** s) { return self->hit("create_stmt", self->real.pfCreateStmt(c, s)); };
        fn.pfReleaseStmt = [](void** s) { return self->hit("release_stmt", self->real.pfReleaseStmt(s)); };
    }
    ~CountingTable() { self = nullptr; }
    QUERNA_STATUS hit(const char* name, QUERNA_STATUS st)
    {
        ++calls[name];
        return st;
    }
};
CountingTable* CountingTable::self = nullptr;

TEST(DBMSLoader, RefusesOtherKindsAndLoadsTheModule)
{
    TQUERNASO_WORKING_FN table;
    InitDBMSFunctionTable(&table);
    void* library = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(LoadDBMSLibrary(1, &table, &library), (ZRESULT)0x80431203);
    EXPECT_EQ(library, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(table.pfConnect, nullptr);

    if (!Scenario().empty())
        GTEST_SKIP() << "the normal module is not on this process's path";
    library = nullptr;
    ASSERT_EQ(LoadDBMSLibrary(0, &table, &library), 0);
    EXPECT_NE(library, nullptr);
    EXPECT_NE(table.pfExecute, nullptr);
    EXPECT_TRUE(ModuleIsLoaded());
    FreeDBMSLibrary(library);
    EXPECT_FALSE(ModuleIsLoaded());
}

TEST(DBMSLoader, KeeperThatCannotConnectLogsOnceAndCallsNothingAtTheEnd)
{
    REQUIRE_SCENARIO("");
    TempDir dir;
    LoadedModule module;
    ASSERT_EQ(module.status, 0);
    CountingTable counting(module.table);
    LogCapture log;
    const std::string missing = dir.file("missing.db");
    {
        ConnectionKeeper keeper(&counting.fn, missing);
        EXPECT_EQ(keeper.GetConnection(), nullptr);
        counting.calls.clear();
    }
    EXPECT_TRUE(counting.calls.empty());
    EXPECT_FALSE(fs::exists(missing)); // keepers never create a database file
    ASSERT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_EQ(log.lines()[0].level, G_LOG_LEVEL_WARNING);
    EXPECT_EQ(log.lines()[0].text.rfind("ConnectionKeeper - DB: " + missing + " Connect failed scRet: 804d", 0), 0u)
        << log.lines()[0].text;

    log.clear();
    {
        ConnectionStatementKeeper keeper(&counting.fn, missing);
        EXPECT_EQ(keeper.GetConnection(), nullptr);
        EXPECT_EQ(keeper.GetStatement(), nullptr);
    }
    ASSERT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_EQ(log.lines()[0].text.rfind("ConnectionStatementKeeper - DB: " + missing + " Connect failed scRet: ", 0), 0u);
}

TEST(DBMSLoader, KeepersCloseWhatTheyOpened)
{
    REQUIRE_SCENARIO("");
    TempDir dir;
    LoadedModule module;
    ASSERT_EQ(module.status, 0);
    const std::string path = dir.file("a.db");
    Exec(path, "CREATE TABLE t(a); INSERT INTO t VALUES(7);");
    CountingTable counting(module.table);
    {
        ConnectionStatementKeeper keeper(&counting.fn, path);
        ASSERT_NE(keeper.GetConnection(), nullptr);
        ASSERT_NE(keeper.GetStatement(), nullptr);
        ASSERT_EQ(counting.fn.pfPrepareStmt(keeper.GetStatement(), "SELECT a FROM t", 15), 0u);
        ASSERT_EQ(counting.fn.pfRunStmt(keeper.GetStatement()), 0u);
        int32_t a = 0;
        ASSERT_EQ(counting.fn.pfGetColumn(keeper.GetStatement(), 1, QUERNA_COL_INT32, 0, &a), 0u);
        EXPECT_EQ(a, 7);
    }
    {
        ConnectionKeeper keeper(&counting.fn, path);
        ASSERT_NE(keeper.GetConnection(), nullptr);
    }
    std::map<std::string, int> expected = {{"init", 2},        {"connect", 2},      {"create_stmt", 1},
                                           {"release_stmt", 1}, {"disconnect", 2}, {"release_conn", 2}};
    EXPECT_EQ(counting.calls, expected);
}

TEST(DBMSLoader, ZoneFormFollowsTheVersionRow)
{
    REQUIRE_SCENARIO("");
    TempDir dir;
    LoadedModule module;
    ASSERT_EQ(module.status, 0);
    struct Case {
        const char* setup;
        bool offsetForm;
    } cases[] = {
        {"CREATE TABLE other(a);", false},
        {"CREATE TABLE info(key TEXT, value TEXT);", false},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','11');", false},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','12');", true},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','14');", true},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','-3');", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = dir.file("v" + std::to_string(n++) + ".db");
        Exec(path, c.setup);
        ConnectionKeeper keeper(module.fn(), path);
        ASSERT_NE(keeper.GetConnection(), nullptr);
        EXPECT_EQ(IsTZDSOffsetDB(module.fn(), keeper.GetConnection()), c.offsetForm) << c.setup;
    }
    EXPECT_FALSE(IsTZDSOffsetDB(module.fn(), nullptr));
}

// ---- scenarios with another module on the library path ----

TEST(DBMSLoaderScenario, MissingModule)
{
    REQUIRE_SCENARIO("missing");
    LogCapture log;
    TQUERNASO_WORKING_FN table;
    InitDBMSFunctionTable(&table);
    void* library = reinterpret_cast<void*>(0x5);
    EXPECT_EQ(LoadDBMSLibrary(0, &table, &library), (ZRESULT)0x80431206);
    EXPECT_EQ(library, reinterpret_cast<void*>(0x5));
    EXPECT_EQ(log.count("LoadDBMSLibrary(!win32) - dlopen Failed"), 1u) << log.dump();

    // Database creation without a template needs the module: its status comes back, logged.
    TempWorkingDir cwd;
    log.clear();
    TZERC_SQLITE_CRDBOPT options;
    std::memset(&options, 0, sizeof options);
    options.wSize = 1036;
    options.wVersion[0] = 14;
    std::strcpy(options.szDBPath, "day.db");
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&options), (ZRESULT)0x80431206);
    EXPECT_EQ(log.count("CreateSQLiteDatabase - LoadDBMSLibrary failed scRet: 80431206"), 1u) << log.dump();
}

TEST(DBMSLoaderScenario, MissingEntryPoint)
{
    REQUIRE_SCENARIO("noentry");
    LogCapture log;
    TQUERNASO_WORKING_FN table;
    InitDBMSFunctionTable(&table);
    void* library = reinterpret_cast<void*>(0x5);
    EXPECT_EQ(LoadDBMSLibrary(0, &table, &library), (ZRESULT)0x80431207);
    EXPECT_EQ(library, reinterpret_cast<void*>(0x5));
    EXPECT_FALSE(ModuleIsLoaded());
    EXPECT_EQ(log.count("LoadDBMSLibrary(!win32) - dlsym Failed"), 1u) << log.dump();
}

TEST(DBMSLoaderScenario, EntryPointAnswersFailure)
{
    REQUIRE_SCENARIO("entryfails");
    TQUERNASO_WORKING_FN table;
    InitDBMSFunctionTable(&table);
    void* library = reinterpret_cast<void*>(0x5);
    EXPECT_EQ(LoadDBMSLibrary(0, &table, &library), (ZRESULT)QUERNA_E_INJECTED);
    EXPECT_EQ(library, reinterpret_cast<void*>(0x5));
    EXPECT_FALSE(ModuleIsLoaded());
    // A table whose size word is wrong is refused by the module itself.
    InitDBMSFunctionTable(&table);
    table.wSize = 239;
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(LoadDBMSLibrary(0, &table, &library), (ZRESULT)QUERNA_E_TABLE_SIZE);
    EXPECT_EQ(library, reinterpret_cast<void*>(0x5));
    EXPECT_FALSE(ModuleIsLoaded());
}

} // namespace
