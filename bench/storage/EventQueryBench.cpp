// Event search over a year of day databases (365 dates alternating between 2 storages, 2740 events a day,
// about 10^6 in all) beside the same rows in one SQLite table indexed on recordtime, queried through the
// SQLite C API with the same conditions (a statement per query shape prepared once, bound per window), in the
// same run. Windows of 1 hour, 1 day, 30 days and the year,
// by time alone and by three ids with values; the ratio library / table of the median drain time (goal
// <= 3.0). The windows fall on random dates, so that an hour's search mostly opens its dates' databases
// afresh; each hour's window is also searched a second time at once ("again", no goal), which reads them
// through the connections kept by the first, and a third time after a write into its first date
// ("written", no goal). Then the insert rate of Zerc_InputEvents beside a prepared-statement insert loop.
//
//   zerc_event_query_bench [windows per size, default 50]
#include "BenchPairs.h"
#include "ZercAdmin.h"
#include "TestPaths.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercEventQuery.h"
#include "ZercMetaDayDB.h"

#include <malloc.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <spawn.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

extern char** environ;
namespace fs = boost::filesystem;
namespace gr = boost::gregorian;
using namespace KRVN::SDK::Zerc;

namespace {

constexpr int kDays = 365, kPerDay = 2740;
const gr::date kFirstDay(2023, 1, 1);
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

uint32_t DayStart(int day)
{
    return uint32_t(((kFirstDay + gr::days(day)) - gr::date(1970, 1, 1)).days() * 86400);
}

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
}

const char* const kValues[] = {"door1", "door2", "motion", "line", "tamper"};

