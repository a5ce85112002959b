// The SQLite database module through its function table, on real database files in a temporary folder.
#include "QUERNA_SQLite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

// Tests the database module by calling it through the function table that its entry call fills,
// with real files in a temporary folder. Most tests share a fixture holding the table, one
// connection and one statement; the usual path is open, prepare, run, then read columns or fetch
// into bound variables. Plain SQLite handles serve beside the module as a competing writer, as a
// maker of files and as the reference for expected results. A statement is released before its
// connection, and both before the folder is removed.
extern "C" QUERNA_STATUS GetQUERNAInterface_SQLITE(TQUERNASO_WORKING_FN* table, uint32_t version, uint32_t flags);

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder and a freshly filled table. The handles stay null until a test
// creates them, and the releases set them back to null, so cleanup can tell from the pointers what
// is left to release.
class Module : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/querna_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::memset(&fn, 0, sizeof fn);
        fn.wSize = 240;
        ASSERT_EQ(GetQUERNAInterface_SQLITE(&fn, 2, 0), 0u);
    }
    // Order matters: the statement belongs to the connection, and the connection holds the
    // database file open, so the folder goes last. This also runs after a failed ASSERT in a test
    // body, when the handles may still be set.
    void TearDown() override
    {
        if (stmt)
            fn.pfReleaseStmt(&stmt);
        if (conn)
            fn.pfReleaseConnection(&conn);
        fs::remove_all(dir);
    }

    std::string db(const char* name = "t.db") const { return (dir / name).string(); }

    // A failed ASSERT in here leaves just this helper, not the calling test, which then goes on
    // with whatever conn holds. With the default flag 0 a missing file is created.
    void open(const std::string& path, uint32_t flag = 0)
    {
        ASSERT_EQ(fn.pfInitConnection(0, &conn, 0), 0u);
        ASSERT_NE(conn, nullptr);
        ASSERT_EQ(fn.pfConnect(conn, path.c_str(), "", "", flag), 0u);
    }
    QUERNA_STATUS exec(const std::string& sql) { return fn.pfExecute(conn, sql.c_str(), sql.size()); }
    // Reuses the fixture's statement if there is one, so a second call replaces the text prepared
    // before. The first status that is not zero is returned, and a failed prepare is not followed
    // by a run. A query without rows still returns 0 here; the missing row shows up at the first
    // fetch or column read.
    QUERNA_STATUS prepareAndRun(const std::string& sql)
    {
        if (!stmt) {
            QUERNA_STATUS st = fn.pfCreateStmt(conn, &stmt);
            if (st)
                return st;
        }
        QUERNA_STATUS st = fn.pfPrepareStmt(stmt, sql.c_str(), sql.size());
        return st ? st : fn.pfRunStmt(stmt);
    }

    fs::path dir;
    TQUERNASO_WORKING_FN fn;
    void* conn = nullptr;
    void* stmt = nullptr;
};

TEST(QuernaEntry, RefusesOtherTableSizesAndVersions)
{
    TQUERNASO_WORKING_FN fn;
    // 239 and 241 lie directly on either side of the accepted 240, so the size has to match
    // exactly; a larger table is refused as well.
    for (uint16_t size : {0, 239, 241}) {
        std::memset(&fn, 0, sizeof fn);
        fn.wSize = size;
        EXPECT_EQ(GetQUERNAInterface_SQLITE(&fn, 2, 0), QUERNA_E_TABLE_SIZE) << size;
        // A refused call must leave the table as it was: the zeroed pointer is still null.
        EXPECT_EQ(fn.pfConnect, nullptr);
    }
    std::memset(&fn, 0, sizeof fn);
    fn.wSize = 240;
    EXPECT_EQ(GetQUERNAInterface_SQLITE(&fn, 1, 0), QUERNA_E_VERSION);
    EXPECT_EQ(GetQUERNAInterface_SQLITE(nullptr, 2, 0), QUERNA_E_INVALID_ARG);
    ASSERT_EQ(GetQUERNAInterface_SQLITE(&fn, 2, 0), 0u);
    // The positions the engine calls are filled, at their byte offsets.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&fn);
    // Offsets are checked instead of member names, because a caller built separately finds the
    // functions by position. The steps are one 8-byte pointer wide, and offset 120 is left out of
    // the list.
    for (size_t pos : {40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 128, 136, 144, 152, 160, 168, 176}) {
        void* p = nullptr;
        std::memcpy(&p, bytes + pos, sizeof p);
        EXPECT_NE(p, nullptr) << pos;
    }
}

