// 10k single-value reads and 10k inserts in one transaction through the database module, against direct sqlite3
// calls with statements prepared once and bound per row. The reads are the library's (a text with its values
// inside). The inserts are timed twice: the module's text path (a text with the values printed into it, which
// the module reads back; no goal) and the way the library's row writers use it, the goal's row: the same
// text with parameters prepared again for each row on the statement that holds it, the values bound to it.
// Prints each beside the peer and the ratio.
#include "BenchPairs.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

using namespace KRVN::SDK::Zerc::Utility;

namespace {

constexpr int kCount = 10000;

double Time(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Each side's rounds taken in turn with the other's (A B A B ...), so that a busy moment of the machine hits
// both alike; the figures are the medians of the rounds.
void Rounds(const std::function<void()>& a, const std::function<void()>& b, std::vector<double>& timesA,
            std::vector<double>& timesB)
{
    benchpairs::Interleave(benchpairs::Rounds(), {[&] { return Time(a); }, [&] { return Time(b); }},
                           {&timesA, &timesB});
}

std::string InsertText(int i)
{
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                  "endrecordtime, endrecordtimemsec, filesize) VALUES(%d, '%d.3gp', %d, %d, %d, %d, %d)",
                  i % 17, i, 1700000000 + i, i % 1000, 1700000060 + i, (i * 7) % 1000, i * 1024);
    return sql;
}

// The same row as a statement with parameters: ?1 intervalserial, ?2 pathname, ?3 .. ?7 the numbers.
const char* const kInsertSql = "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, "
                               "startrecordtimemsec, endrecordtime, endrecordtimemsec, filesize) "
                               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
const int kIntColumns[6] = {1, 3, 4, 5, 6, 7};

struct InsertRow {
    int64_t values[6];
    std::string path;
};

InsertRow RowOf(int i)
{
    return {{i % 17, 1700000000 + i, i % 1000, 1700000060 + i, (i * 7) % 1000, int64_t(i) * 1024},
            std::to_string(i) + ".3gp"};
}

void Fail(const char* what)
{
    std::fprintf(stderr, "zerc_db_module_bench: %s\n", what);
    std::exit(1);
}

} // namespace

