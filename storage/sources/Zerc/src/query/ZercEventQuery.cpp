// The event search over a location's day databases and the metadata search over its metadata files.

#include "ZercEventQuery.h"
#include "ZercDBHandle.h"
#include "ZercDBList.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercReadPool.h"

#include <sqlite3.h>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;
using namespace KRVN::SDK::Zerc;

namespace {

const Utility::t_get_db_files_option kEventDBs{true, false, true, false, false};
const Utility::t_get_db_files_option kMetaDBs{true, false, false, false, true};

// The date folders a UTC (or local) range can touch. Rows are filed under the local date of their time:
// a UTC range reaches from the local date of its start in the westernmost zone to the local date of its
// end in the easternmost zone, and no further (an hour's window from noon on reads its own date and the
// next, one ending before 10:00 its own date and the one before).
void DateRange(uint32_t startSec, uint32_t endSec, bool local, std::string& first, std::string& last)
{
    if (!local) {
        startSec = Utility::ToLocalTime(startSec, int32_t(Utility::kWesternmostZoneSec), 0);
        endSec = Utility::ToLocalTime(endSec, int32_t(Utility::kEasternmostZoneSec), 0);
    }
    gr::date s = Utility::GetDateByTimeStamp(startSec);
    gr::date e = Utility::GetDateByTimeStamp(endSec);
    if (e < s)
        e = s + gr::months(1200);
    first = Utility::DateText(s);
    last = Utility::DateText(e);
}

// Moves the leading paths of one date (its databases on every storage) out of the list.
std::vector<fs::path> TakeDateGroup(std::vector<fs::path>& list)
{
    std::vector<fs::path> group;
    if (list.empty())
        return group;
    const std::string stem = list.front().stem().string();
    size_t n = 0;
    while (n < list.size() && list[n].stem().string() == stem)
        ++n;
    group.assign(list.begin(), list.begin() + n);
    list.erase(list.begin(), list.begin() + n);
    return group;
}

bool MoreRows(ZRESULT sc)
{
    return !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
}

// `text` with the database's info value "zerc_version_major" (NULL when missing) as one more column.
std::string EventsWithFormColumn(const std::string& text)
{
    static const std::string from = " FROM event";
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return std::string();
    return text.substr(0, at) + ", (SELECT CAST(value AS INT) FROM info WHERE key = " +
           Utility::QuoteSQLText(KRVN::SDK::Zerc::szInfoKeyVersionMajor) + ")" + text.substr(at);
}

// The record-clock UTC window with its bounds as parameters: seconds ?1 and ?2, milliseconds ?3 and ?4.
// Every window of a query shape then has the same text, which a kept connection runs again without
// compiling it. The seconds' range comes first, for the record-time index; within it a row's seconds
// equal ?1 wherever they are not above it (and ?2 wherever not below), so each edge needs its
// milliseconds' test alone: the same rows as the edges written out in full, and a shorter text to compile
// on every date opened afresh.
const char* const kBoundRecordCond = "recordtime BETWEEN ?1 AND ?2 AND (recordtime > ?1 OR recordtimemsec >= ?3) AND "
                                     "(recordtime < ?2 OR recordtimemsec <= ?4)";

// `text` (a statement on the event table alone, its condition starting with the record seconds' range
// of kBoundRecordCond) read through the events' record-time index. INDEXED BY holds it to that index:
// for a condition on ids SQLite would otherwise take the event-id index (a few rows a key in its
// estimate) and read every event of those ids in the date. A database without the index refuses the text
// when it is prepared.
std::string ThroughTimeIndex(const std::string& text)
{
    static const std::string from = " FROM event WHERE ";
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return std::string();
    return text.substr(0, at) + " FROM event INDEXED BY " + szEventTimeIndexName + " WHERE " +
           text.substr(at + from.size());
}

} // namespace

struct t_zerc_event_query_handle {
    uint32_t dwTag = ZERC_TAG_EVENT_QUERY;
    t_zerc_loc_handle* pLocation = nullptr;
    std::vector<fs::path> databases;
    size_t next = 0;
    std::vector<EventRow> rows;
    std::string secondsSql, indexSql, joinedSql;
    std::string formSql;  // the shared text with the zone form as an 11th column; empty when the forms differ
    // formSql's rows through the record-time index, the window bound (see kBoundRecordCond): a window on
    // the record clock in UTC, with a module that binds parameters; else empty.
    std::string rangedSql;
    int64_t rangeStart = 0, rangeEnd = 0, rangeStartMs = 0, rangeEndMs = 0;
};

