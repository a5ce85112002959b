// Failure paths through the fault-injecting database module (LD_LIBRARY_PATH points at it; the rules
// are set per case in QUERNA_SQLITE_FAULT).
#include "DBTestSupport.h"
#include "ZercDBInfo.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <cstring>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// The module's injected code as the ZRESULT callers get. In the log texts below it appears as
// 804c00fa.
const ZRESULT kInjected = static_cast<ZRESULT>(QUERNA_E_INJECTED);

// Runs each case against a module whose failures are steered by an environment variable. Members
// are destroyed in reverse order, so log and module go before the working directory does.
class Faults : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        ASSERT_EQ(module.status, 0);
        // Make sure this process really runs the fault-injecting build.
        fault("init@1");
        // A module without fault injection would open the connection and return another status,
        // and the tests after it would then say nothing about failure paths.
        void* c = nullptr;
        ASSERT_EQ(module.table.pfInitConnection(0, &c, 0), QUERNA_E_INJECTED) << "not the fault-injecting module";
        // The probe's rule must be gone before the test body prepares its databases.
        unsetenv("QUERNA_SQLITE_FAULT");
    }
    void TearDown() override { unsetenv("QUERNA_SQLITE_FAULT"); }
    // Each setting is made distinct, so that the module starts counting calls again.
    void fault(const char* rules)
    {
        // SetUp has taken number 1, so the first rule of a test body is set as #2;init@1, and
        // repeating the same rule later still changes the variable.
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    // Lower-case digits without prefix, as the log lines print a code; eight digits and the
    // terminator fit in the buffer.
    std::string hex(ZRESULT sc) const
    {
        char t[16];
        std::snprintf(t, sizeof t, "%x", static_cast<unsigned>(sc));
        return t;
    }

    int m_generation = 0;
    TempWorkingDir cwd;
    LoadedModule module;
    LogCapture log;
};

// Each keeper lives in its own block, so it is destroyed before the log is read. The final count
// of three lines shows that the destructors of the failed keepers add no message.
TEST_F(Faults, KeepersLogWhereTheyFailed)
{
    // Made before any rule is set, so the database itself cannot be the reason for the failures
    // that follow.
    Exec("a.db", "CREATE TABLE t(a);");
    fault("init@1");
    {
        ConnectionKeeper keeper(module.fn(), "a.db");
        EXPECT_EQ(keeper.GetConnection(), nullptr);
    }
    EXPECT_EQ(log.count("ConnectionKeeper - DB: a.db Init Connection failed scRet: 804c00fa"), 1u) << log.dump();
    fault("init@1");
    {
        ConnectionStatementKeeper keeper(module.fn(), "a.db");
        EXPECT_EQ(keeper.GetConnection(), nullptr);
    }
    EXPECT_EQ(log.count("ConnectionStatementKeeper - DB: a.db Init Connection failed scRet: 804c00fa"), 1u);
    // Here the connection is opened before the statement fails, yet the keeper must hand out
    // neither of them.
    fault("create_stmt@1");
    {
        ConnectionStatementKeeper keeper(module.fn(), "a.db");
        EXPECT_EQ(keeper.GetConnection(), nullptr);
        EXPECT_EQ(keeper.GetStatement(), nullptr);
    }
    EXPECT_EQ(log.count("ConnectionStatementKeeper - DB: a.db Create stmt failed scRet: 804c00fa"), 1u) << log.dump();
    EXPECT_EQ(log.lines().size(), 3u) << log.dump();
}

// Breaks one schema statement at a time, picked by a piece of its text, and expects the code
// belonging to that statement rather than the injected one. A caller can therefore tell which
// table or index failed.
TEST_F(Faults, SchemaStatementsReturnTheirOwnCodes)
{
    // The folder exists beforehand, so a missing dbtemplate.db later on cannot be put down to a
    // missing folder.
    fs::create_directory("ZercDB");
    struct Case {
        const char* rule;
        ZRESULT code;
        const char* kind;
    } cases[] = {
        {"sql~CREATE TABLE mediafilediskmap", 0x80431403, "table"},
        {"sql~CREATE TABLE timeinterval", 0x80431406, "table"},
        {"sql~CREATE TABLE event", 0x80431407, "table"},
        {"sql~CREATE TABLE info", 0x8043141c, "table"},
        {"sql~idx_tiv_intervalserial", 0x80431415, "index"},
        {"sql~idx_tiv_isrecording", 0x80431416, "index"},
        {"sql~idx_tiv_protectedid", 0x80431417, "index"},
        {"sql~idx_mfdmap_endrecordtime", 0x80431418, "index"},
        {"sql~idx_mfdmap_intervalserial", 0x80431419, "index"},
        {"sql~idx_ev_eventid", 0x8043141a, "index"},
    };
    int n = 0;
    for (const auto& c : cases) {
        fault(c.rule);
        log.clear();
        TZERC_SQLITE_CRDBOPT o;
        // Fields that are not set below must be zero rather than leftovers from the stack.
        std::memset(&o, 0, sizeof o);
        o.wSize = 1036;
        o.wVersion[0] = 14;
        // A new file for each case keeps the result of one failure out of the next: d0.db, d1.db
        // and so on.
        const std::string name = "d" + std::to_string(n++) + ".db";
        std::strcpy(o.szDBPath, name.c_str());
        EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), c.code) << c.rule;
        EXPECT_EQ(log.countPrefix(std::string("CreateEmptyRecordingDB - create ") + c.kind + " failed command:["), 1u)
            << log.dump();
        EXPECT_EQ(log.count("CreateSQLiteDatabase - CreateEmptyRecordingDB failed scRet: " + hex(c.code)), 1u)
            << log.dump();
        // A failed creation leaves no template behind, and no part of the schema in the file.
        EXPECT_FALSE(fs::exists("ZercDB/dbtemplate.db")) << c.rule;
        EXPECT_EQ(zerc_test::Query(name, "SELECT count(*) FROM sqlite_master"), (std::vector<std::vector<std::string>>{{"0"}})) << c.rule;
    }
    // A database that cannot be connected.
    fault("connect@1");
    TZERC_SQLITE_CRDBOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = 1036;
    o.wVersion[0] = 14;
    std::strcpy(o.szDBPath, "x.db");
    // A failed connection also gets a code of its own, not the injected one.
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), (ZRESULT)0x80431601);
}

