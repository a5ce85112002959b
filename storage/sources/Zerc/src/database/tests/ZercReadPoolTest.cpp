// The pool of read connections over real SQLite files: a kept connection is handed out only while its path
// names the same file (written since or not), kept connections hold no lock, the idle ones are bounded and closed after
// the idle limit (a deleted file is let go), and leases taken from several threads at once.
#include "DBTestSupport.h"
#include "ZercDBModule.h"
#include "ZercReadPool.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

using std::chrono::milliseconds;

// A database file whose table v holds the given values, made under another name and renamed to `path`
// (as a rebuild puts its fresh file in place).
void MakeFile(const std::string& path, std::initializer_list<int> values)
{
    const std::string fresh = path + ".fresh";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fresh.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE v(n INTEGER);";
    for (int value : values)
        sql += "INSERT INTO v VALUES(" + std::to_string(value) + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
}

// Descriptors this process holds on files under `folder`, deleted ones included.
size_t OpenFilesUnder(const fs::path& folder)
{
    size_t n = 0;
    boost::system::error_code ec;
    for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
        char target[4096];
        const ssize_t length = ::readlink(it->path().c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, size_t(length)).rfind(folder.string() + "/", 0) == 0)
            ++n;
    }
    return n;
}

class ReadPool : public ::testing::Test {
protected:
    // The first value of v through the lease; -1 without a connection or when the read fails. With
    // `firstOnly` the statement is left on its first row.
    int64_t read(const CReadLease& lease)
    {
        void* st = lease.GetStatement();
        if (!lease.GetConnection() || !st)
            return -1;
        const TQUERNASO_WORKING_FN& t = module.table;
        int64_t value = -1;
        const char* sql = "SELECT n FROM v ORDER BY rowid";
        if (QUERNA_FAILED(t.pfPrepareStmt(st, sql, std::strlen(sql))) || QUERNA_FAILED(t.pfRunStmt(st)) ||
            QUERNA_FAILED(t.pfBindResultCol(st, 1, QUERNA_COL_INT64, 0, &value)) || t.pfPreFetchStmt(st) != 0)
            return -1;
        return value;
    }
    int64_t readThrough(CReadConnectionPool& pool, const std::string& path) { return read(pool.Acquire(path)); }

    TempDir dir;
    LoadedModule module;
    LogCapture log;
};

TEST_F(ReadPool, AKeptConnectionServesOnlyTheFileItsPathNamesNow)
{
    ASSERT_EQ(module.status, 0);
    const std::string path = dir.file("2024-03-01.db");
    struct Case {
        const char* what;
        void (*change)(const std::string& path);
        int64_t expected; // -1: no connection at all
        size_t keptAfter;
    } cases[] = {
        {"unchanged", [](const std::string&) {}, 1, 1},
        {"rebuilt: a fresh file renamed over the name", [](const std::string& p) { MakeFile(p, {2}); }, 2, 1},
        {"set aside under another name, a new one made",
         [](const std::string& p) {
             ASSERT_EQ(std::rename(p.c_str(), (p + ".bad").c_str()), 0);
             MakeFile(p, {3});
         },
         3, 1},
        {"recycled: deleted", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, -1, 0},
        {"deleted and made again", [](const std::string& p) {
             ASSERT_EQ(::unlink(p.c_str()), 0);
             MakeFile(p, {4});
         }, 4, 1},
        {"written in place by another connection",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "UPDATE v SET n = 5", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         },
         5, 1},
    };
    for (const Case& c : cases) {
        MakeFile(path, {1});
        CReadConnectionPool pool(module.fn(), 4, milliseconds(60000));
        ASSERT_EQ(readThrough(pool, path), 1) << c.what;
        ASSERT_EQ(pool.IdleCount(), 1u) << c.what;
        {
            // The kept connection is what the next lease gets.
            CReadLease again = pool.Acquire(path);
            EXPECT_EQ(pool.IdleCount(), 0u) << c.what;
        }
        c.change(path);
        EXPECT_EQ(readThrough(pool, path), c.expected) << c.what;
        EXPECT_EQ(pool.IdleCount(), c.keptAfter) << c.what;
        EXPECT_EQ(OpenFilesUnder(dir.path()), c.keptAfter) << c.what << ": the old file is let go";
        ::unlink((path + ".bad").c_str());
    }
}

