// Interval and media-file queries of one location over a year of day databases (2023, dates alternating
// between 2 storages, 64 locations per date folder, 100 intervals a day with 5 media-file rows each),
// beside the same rows of that location in one SQLite table indexed on (startrecordtime, endrecordtime)
// and queried through the SQLite C API with the same statements, in the same run.
//
// For windows of 1 hour, 1 day, 30 days and the whole year: time to the first row and to the last, p50 and
// p99 over random windows, for Zerc_GetTimeInterval*, Zerc_GetFullTimeInterval* with a contains filter,
// and Zerc_GetMediaFileFirst by id; the ratio library / table of the p50 and p99 drain times (goal
// <= 3.0), whether p99 stays under 10 ms for 1 hour and 1 day, RSS, and the day databases opened per
// query with the cost of one open, which is where the extra time goes. Then the sqlite3 shell with
// ".timer on" runs the one-table statements once.
//
//   zerc_interval_query_bench [windows per size, default 1000] [keep]
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercQuery.h"
#include "ZercSQLCond.h"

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
#include <random>
#include <string>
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

std::string DateText(const gr::date& d)
{
    char t[32];
    std::snprintf(t, sizeof t, "%04d-%02d-%02d", int(d.year()), int(d.month()), int(d.day()));
    return t;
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

struct Stats {
    std::vector<double> first, drain;
    size_t rows = 0;
    uint64_t opens = 0;
    void add(double f, double d) { first.push_back(f), drain.push_back(d); }
    static double Pct(std::vector<double> v, double p)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
    }
    double p50() const { return Pct(drain, 0.50); }
    double p99() const { return Pct(drain, 0.99); }
    double f50() const { return Pct(first, 0.50); }
    double f99() const { return Pct(first, 0.99); }
};

// One-table peer: the statement prepared, stepped to the first row and drained.
void PeerQuery(sqlite3* db, const std::string& sql, Stats& s, int64_t bindSerial = -1)
{
    const auto t0 = Clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (bindSerial >= 0)
        sqlite3_bind_int64(st, 1, bindSerial);
    size_t rows = 0;
    int rc = sqlite3_step(st);
    const auto t1 = Clock::now();
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sqlite3_column_int64(st, c);
    }
    sqlite3_finalize(st);
    s.add(Ms(t0, t1), Ms(t0, Clock::now()));
    s.rows += rows;
}

const char* const kSelect =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, recordtimezone, "
    "recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
    "cameradlsaving, isrecording FROM timeinterval";
const char* const kSelectTexts =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, recordtimezone, "
    "recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
    "cameradlsaving, isrecording, name, status, meta FROM timeinterval";
const char* const kOrder = "ORDER BY startrecordtime, startrecordtimemsec";

} // namespace

