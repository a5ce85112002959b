// Interval and media-file queries of one location over a year of day databases (2023, dates alternating
// between 2 storages, 64 locations per date folder, 100 intervals a day with 5 media-file rows each),
// beside the same rows of that location in one SQLite table indexed on (startrecordtime, endrecordtime),
// asked through the SQLite C API with a range bounded on both sides (start between the window's start
// minus the longest interval and its end, end at or after the window's start), its statements prepared
// once and bound per query, in the same run.
//
// For windows of 1 hour, 1 day, 30 days and the whole year, for Zerc_GetTimeInterval* and
// Zerc_GetFullTimeInterval* with a contains filter, and for Zerc_GetMediaFileFirst by id: per round, the
// p50 and p99 drain times and the p50 first-row time over random windows (library and table in turns,
// window by window); each figure is the median [min .. max] over the rounds, with the ratio of the
// medians library / table (goal <= 3.0) and whether p99 stays under 10 ms for 1 hour and 1 day. Both
// sides must give the same rows. Then the cost of one day-database open, which is where the extra time goes.
//
//   zerc_interval_query_bench [windows per size and round, default 200] [keep]
#include "ZercAdmin.h"
#include "TestPaths.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercQuery.h"
#include "ZercSQLCond.h"

#include "BenchPairs.h"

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
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

extern char** environ;
namespace fs = boost::filesystem;
namespace gr = boost::gregorian;
using namespace KRVN::SDK::Zerc;

namespace {

constexpr int kDays = 365, kLocations = 64, kIntervals = 100, kFiles = 5;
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

long RssKB(const char* key = "VmRSS:")
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, std::strlen(key), key) == 0)
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

bool Run(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, error ? error : "");
        std::exit(1);
    }
}