TEST_F(Module, ScanDeliversCachedFirstRowAndBindsAfterRun)
{
    // The run already steps to the first row and keeps it. pfPreFetchStmt then delivers that row
    // into the bound variables, and each pfFetchStmt moves on by one.
    open(db());
    ASSERT_EQ(exec("CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t VALUES(1,'one'); "
                   "INSERT INTO t VALUES(2,NULL); INSERT INTO t VALUES(3,'three');"),
              0u);
    ASSERT_EQ(prepareAndRun("SELECT a, b FROM t ORDER BY a"), 0u);
    // Bound after the run: the first fetch still delivers the first row.
    int64_t a = -1;
    // Starting from "unset" separates a column that was never written from one set to null. The
    // second row relies on this too: its NULL must replace the pointer to "one" left by the first
    // row.
    const char* b = "unset";
    ASSERT_EQ(fn.pfBindResultCol(stmt, 1, QUERNA_COL_INT64, 0, &a), 0u);
    ASSERT_EQ(fn.pfBindResultCol(stmt, 2, QUERNA_COL_TEXT, 0, &b), 0u);
    ASSERT_EQ(fn.pfPreFetchStmt(stmt), 0u);
    EXPECT_EQ(a, 1);
    EXPECT_STREQ(b, "one");
    ASSERT_EQ(fn.pfFetchStmt(stmt), 0u);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, nullptr);
    ASSERT_EQ(fn.pfFetchStmt(stmt), 0u);
    EXPECT_EQ(a, 3);
    EXPECT_STREQ(b, "three");
    // The end stays the end: no silent restart of the statement.
    EXPECT_EQ(fn.pfFetchStmt(stmt), QUERNA_S_NO_MORE_ROWS);
    // Stepping a finished SQLite statement again would start it over, so the module has to
    // remember the end itself. The repeated calls check this for both fetch functions, and a keeps
    // the 3 of the last row.
    EXPECT_EQ(fn.pfFetchStmt(stmt), QUERNA_S_NO_MORE_ROWS);
    EXPECT_EQ(fn.pfPreFetchStmt(stmt), QUERNA_S_NO_MORE_ROWS);
    EXPECT_EQ(a, 3);
    // Running again starts over.
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
    // The result columns are not bound again here, so a turning back to 1 shows that bindings
    // survive a second run of the same prepared text.
    ASSERT_EQ(fn.pfPreFetchStmt(stmt), 0u);
    EXPECT_EQ(a, 1);
}

// Parameters of every kind, bound before the run or again after it (which starts the statement over).
TEST_F(Module, ParametersBindEveryKindAndRebindAfterRun)
{
    open(db());
    // Four result columns but three parameters: ?2 occurs twice and counts once. This first run
    // has nothing bound; the binds in the loop come after it and must reset the statement before
    // they can take effect.
    ASSERT_EQ(prepareAndRun("SELECT ?1, ?2 IS NULL, typeof(?2), ?3 || '!'"), 0u);
    const int16_t v16 = -7;
    const int32_t v32 = -70000;
    // Each value needs the full width of its kind: -70000 does not fit in 16 bits and this one
    // does not fit in 32, so a bind that read too few bytes would change the expected text.
    const int64_t v64 = 0x123456789A;
    std::string word = "word";
    const struct {
        uint32_t kind;
        const void* value;
        const char* first;
        const char* type;
    } cases[] = {
        {QUERNA_COL_INT16, &v16, "-7", "integer"},
        {QUERNA_COL_INT32, &v32, "-70000", "integer"},
        {QUERNA_COL_INT64, &v64, "78187493530", "integer"},
        {QUERNA_COL_TEXT, "a 'quoted' text", "a 'quoted' text", "text"},
        {QUERNA_COL_INT64, nullptr, nullptr, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(fn.pfBindParam(stmt, 1, c.kind, 0, c.value), 0u);
        ASSERT_EQ(fn.pfBindParam(stmt, 2, c.kind, 0, c.value), 0u);
        // The text is copied: changing the caller's buffer after the bind changes nothing.
        ASSERT_EQ(fn.pfBindParam(stmt, 3, QUERNA_COL_TEXT, 0, word.c_str()), 0u);
        word[0] = 'W';
        ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
        const char* first = "unset";
        const char* type = nullptr;
        const char* third = nullptr;
        int64_t isNull = -1;
        ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &first), 0u);
        ASSERT_EQ(fn.pfGetColumn(stmt, 2, QUERNA_COL_INT64, 0, &isNull), 0u);
        ASSERT_EQ(fn.pfGetColumn(stmt, 3, QUERNA_COL_TEXT, 0, &type), 0u);
        ASSERT_EQ(fn.pfGetColumn(stmt, 4, QUERNA_COL_TEXT, 0, &third), 0u);
        if (c.first)
            EXPECT_STREQ(first, c.first);
        else
            EXPECT_EQ(first, nullptr);
        // A null value pointer binds SQL NULL whatever the kind says. The last case passes the
        // 64-bit kind with no value and expects typeof to answer "null".
        EXPECT_EQ(isNull, c.value ? 0 : 1);
        EXPECT_STREQ(type, c.type);
        EXPECT_STREQ(third, "word!");
        // Put back for the next case, which binds the buffer again and would otherwise get "Word!"
        // instead of "word!".
        word[0] = 'w';
    }
    // Refused: no such parameter, an unknown kind, nothing prepared.
    EXPECT_EQ(fn.pfBindParam(stmt, 0, QUERNA_COL_INT64, 0, &v64), QUERNA_E_INVALID_ARG);
    // Parameters count from 1, so with three of them both 0 and 4 are out of range.
    EXPECT_EQ(fn.pfBindParam(stmt, 4, QUERNA_COL_INT64, 0, &v64), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfBindParam(stmt, 1, 9, 0, &v64), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfBindParam(nullptr, 1, QUERNA_COL_INT64, 0, &v64), QUERNA_E_INVALID_ARG);
    void* fresh = nullptr;
    ASSERT_EQ(fn.pfCreateStmt(conn, &fresh), 0u);
    EXPECT_EQ(fn.pfBindParam(fresh, 1, QUERNA_COL_INT64, 0, &v64), QUERNA_E_WRONG_STATE);
    fn.pfReleaseStmt(&fresh);
}