int main(int argc, char** argv)
{
    const int windows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const bool keep = argc > 2 && std::strcmp(argv[2], "keep") == 0;
    char pattern[] = "/tmp/zerc_interval_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path base = pattern;
    if (!Run(ZERC_MAKE_DATABASES, {base.string()})) {
        std::fprintf(stderr, "set-up program failed\n");
        return 1;
    }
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
        const std::string date = DateText(kFirstDay + gr::days(day));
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

    TZERC_LOC_OPENOPT open{};
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(open.szLocation, "LocCam00");
    t_zerc_loc_handle* loc = nullptr;
    if (Zerc_OpenLocation(handle, &loc, &open) != 0)
        return 1;

    struct Size {
        const char* name;
        uint32_t seconds;
        int count;
    } sizes[] = {{"1 hour", 3600, windows},
                 {"1 day", 86400, windows},
                 {"30 days", 30 * 86400, std::max(1, windows / 10)},
                 {"year", uint32_t(kDays) * 86400, std::max(1, windows / 100)}};
    std::mt19937 random(20231);
    const uint32_t yearStart = DayStart(0), yearEnd = DayStart(kDays);
    std::printf("tree: %d dates on 2 storages x %d locations, %d intervals a day with %d media rows each (built in %.1f s)\n",
                kDays, kLocations, kIntervals, kFiles, buildS);
    std::printf("%-8s %-22s %6s %9s %9s %9s %9s %8s %8s %9s\n", "window", "query", "runs", "first p50", "first p99",
                "drain p50", "drain p99", "rows/q", "opens/q", "RSS KB");
    bool goalMet = true;
    double worstRatio = 0;
    auto line = [&](const char* window, const char* what, const Stats& s, int runs) {
        std::printf("%-8s %-22s %6d %9.3f %9.3f %9.3f %9.3f %8.1f %8.1f %9ld\n", window, what, runs, s.f50(), s.f99(),
                    s.p50(), s.p99(), double(s.rows) / runs, double(s.opens) / runs, RssKB());
    };
    auto ratio = [&](const char* window, const char* what, const Stats& lib, const Stats& one, bool p99Goal) {
        const double r50 = lib.p50() / std::max(one.p50(), 1e-6), r99 = lib.p99() / std::max(one.p99(), 1e-6);
        worstRatio = std::max(worstRatio, std::max(r50, r99));
        const bool ok = r50 <= 3.0 && r99 <= 3.0 && (!p99Goal || lib.p99() < 10.0);
        goalMet = goalMet && ok;
        std::printf("%-8s %-22s ratio library/table p50 %.2f p99 %.2f%s  %s\n", window, what, r50, r99,
                    p99Goal ? (lib.p99() < 10.0 ? "  p99 < 10 ms" : "  p99 >= 10 ms") : "", ok ? "met" : "NOT met");
    };

    for (const Size& size : sizes) {
        Stats plain, texts, onePlain, oneTexts;
        for (int i = 0; i < size.count; ++i) {
            const uint32_t span = std::min(size.seconds, yearEnd - yearStart);
            const uint32_t start = yearStart + (span >= yearEnd - yearStart ? 0 : random() % (yearEnd - yearStart - span));
            TZERC_OPER_BOUNDARY w{};
            w.wSize = ZERC_SIZE_OPER_BOUNDARY;
            w.tStart = {start, 0};
            w.tEnd = {start + span, 0};

            // Library: plain intervals.
            {
                const auto t0 = Clock::now();
                void* h = nullptr;
                TZERC_LOC_TIMEINTERVAL_TZDS r;
                r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
                Zerc_GetTimeIntervalFirst(loc, &w, &h);
                ZRESULT sc = h ? Zerc_GetTimeIntervalNext(h, &r) : E_ZERC_NOT_FOUND;
                const auto t1 = Clock::now();
                for (; sc == ZERC_OK; r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT, sc = Zerc_GetTimeIntervalNext(h, &r))
                    ++plain.rows;
                if (h)
                    plain.opens += static_cast<CTimeIntervalRetriever*>(h)->Walk().Opens();
                Zerc_GetTimeIntervalClose(&h);
                plain.add(Ms(t0, t1), Ms(t0, Clock::now()));
            }
            // Library: with texts and a contains filter.
            {
                TZERC_TIMEINTERVAL_QUERY q{};
                q.wSize = ZERC_SIZE_TIMEINTERVAL_QUERY;
                q.ptBoundary = &w;
                q.pszName = "-5";
                q.bNameContains = 1;
                const auto t0 = Clock::now();
                void* h = nullptr;
                static TZERC_LOC_TIMEINTERVAL_INFO r;
                r.wSize = ZERC_SIZE_FULL_TIMEINTERVAL_RESULT;
                Zerc_GetFullTimeIntervalFirst(loc, &q, &h);
                ZRESULT sc = h ? Zerc_GetFullTimeIntervalNext(h, &r) : E_ZERC_NOT_FOUND;
                const auto t1 = Clock::now();
                for (; sc == ZERC_OK; r.wSize = ZERC_SIZE_FULL_TIMEINTERVAL_RESULT, sc = Zerc_GetFullTimeIntervalNext(h, &r))
                    ++texts.rows;
                if (h)
                    texts.opens += static_cast<CFullTimeIntervalRetriever*>(h)->Walk().Opens();
                Zerc_GetFullTimeIntervalClose(&h);
                texts.add(Ms(t0, t1), Ms(t0, Clock::now()));
            }
            // One table, the same statements.
            std::string sql, closed;
            Utility::QueryIntervalSQLCmdGen(sql, closed, kSelect, kOrder, false, false, true, false, w.tStart, w.tEnd, nullptr);
            PeerQuery(peer, closed, onePlain);
            const std::vector<std::string> filter{IntervalTextCondition("name", "-5", true)};
            Utility::QueryIntervalSQLCmdGenWithInfoCond(sql, closed, kSelectTexts, kOrder, false, false, true, w.tStart,
                                                        w.tEnd, filter, nullptr);
            PeerQuery(peer, closed, oneTexts);
        }
        line(size.name, "intervals", plain, size.count);
        line(size.name, "  one table", onePlain, size.count);
        ratio(size.name, "intervals", plain, onePlain, size.seconds <= 86400);
        line(size.name, "texts, contains filter", texts, size.count);
        line(size.name, "  one table", oneTexts, size.count);
        ratio(size.name, "texts, contains filter", texts, oneTexts, size.seconds <= 86400);
    }

    // Media files by interval id.
    {
        Stats lib, one;
        for (int i = 0; i < windows; ++i) {
            const int day = int(random() % kDays), k = int(random() % kIntervals);
            TZERC_MEDIAFILE_QUERY q{};
            q.wSize = ZERC_SIZE_OPTION_RECORD;
            q.qwIntervalID = ComposeQWORDIntervalID(uint32_t(day % 2 + 1), GetDateDiff(DateText(kFirstDay + gr::days(day))),
                                                   uint32_t(k + 1));
            const auto t0 = Clock::now();
            void* h = nullptr;
            TZERC_LOC_MEDIAFILE_INFO r;
            r.wSize = ZERC_SIZE_MEDIAFILE_RESULT;
            Zerc_GetMediaFileFirst(loc, &q, &h);
            ZRESULT sc = h ? Zerc_GetMediaFileNext(h, &r) : E_ZERC_NOT_FOUND;
            const auto t1 = Clock::now();
            for (; sc == ZERC_OK; sc = Zerc_GetMediaFileNext(h, &r))
                ++lib.rows;
            Zerc_GetMediaFileClose(&h);
            lib.opens += 1;
            lib.add(Ms(t0, t1), Ms(t0, Clock::now()));
            PeerQuery(peer,
                      "SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                      "startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, filesize, CASE WHEN "
                      "endcameratime IS NULL THEN '1' ELSE '0' END FROM mediafilediskmap WHERE intervalserial = ?1",
                      one, int64_t(day) * kIntervals + k + 1);
        }
        line("by id", "media files", lib, windows);
        line("by id", "  one table", one, windows);
        std::printf("%-8s %-22s ratio library/table p50 %.2f p99 %.2f (one storages.db and one day-database open "
                    "per lookup; the table's connection stays open)\n",
                    "by id", "media files", lib.p50() / std::max(one.p50(), 1e-6), lib.p99() / std::max(one.p99(), 1e-6));
    }

    // Where the extra time goes: what the walk pays for each day database it reads, step by step.
    {
        const std::string db = (roots[0] / "2023-01-01" / "Cam00" / "2023-01-01.db").string();
        const TQUERNASO_WORKING_FN* table = &handle->tDBFunctions;
        std::string sql, closed;
        Utility::QueryIntervalSQLCmdGen(sql, closed, kSelect, kOrder, false, false, true, false, {DayStart(0), 0},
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
    std::printf("goal (p99 < 10 ms for 1 hour and 1 day, every window's ratio <= 3.0): %s (worst window ratio %.2f;"
                " media files by id are a lookup, not a window, and are shown without a goal)\n",
                goalMet ? "met" : "NOT met", worstRatio);
    std::fflush(stdout);

    // The sqlite3 shell's own timing of the one-table statements of a 1-day and a year window.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        const fs::path script = base / "timer.sql";
        std::ofstream out(script.string());
        out << ".timer on\n.output /dev/null\n";
        for (uint32_t span : {3600u, 86400u, 30u * 86400u, yearEnd - yearStart}) {
            std::string sql, closed;
            const uint32_t start = span >= yearEnd - yearStart ? yearStart : yearStart + 180 * 86400;
            Utility::QueryIntervalSQLCmdGen(sql, closed, kSelect, kOrder, false, false, true, false, {start, 0},
                                            {start + span, 0}, nullptr);
            out << closed << ";\n";
        }
        out.close();
        std::printf("sqlite3 shell, .timer on (1 hour, 1 day, 30 days, year):\n");
        std::fflush(stdout);
        const std::string command = "sqlite3 " + (base / "one-table.db").string() + " < " + script.string();
        if (std::system(command.c_str()) != 0)
            std::printf("  sqlite3 shell failed\n");
    }

    Zerc_CloseLocation(&loc);
    Zerc_ReleaseDatabase(&handle);
    sqlite3_close(peer);
    if (!keep)
        fs::remove_all(base);
    return 0;
}