// The interval and media rows of one day, into a day database (serials from 1) or into the one table
// (global serials, with the day).
void FillDay(sqlite3* db, int day, bool oneTable)
{
    sqlite3_stmt* iv = nullptr;
    sqlite3_stmt* mf = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                       "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
                       "endcameratimemsec, cameratimezone, cameradlsaving, isrecording, name, status, meta) "
                       "VALUES(?1, 0, ?2, 500, 3600, 0, ?1 + 3600, 0, ?2 + 3600, 500, 3600, 0, 0, ?3, ?4, ?5)",
                       -1, &iv, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                       "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, "
                       "endcameratimemsec, filesize) VALUES(?1, ?2, ?3, 0, ?4, 0, ?3 + 3600, 0, ?4 + 3600, 0, 1000000)",
                       -1, &mf, nullptr);
    Exec(db, "BEGIN");
    const uint32_t base = DayStart(day);
    for (int k = 0; k < kIntervals; ++k) {
        const uint32_t start = base + uint32_t(k) * 864, end = start + 600;
        const std::string name = "iv-" + std::to_string(day) + "-" + std::to_string(k);
        sqlite3_bind_int64(iv, 1, start);
        sqlite3_bind_int64(iv, 2, end);
        sqlite3_bind_text(iv, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(iv, 4, k % 5);
        sqlite3_bind_text(iv, 5, "meta", -1, SQLITE_STATIC);
        sqlite3_step(iv);
        sqlite3_reset(iv);
        const int64_t serial = sqlite3_last_insert_rowid(db);
        for (int f = 0; f < kFiles; ++f) {
            const std::string path = std::to_string(serial * kFiles + f) + "_" + std::to_string(day) + ".3gp";
            sqlite3_bind_int64(mf, 1, serial);
            sqlite3_bind_text(mf, 2, (oneTable ? "/media/" + path : path).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(mf, 3, start + f * 120);
            sqlite3_bind_int64(mf, 4, start + f * 120 + 120);
            sqlite3_step(mf);
            sqlite3_reset(mf);
        }
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(iv);
    sqlite3_finalize(mf);
}

const char* const kSelect =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, recordtimezone, "
    "recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
    "cameradlsaving, isrecording FROM timeinterval";
const char* const kSelectTexts =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, recordtimezone, "
    "recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
    "cameradlsaving, isrecording, name, status, meta FROM timeinterval";
const char* const kOrderText = "ORDER BY startrecordtime, startrecordtimemsec";

// One query's times: to the first row and to the last.
struct Times {
    double first = 0, drain = 0;
    size_t rows = 0;
};

// The peer: one table holding every day's rows, asked through the SQLite C API for the rows that overlap
// the window with a range bounded on both sides, so that the index on (startrecordtime, endrecordtime) is
// walked only from the window's start minus the longest interval to its end. Each statement is prepared
// once, before any clock starts, and bound and reset per query, as SQLite documents for a repeated query
// (the library keeps its statements prepared as well).
class PeerStatement
{
public:
    PeerStatement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            benchpairs::Fail("one-table statement: " + std::string(sqlite3_errmsg(db)));
    }
    ~PeerStatement() { sqlite3_finalize(st_); }
    PeerStatement(const PeerStatement&) = delete;
    PeerStatement& operator=(const PeerStatement&) = delete;

    // Binds the values to ?1, ?2, ... and drains the rows.
    Times Query(std::initializer_list<int64_t> values)
    {
        Times t;
        const auto t0 = Clock::now();
        int at = 0;
        for (int64_t v : values)
            sqlite3_bind_int64(st_, ++at, v);
        int rc = sqlite3_step(st_);
        const auto t1 = Clock::now();
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st_)) {
            ++t.rows;
            for (int c = 0; c < sqlite3_column_count(st_); ++c)
                sqlite3_column_int64(st_, c);
        }
        if (rc != SQLITE_DONE)
            benchpairs::Fail("one-table query: " + std::string(sqlite3_errstr(rc)));
        sqlite3_reset(st_);
        t.first = Ms(t0, t1);
        t.drain = Ms(t0, Clock::now());
        return t;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// One library query drained: first, then next until it stops, then close; the times to the first row
// and to the last. With Walk set, the day databases the walk opened are added to *opens.
template <class Record, class Walk = void, class First, class Next, class Close>
Times Drain(uint16_t size, First first, Next next, Close close, uint64_t* opens = nullptr)
{
    Times q;
    const auto t0 = Clock::now();
    void* h = nullptr;
    static Record r;
    r.wSize = size;
    first(&h);
    ZRESULT sc = h ? next(h, &r) : E_ZERC_NOT_FOUND;
    const auto t1 = Clock::now();
    for (; sc == ZERC_OK; r.wSize = size, sc = next(h, &r))
        ++q.rows;
    if constexpr (!std::is_void<Walk>::value) {
        if (h && opens)
            *opens += static_cast<Walk*>(h)->Walk().Opens();
    }
    close(&h);
    q.first = Ms(t0, t1);
    q.drain = Ms(t0, Clock::now());
    return q;
}

// The window's statement: ?1 the window's start minus the longest interval, ?2 its end, ?3 its start.
std::string BoundedSQL(const char* select, const std::string& filter)
{
    std::string sql = std::string(select) +
                      " WHERE startrecordtime >= ?1 AND startrecordtime <= ?2 AND endrecordtime >= ?3";
    if (!filter.empty())
        sql += " AND " + filter;
    return sql + " " + kOrderText;
}

// p50 and p99 of the drain times and p50 of the first-row times of one round, per side.
struct Rounds {
    std::vector<double> p50, p99, first50;
    double rows = 0;
    uint64_t opens = 0;
    int queries = 0;
    void add(const std::vector<Times>& round)
    {
        std::vector<double> drain, first;
        for (const Times& t : round)
            drain.push_back(t.drain), first.push_back(t.first), rows += double(t.rows);
        p50.push_back(benchpairs::Percentile(drain, 0.50));
        p99.push_back(benchpairs::Percentile(drain, 0.99));
        first50.push_back(benchpairs::Percentile(first, 0.50));
        queries += int(round.size());
    }
};
} // namespace