// A released read statement is prepared again from the connection's kept ones: it sees the data as it is
// then, starts with no parameter bound, and holds no lock while kept.
TEST_F(Module, KeptStatementsSeeNewDataStartUnboundAndHoldNoLock)
{
    const std::string path = db();
    open(path);
    ASSERT_EQ(exec("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2);"), 0u);
    // With ?1 unbound, coalesce gives 0 and all rows count; with 2 bound, the row holding 1 drops
    // out. The second column reports whether ?1 is unbound, which exposes a value left over from
    // an earlier use of the kept statement.
    const std::string sql = "SELECT COUNT(*), ?1 IS NULL FROM t WHERE a >= coalesce(?1, 0)";
    // A writer without any wait: it fails at once if a reader holds a lock.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    auto write = [&](const char* text) { return sqlite3_exec(writer, text, nullptr, nullptr, nullptr); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(fn.pfCreateStmt(conn, &stmt), 0u);
        ASSERT_EQ(fn.pfPrepareStmt(stmt, sql.c_str(), sql.size()), 0u);
        ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
        int64_t count = -1, unbound = -1;
        ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_INT64, 0, &count), 0u);
        ASSERT_EQ(fn.pfGetColumn(stmt, 2, QUERNA_COL_INT64, 0, &unbound), 0u);
        // The table starts with two rows and each round adds one 10 at its end. Round 1 therefore
        // counts 3 rows, and 2 rows from the value 2 upwards. The insert refused in round 0 must
        // not have added a row, or these counts would be off.
        EXPECT_EQ(count, 2 + round);
        EXPECT_EQ(unbound, 1);
        const int64_t from = 2;
        ASSERT_EQ(fn.pfBindParam(stmt, 1, QUERNA_COL_INT64, 0, &from), 0u);
        ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
        ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_INT64, 0, &count), 0u);
        EXPECT_EQ(count, 1 + round);
        // While the statement stands on a row, the writer cannot commit; once released, it can.
        EXPECT_NE(write("INSERT INTO t VALUES(10)"), SQLITE_OK);
        ASSERT_EQ(fn.pfReleaseStmt(&stmt), 0u);
        EXPECT_EQ(write("INSERT INTO t VALUES(10)"), SQLITE_OK);
    }
    // More texts than are kept: every one still answers right.
    for (int i = 0; i < 20; ++i) {
        const std::string text = "SELECT " + std::to_string(i) + " + COUNT(*) FROM t";
        ASSERT_EQ(prepareAndRun(text), 0u);
        int64_t v = -1;
        ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_INT64, 0, &v), 0u);
        // Three rounds left 2 + 3 = 5 rows, so text number i answers i + 5. A kept statement
        // handed out for the wrong text would give a different number.
        EXPECT_EQ(v, i + 5);
        fn.pfReleaseStmt(&stmt);
    }
    sqlite3_close(writer);
}

// A text prepared again on the statement that holds it, as a row writer does for every row: the statement
// starts over with nothing bound (parameters and result columns), also after another connection changed the
// table under it, and a read standing on a row lets its lock go.
TEST_F(Module, TextPreparedAgainOnItsStatementStartsOverUnbound)
{
    const std::string path = db();
    open(path);
    ASSERT_EQ(exec("CREATE TABLE t(a INTEGER)"), 0u);
    const std::string insert = "INSERT INTO t(a) VALUES(?1)";
    const int64_t one = 1, two = 2;
    ASSERT_EQ(fn.pfCreateStmt(conn, &stmt), 0u);
    ASSERT_EQ(fn.pfPrepareStmt(stmt, insert.c_str(), insert.size()), 0u);
    ASSERT_EQ(fn.pfBindParam(stmt, 1, QUERNA_COL_INT64, 0, &one), 0u);
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
    // The same text on the same statement: the 1 bound above must be gone, so the next run stores
    // NULL. Without that, a row writer that skips a parameter would silently repeat the previous
    // row's value.
    ASSERT_EQ(fn.pfPrepareStmt(stmt, insert.c_str(), insert.size()), 0u);
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);  // nothing bound: NULL
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The insert is still held by the module's statement while another connection changes the
    // table. Preparing the same text once more must cope with the new schema, and the row with 2
    // then gets the default 'x' in b.
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE t ADD COLUMN b TEXT DEFAULT 'x'", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(fn.pfPrepareStmt(stmt, insert.c_str(), insert.size()), 0u);
    ASSERT_EQ(fn.pfBindParam(stmt, 1, QUERNA_COL_INT64, 0, &two), 0u);
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);

    // coalesce turns the NULL row into -1, so it can be seen in the output and does not yield a
    // null text pointer, which the string building below could not take.
    const std::string read = "SELECT coalesce(a, -1), b FROM t ORDER BY rowid";
    int64_t a = 0;
    ASSERT_EQ(fn.pfPrepareStmt(stmt, read.c_str(), read.size()), 0u);
    ASSERT_EQ(fn.pfBindResultCol(stmt, 1, QUERNA_COL_INT64, 0, &a), 0u);
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
    ASSERT_EQ(fn.pfPreFetchStmt(stmt), 0u);
    EXPECT_EQ(a, 1);
    EXPECT_NE(sqlite3_exec(other, "INSERT INTO t(a) VALUES(9)", nullptr, nullptr, nullptr), SQLITE_OK);
    // Preparing again has to reset the read that stands on a row. The same insert by the other
    // connection fails before this line and succeeds after it, which shows that the lock is
    // released here and not only at the next run.
    ASSERT_EQ(fn.pfPrepareStmt(stmt, read.c_str(), read.size()), 0u);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO t(a) VALUES(9)", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(fn.pfRunStmt(stmt), 0u);
    // Cleared so that a stale binding would show: if the fetches below still wrote to this
    // variable, it would not stay 0.
    a = 0;
    std::string rows;
    // The first row comes from pfPreFetchStmt and the later ones from pfFetchStmt. Any status
    // other than 0 ends the loop, an error included, and rows would then be too short for the
    // comparison. The 9 appears once, since the refused insert left no row.
    for (QUERNA_STATUS st = fn.pfPreFetchStmt(stmt); st == 0; st = fn.pfFetchStmt(stmt)) {
        const char* first = nullptr;
        const char* second = nullptr;
        ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &first), 0u);
        ASSERT_EQ(fn.pfGetColumn(stmt, 2, QUERNA_COL_TEXT, 0, &second), 0u);
        rows += std::string(first) + ":" + second + " ";
    }
    EXPECT_EQ(a, 0) << "a result column bound before the text was prepared again";
    EXPECT_EQ(rows, "1:x -1:x 2:x 9:x ");
    sqlite3_close(other);
}