struct t_zerc_metadata_query_handle {
    uint32_t dwTag = ZERC_TAG_METADATA_QUERY;
    std::vector<fs::path> databases;
    uint64_t time = 0;
    uint32_t length = 0;
    std::shared_ptr<std::vector<uint8_t>> value;
    SQLite3Ptr connection;
    SQLite3StmtPtr statement;
    uint64_t start = 0, end = 0;
    std::string table;
};

namespace KRVN { namespace SDK { namespace Zerc {

bool EventCompareAsc(const EventRow& a, const EventRow& b)
{
    const TZERC_TIMEPOINT_TZDS& x = a.get<0>().tRecordTime;
    const TZERC_TIMEPOINT_TZDS& y = b.get<0>().tRecordTime;
    return x.dwSec < y.dwSec || (x.dwSec == y.dwSec && x.dwMSec < y.dwMSec);
}

void GenBoundaryAndTimeColumn(const TZERC_EVENT_QUERY* query, TZERC_OPER_BOUNDARY& boundary, std::string& indexColumn,
                              std::string& secondsColumn)
{
    if (!query || !query->ptBoundary) {
        boundary.tStart.dwSec = 0;
        boundary.tEnd.dwSec = 0xFFFFFFFFu;
        indexColumn = secondsColumn = "recordtime";
        return;
    }
    std::memcpy(&boundary, query->ptBoundary, sizeof boundary);
    const bool camera = boundary.bCameraTime != 0;
    indexColumn = secondsColumn = camera ? "cameratime" : "recordtime";
    if (boundary.bLocalTime) {
        indexColumn += camera ? "+(48-cameratimezone)*900+cameradlsaving*3600" : "+(48-recordtimezone)*900+recorddlsaving*3600";
        secondsColumn += camera ? "+ cameratimezone + cameradlsaving" : "+ recordtimezone + recorddlsaving";
    }
}

// The texts are put together by appending: a search makes them anew each time, and boost::format's
// streams cost a short window about a tenth of its time.
void GenEventTimeCond(const TZERC_OPER_BOUNDARY& boundary, const std::string& indexColumn,
                      const std::string& secondsColumn, std::string& indexCond, std::string& secondsCond)
{
    const std::string msec = boundary.bCameraTime ? "cameratimemsec" : "recordtimemsec";
    const std::string start = std::to_string(boundary.tStart.dwSec), end = std::to_string(boundary.tEnd.dwSec);
    const std::string startMs = std::to_string(boundary.tStart.dwMSec), endMs = std::to_string(boundary.tEnd.dwMSec);
    auto cond = [&](const std::string& c) {
        return "(" + c + " > " + start + " OR (" + c + " = " + start + " AND " + msec + " >= " + startMs + ")) AND (" +
               c + " < " + end + " OR (" + c + " = " + end + " AND " + msec + " <= " + endMs + "))";
    };
    indexCond = cond(indexColumn);
    secondsCond = cond(secondsColumn);
}

void GenEventIdCond(uint16_t id, const char* value, std::string& term)
{
    term = "(eventid = " + std::to_string(unsigned(id));
    // The caller's text is quoted: an apostrophe in it stays part of the compared value.
    if (value)
        term += " AND value = " + Utility::QuoteSQLText(value);
    term += ")";
}

void GenQueryEventsSQLCmd(const TZERC_EVENT_QUERY* query, const std::string& indexCond, const std::string& secondsCond,
                          std::string& joinedSql, std::string& indexSql, std::string& secondsSql)
{
    const std::string select = "SELECT eventid, cameratime, cameratimemsec, recordtime, recordtimemsec, value, "
                               "recordtimezone, recorddlsaving, cameratimezone, cameradlsaving FROM event";
    const std::string joined = select + " AS e JOIN timeinterval AS ti ON (e.intervalserial = ti.intervalserial)";
    std::string ids;
    if (query && query->dwEventCount != 0 && query->pwEventIDs) {
        std::string term;
        for (uint32_t i = 0; i < query->dwEventCount; ++i) {
            GenEventIdCond(query->pwEventIDs[i], query->ppszValues ? query->ppszValues[i] : nullptr, term);
            ids += (i == 0 ? "" : " OR ") + term;
        }
        ids = " AND (" + ids + ")";
    }
    joinedSql = joined + " WHERE " + indexCond + ids;
    indexSql = select + " WHERE " + indexCond + ids;
    secondsSql = select + " WHERE " + secondsCond + ids;
}

void GenEventQueryTexts(const TZERC_EVENT_QUERY* query, EventQueryTexts& texts)
{
    texts.boundary = TZERC_OPER_BOUNDARY{};
    texts.boundary.wSize = ZERC_SIZE_OPER_BOUNDARY;
    std::string indexColumn, secondsColumn, indexCond, secondsCond;
    GenBoundaryAndTimeColumn(query, texts.boundary, indexColumn, secondsColumn);
    GenEventTimeCond(texts.boundary, indexColumn, secondsColumn, indexCond, secondsCond);
    GenQueryEventsSQLCmd(query, indexCond, secondsCond, texts.joined, texts.index, texts.seconds);
    texts.form = texts.index == texts.seconds ? EventsWithFormColumn(texts.index) : std::string();
    // A window on the record clock in UTC bounds the record seconds of its rows as they are stored.
    texts.ranged.clear();
    if (!texts.boundary.bCameraTime && !texts.boundary.bLocalTime) {
        std::string joined, index, seconds;
        GenQueryEventsSQLCmd(query, kBoundRecordCond, kBoundRecordCond, joined, index, seconds);
        texts.ranged = ThroughTimeIndex(EventsWithFormColumn(index));
    }
}

namespace {

// Whether the window holds every row a date's database can have (the UTC times of the local date in
// every zone): the database is then read whole, as a walk through the record-time index would read each
// row twice over (index, then table). False for a file name that is no date.
bool WindowHoldsDate(const t_zerc_event_query_handle& h, const fs::path& path)
{
    gr::date date;
    if (!Utility::ReadDateText(path.stem().string(), date))
        return false;
    const int64_t midnight = int64_t((date - gr::date(1970, 1, 1)).days()) * 86400;
    return h.rangeStart < midnight - Utility::kEasternmostZoneSec &&
           h.rangeEnd >= midnight + 86400 - Utility::kWesternmostZoneSec;
}

// Through the handle's kept read connections, which serve a path only while it names the file they have
// open (a date recycled or rebuilt since is opened anew, or not at all). Kept, a connection also keeps
// its prepared statements: the bound texts of a query shape run again without being compiled.
void RetrieveEventFromOneDB(const TQUERNASO_WORKING_FN* table, const fs::path& path, t_zerc_event_query_handle& h,
                            bool ranged)
{
    const Utility::CReadLease keeper =
        Utility::CReadConnectionPool::Lease(h.pLocation->pDatabase->pReadPool, table, path.string());
    void* stmt = keeper.GetStatement();
    if (!keeper.GetConnection() || !stmt) {
        ZERC_LOG_WARNING("RetrieveEventFromDBs - got null stmt handle from db: %s", path.c_str());
        return;
    }
    // When both zone forms ask the same (a record-clock UTC window), the database's form rides along as
    // one more column: one statement instead of a separate read of it, and where the database has the
    // record-time index, only the window's record seconds are read. Should the ranged statement not run
    // (no index), the whole date is read by the plain one; should that not run either (events without
    // zone columns, no info table), the database is read the two-step way below, with the same rows and
    // warnings.
    bool secondsForm = false, formInRow = false;
    ZRESULT sc = E_ZERC_NOT_FOUND;
    if (ranged) {
        sc = Utility::DBStatus(table->pfPrepareStmt(stmt, h.rangedSql.c_str(), h.rangedSql.size()));
        if (!ZERC_FAILED(sc))
            sc = Utility::DBStatus(table->pfBindParam(stmt, 1, ZERC_DB_COL_INT64, 0, &h.rangeStart));
        if (!ZERC_FAILED(sc))
            sc = Utility::DBStatus(table->pfBindParam(stmt, 2, ZERC_DB_COL_INT64, 0, &h.rangeEnd));
        if (!ZERC_FAILED(sc))
            sc = Utility::DBStatus(table->pfBindParam(stmt, 3, ZERC_DB_COL_INT64, 0, &h.rangeStartMs));
        if (!ZERC_FAILED(sc))
            sc = Utility::DBStatus(table->pfBindParam(stmt, 4, ZERC_DB_COL_INT64, 0, &h.rangeEndMs));
        if (!ZERC_FAILED(sc))
            sc = Utility::DBStatus(table->pfRunStmt(stmt));
        formInRow = !ZERC_FAILED(sc);
    }
    if (!formInRow && !h.formSql.empty()) {
        sc = Utility::DBStatus(table->pfPrepareStmt(stmt, h.formSql.c_str(), h.formSql.size()));
        if (!ZERC_FAILED(sc))
            sc = Utility::DBStatus(table->pfRunStmt(stmt));
        formInRow = !ZERC_FAILED(sc);
    }
    if (!formInRow) {
        secondsForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
        const std::string& sql = secondsForm ? h.secondsSql : h.indexSql;
        sc = Utility::DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("RetrieveEventFromOneDB - DB: %s prepare new stmt failed scRet: %x", path.c_str(), unsigned(sc));
            sc = Utility::DBStatus(table->pfPrepareStmt(stmt, h.joinedSql.c_str(), h.joinedSql.size()));
            if (ZERC_FAILED(sc)) {
                ZERC_LOG_WARNING("RetrieveEventFromOneDB - DB: %s prepare old stmt failed scRet: %x", path.c_str(), unsigned(sc));
                return;
            }
        }
        sc = Utility::DBStatus(table->pfRunStmt(stmt));
    }
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("RetrieveEventFromOneDB - DB: %s run stmt failed scRet: %x", path.c_str(), unsigned(sc));
        return;
    }
    TZERC_EVENT_RESULT r{};
    r.wSize = ZERC_SIZE_EVENT_RESULT;
    const char* value = nullptr;
    int32_t recordZone = 0, cameraZone = 0;
    int16_t recordDaylight = 0, cameraDaylight = 0;
    int64_t version = 0;
    struct { uint32_t kind; void* to; } columns[] = {
        {ZERC_DB_COL_INT32, &r.dwEventID},         {ZERC_DB_COL_INT32, &r.tCameraTime.dwSec},
        {ZERC_DB_COL_INT32, &r.tCameraTime.dwMSec}, {ZERC_DB_COL_INT32, &r.tRecordTime.dwSec},
        {ZERC_DB_COL_INT32, &r.tRecordTime.dwMSec}, {ZERC_DB_COL_TEXT, &value},
        {ZERC_DB_COL_INT32, &recordZone},          {ZERC_DB_COL_INT16, &recordDaylight},
        {ZERC_DB_COL_INT32, &cameraZone},          {ZERC_DB_COL_INT16, &cameraDaylight},
        {ZERC_DB_COL_INT64, &version}};
    for (uint32_t c = 0; c < (formInRow ? 11u : 10u) && !ZERC_FAILED(sc); ++c)
        sc = Utility::DBStatus(table->pfBindResultCol(stmt, c + 1, columns[c].kind, 0, columns[c].to));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("RetrieveEventFromOneDB - DB: %s bind data failed scRet: %x", path.c_str(), unsigned(sc));
        return;
    }
    sc = Utility::DBStatus(table->pfPreFetchStmt(stmt));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("RetrieveEventFromOneDB - DB: %s prefetch stmt failed scRet: %x", path.c_str(), unsigned(sc));
        return;
    }
    for (; MoreRows(sc) && value; sc = Utility::DBStatus(table->pfFetchStmt(stmt))) {
        if (formInRow)
            secondsForm = version > 11;  // the test IsTZDSOffsetDB makes; no version row: index form
        Utility::SetZoneColumns(secondsForm, recordZone, recordDaylight, r.tRecordTime);
        Utility::SetZoneColumns(secondsForm, cameraZone, cameraDaylight, r.tCameraTime);
        h.rows.emplace_back(r, std::string(value));
    }
}