int main(int argc, char** argv)
{
    const int windows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const bool keep = argc > 2 && std::strcmp(argv[2], "keep") == 0;
    char pattern[] = "/tmp/zerc_interval_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path base = pattern;
    benchpairs::PrintLoad();
    if (!Run(ZERC_MAKE_DATABASES, {base.string()}))
        benchpairs::Fail(std::string("the set-up program ") + ZERC_MAKE_DATABASES + " failed");
    t_zerc_db_handle* handle = nullptr;
    TZERC_INIT_DATABASE init{};
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    if (Zerc_InitDatabase(&handle, &init) != 0 || Zerc_SetStoragesDBPath(handle, base.c_str()) != 0)
        benchpairs::Fail("cannot set up the library over " + base.string());
    const fs::path roots[2] = {base / "s1", base / "s2"};
    for (const fs::path& r : roots) {
        fs::create_directories(r);
        if (Zerc_ManageStorage(handle, eZercStorageAdd, r.c_str(), nullptr) != 0)
            benchpairs::Fail("cannot add the storage " + r.string());
    }

    // The tree. The other 63 locations' databases are hard links of one empty database: they fill the
    // date folders that the listing walks without costing a gigabyte of disk.
    const auto g0 = Clock::now();
    const fs::path empty = base / "empty.db";
    Utility::CreateSQLiteDB(handle, empty);
    sqlite3* peer = nullptr;
    sqlite3_open((base / "one-table.db").c_str(), &peer);
    Exec(peer, "CREATE TABLE timeinterval(intervalserial INTEGER PRIMARY KEY AUTOINCREMENT, startrecordtime NUMERIC, "
               "startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, recordtimezone NUMERIC, "
               "recorddlsaving NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime NUMERIC, "
               "endcameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, isrecording NUMERIC, "
               "name TEXT, status NUMERIC, meta TEXT)");
    Exec(peer, "CREATE TABLE mediafilediskmap(mfserial INTEGER PRIMARY KEY AUTOINCREMENT, intervalserial NUMERIC, "
               "pathname TEXT, startrecordtime NUMERIC, startrecordtimemsec NUMERIC, endrecordtime NUMERIC, "
               "endrecordtimemsec NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime "
               "NUMERIC, endcameratimemsec NUMERIC, filesize NUMERIC)");
    Exec(peer, "CREATE INDEX idx_peer_time ON timeinterval(startrecordtime, endrecordtime)");
    Exec(peer, "CREATE INDEX idx_peer_media ON mediafilediskmap(intervalserial)");
    for (int day = 0; day < kDays; ++day) {
        const std::string date = Utility::DateText(kFirstDay + gr::days(day));
        const fs::path root = roots[day % 2] / date;
        const fs::path dir = root / "Cam00";
        fs::create_directories(dir);
        const fs::path db = dir / (date + ".db");
        fs::copy_file(empty, db);
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        Exec(h, "INSERT INTO info VALUES('zerc_version_major', '14')");
        FillDay(h, day, false);
        sqlite3_close(h);
        FillDay(peer, day, true);
        for (int l = 1; l < kLocations; ++l) {
            char name[16];
            std::snprintf(name, sizeof name, "Cam%02d", l);
            fs::create_directories(root / name);
            fs::create_hard_link(empty, root / name / (date + ".db"));
        }
    }
    const double buildS = Ms(g0, Clock::now()) / 1000;
    // Past days of a store in service were written long ago. The library trusts what it keeps about a
    // file or folder (listings, spans of day databases, storages.db's rows) only once its times are 3 s
    // old, and reads anything newer afresh for each query: a tree written a moment ago would be measured
    // as if every date were being recorded into. Not timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));

    TZERC_LOC_OPENOPT open{};
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(open.szLocation, "LocCam00");
    t_zerc_loc_handle* loc = nullptr;
    if (Zerc_OpenLocation(handle, &loc, &open) != 0)
        benchpairs::Fail("cannot open the location LocCam00");
    // The longest interval bounds the peer's range from below.
    uint32_t longest = 0;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(peer, "SELECT MAX(endrecordtime - startrecordtime) FROM timeinterval", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            longest = uint32_t(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }

    struct Size {
        const char* name;
        uint32_t seconds;
        int count; // windows per round
    } sizes[] = {{"1 hour", 3600, windows},
                 {"1 day", 86400, windows},
                 {"30 days", 30 * 86400, std::max(1, windows / 10)},
                 {"year", uint32_t(kDays) * 86400, std::max(1, windows / 100)}};
    std::mt19937 random(20231);
    const uint32_t yearStart = DayStart(0), yearEnd = DayStart(kDays);
    const int rounds = benchpairs::Rounds();
    std::printf("tree: %d dates on 2 storages x %d locations, %d intervals a day with %d media rows each (built in "
                "%.1f s); the peer's range starts %u s (the longest interval) before the window\n",
                kDays, kLocations, kIntervals, kFiles, buildS, longest);
    std::printf("each row: per round, the p50 or p99 over the round's random windows (library and table take "
                "turns window by window); then the median [min .. max] over the rounds, in ms\n");
    bool goalMet = true;
    double worstRatio = 0;
    auto compare = [&](const std::string& what, Rounds& lib, Rounds& one, bool p99Goal) {
        if (lib.rows != one.rows)
            benchpairs::Fail(what + ": the library gave " + std::to_string(lib.rows) + " rows, the table " +
                             std::to_string(one.rows));
        std::printf("%s: %.1f rows and %.1f day databases opened per query\n", what.c_str(), lib.rows / lib.queries,
                    double(lib.opens) / lib.queries);
        benchpairs::PrintPair(what + ", first row p50", "ms", "library", lib.first50, "one table", one.first50);
        const double r50 = benchpairs::PrintPair(what + ", p50", "ms", "library", lib.p50, "one table", one.p50);
        const double r99 = benchpairs::PrintPair(what + ", p99", "ms", "library", lib.p99, "one table", one.p99);
        const double p99 = benchpairs::Summarize(lib.p99).median;
        worstRatio = std::max(worstRatio, std::max(r50, r99));
        const bool ok = r50 <= 3.0 && r99 <= 3.0 && (!p99Goal || p99 < 10.0);
        goalMet = goalMet && ok;
        std::printf("%s: ratio p50 %.2f, p99 %.2f (goal <= 3.0)%s  %s\n", what.c_str(), r50, r99,
                    p99Goal ? (p99 < 10.0 ? ", p99 < 10 ms" : ", p99 >= 10 ms (goal < 10 ms)") : "",
                    ok ? "met" : "NOT met");
    };

    for (const Size& size : sizes) {
        Rounds plain, texts, onePlain, oneTexts;
        PeerStatement peerPlain(peer, BoundedSQL(kSelect, {}));
        PeerStatement peerTexts(peer, BoundedSQL(kSelectTexts, IntervalTextCondition("name", "-5", true)));
        for (int round = 0; round < rounds; ++round) {
            std::vector<Times> t[4];
            for (int i = 0; i < size.count; ++i) {
                const uint32_t span = std::min(size.seconds, yearEnd - yearStart);
                const uint32_t start =
                    yearStart + (span >= yearEnd - yearStart ? 0 : random() % (yearEnd - yearStart - span));
                TZERC_OPER_BOUNDARY w{};
                w.wSize = ZERC_SIZE_OPER_BOUNDARY;
                w.tStart = {start, 0};
                w.tEnd = {start + span, 0};

                // Library: plain intervals.
                t[0].push_back(Drain<TZERC_LOC_TIMEINTERVAL_TZDS, CTimeIntervalRetriever>(
                    ZERC_SIZE_TIMEINTERVAL_RESULT, [&](void** h) { return Zerc_GetTimeIntervalFirst(loc, &w, h); },
                    Zerc_GetTimeIntervalNext, Zerc_GetTimeIntervalClose, &plain.opens));
                const int64_t from = start > longest ? start - longest : 0;
                t[1].push_back(peerPlain.Query({from, int64_t(start) + span, start}));
                // Library: with texts and a contains filter.
                {
                    TZERC_TIMEINTERVAL_QUERY q{};
                    q.wSize = ZERC_SIZE_TIMEINTERVAL_QUERY;
                    q.ptBoundary = &w;
                    q.pszName = "-5";
                    q.bNameContains = 1;
                    t[2].push_back(Drain<TZERC_LOC_TIMEINTERVAL_INFO, CFullTimeIntervalRetriever>(
                        ZERC_SIZE_FULL_TIMEINTERVAL_RESULT,
                        [&](void** h) { return Zerc_GetFullTimeIntervalFirst(loc, &q, h); },
                        Zerc_GetFullTimeIntervalNext, Zerc_GetFullTimeIntervalClose, &texts.opens));
                }
                t[3].push_back(peerTexts.Query({from, int64_t(start) + span, start}));
            }
            plain.add(t[0]);
            onePlain.add(t[1]);
            texts.add(t[2]);
            oneTexts.add(t[3]);
        }
        std::printf("\n[%s windows, %d per round]\n", size.name, size.count);
        compare(std::string(size.name) + " intervals", plain, onePlain, size.seconds <= 86400);
        compare(std::string(size.name) + " texts, contains", texts, oneTexts, size.seconds <= 86400);
    }

    // Media files by interval id.
    {
        Rounds lib, one;
        PeerStatement peerFiles(peer, "SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, "
                                      "endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, "
                                      "endcameratimemsec, filesize, CASE WHEN endcameratime IS NULL THEN '1' ELSE '0' "
                                      "END FROM mediafilediskmap WHERE intervalserial = ?1");
        for (int round = 0; round < rounds; ++round) {
            std::vector<Times> a, b;
            for (int i = 0; i < windows; ++i) {
                const int day = int(random() % kDays), k = int(random() % kIntervals);
                TZERC_MEDIAFILE_QUERY q{};
                q.wSize = ZERC_SIZE_OPTION_RECORD;
                q.qwIntervalID = ComposeQWORDIntervalID(uint32_t(day % 2 + 1),
                                                       GetDateDiff(Utility::DateText(kFirstDay + gr::days(day))), uint32_t(k + 1));
                a.push_back(Drain<TZERC_LOC_MEDIAFILE_INFO>(
                    ZERC_SIZE_MEDIAFILE_RESULT, [&](void** h) { return Zerc_GetMediaFileFirst(loc, &q, h); },
                    Zerc_GetMediaFileNext, Zerc_GetMediaFileClose));
                lib.opens += 1;
                b.push_back(peerFiles.Query({int64_t(day) * kIntervals + k + 1}));
            }
            lib.add(a);
            one.add(b);
        }
        std::printf("\n[media files by interval id, %d per round; a lookup, not a window: shown without a goal]\n",
                    windows);
        if (lib.rows != one.rows)
            benchpairs::Fail("media files: the library and the table gave different rows");
        benchpairs::PrintPair("media files by id, p50", "ms", "library", lib.p50, "one table", one.p50,
                              "(one storages.db and one day-database open per lookup; the table's connection stays open)");
        benchpairs::PrintPair("media files by id, p99", "ms", "library", lib.p99, "one table", one.p99);
    }

    // Where the extra time goes: what the walk pays for each day database it reads, step by step.
    {
        const std::string db = (roots[0] / "2023-01-01" / "Cam00" / "2023-01-01.db").string();
        const TQUERNASO_WORKING_FN* table = &handle->tDBFunctions;
        std::string sql, closed;
        Utility::QueryIntervalSQLCmdGen(sql, closed, kSelect, kOrderText, false, false, true, false, {DayStart(0), 0},
                                        {DayStart(1), 0}, nullptr);
        const int n = 1000;
        double step[3] = {};
        for (int kind = 0; kind < 3; ++kind) {
            const auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                Utility::ConnectionStatementKeeper keeper(table, db);
                if (kind >= 1)
                    Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
                if (kind >= 2) {
                    void* st = keeper.GetStatement();
                    table->pfPrepareStmt(st, closed.c_str(), closed.size());
                    table->pfRunStmt(st);
                    uint32_t v = 0;
                    table->pfBindResultCol(st, 1, ZERC_DB_COL_INT32, 0, &v);
                    for (QUERNA_STATUS f = table->pfPreFetchStmt(st); f == 0; f = table->pfFetchStmt(st)) {
                    }
                }
            }
            step[kind] = Ms(t0, Clock::now()) / n;
        }
        std::printf("per day database: open + statement + close %.3f ms, zone-form read %.3f ms, the day's rows "
                    "(100) %.3f ms\n  (the walk pays this once per date it reads; a UTC window reads two dates "
                    "before its own and one after; the one table pays none of it)\n",
                    step[0], step[1] - step[0], step[2] - step[1]);
    }
    std::printf("peak RSS %ld KB\n", RssKB("VmHWM:"));
    std::printf("goal (p99 < 10 ms for 1 hour and 1 day, every window's ratio of medians <= 3.0): %s (worst ratio "
                "%.2f)\n",
                goalMet ? "met" : "NOT met", worstRatio);
    std::fflush(stdout);

    Zerc_CloseLocation(&loc);
    Zerc_ReleaseDatabase(&handle);
    sqlite3_close(peer);
    if (!keep)
        fs::remove_all(base);
    return 0;
}