TEST_F(Module, NoRowLeavesDestinationsUntouched)
{
    open(db());
    ASSERT_EQ(exec("CREATE TABLE t(a)"), 0u);
    // Running a query that finds nothing is a success. The end is reported by the fetch, which
    // must not write to the bound variable, so the 77 stays.
    ASSERT_EQ(prepareAndRun("SELECT a FROM t"), 0u);
    uint64_t v = 77;
    ASSERT_EQ(fn.pfBindResultCol(stmt, 1, QUERNA_COL_INT64, 0, &v), 0u);
    EXPECT_EQ(fn.pfPreFetchStmt(stmt), QUERNA_S_NO_MORE_ROWS);
    EXPECT_EQ(v, 77u);
    // Reading a column needs a current row.
    EXPECT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_INT64, 0, &v), QUERNA_E_WRONG_STATE);
}

TEST_F(Module, IntegerKindsTruncateAndNullGivesZero)
{
    open(db());
    // Integer reads keep the low bits: of 0x123456789ABC the 16-bit kind gets 0x9ABC, which is
    // -25924 as a signed value, and the 32-bit kind gets 0x56789ABC. The text '14' reads as 14,
    // and 1.75 loses its fraction and gives 1.
    ASSERT_EQ(prepareAndRun("SELECT 0x123456789ABC, NULL, '14', -2, 1.75, 'text'"), 0u);
    struct Case {
        uint32_t column;
        uint32_t kind;
        int64_t expected;
    } cases[] = {
        {1, QUERNA_COL_INT16, int16_t(0x9ABC)},  {1, QUERNA_COL_INT32, int32_t(0x56789ABC)},
        {1, QUERNA_COL_INT64, 0x123456789ABC},   {2, QUERNA_COL_INT16, 0},
        {2, QUERNA_COL_INT32, 0},                {2, QUERNA_COL_INT64, 0},
        {3, QUERNA_COL_INT64, 14},               {4, QUERNA_COL_INT16, -2},
        {4, QUERNA_COL_INT64, -2},               {5, QUERNA_COL_INT32, 1},
    };
    for (const auto& c : cases) {
        // The starting values are not zero, so a NULL column has to write a real 0 to pass. Each
        // kind gets a variable of its own width, because the destination is an untyped pointer and
        // the kind alone decides how many bytes are written.
        int64_t v64 = 0x5555;
        int32_t v32 = 0x5555;
        int16_t v16 = 0x555;
        void* dest = c.kind == QUERNA_COL_INT16 ? static_cast<void*>(&v16)
                     : c.kind == QUERNA_COL_INT32 ? static_cast<void*>(&v32)
                                                  : static_cast<void*>(&v64);
        // Read straight from the current row after the run.
        ASSERT_EQ(fn.pfGetColumn(stmt, c.column, c.kind, 0, dest), 0u);
        int64_t got = c.kind == QUERNA_COL_INT16 ? v16 : c.kind == QUERNA_COL_INT32 ? v32 : v64;
        EXPECT_EQ(got, c.expected) << "column " << c.column << " kind " << c.kind;
    }
    const char* text = "unset";
    ASSERT_EQ(fn.pfGetColumn(stmt, 2, QUERNA_COL_TEXT, 0, &text), 0u);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &text), 0u);
    EXPECT_STREQ(text, "20015998343868");
    const char* word = nullptr;
    ASSERT_EQ(fn.pfGetColumn(stmt, 6, QUERNA_COL_TEXT, 0, &word), 0u);
    EXPECT_STREQ(word, "text");
    EXPECT_STREQ(text, "20015998343868"); // earlier texts of the row stay valid
}

