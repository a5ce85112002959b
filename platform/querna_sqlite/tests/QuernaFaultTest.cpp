// The fault-injecting build of the database module: QUERNA_SQLITE_FAULT chooses which calls fail.
#include "QUERNA_SQLite.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

// Exercises fault injection through the module's function table. One test carries a single
// connection and statement from the entry call to the fetches, changing QUERNA_SQLITE_FAULT before
// each stage and checking which calls answer QUERNA_E_INJECTED. The table must be zeroed and given
// its size before the entry call fills it, and the variable is unset before the handles are
// released.
extern "C" QUERNA_STATUS GetQUERNAInterface_SQLITE(TQUERNASO_WORKING_FN* table, uint32_t version, uint32_t flags);

namespace {

TQUERNASO_WORKING_FN freshTable()
{
    TQUERNASO_WORKING_FN fn;
    std::memset(&fn, 0, sizeof fn);
    fn.wSize = 240;
    return fn;
}

TEST(QuernaFault, RulesPickCallsAndTexts)
{
    TQUERNASO_WORKING_FN fn = freshTable();
    setenv("QUERNA_SQLITE_FAULT", "entry@1", 1);
    EXPECT_EQ(GetQUERNAInterface_SQLITE(&fn, 2, 0), QUERNA_E_INJECTED);
    EXPECT_EQ(GetQUERNAInterface_SQLITE(&fn, 2, 0), 0u); // only the first call

    // Two rules are active together. Creating a is execute call 1 and passes, the first try at b
    // is call 2 and fails, and the repeat is call 3. That repeat succeeds only because the failed
    // call created no table.
    setenv("QUERNA_SQLITE_FAULT", "execute@2;sql~idx_b", 1);
    void* conn = nullptr;
    ASSERT_EQ(fn.pfInitConnection(0, &conn, 0), 0u);
    const std::string path = std::filesystem::temp_directory_path() / ("querna_fault_" + std::to_string(getpid()) + ".db");
    ASSERT_EQ(fn.pfConnect(conn, path.c_str(), "", "", 0), 0u);
    auto exec = [&](const char* sql) { return fn.pfExecute(conn, sql, strlen(sql)); };
    EXPECT_EQ(exec("CREATE TABLE a(x)"), 0u);
    EXPECT_EQ(exec("CREATE TABLE b(x)"), QUERNA_E_INJECTED);
    EXPECT_EQ(exec("CREATE TABLE b(x)"), 0u);
    EXPECT_EQ(exec("CREATE INDEX idx_b ON b(x)"), QUERNA_E_INJECTED);

    // A text rule meets a run too, in the statement's text with the values bound to it written in.
    setenv("QUERNA_SQLITE_FAULT", "sql~VALUES(7, 'it''s')", 1);
    void* stmt = nullptr;
    ASSERT_EQ(fn.pfCreateStmt(conn, &stmt), 0u);
    const char* insert = "INSERT INTO a(x, y) VALUES(?1, ?2)";
    ASSERT_EQ(exec("ALTER TABLE a ADD COLUMN y"), 0u);
    int64_t number = 7;
    for (const char* text : {"it's", "its"}) {
        ASSERT_EQ(fn.pfPrepareStmt(stmt, insert, strlen(insert)), 0u);
        ASSERT_EQ(fn.pfBindParam(stmt, 1, QUERNA_COL_INT64, 0, &number), 0u);
        ASSERT_EQ(fn.pfBindParam(stmt, 2, QUERNA_COL_TEXT, 0, text), 0u);
        EXPECT_EQ(fn.pfRunStmt(stmt), std::string(text) == "it's" ? QUERNA_E_INJECTED : 0u) << text;
    }

    setenv("QUERNA_SQLITE_FAULT", "fetch@*", 1);
    ASSERT_EQ(fn.pfPrepareStmt(stmt, "SELECT 1", 8), 0u);
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
    EXPECT_EQ(fn.pfPreFetchStmt(stmt), QUERNA_E_INJECTED);
    EXPECT_EQ(fn.pfPreFetchStmt(stmt), QUERNA_E_INJECTED);
    unsetenv("QUERNA_SQLITE_FAULT");
    // SELECT 1 has a single row, so success here shows that the two injected failures did not
    // consume it.
    EXPECT_EQ(fn.pfPreFetchStmt(stmt), 0u);
    fn.pfReleaseStmt(&stmt);
    fn.pfReleaseConnection(&conn);
    std::filesystem::remove(path);
}

} // namespace
