// Salvage of a damaged day database: SQLite directly, the damaged file read only, the fresh one written in
// one transaction.
#include "ZercDaySalvage.h"

#include "ZercDBSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

struct Connection {
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

struct Statement {
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    sqlite3_stmt* stmt = nullptr;
};

bool Run(sqlite3* db, const std::string& sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The column names of a table; empty when its schema cannot be read.
std::vector<std::string> Columns(sqlite3* db, const char* table)
{
    std::vector<std::string> names;
    Statement s(db, "SELECT name FROM pragma_table_info(?1)");
    if (!s.stmt)
        return names;
    sqlite3_bind_text(s.stmt, 1, table, -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
    if (rc != SQLITE_DONE)
        names.clear();
    return names;
}

// Whether the rows from serial `from` on can be reached: the seek goes through the page that holds the
// first of them (a seek past a serial would go through the page holding that serial).
bool Reachable(sqlite3* db, const std::string& table, int64_t from, int64_t highest)
{
    Statement s(db, "SELECT rowid FROM \"" + table + "\" WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid LIMIT 1");
    if (!s.stmt)
        return false;
    sqlite3_bind_int64(s.stmt, 1, from);
    sqlite3_bind_int64(s.stmt, 2, highest);
    const int rc = sqlite3_step(s.stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The first serial after `next` (whose rows could not be reached) from which the table reads again, up to
// `highest`; false when there is none.
bool StepOver(sqlite3* db, const std::string& table, int64_t next, int64_t highest, int64_t& resume)
{
    int64_t bad = next, step = 1;
    for (;; step *= 2) {
        if (next > highest - step)
            return false;
        if (Reachable(db, table, next + step, highest))
            break;
        bad = next + step;
        if (step > std::numeric_limits<int64_t>::max() / 2)
            return false;
    }
    int64_t good = next + step;
    while (good - bad > 1) {
        const int64_t mid = bad + (good - bad) / 2;
        (Reachable(db, table, mid, highest) ? good : bad) = mid;
    }
    resume = good;
    return true;
}

// Copies the readable rows of `table` in serial order; `columns` are names of the current schema that the
// damaged table has too (never text from the damaged file). Serials above `limit` were never given (a
// damaged page may read as rows of any serial): they are not read. `highest` is the highest serial met.
void CopyTable(sqlite3* from, sqlite3* to, const std::string& table, const std::vector<std::string>& columns,
               bool onlyNewKeys, int64_t limit, SalvageCounts& counts, int64_t& highest)
{
    // Damage spread over the whole table is given up after this many runs: each costs a few dozen reads.
    constexpr uint64_t kMostDamagedRuns = 256;
    std::string list, marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        list += (i ? ", \"" : "\"") + columns[i] + "\"";
        marks += i ? ", ?" : "?";
    }
    // The fresh file has its own keys (version, name): those of the damaged one do not replace them.
    const std::string insert = onlyNewKeys ? "INSERT INTO \"" + table + "\"(" + list + ") SELECT " + marks +
                                                 " WHERE NOT EXISTS (SELECT 1 FROM \"" + table + "\" WHERE key = ?1)"
                                           : "INSERT INTO \"" + table + "\"(" + list + ") VALUES(" + marks + ")";
    Statement put(to, insert);
    if (!put.stmt) {
        counts.unreadable = true;
        return;
    }
    int64_t next = 0;  // the engine's serials and SQLite's own rowids start at 1
    for (;;) {
        Statement get(from, "SELECT rowid, " + list + " FROM \"" + table +
                                "\" WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid");
        if (!get.stmt) {
            counts.unreadable = true;
            return;
        }
        sqlite3_bind_int64(get.stmt, 1, next);
        sqlite3_bind_int64(get.stmt, 2, limit);
        int rc;
        while ((rc = sqlite3_step(get.stmt)) == SQLITE_ROW) {
            const int64_t serial = sqlite3_column_int64(get.stmt, 0);
            highest = std::max(highest, serial);
            for (size_t i = 0; i < columns.size(); ++i)
                sqlite3_bind_value(put.stmt, int(i + 1), sqlite3_column_value(get.stmt, int(i + 1)));
            (sqlite3_step(put.stmt) == SQLITE_DONE ? counts.copied : counts.refused) += 1;
            sqlite3_reset(put.stmt);
            sqlite3_clear_bindings(put.stmt);
            if (serial >= limit)
                return;
            next = serial + 1;
        }
        if (rc == SQLITE_DONE)
            return;
        int64_t resume = 0;
        if (counts.damagedRanges >= kMostDamagedRuns || !StepOver(from, table, next, limit, resume)) {
            counts.unreadable = true;
            return;
        }
        ++counts.damagedRanges;
        counts.damagedSerials += uint64_t(resume - next);
        next = resume;
    }
}

// "name" = COALESCE(a zone of the interval's events, the zone of the newest interval read, 0).
std::string ZoneOf(const char* column)
{
    return std::string("COALESCE((SELECT e.") + column + " FROM event e WHERE e.intervalserial = m.intervalserial AND e." +
           column + " IS NOT NULL LIMIT 1), (SELECT t." + column + " FROM timeinterval t WHERE t." + column +
           " IS NOT NULL ORDER BY t.intervalserial DESC LIMIT 1), 0)";
}

// Intervals named by file rows but not read: from the first start to the last end of their rows.
std::string RemakeIntervals()
{
    auto at = [](const char* column) { return std::string(column) + " * 1000 + " + column + "msec"; };
    return "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
           "endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
           "recordtimezone, recorddlsaving, cameratimezone, cameradlsaving, locationid, isrecording) "
           "SELECT intervalserial, s / 1000, s % 1000, e / 1000, e % 1000, cs / 1000, cs % 1000, ce / 1000, ce % 1000, " +
           ZoneOf("recordtimezone") + ", " + ZoneOf("recorddlsaving") + ", " + ZoneOf("cameratimezone") + ", " +
           ZoneOf("cameradlsaving") +
           ", location, 0 FROM (SELECT intervalserial, MIN(" + at("startrecordtime") + ") AS s, COALESCE(MAX(" +
           at("endrecordtime") + "), MIN(" + at("startrecordtime") + ")) AS e, MIN(" + at("startcameratime") +
           ") AS cs, COALESCE(MAX(" + at("endcameratime") + "), MIN(" + at("startcameratime") +
           ")) AS ce, MAX(locationid) AS location FROM mediafilediskmap WHERE intervalserial IS NOT NULL AND "
           "startrecordtime IS NOT NULL AND intervalserial NOT IN (SELECT intervalserial FROM timeinterval) "
           "GROUP BY intervalserial) AS m";
}

// The damaged file's version stamp: -1 when it cannot be read, 0 when it has none.
int64_t VersionOf(sqlite3* db)
{
    Statement s(db, "SELECT CAST(value AS INT) FROM info WHERE key = ?1");
    if (!s.stmt)
        return -1;
    sqlite3_bind_text(s.stmt, 1, szInfoKeyVersionMajor, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(s.stmt);
    return rc == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : rc == SQLITE_DONE ? 0 : -1;
}

bool RaiseSequence(sqlite3* db, const char* table, int64_t serial)
{
    Statement raise(db, "UPDATE sqlite_sequence SET seq = MAX(seq, ?2) WHERE name = ?1");
    if (!raise.stmt)
        return false;
    sqlite3_bind_text(raise.stmt, 1, table, -1, SQLITE_STATIC);
    sqlite3_bind_int64(raise.stmt, 2, serial);
    if (sqlite3_step(raise.stmt) != SQLITE_DONE)
        return false;
    if (sqlite3_changes(db) > 0)
        return true;
    Statement add(db, "INSERT INTO sqlite_sequence(name, seq) VALUES(?1, ?2)");
    if (!add.stmt)
        return false;
    sqlite3_bind_text(add.stmt, 1, table, -1, SQLITE_STATIC);
    sqlite3_bind_int64(add.stmt, 2, serial);
    return sqlite3_step(add.stmt) == SQLITE_DONE;
}

// The damaged file's own highest serial of a table, when it can be read.
int64_t SequenceOf(sqlite3* db, const char* table)
{
    Statement s(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    if (!s.stmt)
        return 0;
    sqlite3_bind_text(s.stmt, 1, table, -1, SQLITE_STATIC);
    return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : 0;
}

} // namespace

bool SalvageDayDB(const fs::path& damaged, const fs::path& fresh, SalvageReport& report)
{
    report = SalvageReport();
    Connection from, to;
    if (sqlite3_open_v2(fresh.c_str(), &to.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(to.db, 5000);
    const bool opened = sqlite3_open_v2(damaged.c_str(), &from.db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (!Run(to.db, "BEGIN IMMEDIATE"))
        return false;
    const struct {
        const char* name;
        SalvageCounts* counts;
        bool serial;
    } tables[] = {{"timeinterval", &report.intervals, true},
                  {"mediafilediskmap", &report.files, true},
                  {"event", &report.events, true},
                  {"info", &report.info, false}};
    bool eventZones = true;
    for (const auto& t : tables) {
        const std::vector<std::string> current = Columns(to.db, t.name);
        const std::vector<std::string> old = opened ? Columns(from.db, t.name) : std::vector<std::string>();
        std::vector<std::string> both;
        for (const std::string& c : current)
            if (std::find(old.begin(), old.end(), c) != old.end())
                both.push_back(c);
        if (both.empty()) {
            t.counts->unreadable = true;
            continue;
        }
        if (std::strcmp(t.name, "event") == 0)
            eventZones = std::find(both.begin(), both.end(), "recordtimezone") != both.end();
        // AUTOINCREMENT never gives a serial above the one its sequence row holds.
        const int64_t given = t.serial ? SequenceOf(from.db, t.name) : 0;
        int64_t highest = 0;
        // Without it, the engine's serials are 32-bit numbers.
        CopyTable(from.db, to.db, t.name, both, !t.serial,
                  given > 0 ? given : t.serial ? int64_t(0xFFFFFFFFu) : std::numeric_limits<int64_t>::max(), *t.counts,
                  highest);
        if (t.serial && !RaiseSequence(to.db, t.name, std::max(highest, given))) {
            Run(to.db, "ROLLBACK");
            return false;
        }
    }
    // Rows of an earlier generation come in the form its upgrade would have given them.
    bool converted = true;
    if (!eventZones)
        for (const char* sql : aszUpdateSQLiteEventTZDSColumnCmd)
            converted = converted && Run(to.db, sql);
    const int64_t version = opened ? VersionOf(from.db) : -1;
    if (version >= 0 && version <= 11)
        for (const char* sql : aszZoneIndexToOffsetCmd)
            converted = converted && Run(to.db, sql);
    const int before = sqlite3_total_changes(to.db);
    const bool remade = Run(to.db, RemakeIntervals());
    report.intervalsMade = remade ? uint64_t(sqlite3_total_changes(to.db) - before) : 0;
    if (!converted || !remade || !Run(to.db, "COMMIT")) {
        Run(to.db, "ROLLBACK");
        return false;
    }
    return true;
}

}}} // namespace KRVN::SDK::Zerc