TEST_F(Module, ExecuteHonoursLengthAndRunsEveryStatement)
{
    open(db());
    const std::string sql = "CREATE TABLE a(x); INSERT INTO a VALUES(1);\n INSERT INTO a VALUES(2); -- done\n"
                            "INSERT INTO a VALUES(3)";
    // The length passed ends before the third insert although the text runs on without a
    // terminator there. Reading past it would give three rows with the sum 6 instead of two with
    // the sum 3.
    const size_t cut = sql.find("INSERT INTO a VALUES(3)");
    ASSERT_EQ(fn.pfExecute(conn, sql.c_str(), cut), 0u);
    ASSERT_EQ(prepareAndRun("SELECT COUNT(*), SUM(x) FROM a"), 0u);
    int64_t count = 0, sum = 0;
    fn.pfGetColumn(stmt, 1, QUERNA_COL_INT64, 0, &count);
    fn.pfGetColumn(stmt, 2, QUERNA_COL_INT64, 0, &sum);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sum, 3);
    // A failing statement in the middle stops there with a failure status.
    QUERNA_STATUS st = exec("INSERT INTO a VALUES(10); INSERT INTO nowhere VALUES(1); INSERT INTO a VALUES(11)");
    EXPECT_TRUE(QUERNA_FAILED(st));
    ASSERT_EQ(prepareAndRun("SELECT COUNT(*) FROM a"), 0u);
    fn.pfGetColumn(stmt, 1, QUERNA_COL_INT64, 0, &count);
    // The 10 was stored before the failing statement and stays, since no transaction surrounds the
    // text. The 11 behind the failure is not run, which makes three rows.
    EXPECT_EQ(count, 3);
    // Blank text is a success for pfExecute, unlike pfPrepareStmt, which answers
    // QUERNA_E_EMPTY_SQL for it.
    EXPECT_EQ(exec("   "), 0u);
    EXPECT_TRUE(QUERNA_FAILED(exec("NOT SQL")));
}