int main()
{
    benchpairs::PrintLoad();
    char folder[] = "/tmp/zerc_db_bench_XXXXXX";
    if (!mkdtemp(folder))
        Fail("mkdtemp");
    const std::string moduleDb = std::string(folder) + "/module.db";
    const std::string directDb = std::string(folder) + "/direct.db";
    const char* schema = "CREATE TABLE mediafilediskmap(mfserial INTEGER PRIMARY KEY AUTOINCREMENT, intervalserial "
                         "NUMERIC, pathname TEXT, startrecordtime NUMERIC, startrecordtimemsec NUMERIC, endrecordtime "
                         "NUMERIC, endrecordtimemsec NUMERIC, filesize NUMERIC);"
                         "CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','14');";

    TQUERNASO_WORKING_FN table;
    InitDBMSFunctionTable(&table);
    void* library = nullptr;
    if (LoadDBMSLibrary(0, &table, &library) != 0)
        Fail("cannot load the database module");
    void* connection = nullptr;
    if (ConnectDB(&table, connection, moduleDb) != 0)
        Fail("cannot connect through the module");
    if (table.pfExecute(connection, schema, std::strlen(schema)) != 0)
        Fail("schema through the module");
    sqlite3* db = nullptr;
    if (sqlite3_open(directDb.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("schema through sqlite3");
    sqlite3_busy_timeout(db, 5000);

    const char* readSql = "SELECT CAST(value AS INT) FROM info WHERE key = 'zerc_version_major'";
    uint64_t sink = 0;
    std::vector<double> moduleRead, directRead, moduleInsert, directInsert;
    const auto moduleReads = [&] {
        for (int i = 0; i < kCount; ++i) {
            uint64_t v = 0;
            if (GetQWORDValueFromDB(&table, connection, readSql, &v) != 0)
                Fail("module read");
            sink += v;
        }
    };
    // The direct side keeps its statements prepared and binds each row, as SQLite documents for a
    // repeated statement: the peer a program calling sqlite3 itself would be.
    sqlite3_stmt* readStmt = nullptr;
    sqlite3_stmt* insertStmt = nullptr;
    if (sqlite3_prepare_v2(db, readSql, -1, &readStmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kInsertSql, -1, &insertStmt, nullptr) != SQLITE_OK)
        Fail("direct statements");
    const auto directReads = [&] {
        for (int i = 0; i < kCount; ++i) {
            if (sqlite3_step(readStmt) != SQLITE_ROW)
                Fail("direct read");
            sink += static_cast<uint64_t>(sqlite3_column_int64(readStmt, 0));
            sqlite3_reset(readStmt);
        }
    };
    Rounds(moduleReads, directReads, moduleRead, directRead);

    const auto moduleInserts = [&] {
        if (table.pfBeginTrans(connection) != 0)
            Fail("module begin");
        for (int i = 0; i < kCount; ++i) {
            const std::string sql = InsertText(i);
            if (table.pfExecute(connection, sql.c_str(), sql.size()) != 0)
                Fail("module insert");
        }
        if (table.pfCommit(connection) != 0)
            Fail("module commit");
    };
    const auto directInserts = [&] {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("direct begin");
        for (int i = 0; i < kCount; ++i) {
            const InsertRow row = RowOf(i);
            for (int c = 0; c < 6; ++c)
                sqlite3_bind_int64(insertStmt, kIntColumns[c], row.values[c]);
            sqlite3_bind_text(insertStmt, 2, row.path.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insertStmt) != SQLITE_DONE)
                Fail("direct insert");
            sqlite3_reset(insertStmt);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("direct commit");
    };
    Rounds(moduleInserts, directInserts, moduleInsert, directInsert);

    // The module as the library's row writers use it: one statement kept on the connection, the text prepared
    // again for each row (the module keeps its compilation), the row's values bound to it.
    void* moduleStmt = nullptr;
    if (table.pfCreateStmt(connection, &moduleStmt) != 0)
        Fail("module statement");
    const size_t insertLength = std::strlen(kInsertSql);
    std::vector<double> moduleBound, directBound;
    const auto moduleBoundInserts = [&] {
        if (table.pfBeginTrans(connection) != 0)
            Fail("module begin");
        for (int i = 0; i < kCount; ++i) {
            const InsertRow row = RowOf(i);
            if (table.pfPrepareStmt(moduleStmt, kInsertSql, insertLength) != 0)
                Fail("module prepare");
            for (int c = 0; c < 6; ++c)
                if (table.pfBindParam(moduleStmt, uint32_t(kIntColumns[c]), QUERNA_COL_INT64, 0, &row.values[c]) != 0)
                    Fail("module bind");
            if (table.pfBindParam(moduleStmt, 2, QUERNA_COL_TEXT, 0, row.path.c_str()) != 0 ||
                table.pfRunStmt(moduleStmt) != 0)
                Fail("module bound insert");
        }
        if (table.pfCommit(connection) != 0)
            Fail("module commit");
    };
    Rounds(moduleBoundInserts, directInserts, moduleBound, directBound);
    table.pfReleaseStmt(&moduleStmt);
    sqlite3_finalize(readStmt);
    sqlite3_finalize(insertStmt);

    benchpairs::PrintLoad("end");
    const double reads = benchpairs::PrintPair(std::to_string(kCount) + " single-value reads", "ms", "module", moduleRead,
                                               "sqlite3", directRead);
    benchpairs::PrintPair(std::to_string(kCount) + " text inserts", "ms", "module", moduleInsert, "sqlite3", directInsert,
                          "(the module's text path, no goal)");
    const double bound = benchpairs::PrintPair(std::to_string(kCount) + " inserts as rows", "ms", "module", moduleBound,
                                               "sqlite3", directBound, "(bound, as the library writes rows)");
    std::printf("zerc_db_module_bench: goal (reads and inserts as rows within 1.10x): %s\n",
                reads <= 1.10 && bound <= 1.10 ? "met" : "not met");
    std::printf("zerc_db_module_bench: checksum %llu\n", static_cast<unsigned long long>(sink));

    sqlite3_close(db);
    DisconnectDB(&table, connection);
    FreeDBMSLibrary(library);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