ZRESULT RetrieveEventFromDBs(const TQUERNASO_WORKING_FN* table, t_zerc_event_query_handle& h)
{
    h.rows.clear();
    while (!h.databases.empty()) {
        for (const fs::path& path : TakeDateGroup(h.databases))
            RetrieveEventFromOneDB(table, path, h, !h.rangedSql.empty() && !WindowHoldsDate(h, path));
        if (!h.rows.empty()) {
            std::sort(h.rows.begin(), h.rows.end(), &EventCompareAsc);
            return ZERC_OK;
        }
    }
    return E_ZERC_NOT_FOUND;
}

} // namespace

}}} // namespace KRVN::SDK::Zerc

// ---------------------------------------------------------------- events

ZRESULT Zerc_GetEventFirst(t_zerc_loc_handle* location, const TZERC_EVENT_QUERY* query, void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (!location || location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    if (query && query->wSize != ZERC_SIZE_EVENT_QUERY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    return ::Zerc::Guarded("Zerc_GetEventFirst", [&]() -> ZRESULT {
        std::unique_ptr<t_zerc_event_query_handle> h(new t_zerc_event_query_handle);
        h->pLocation = location;
        EventQueryTexts texts;
        GenEventQueryTexts(query, texts);
        const TZERC_OPER_BOUNDARY& boundary = texts.boundary;
        h->joinedSql = texts.joined;
        h->indexSql = texts.index;
        h->secondsSql = texts.seconds;
        h->formSql = texts.form;
        const t_zerc_db_handle* database = location->pDatabase;
        // A module that binds no parameters has every date read whole.
        if (database->tDBFunctions.pfBindParam) {
            h->rangedSql = texts.ranged;
            h->rangeStart = boundary.tStart.dwSec;
            h->rangeEnd = boundary.tEnd.dwSec;
            h->rangeStartMs = boundary.tStart.dwMSec;
            h->rangeEndMs = boundary.tEnd.dwMSec;
        }
        // With the pool, the storage roots come from what is kept of storages.db while the file is
        // unchanged, instead of a connection and a statement on it for every search.
        ZRESULT sc;
        if (boundary.bCameraTime) {
            sc = Utility::GetDBList(database, &database->tDBFunctions, location->strLocation, kEventDBs, h->databases,
                                    database->pReadPool);
        } else {
            std::string first, last;
            DateRange(boundary.tStart.dwSec, boundary.tEnd.dwSec, boundary.bLocalTime != 0, first, last);
            sc = Utility::GetDBList(database, &database->tDBFunctions, location->strLocation, kEventDBs, first, last,
                                    h->databases, database->pReadPool);
        }
        if (sc != ZERC_OK || h->databases.empty())
            return E_ZERC_NOT_FOUND;
        *handle = h.release();
        return ZERC_OK;
    });
}

ZRESULT Zerc_GetEventNext(void* handle, TZERC_EVENT_RESULT* result)
{
    if (!result)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(handle, ZERC_TAG_EVENT_QUERY) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    if (result->wSize != ZERC_SIZE_EVENT_RESULT)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    t_zerc_event_query_handle& h = *static_cast<t_zerc_event_query_handle*>(handle);
    return ::Zerc::Guarded("Zerc_GetEventNext", [&]() -> ZRESULT {
        if (h.next == h.rows.size()) {
            h.next = 0;
            RetrieveEventFromDBs(&h.pLocation->pDatabase->tDBFunctions, h);
            if (h.rows.empty())
                return E_ZERC_NOT_FOUND;
        }
        const EventRow& row = h.rows[h.next++];
        *result = row.get<0>();
        result->pszValue = row.get<1>().c_str();
        return ZERC_OK;
    });
}

ZRESULT Zerc_GetEventAbort(void*)
{
    return ERR_NOT_IMPLEMENT;
}

ZRESULT Zerc_GetEventClose(void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_EVENT_QUERY) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    t_zerc_event_query_handle* h = static_cast<t_zerc_event_query_handle*>(*handle);
    h->dwTag = 0;
    delete h;
    *handle = nullptr;
    return ZERC_OK;
}

// ---------------------------------------------------------------- metadata

ZRESULT Zerc_GetMetadataFirst(t_zerc_loc_handle* location, const TZERC_METADATA_QUERY* query, void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (!location || location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    if (!query || query->wSize != ZERC_SIZE_METADATA_QUERY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (query->dwType != 1 && query->dwType != 2)
        return ERR_NOT_IMPLEMENT;
    return ::Zerc::Guarded("Zerc_GetMetadataFirst", [&]() -> ZRESULT {
        std::unique_ptr<t_zerc_metadata_query_handle> h(new t_zerc_metadata_query_handle);
        std::string first, last;
        DateRange(query->dwStartSec, query->dwEndSec, false, first, last);
        const t_zerc_db_handle* database = location->pDatabase;
        const ZRESULT sc = Utility::GetDBList(database, &database->tDBFunctions, location->strLocation, kMetaDBs,
                                              first, last, h->databases);
        if (sc != ZERC_OK || h->databases.empty())
            return E_ZERC_NOT_FOUND;
        h->start = uint64_t(query->dwStartSec) * 1000 + query->dwStartMSec;
        h->end = uint64_t(query->dwEndSec) * 1000 + query->dwEndMSec;
        h->table = query->dwType == 1 ? "human" : "cellmotion";
        *handle = h.release();
        return ZERC_OK;
    });
}

namespace {

// Opens the next date with a main file: the other storages' files of that date are attached to it.
bool SetUpNextDate(t_zerc_metadata_query_handle& h)
{
    while (!h.databases.empty()) {
        const std::vector<fs::path> group = TakeDateGroup(h.databases);
        SQLite3Ptr db = OpenSQLite3(group.front().string());
        if (!db) {
            ZERC_LOG_WARNING("%s - connect db: %s failed", "Zerc_GetMetadataNext", group.front().c_str());
            continue;
        }
        // The bounds are 64-bit milliseconds (times near 1.7e12 do not fit 32 bits).
        const std::string bounds = " WHERE time BETWEEN " + std::to_string(h.start) + " AND " + std::to_string(h.end);
        std::string sql = "SELECT time, value FROM " + h.table + bounds;
        for (size_t i = 1; i < group.size(); ++i) {
            const std::string alias = "eventTable" + std::to_string(i - 1);
            // The path is the storage's folder: quoted, as any text put into SQL.
            const std::string attach = "ATTACH DATABASE " + Utility::QuoteSQLText(group[i].string()) + " AS " + alias;
            const int rc = sqlite3_exec(db.get(), attach.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                ZERC_LOG_WARNING("%s - attach DB: %s failed: %ld", "Zerc_GetMetadataNext", group[i].c_str(), long(rc));
                continue;
            }
            sql += " UNION ALL SELECT time, value FROM " + alias + "." + h.table + bounds;
        }
        sql += " ORDER BY time";
        SQLite3StmtPtr statement = OpenSQLite3Stmt(db.get(), sql);
        if (!statement) {
            ZERC_LOG_WARNING("%s - prepare stmt: %s failed", "Zerc_GetMetadataNext", sql.c_str());
            continue;
        }
        h.connection = db;
        h.statement = statement;
        return true;
    }
    return false;
}

} // namespace

ZRESULT Zerc_GetMetadataNext(void* handle, TZERC_METADATA_RESULT* result)
{
    if (!result)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(handle, ZERC_TAG_METADATA_QUERY) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    if (result->wSize != ZERC_SIZE_METADATA_RESULT)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    t_zerc_metadata_query_handle& h = *static_cast<t_zerc_metadata_query_handle*>(handle);
    return ::Zerc::Guarded("Zerc_GetMetadataNext", [&]() -> ZRESULT {
        for (;;) {
            if (!h.statement && !SetUpNextDate(h))
                return E_ZERC_NOT_FOUND;
            if (sqlite3_step(h.statement.get()) != SQLITE_ROW) {
                h.statement.reset();
                h.connection.reset();
                continue;
            }
            sqlite3_stmt* st = h.statement.get();
            const int64_t time = sqlite3_column_int64(st, 0);
            const uint8_t* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st, 1));
            const int bytes = sqlite3_column_bytes(st, 1);
            if (time == 0 || !blob || bytes <= 0)
                ZERC_LOG_WARNING("%s - step db got invalid data", "Zerc_GetMetadataNext");
            h.value = std::make_shared<std::vector<uint8_t>>(blob, blob + (blob && bytes > 0 ? bytes : 0));
            h.time = uint64_t(time);
            h.length = uint32_t(h.value->size());
            result->tTime.dwSec = uint32_t(h.time / 1000);
            result->tTime.dwMSec = uint32_t(h.time - uint64_t(result->tTime.dwSec) * 1000);
            result->dwValueLen = h.length;
            result->pbyValue = h.value->data();
            return ZERC_OK;
        }
    });
}

ZRESULT Zerc_GetMetadataClose(void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_METADATA_QUERY) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    t_zerc_metadata_query_handle* h = static_cast<t_zerc_metadata_query_handle*>(*handle);
    h->dwTag = 0;
    delete h;
    *handle = nullptr;
    return ZERC_OK;
}