// Texts holding one INSERT each, run through the module and straight through SQLite on a twin file: both
// answer the same status and leave the same rows, whatever the values (quotes, NULLs, signs, affinities,
// numbers that are no plain integers), the errors (inside a transaction too) and the schema's changes.
TEST_F(Module, InsertTextsWriteWhatSQLiteWrites)
{
    open(db());
    sqlite3* twin = nullptr;
    ASSERT_EQ(sqlite3_open(db("twin.db").c_str(), &twin), SQLITE_OK);
    sqlite3_extended_result_codes(twin, 1);
    // Runs the text on the twin first and derives the expected status from it: 0 on success,
    // otherwise the base combined with the extended code. A taken s must therefore be reported as
    // the unique constraint, not just as a general constraint error.
    const auto both = [&](const std::string& sql) {
        SCOPED_TRACE(sql);
        const int rc = sqlite3_exec(twin, sql.c_str(), nullptr, nullptr, nullptr);
        const QUERNA_STATUS expected =
            rc == SQLITE_OK ? 0u : QUERNA_E_SQLITE_BASE | uint32_t(sqlite3_extended_errcode(twin));
        EXPECT_EQ(exec(sql), expected);
    };
    // quote turns NULL into the word NULL; a real NULL would make the whole concatenation NULL,
    // and group_concat would drop that row. typeof shows how the column's affinity stored n, for
    // example '17' as an integer.
    const char* const dump = "SELECT group_concat(quote(i) || ':' || typeof(n) || ':' || quote(n) || ':' || "
                             "quote(s) || ':' || quote(x), ' | ') FROM (SELECT * FROM t ORDER BY i)";
    const auto rows = [&]() {
        std::string own = "unset", twins = "unset";
        if (prepareAndRun(dump) == 0u) {
            const char* text = nullptr;
            fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &text);
            own = text ? text : "";
        }
        fn.pfReleaseStmt(&stmt); // its read would keep the table from being dropped
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(twin, dump, -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(read, 0);
            twins = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(read);
        EXPECT_EQ(own, twins);
        return own;
    };
    both("CREATE TABLE t(i INTEGER PRIMARY KEY, n NUMERIC, s TEXT UNIQUE, x NOT NULL DEFAULT 'd')");
    // The order matters. The first text for key 7 breaks NOT NULL, so the next one can take that
    // key. The text '8' becomes the integer key 8, which the replacing insert then overwrites. The
    // later refusals for s and i depend on the row with key 1 from the first text.
    const char* const texts[] = {
        "INSERT INTO t(i, n, s, x) VALUES(1, 42, 'a', 'b')",
        "insert into t (i,n,s,x) values (2,'17','it''s','''''')",
        "INSERT INTO t(i, n, s, x) VALUES(15, 1, 'v',)",
        "  INSERT INTO t(i, n, s, x) VALUES(3, -5, '', 'x;y')  ;  ",
        "INSERT INTO t(i, n, s, x) VALUES(4, '007', 'é', -0)",
        "INSERT INTO t(i, n, s, x) VALUES(5, 999999999999999999, 'c', 9223372036854775807)",
        "INSERT INTO t(i, n, s, x) VALUES(6, 1.5, '1e3', 0x10)",
        "INSERT INTO t(i, n, s, x) VALUES(7, - 3, 'd' || 'e', NULL)",
        "INSERT INTO t(i, n, s, x) VALUES(7, 3, NULL, 'n')",
        "INSERT INTO t(i, n, s) VALUES('8', '12abc', 'f')",
        "INSERT OR REPLACE INTO t(i, n, s, x) VALUES(8, 9, 'g', 'h')",
        "INSERT INTO t VALUES(9, 1, 'i', 'j'); INSERT INTO t VALUES(10, 2, 'k', 'l')",
        "INSERT INTO t VALUES(11, 1, /* note */ 'm', 'n')",
        "INSERT INTO t(i, n, s, x) VALUES(12, 1, 'a', 'dup')",           // s taken
        "INSERT INTO t(i, n, s, x) VALUES(1, 1, 'o', 'p')",              // i taken
        "INSERT INTO t(i, n, s, x) VALUES(13, 1, 'q')",                  // too few values
        "INSERT INTO t(i, n, s, x) VALUES('x', 1, 'r', 's')",            // no integer key
        "INSERT INTO nowhere(i) VALUES(1)",
        "INSERT INTO t(i, n, s, x) VALUES(14, 1, 'quote '' and\nline', 'u')",
    };
    // Each text twice over, the second time with every shape seen before (several texts share one).
    for (int round = 0; round < 2; ++round) {
        both("DELETE FROM t");
        for (const char* text : texts)
            both(text);
        EXPECT_NE(rows(), "");
    }
    // Inside a transaction a refused row leaves the others and the transaction as they were.
    ASSERT_EQ(fn.pfBeginTrans(conn), 0u);
    ASSERT_EQ(sqlite3_exec(twin, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    both("INSERT INTO t(i, n, s, x) VALUES(300, 1, 'in', 'tx')");
    // Refused because s already holds 'in' from key 300. The next insert has to work inside the
    // same open transaction, and key 302 must be there after the commit.
    both("INSERT INTO t(i, n, s, x) VALUES(301, 1, 'in', 'tx')");
    both("INSERT INTO t(i, n, s, x) VALUES(302, 1, 'in2', 'tx')");
    ASSERT_EQ(fn.pfCommit(conn), 0u);
    ASSERT_EQ(sqlite3_exec(twin, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_NE(rows().find("302:"), std::string::npos);
    // A schema changed under a shape seen before: the new columns' affinity, then no table at all.
    both("DROP TABLE t");
    // The affinities of n and s change places in kind: 42 must now be stored as the text '42' and
    // '12' as the integer 12. A statement still working by the old table would give
    // 1:integer:42:'12' instead.
    both("CREATE TABLE t(i INTEGER PRIMARY KEY, n TEXT, s INTEGER, x)");
    both("INSERT INTO t(i, n, s, x) VALUES(1, 42, '12', 'b')");
    EXPECT_EQ(rows(), "1:text:'42':12:'b'");
    both("DROP TABLE t");
    both("INSERT INTO t(i, n, s, x) VALUES(2, 42, '12', 'b')");
    // More shapes than a connection keeps, each seen again after the others.
    for (int round = 0; round < 2; ++round)
        for (int table = 0; table < 12; ++table) {
            const std::string name = "u" + std::to_string(table);
            // Tables are created in round 0 alone. Round 1 returns to each insert shape after
            // eleven others have been used, so every table ends with one row per round, joined as
            // "0r0,1r1".
            if (round == 0)
                both("CREATE TABLE " + name + "(a INTEGER, b TEXT)");
            both("INSERT INTO " + name + "(a, b) VALUES(" + std::to_string(round) + ", 'r" + std::to_string(round) +
                 "')");
        }
    for (int table = 0; table < 12; ++table) {
        SCOPED_TRACE(table);
        ASSERT_EQ(prepareAndRun("SELECT group_concat(a || b) FROM u" + std::to_string(table)), 0u);
        const char* text = nullptr;
        ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &text), 0u);
        EXPECT_STREQ(text, "0r0,1r1");
    }
    sqlite3_close(twin);
}

TEST_F(Module, CallsInWrongStateFailWithoutCrashing)
{
    // Local handles instead of the fixture's, because the connection is released first here, in
    // the middle of the test. One connection and one statement pass through their states (made,
    // connected, prepared, run, cut off), and the calls that do not fit are tried at each.
    void* c = nullptr;
    void* s = nullptr;
    int64_t v = 0;
    EXPECT_EQ(fn.pfInitConnection(0, nullptr, 0), QUERNA_E_INVALID_ARG);
    ASSERT_EQ(fn.pfInitConnection(0, &c, 0), 0u);
    EXPECT_EQ(fn.pfCreateStmt(c, &s), QUERNA_E_WRONG_STATE); // not connected yet
    EXPECT_EQ(fn.pfExecute(c, "SELECT 1", 8), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfDisconnect(c), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfBeginTrans(c), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfConnect(c, nullptr, "", "", 0), QUERNA_E_INVALID_ARG);
    ASSERT_EQ(fn.pfConnect(c, db().c_str(), "", "", 0), 0u);
    EXPECT_EQ(fn.pfConnect(c, db().c_str(), "", "", 0), QUERNA_E_WRONG_STATE); // already connected
    EXPECT_EQ(fn.pfCommit(c), QUERNA_E_WRONG_STATE);                          // no transaction
    EXPECT_EQ(fn.pfRollback(c), QUERNA_E_WRONG_STATE);
    ASSERT_EQ(fn.pfCreateStmt(c, &s), 0u);
    EXPECT_EQ(fn.pfRunStmt(s), QUERNA_E_WRONG_STATE);                             // nothing prepared
    EXPECT_EQ(fn.pfBindResultCol(s, 1, QUERNA_COL_INT64, 0, &v), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfPreFetchStmt(s), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfPrepareStmt(s, " ", 1), QUERNA_E_EMPTY_SQL);
    ASSERT_EQ(fn.pfPrepareStmt(s, "SELECT 1", 8), 0u);
    EXPECT_EQ(fn.pfFetchStmt(s), QUERNA_E_WRONG_STATE); // not run
    EXPECT_EQ(fn.pfBindResultCol(s, 0, QUERNA_COL_INT64, 0, &v), QUERNA_E_INVALID_ARG);
    // SELECT 1 has one result column and columns count from 1, so 0 and 2 are both refused.
    EXPECT_EQ(fn.pfBindResultCol(s, 2, QUERNA_COL_INT64, 0, &v), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfBindResultCol(s, 1, 7, 0, &v), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfBindResultCol(s, 1, QUERNA_COL_INT64, 0, nullptr), QUERNA_E_INVALID_ARG);
    EXPECT_TRUE(QUERNA_FAILED(fn.pfPrepareStmt(s, "SELEC 1", 7)));
    EXPECT_EQ(fn.pfRunStmt(s), QUERNA_E_WRONG_STATE); // the failed prepare left nothing prepared
    ASSERT_EQ(fn.pfPrepareStmt(s, "SELECT 5", 8), 0u);
    ASSERT_EQ(fn.pfRunStmt(s), 0u);
    // Releasing the connection first leaves a statement that refuses everything but its release.
    ASSERT_EQ(fn.pfReleaseConnection(&c), 0u);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(fn.pfRunStmt(s), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfPrepareStmt(s, "SELECT 1", 8), QUERNA_E_WRONG_STATE);
    EXPECT_EQ(fn.pfFetchStmt(s), QUERNA_E_WRONG_STATE);
    ASSERT_EQ(fn.pfReleaseStmt(&s), 0u);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(fn.pfReleaseStmt(&s), 0u); // empty variable: nothing to do
    EXPECT_EQ(fn.pfReleaseConnection(&c), 0u);
    EXPECT_EQ(fn.pfReleaseStmt(nullptr), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfReleaseConnection(nullptr), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfDisconnect(nullptr), QUERNA_E_INVALID_ARG);
    EXPECT_EQ(fn.pfRunStmt(nullptr), QUERNA_E_INVALID_ARG);
}

TEST_F(Module, KeeperFlagNeverCreatesMissingFile)
{
    ASSERT_EQ(fn.pfInitConnection(0, &conn, 0), 0u);
    const std::string missing = db("missing.db");
    // A failed connect leaves the handle unconnected but usable: the same one is tried on two bad
    // files and then connects for good at the end.
    EXPECT_TRUE(QUERNA_FAILED(fn.pfConnect(conn, missing.c_str(), "", "", QUERNA_CONNECT_EXISTING)));
    EXPECT_FALSE(fs::exists(missing));
    // Not a database at all: refused at connect.
    const std::string junk = db("junk.db");
    FILE* f = fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("this is certainly not an SQLite database file, just some words to fill a page", f);
    fclose(f);
    EXPECT_TRUE(QUERNA_FAILED(fn.pfConnect(conn, junk.c_str(), "", "", QUERNA_CONNECT_EXISTING)));
    // Flag 0 creates it.
    ASSERT_EQ(fn.pfConnect(conn, missing.c_str(), "", "", QUERNA_CONNECT_CREATE), 0u);
    EXPECT_TRUE(fs::exists(missing));
}

TEST_F(Module, OneThreadConnectionsKeepTheMissingFileRuleAndWork)
{
    const struct {
        uint32_t flag;
        bool creates;
    } cases[] = {
        {QUERNA_CONNECT_EXISTING | QUERNA_CONNECT_ONE_THREAD, false},
        {QUERNA_CONNECT_CREATE | QUERNA_CONNECT_ONE_THREAD, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // The flag in the name gives each case a file that does not exist yet, so whether it
        // exists afterwards depends on this connect alone.
        const std::string path = db(("flag" + std::to_string(c.flag) + ".db").c_str());
        ASSERT_EQ(fn.pfInitConnection(0, &conn, 0), 0u);
        EXPECT_EQ(QUERNA_FAILED(fn.pfConnect(conn, path.c_str(), "", "", c.flag)), !c.creates);
        EXPECT_EQ(fs::exists(path), c.creates);
        if (c.creates) {
            ASSERT_EQ(exec("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(7)"), 0u);
            ASSERT_EQ(prepareAndRun("SELECT a FROM t"), 0u);
            int64_t a = 0;
            ASSERT_EQ(fn.pfBindResultCol(stmt, 1, QUERNA_COL_INT64, 0, &a), 0u);
            ASSERT_EQ(fn.pfPreFetchStmt(stmt), 0u);
            EXPECT_EQ(a, 7);
            ASSERT_EQ(fn.pfReleaseStmt(&stmt), 0u);
        }
        // Needed after the refused connect as well: the handle exists from pfInitConnection on.
        // The release sets conn to null, ready for the next case.
        ASSERT_EQ(fn.pfReleaseConnection(&conn), 0u);
    }
}

TEST_F(Module, DisconnectRollsBackOpenTransaction)
{
    const std::string path = db();
    open(path);
    ASSERT_EQ(exec("CREATE TABLE t(a)"), 0u);
    // Three transactions with three endings: row 1 is committed, row 2 rolled back, and row 3 is
    // still open when the connection closes. Only 1 may be found after connecting again with the
    // same handle.
    ASSERT_EQ(fn.pfBeginTrans(conn), 0u);
    ASSERT_EQ(exec("INSERT INTO t VALUES(1)"), 0u);
    ASSERT_EQ(fn.pfCommit(conn), 0u);
    ASSERT_EQ(fn.pfBeginTrans(conn), 0u);
    ASSERT_EQ(exec("INSERT INTO t VALUES(2)"), 0u);
    ASSERT_EQ(fn.pfRollback(conn), 0u);
    ASSERT_EQ(fn.pfBeginTrans(conn), 0u);
    ASSERT_EQ(exec("INSERT INTO t VALUES(3)"), 0u);
    ASSERT_EQ(fn.pfDisconnect(conn), 0u);
    ASSERT_EQ(fn.pfConnect(conn, path.c_str(), "", "", 1), 0u);
    ASSERT_EQ(prepareAndRun("SELECT group_concat(a) FROM t"), 0u);
    const char* all = nullptr;
    ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &all), 0u);
    EXPECT_STREQ(all, "1");
}

TEST_F(Module, RollbackJournalOnlyAndWalFilesAreTurnedBack)
{
    const std::string path = db();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // WAL mode is recorded in the file and outlives this connection, so the module meets it on
    // connecting. The raw handle is closed first because leaving WAL needs the file to itself.
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE t(a);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    open(path, 1);
    ASSERT_EQ(prepareAndRun("PRAGMA journal_mode"), 0u);
    const char* mode = nullptr;
    ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &mode), 0u);
    EXPECT_STREQ(mode, "delete");
}