// Today's database is written every few seconds while a camera records: a connection kept on it is handed
// out again, and reads what was written meanwhile (rows, a grown file, a schema changed by the writer).
TEST_F(ReadPool, AKeptConnectionStaysWithItsFileThroughWritesAndReadsThem)
{
    ASSERT_EQ(module.status, 0);
    const std::string path = dir.file("2024-03-05.db");
    MakeFile(path, {1});
    CReadConnectionPool pool(module.fn(), 4, milliseconds(60000));
    const TQUERNASO_WORKING_FN& t = module.table;
    auto run = [&](const CReadLease& lease, const char* sql) {
        void* st = lease.GetStatement();
        return st && !QUERNA_FAILED(t.pfPrepareStmt(st, sql, std::strlen(sql))) && !QUERNA_FAILED(t.pfRunStmt(st));
    };
    {
        // A mark only this connection has.
        const CReadLease lease = pool.Acquire(path);
        ASSERT_TRUE(run(lease, "CREATE TEMP TABLE mark(x)"));
        EXPECT_EQ(read(lease), 1);
    }
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(writer, "UPDATE v SET n = 7; CREATE TABLE w(b BLOB); INSERT INTO w VALUES(zeroblob(65536))",
                           nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(writer);
    sqlite3_close(writer);
    const CReadLease lease = pool.Acquire(path);
    EXPECT_EQ(read(lease), 7);
    EXPECT_TRUE(run(lease, "SELECT x FROM temp.mark")) << "the written file was opened anew";
    EXPECT_TRUE(run(lease, "SELECT length(b) FROM w"));
}

TEST_F(ReadPool, KeptConnectionsHoldNoLock)
{
    ASSERT_EQ(module.status, 0);
    const std::string path = dir.file("a.db");
    MakeFile(path, {1, 2, 3});
    CReadConnectionPool pool(module.fn(), 4, milliseconds(60000));
    // One lease read every row, one stopped on its first row: both connections are kept.
    {
        CReadLease whole = pool.Acquire(path);
        CReadLease partial = pool.Acquire(path);
        EXPECT_EQ(read(partial), 1);
        void* st = whole.GetStatement();
        const char* sql = "SELECT n FROM v";
        ASSERT_EQ(module.table.pfPrepareStmt(st, sql, std::strlen(sql)), 0u);
        ASSERT_EQ(module.table.pfRunStmt(st), 0u);
        while (module.table.pfFetchStmt(st) == 0) {
        }
    }
    ASSERT_EQ(pool.IdleCount(), 2u);
    // A writer that does not wait at all gets the file to itself.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    sqlite3_busy_timeout(writer, 0);
    EXPECT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE v SET n = n + 10; COMMIT", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(writer);
    sqlite3_close(writer);
    EXPECT_EQ(readThrough(pool, path), 11);
}

TEST_F(ReadPool, IdleConnectionsAreBoundedAndClosedAfterTheIdleLimit)
{
    ASSERT_EQ(module.status, 0);
    // Four leases at once, ended: two of them are kept. Then, with a short idle limit, the files are
    // deleted while kept: their space is given back once the connections have been idle that long.
    for (const milliseconds idle : {milliseconds(600000), milliseconds(100)}) {
        CReadConnectionPool pool(module.fn(), 2, idle);
        {
            std::vector<CReadLease> leases;
            for (int i = 0; i < 4; ++i) {
                const std::string path = dir.file(std::to_string(i) + ".db");
                MakeFile(path, {i});
                leases.push_back(pool.Acquire(path));
                EXPECT_EQ(read(leases.back()), i);
            }
            EXPECT_EQ(OpenFilesUnder(dir.path()), 4u);
        }
        if (idle > milliseconds(1000)) {
            EXPECT_EQ(pool.IdleCount(), 2u);
            EXPECT_EQ(OpenFilesUnder(dir.path()), 2u);
            continue;
        }
        for (int i = 0; i < 4; ++i)
            ::unlink(dir.file(std::to_string(i) + ".db").c_str());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // (The pool's thread closes a connection just after taking it off the idle list.)
        while ((pool.IdleCount() != 0 || OpenFilesUnder(dir.path()) != 0) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(milliseconds(20));
        EXPECT_EQ(pool.IdleCount(), 0u);
        EXPECT_EQ(OpenFilesUnder(dir.path()), 0u);
    }
}

TEST_F(ReadPool, LeasesFromSeveralThreadsNeverReadAnOlderFileThanBefore)
{
    ASSERT_EQ(module.status, 0);
    const int kFiles = 3, kReaders = 6, kReads = 300;
    for (int f = 0; f < kFiles; ++f)
        MakeFile(dir.file(std::to_string(f) + ".db"), {f * 1000});
    CReadConnectionPool pool(module.fn(), 4, milliseconds(60000));
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    // File 0 is rebuilt again and again, each time with a higher value.
    std::thread rebuilder([&] {
        for (int version = 1; !stop; ++version) {
            MakeFile(dir.file("0.db"), {version});
            std::this_thread::sleep_for(milliseconds(1));
        }
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            int64_t seen = -1;
            for (int i = 0; i < kReads; ++i) {
                const int f = (r + i) % kFiles;
                const int64_t value = readThrough(pool, dir.file(std::to_string(f) + ".db"));
                if (f != 0) {
                    failures += value == f * 1000 ? 0 : 1;
                } else {
                    failures += value >= seen ? 0 : 1;
                    seen = std::max(seen, value);
                }
            }
        });
    }
    for (std::thread& t : readers)
        t.join();
    stop = true;
    rebuilder.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(pool.IdleCount(), 4u);
}

} // namespace