// Walks the read helpers through their steps, from creating the statement to fetching. Every
// failure must return the injected code, log the step once and leave the caller's variable alone.
TEST_F(Faults, SingleValueReadsReportTheFailingStep)
{
    void* connection = nullptr;
    // Connected before the first rule is set, so only the reads can fail.
    ASSERT_EQ(ConnectDB(module.fn(), connection, "v.db"), 0);
    struct Case {
        const char* rule;
        const char* text;
    } cases[] = {
        {"create_stmt@1", "create stmt failed"},  {"prepare@1", "cannot prepare stmt"},
        {"run@1", "cannot run stmt"},             {"bind@1", "cannot bind result"},
        {"fetch@1", "cannot prefetch stmt"},
    };
    for (const auto& c : cases) {
        fault(c.rule);
        log.clear();
        // 5, and keep further down, are marks: a helper that wrote its output before failing would
        // change them.
        uint64_t value = 5;
        EXPECT_EQ(GetQWORDValueFromDB(module.fn(), connection, "SELECT 1", &value), kInjected) << c.rule;
        EXPECT_EQ(value, 5u);
        EXPECT_EQ(log.count(std::string("GetQWORDValueFromDB - ") + c.text), 1u) << log.dump();
        // The first read has used up the @1 rule. Setting it again restarts the count, so the text
        // read fails at the same step.
        fault(c.rule);
        std::string text = "keep";
        EXPECT_EQ(GetTEXTValueFromDB(module.fn(), connection, "SELECT 'x'", text), kInjected) << c.rule;
        EXPECT_EQ(text, "keep");
        EXPECT_EQ(log.count(std::string("GetTEXTValueFromDB - ") + c.text), 1u) << log.dump();
    }
    unsetenv("QUERNA_SQLITE_FAULT");
    log.clear();
    fault("init@1");
    // Starts from a pointer that is not null, to show that ConnectDB resets it even when the very
    // first step fails.
    void* other = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(ConnectDB(module.fn(), other, "w.db"), kInjected);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(log.count("ConnectDB - DB: w.db init connection failed scRet: 804c00fa"), 1u) << log.dump();
    // Now init succeeds and connect fails, so a connection that was already created must not reach
    // the caller.
    fault("connect@1");
    EXPECT_EQ(ConnectDB(module.fn(), other, "w.db"), kInjected);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(log.count("ConnectDB - DB: w.db connect failed scRet: 804c00fa"), 1u) << log.dump();
    DisconnectDB(module.fn(), connection);
}

// The cases follow the order in which the writers work: look for the table, create it, look for
// the key, insert. All of them share one connection, so what one case leaves behind is the
// starting point of the next.
TEST_F(Faults, InfoWritersAnswerFalseAfterTheirWarning)
{
    void* connection = nullptr;
    ASSERT_EQ(ConnectDB(module.fn(), connection, "i.db"), 0);
    struct Case {
        const char* rule;
        const char* version;
        const char* name;
    } cases[] = {
        {"sql~sqlite_master", "check info table failed", "check info table failed"},
        {"sql~CREATE TABLE info", "create info table failed", "create info table failed"},
        {"sql~SELECT COUNT(value)", "check version key failed", "check friendlyname key failed"},
        {"sql~INSERT INTO info", "modify version key failed", "modify friendlyname key failed"},
    };
    for (const auto& c : cases) {
        // These rules carry no call number, and one setting makes both writers below fail, unlike
        // the @1 rules that have to be set again for each call.
        fault(c.rule);
        log.clear();
        EXPECT_FALSE(SetZercVersionToDB(module.fn(), connection)) << c.rule;
        EXPECT_EQ(log.count(std::string("SetZercVersionToDB - ") + c.version + " scRet: 804c00fa"), 1u) << log.dump();
        EXPECT_FALSE(SetLocationFriendlyName(module.fn(), connection, "cam")) << c.rule;
        EXPECT_EQ(log.count(std::string("SetLocationFriendlyName - ") + c.name + " scRet: 804c00fa"), 1u)
            << log.dump();
    }
    // The rule must be lifted before the result is read. The table was created in the third case,
    // where only the key lookup failed, and the last case stopped the insert, so it has no rows.
    unsetenv("QUERNA_SQLITE_FAULT");
    // The table made by an earlier case stays; nothing is undone.
    EXPECT_EQ(Query("i.db", "SELECT COUNT(*) FROM info"), (std::vector<std::vector<std::string>>{{"0"}}));
    DisconnectDB(module.fn(), connection);
}

} // namespace