// Connect refuses what SQLite calls no database and takes every sound file, whether the header check
// answers at once or the full check runs.
TEST_F(Module, ConnectRefusesFilesThatAreNoDatabase)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db("good.db").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE t(a); INSERT INTO t VALUES(7);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    std::string good;
    {
        std::ifstream in(db("good.db"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GE(good.size(), 100u);
    // Works on a copy of the sound file and overwrites bytes from the given offset on, so each
    // case differs from a valid database in one header field.
    auto patched = [&](size_t at, std::initializer_list<unsigned char> bytes) {
        std::string s = good;
        for (unsigned char b : bytes)
            s[at++] = char(b);
        return s;
    };
    std::string noise(4096, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919u + 13u) & 0xFF);
    const QUERNA_STATUS notADB = QUERNA_E_SQLITE_BASE | SQLITE_NOTADB;
    // The magic text is built with length 16 to take in its terminating zero, which belongs to the
    // header. Page size 1000 is stored high byte first as 0x03, 0xE8 and is refused for not being
    // a power of two. An empty file counts as a new database, and reserved bytes in a page are
    // unusual but valid.
    const struct {
        const char* what;
        std::string bytes;
        QUERNA_STATUS status;
        const char* count; // rows of t once connected, NULL: not asked
    } cases[] = {
        {"sound database", good, 0u, "1"},
        {"empty file", "", 0u, nullptr},
        {"noise", noise, notADB, nullptr},
        {"text shorter than a header", "just some words", notADB, nullptr},
        {"magic text on noise", std::string("SQLite format 3", 16) + noise, notADB, nullptr},
        {"page size 1000", patched(16, {0x03, 0xE8}), notADB, nullptr},
        {"payload fractions wrong", patched(21, {65, 32, 32}), notADB, nullptr},
        {"read version 3", patched(19, {3}), notADB, nullptr},
        {"200 reserved bytes a page", patched(20, {200}), 0u, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = db("case.db");
        {
            // The inner block closes the stream, so all bytes are on disk before the connect.
            // Truncating matters because every case reuses the same file name.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        ASSERT_EQ(fn.pfInitConnection(0, &conn, 0), 0u);
        const QUERNA_STATUS st = fn.pfConnect(conn, path.c_str(), "", "", 1);
        EXPECT_EQ(st, c.status) << std::hex << st;
        if (st == 0u && c.count) {
            ASSERT_EQ(prepareAndRun("SELECT COUNT(*) FROM t"), 0u);
            const char* n = nullptr;
            ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &n), 0u);
            EXPECT_STREQ(n, c.count);
            ASSERT_EQ(prepareAndRun("PRAGMA journal_mode"), 0u);
            ASSERT_EQ(fn.pfGetColumn(stmt, 1, QUERNA_COL_TEXT, 0, &n), 0u);
            EXPECT_STREQ(n, "delete");
        }
        // A statement exists only in cases that asked for rows. It is released before the
        // connection, and the file is compared after both are gone, so a write made on closing
        // would show too.
        if (stmt)
            fn.pfReleaseStmt(&stmt);
        fn.pfReleaseConnection(&conn);
        // The file itself is never changed by a connect.
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.bytes);
    }
}