void FillDay(sqlite3* db, int day)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO event(recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, "
                           "cameratimemsec, cameratimezone, cameradlsaving, eventid, value) "
                           "VALUES(?1, ?2, 3600, 0, ?1, ?2, 3600, 0, ?3, ?4)", -1, &st, nullptr);
    Exec(db, "BEGIN");
    const uint32_t base = DayStart(day);
    for (int k = 0; k < kPerDay; ++k) {
        sqlite3_bind_int64(st, 1, base + uint32_t(k) * 31);
        sqlite3_bind_int64(st, 2, k % 1000);
        sqlite3_bind_int64(st, 3, 1 + k % 10);
        sqlite3_bind_text(st, 4, kValues[k % 5], -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(st);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool Run(const std::string& program, const std::string& arg)
{
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int windows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    char pattern[] = "/tmp/zerc_event_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path base = pattern;
    if (!Run(ZERC_MAKE_DATABASES, base.string()))
        return 1;
    t_zerc_db_handle* handle = nullptr;
    TZERC_INIT_DATABASE init{};
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    if (Zerc_InitDatabase(&handle, &init) != 0 || Zerc_SetStoragesDBPath(handle, base.c_str()) != 0)
        return 1;
    const fs::path roots[2] = {base / "s1", base / "s2"};
    for (const fs::path& r : roots) {
        fs::create_directories(r);
        if (Zerc_ManageStorage(handle, eZercStorageAdd, r.c_str(), nullptr) != 0)
            return 1;
    }
    const fs::path empty = base / "empty.db";
    Utility::CreateSQLiteDB(handle, empty);
    sqlite3* peer = nullptr;
    sqlite3_open((base / "one-table.db").c_str(), &peer);
    Exec(peer, "CREATE TABLE event(eventserial INTEGER PRIMARY KEY AUTOINCREMENT, intervalserial NUMERIC, mfserial "
               "NUMERIC, locationid NUMERIC, recordtime NUMERIC, recordtimemsec NUMERIC, recordtimezone NUMERIC, "
               "recorddlsaving NUMERIC, cameratime NUMERIC, cameratimemsec NUMERIC, cameratimezone NUMERIC, "
               "cameradlsaving NUMERIC, eventid NUMERIC, value TEXT)");
    Exec(peer, "CREATE INDEX idx_peer_time ON event(recordtime)");
    const auto g0 = Clock::now();
    for (int day = 0; day < kDays; ++day) {
        const std::string date = gr::to_iso_extended_string(kFirstDay + gr::days(day));
        const fs::path dir = roots[day % 2] / date / "Cam00";
        fs::create_directories(dir);
        const fs::path db = dir / (date + ".db");
        fs::copy_file(empty, db);
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        Exec(h, "INSERT INTO info VALUES('zerc_version_major', '14')");
        FillDay(h, day);
        sqlite3_close(h);
        FillDay(peer, day);
    }
    std::printf("tree: %d dates on 2 storages, %d events a day (%d in all), built in %.1f s\n", kDays, kPerDay,
                kDays * kPerDay, Ms(g0, Clock::now()) / 1000);

    TZERC_LOC_OPENOPT open{};
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(open.szLocation, "LocCam00");
    t_zerc_loc_handle* loc = nullptr;
    if (Zerc_OpenLocation(handle, &loc, &open) != 0)
        return 1;

    const struct { const char* name; uint32_t seconds; int count; } sizes[] = {
        {"1 hour", 3600, windows}, {"1 day", 86400, windows}, {"30 days", 30 * 86400, std::max(1, windows / 5)},
        {"year", uint32_t(kDays) * 86400, std::max(1, windows / 25)}};
    std::mt19937 random(53);
    const uint32_t yearStart = DayStart(0), yearEnd = DayStart(kDays);
    bool goal = true;
    std::printf("%-8s %-10s %5s %10s %10s %10s %7s %s\n", "window", "query", "runs", "rows/q", "lib p50 ms",
                "tbl p50 ms", "ratio", "goal <= 3.0");
    auto runWindows = [&](size_t sizeCount, bool counts) {
    for (size_t sizeIndex = 0; sizeIndex < sizeCount; ++sizeIndex) {
        const auto& size = sizes[sizeIndex];
        for (int withIds = 0; withIds < 2; ++withIds) {
            std::vector<double> lib, tbl, again, written;
            size_t libRows = 0, tblRows = 0, againRows = 0, writtenRows = 0;
            // An hour's window is searched a second time right after: its dates' databases are then
            // among the kept read connections, as for a user who searches the same days again. Then a
            // third time after a row (outside every window) is written into its first date's database
            // by a connection of its own, as the recorder writes today's.
            const bool twice = counts && size.seconds == 3600;
            uint16_t ids[3] = {1, 2, 5};
            const char* values[3] = {"door1", "door2", nullptr};
            // The library's own condition for a window (record time, UTC), with the window's bounds as
            // parameters ?1 .. ?4 and the same ids and values.
            std::string sql = "SELECT eventid, cameratime, cameratimemsec, recordtime, recordtimemsec, value, "
                              "recordtimezone, recorddlsaving, cameratimezone, cameradlsaving FROM event WHERE "
                              "(recordtime > ?1 OR (recordtime = ?1 AND recordtimemsec >= ?2)) AND "
                              "(recordtime < ?3 OR (recordtime = ?3 AND recordtimemsec <= ?4))";
            if (withIds)
                sql += " AND ((eventid = 1 AND value = 'door1') OR (eventid = 2 AND value = 'door2') OR (eventid = 5))";
            sql += " ORDER BY recordtime, recordtimemsec";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(peer, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                benchpairs::Fail("one-table statement: " + std::string(sqlite3_errmsg(peer)));
            for (int i = 0; i < size.count; ++i) {
                const uint32_t span = std::min(size.seconds, yearEnd - yearStart);
                const uint32_t start = yearStart + (span >= yearEnd - yearStart ? 0 : random() % (yearEnd - yearStart - span));
                TZERC_OPER_BOUNDARY w{};
                w.wSize = ZERC_SIZE_OPER_BOUNDARY;
                w.tStart = {start, 0};
                w.tEnd = {start + span, 999};
                TZERC_EVENT_QUERY q{};
                q.wSize = ZERC_SIZE_EVENT_QUERY;
                q.ptBoundary = &w;
                if (withIds) {
                    q.dwEventCount = 3;
                    q.pwEventIDs = ids;
                    q.ppszValues = values;
                }
                auto search = [&](std::vector<double>& times, size_t& rows) {
                    const auto t0 = Clock::now();
                    void* h = nullptr;
                    if (Zerc_GetEventFirst(loc, &q, &h) == 0) {
                        TZERC_EVENT_RESULT r{};
                        r.wSize = ZERC_SIZE_EVENT_RESULT;
                        while (Zerc_GetEventNext(h, &r) == 0)
                            ++rows;
                        Zerc_GetEventClose(&h);
                    }
                    times.push_back(Ms(t0, Clock::now()));
                };
                search(lib, libRows);
                if (twice) {
                    search(again, againRows);
                    const int day = int((start - yearStart) / 86400);
                    const std::string date = gr::to_iso_extended_string(kFirstDay + gr::days(day));
                    sqlite3* writer = nullptr;
                    sqlite3_open((roots[day % 2] / date / "Cam00" / (date + ".db")).c_str(), &writer);
                    Exec(writer, "INSERT INTO event(recordtime, recordtimemsec, recordtimezone, recorddlsaving, "
                                 "cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) "
                                 "VALUES(1, 0, 3600, 0, 1, 0, 3600, 0, 1, 'door1')");
                    sqlite3_close(writer);
                    search(written, writtenRows);
                }
                // The peer: the same condition and columns, ordered by record time, on the one table,
                // through its statement prepared before the clock and bound to the window.
                const auto t0 = Clock::now();
                sqlite3_bind_int64(st, 1, w.tStart.dwSec);
                sqlite3_bind_int64(st, 2, w.tStart.dwMSec);
                sqlite3_bind_int64(st, 3, w.tEnd.dwSec);
                sqlite3_bind_int64(st, 4, w.tEnd.dwMSec);
                int rc = sqlite3_step(st);
                for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
                    ++tblRows;
                    for (int c = 0; c < 10; ++c)
                        sqlite3_column_int64(st, c);
                    sqlite3_column_text(st, 5);
                }
                if (rc != SQLITE_DONE)
                    benchpairs::Fail("one-table query: " + std::string(sqlite3_errmsg(peer)));
                sqlite3_reset(st);
                tbl.push_back(Ms(t0, Clock::now()));
            }
            sqlite3_finalize(st);
            const double ratio = Median(lib) / std::max(Median(tbl), 1e-6);
            if (counts)
                goal = goal && ratio <= 3.0;
            std::printf("%-8s %-10s %5d %10.1f %10.3f %10.3f %7.2f %s%s\n", size.name, withIds ? "3 ids" : "time",
                        size.count, double(libRows) / size.count, Median(lib), Median(tbl), ratio,
                        ratio <= 3.0 ? "met" : "NOT met", libRows == tblRows ? "" : "  (row counts differ!)");
            const struct { const char* name; const std::vector<double>& times; size_t rows; const char* what; } more[] = {
                {" again", again, againRows, "(no goal: the same windows searched again)"},
                {" written", written, writtenRows, "(no goal: again after a write into the first date)"}};
            for (const auto& m : more) {
                if (twice)
                    std::printf("%-8s %-10s %5d %10.1f %10.3f %10.3f %7.2f %s%s\n", m.name, withIds ? "3 ids" : "time",
                                size.count, double(m.rows) / size.count, Median(m.times), Median(tbl),
                                Median(m.times) / std::max(Median(tbl), 1e-6), m.what,
                                m.rows == tblRows ? "" : "  (row counts differ!)");
            }
        }
    }
    };
    runWindows(sizeof sizes / sizeof sizes[0], true);

    // Where a short window's time goes, per day database: the module's connection with a statement
    // (open, close), plus the zone-form read, plus one day's full event scan (no time index in a day
    // database), over every date.
    {
        const TQUERNASO_WORKING_FN* table = &handle->tDBFunctions;
        std::vector<std::string> dbs;
        for (int day = 0; day < kDays; ++day) {
            const std::string date = gr::to_iso_extended_string(kFirstDay + gr::days(day));
            dbs.push_back((roots[day % 2] / date / "Cam00" / (date + ".db")).string());
        }
        // CPU time (the bench has one thread), the least of three passes: the machine may be shared.
        auto cpuMs = [] { return double(std::clock()) * 1e3 / CLOCKS_PER_SEC; };
        auto perDB = [&](int what) {
            double best = 1e300;
            for (int pass = 0; pass < 3; ++pass) {
            const double t0 = cpuMs();
            for (const std::string& path : dbs) {
                Utility::ConnectionStatementKeeper keeper(table, path);
                if (what >= 1)
                    Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
                if (what >= 2) {
                    static const char sql[] = "SELECT COUNT(*) FROM event WHERE recordtime > 0 OR recordtimemsec < 0";
                    table->pfPrepareStmt(keeper.GetStatement(), sql, sizeof sql - 1);
                    table->pfRunStmt(keeper.GetStatement());
                }
            }
            best = std::min(best, (cpuMs() - t0) / double(dbs.size()));
            }
            return best;
        };
        const double open = perDB(0), form = perDB(1), scan = perDB(2);
        std::printf("per day database (CPU time, least of 3 passes over %zu): connect+statement+close %.3f ms, "
                    "+ zone-form read (first statement: schema load) %.3f ms, + full event scan %.3f ms\n",
                    dbs.size(), open, form - open, scan - form);
    }
    // The same short windows in a host that keeps freed heap memory instead of handing it back at once
    // (glibc trims the heap top on every connection close otherwise, and faults it in again on the next
    // open); shown without a goal.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    std::printf("with M_TRIM_THRESHOLD 64 MiB (host setting, no goal):\n");
    runWindows(2, false);

    // Insert rate: Zerc_InputEvents in calls of 100 events of one day beside a prepared-statement loop.
    open.dwFlags = ZERC_LOC_OPEN_RECORDING;
    std::strcpy(open.szLocation, "LocCam99");
    t_zerc_loc_handle* rec = nullptr;
    if (Zerc_OpenLocation(handle, &rec, &open) != 0)
        return 1;
    const int total = 20000;
    std::vector<TZERC_EVENT_RESULT> batch(100);
    auto t0 = Clock::now();
    for (int n = 0; n < total; n += 100) {
        for (int i = 0; i < 100; ++i) {
            TZERC_EVENT_RESULT& e = batch[size_t(i)];
            e = TZERC_EVENT_RESULT{};
            e.wSize = ZERC_SIZE_EVENT_RESULT;
            e.tRecordTime.dwSec = e.tCameraTime.dwSec = DayStart(10) + uint32_t(n + i);
            e.tRecordTime.nTimeZoneOffset = e.tCameraTime.nTimeZoneOffset = 3600;
            e.tRecordTime.bOffsetFormGiven = e.tCameraTime.bOffsetFormGiven = 1;
            e.dwEventID = uint32_t(i % 10);
            e.pszValue = kValues[i % 5];
        }
        if (Zerc_InputEvents(rec, 100, batch.data()) != 0)
            return 1;
    }
    const double libS = Ms(t0, Clock::now()) / 1000;
    sqlite3* loop = nullptr;
    sqlite3_open((base / "loop.db").c_str(), &loop);
    Exec(loop, "CREATE TABLE event(eventserial INTEGER PRIMARY KEY AUTOINCREMENT, recordtime NUMERIC, recordtimemsec "
               "NUMERIC, recordtimezone NUMERIC, recorddlsaving NUMERIC, cameratime NUMERIC, cameratimemsec NUMERIC, "
               "cameratimezone NUMERIC, cameradlsaving NUMERIC, eventid NUMERIC, value TEXT)");
    Exec(loop, "CREATE INDEX idx_loop ON event(eventid)");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(loop, "INSERT INTO event(recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, "
                             "cameratimemsec, cameratimezone, cameradlsaving, eventid, value) "
                             "VALUES(?1, 0, 3600, 0, ?1, 0, 3600, 0, ?2, ?3)", -1, &ins, nullptr);
    t0 = Clock::now();
    for (int n = 0; n < total; n += 100) {
        Exec(loop, "BEGIN");  // the same 100 rows per transaction as one INSERT statement
        for (int i = 0; i < 100; ++i) {
            sqlite3_bind_int64(ins, 1, DayStart(10) + n + i);
            sqlite3_bind_int64(ins, 2, i % 10);
            sqlite3_bind_text(ins, 3, kValues[i % 5], -1, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        Exec(loop, "COMMIT");
    }
    const double loopS = Ms(t0, Clock::now()) / 1000;
    std::printf("insert: Zerc_InputEvents %.0f events/s, prepared loop %.0f events/s (ratio loop/library %.2f)\n",
                total / libS, total / loopS, (total / loopS) / (total / libS));
    // Metadata: one day of 10^5 samples on 2 storages beside one table indexed on time.
    {
        const std::string date = gr::to_iso_extended_string(kFirstDay + gr::days(100));
        const uint64_t dayMs = uint64_t(DayStart(100)) * 1000;
        sqlite3* one = nullptr;
        sqlite3_open((base / "one-meta.db").c_str(), &one);
        Exec(one, "CREATE TABLE human(time INTEGER, value BLOB); CREATE INDEX idx_one_time ON human(time)");
        const std::string blob(64, 'm');
        for (int r = 0; r < 2; ++r) {
            const fs::path meta = roots[r] / date / "Cam00" / (date + ".meta");
            fs::create_directories(meta.parent_path());
            if (InitMetaDB(handle, meta) != 0)
                return 1;
            sqlite3* h = nullptr;
            sqlite3_open(meta.c_str(), &h);
            for (sqlite3* db : {h, one}) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(db, "INSERT INTO human(time, value) VALUES(?, ?)", -1, &st, nullptr);
                Exec(db, "BEGIN");
                for (int i = 0; i < 50000; ++i) {
                    sqlite3_bind_int64(st, 1, int64_t(dayMs) + int64_t(i) * 1728 + r);
                    sqlite3_bind_blob(st, 2, blob.data(), int(blob.size()), SQLITE_STATIC);
                    sqlite3_step(st);
                    sqlite3_reset(st);
                }
                Exec(db, "COMMIT");
                sqlite3_finalize(st);
            }
            sqlite3_close(h);
        }
        const struct { const char* name; uint64_t ms; } spans[] = {{"1 minute", 60000}, {"1 hour", 3600000}, {"1 day", 86400000}};
        for (const auto& span : spans) {
            std::vector<double> lib, tbl;
            size_t libRows = 0, tblRows = 0;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(one, "SELECT time, value FROM human WHERE time BETWEEN ?1 AND ?2 ORDER BY time", -1,
                                   &st, nullptr) != SQLITE_OK)
                benchpairs::Fail("metadata table statement: " + std::string(sqlite3_errmsg(one)));
            for (int i = 0; i < windows; ++i) {
                const uint64_t start = dayMs + (span.ms >= 86400000 ? 0 : random() % (86400000 - span.ms));
                TZERC_METADATA_QUERY q{};
                q.wSize = ZERC_SIZE_METADATA_QUERY;
                q.dwStartSec = uint32_t(start / 1000);
                q.dwEndSec = uint32_t((start + span.ms) / 1000);
                q.dwType = 1;
                auto t0 = Clock::now();
                void* h = nullptr;
                if (Zerc_GetMetadataFirst(loc, &q, &h) == 0) {
                    TZERC_METADATA_RESULT r{};
                    r.wSize = ZERC_SIZE_METADATA_RESULT;
                    while (Zerc_GetMetadataNext(h, &r) == 0)
                        ++libRows;
                    Zerc_GetMetadataClose(&h);
                }
                lib.push_back(Ms(t0, Clock::now()));
                t0 = Clock::now();
                sqlite3_bind_int64(st, 1, int64_t(q.dwStartSec) * 1000);
                sqlite3_bind_int64(st, 2, int64_t(q.dwEndSec) * 1000);
                int rc = sqlite3_step(st);
                for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
                    ++tblRows;
                    sqlite3_column_int64(st, 0);
                    sqlite3_column_blob(st, 1);
                }
                if (rc != SQLITE_DONE)
                    benchpairs::Fail("metadata table query: " + std::string(sqlite3_errmsg(one)));
                sqlite3_reset(st);
                tbl.push_back(Ms(t0, Clock::now()));
            }
            sqlite3_finalize(st);
            const double ratio = Median(lib) / std::max(Median(tbl), 1e-6);
            goal = goal && ratio <= 3.0;
            std::printf("metadata %-8s %5d runs %9.1f rows/q lib p50 %.3f ms table p50 %.3f ms ratio %.2f %s%s\n",
                        span.name, windows, double(libRows) / windows, Median(lib), Median(tbl), ratio,
                        ratio <= 3.0 ? "met" : "NOT met", libRows == tblRows ? "" : "  (row counts differ!)");
        }
        sqlite3_close(one);
    }
    std::printf("goal (every window ratio <= 3.0): %s\n", goal ? "met" : "NOT met");
    sqlite3_finalize(ins);
    sqlite3_close(loop);
    sqlite3_close(peer);
    Zerc_CloseLocation(&rec);
    Zerc_CloseLocation(&loc);
    Zerc_ReleaseDatabase(&handle);
    fs::remove_all(base);
    return 0;
}