TEST_F(Module, BusyDatabaseIsWaitedFor)
{
    const std::string path = db();
    open(path);
    ASSERT_EQ(exec("CREATE TABLE t(a)"), 0u);
    void* other = nullptr;
    ASSERT_EQ(fn.pfInitConnection(0, &other, 0), 0u);
    ASSERT_EQ(fn.pfConnect(other, path.c_str(), "", "", 1), 0u);
    ASSERT_EQ(fn.pfBeginTrans(conn), 0u);
    ASSERT_EQ(exec("INSERT INTO t VALUES(1)"), 0u);
    // Starts as a failure value, so success must come from the call itself. The main thread reads
    // it after the join, when the writer has finished with it.
    QUERNA_STATUS otherStatus = 1;
    std::thread writer([&] { otherStatus = fn.pfExecute(other, "INSERT INTO t VALUES(2)", 23); });
    // Gives the writer time to run into the lock of the open transaction. Its insert must wait and
    // go through after the commit instead of failing as busy, which makes two rows.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(fn.pfCommit(conn), 0u);
    writer.join();
    EXPECT_EQ(otherStatus, 0u);
    // TearDown knows only the fixture's connection, so this second one has to be released by hand.
    fn.pfReleaseConnection(&other);
    ASSERT_EQ(prepareAndRun("SELECT COUNT(*) FROM t"), 0u);
    int32_t count = 0;
    fn.pfGetColumn(stmt, 1, QUERNA_COL_INT32, 0, &count);
    EXPECT_EQ(count, 2);
}

} // namespace
