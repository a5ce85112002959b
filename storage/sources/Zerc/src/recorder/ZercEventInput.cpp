// Events and metadata samples of a recording location: checked, sorted into the local days of their
// times and written into each day's database (events) or metadata file (samples).

#include "CLocationImpl.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercEvent.h"
#include "ZercMetaDayDB.h"

#include <sqlite3.h>

#include <cinttypes>
#include <cstdio>
#include <map>

namespace fs = boost::filesystem;
using KRVN::SDK::Zerc::CLocationImpl;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

// Seconds fields of a time point given in the old index form.
void FillOffsets(TZERC_TIMEPOINT_TZDS& t)
{
    if (!t.bOffsetFormGiven) {
        t.nTimeZoneOffset = Utility::TimeZoneIndexToOffset(t.wTimeZoneIndex);
        t.sDaylightSavingOffset = Utility::DaylightSavingHoursToOffset(t.wDaylightSavingHours);
    }
}

std::string LocalDate(TZERC_TIMEPOINT_TZDS t)
{
    FillOffsets(t);
    return Utility::GetLocalDate(t.dwSec, t.nTimeZoneOffset, t.sDaylightSavingOffset);
}

} // namespace

std::string GenInputEventsSQLCmd(const std::vector<TZERC_EVENT_RESULT>& events)
{
    std::string sql = "INSERT INTO event(recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, "
                      "cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES";
    char row[200];
    for (size_t n = 0; n < events.size(); ++n) {
        const TZERC_EVENT_RESULT& e = events[n];
        std::snprintf(row, sizeof row, " (%" PRIu32 ", %" PRIu32 ", %" PRId32 ", %d, %" PRIu32 ", %" PRIu32 ", %" PRId32
                      ", %d, %" PRIu32 ", ", e.tRecordTime.dwSec, e.tRecordTime.dwMSec, e.tRecordTime.nTimeZoneOffset,
                      int(e.tRecordTime.sDaylightSavingOffset), e.tCameraTime.dwSec, e.tCameraTime.dwMSec,
                      e.tCameraTime.nTimeZoneOffset, int(e.tCameraTime.sDaylightSavingOffset), e.dwEventID);
        sql += row;
        // The value is the caller's text: quoted, so an apostrophe inside stays part of the value.
        sql += Utility::QuoteSQLText(e.pszValue ? e.pszValue : "");
        sql += n + 1 < events.size() ? ")," : ")";
    }
    return sql;
}

// ---------------------------------------------------------------- SQLite helpers of the metadata files

void CloseSQLite3(sqlite3* db)
{
    if (db)
        sqlite3_close(db);
}

void CloseSQLite3Stmt(sqlite3_stmt* statement)
{
    if (statement)
        sqlite3_finalize(statement);
}

SQLite3Ptr OpenSQLite3(const std::string& path)
{
    sqlite3* db = nullptr;
    // Never creates: a metadata file comes from its template, and a search must not leave empty files behind.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        ZERC_LOG_WARNING("%s - sqlite3 open DB: %s failed: %ld", "OpenSQLite3", path.c_str(), long(rc));
        CloseSQLite3(db);  // sqlite3_open hands out a handle even on failure
        return {};
    }
    return SQLite3Ptr(db, &CloseSQLite3);
}

SQLite3StmtPtr OpenSQLite3Stmt(sqlite3* db, const std::string& sql)
{
    if (!db || sql.empty()) {
        ZERC_LOG_WARNING("%s - invalid arg", "OpenSQLite3Stmt");
        return {};
    }
    for (long attempt = 1; attempt <= 3; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr);
        if (rc == SQLITE_OK && statement)
            return SQLite3StmtPtr(statement, &CloseSQLite3Stmt);
        CloseSQLite3Stmt(statement);
        ZERC_LOG_WARNING("%s - prepare stmt: %s %ld times failed: %ld", "OpenSQLite3Stmt", sql.c_str(), attempt, long(rc));
    }
    return {};
}

ZRESULT InsertMetadata(sqlite3* db, const std::string& table, const std::vector<const TZERC_METADATA_RESULT*>& samples)
{
    bool begun = false;
    for (long attempt = 1; attempt <= 3 && !begun; ++attempt) {
        const int rc = sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
        begun = rc == SQLITE_OK;
        if (!begun) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            ZERC_LOG_WARNING("%s - begin transaction %ld times failed Ret: 0x%x", "InsertMetadata", attempt, unsigned(rc));
        }
    }
    if (!begun)
        return E_ZERC_DB_ACCESS;
    // The table name is one of the library's own kind names, never the caller's text.
    const SQLite3StmtPtr statement = OpenSQLite3Stmt(db, "INSERT INTO " + table + "(time, value) VALUES (?,?)");
    if (!statement) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        ZERC_LOG_WARNING("%s - prepare stmt failed", "InsertMetadata");
        return E_ZERC_DB_ACCESS;
    }
    sqlite3_stmt* st = statement.get();
    bool failed = false;
    for (const TZERC_METADATA_RESULT* s : samples) {
        const int64_t ms = int64_t(s->tTime.dwSec) * 1000 + s->tTime.dwMSec;
        int rc = sqlite3_bind_int64(st, 1, ms);
        if (rc != SQLITE_OK) {
            ZERC_LOG_WARNING("%s - bind time(int64) failed Ret: 0x%x", "InsertMetadata", unsigned(rc));
            failed = true;
        } else if ((rc = sqlite3_bind_blob(st, 2, s->pbyValue ? static_cast<const void*>(s->pbyValue) : "",
                                           int(s->pbyValue ? s->dwValueLen : 0), SQLITE_TRANSIENT)) != SQLITE_OK) {
            ZERC_LOG_WARNING("%s - bind value(blob) failed Ret: 0x%x", "InsertMetadata", unsigned(rc));
            failed = true;
        } else if ((rc = sqlite3_step(st)) != SQLITE_DONE) {
            ZERC_LOG_WARNING("%s - run stmt failed Ret: 0x%x", "InsertMetadata", unsigned(rc));
            failed = true;
        }
        sqlite3_clear_bindings(st);
        sqlite3_reset(st);
    }
    if (failed) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return E_ZERC_DB_ACCESS;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A commit that did not happen must not be answered as written.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        ZERC_LOG_WARNING("%s - commit failed: %s", "InsertMetadata", sqlite3_errmsg(db));
        return E_ZERC_DB_ACCESS;
    }
    return ZERC_OK;
}

ZRESULT InsertMetadata(sqlite3* db, const std::map<std::string, std::vector<const TZERC_METADATA_RESULT*>>& byTable)
{
    for (const auto& t : byTable) {
        const ZRESULT sc = InsertMetadata(db, t.first, t.second);
        if (ZERC_FAILED(sc))
            return sc;
    }
    return ZERC_OK;
}

// ---------------------------------------------------------------- CLocationImpl

ZRESULT CLocationImpl::InputEvents(uint32_t count, const TZERC_EVENT_RESULT* events)
{
    std::map<std::string, std::vector<TZERC_EVENT_RESULT>> byDate;
    for (uint32_t n = 0; n < count; ++n) {
        if (events[n].wSize != ZERC_SIZE_EVENT_RESULT)
            return ERR_INVALID_ARG;
        TZERC_EVENT_RESULT e = events[n];
        FillOffsets(e.tRecordTime);
        FillOffsets(e.tCameraTime);
        byDate[LocalDate(e.tRecordTime)].push_back(e);
    }
    for (const auto& group : byDate) {
        const std::string sql = GenInputEventsSQLCmd(group.second);
        void* connection = nullptr;
        std::unique_ptr<Utility::ConnectionKeeper> own;
        if (group.first == m_currentDate && m_dayConnection) {
            connection = m_dayConnection;
        } else {
            fs::path dbPath;
            const ZRESULT sc = InitAvailableDB(m_database, m_table, m_location, m_friendlyName,
                                               group.second.front().tRecordTime, dbPath);
            if (ZERC_FAILED(sc)) {
                ZERC_LOG_WARNING("CLocationImpl::InputEvents - InitAvailableDB failed scRet: 0x%x", unsigned(sc));
                return sc;
            }
            own.reset(new Utility::ConnectionKeeper(m_table, dbPath.string()));
            connection = own->GetConnection();
            if (!connection) {
                ZERC_LOG_WARNING("CLocationImpl::InputEvents - connect DB: %s failed", dbPath.c_str());
                return E_ZERC_DB_ACCESS;
            }
            ZERC_LOG_MESSAGE("CLocationImpl::InputEvents - insert events with unrecording db: %s", dbPath.c_str());
        }
        const ZRESULT sc = Utility::DBStatus(m_table->pfExecute(connection, sql.c_str(), sql.size()));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CLocationImpl::InputEvents - INSERT INTO event failed scRet: %x", unsigned(sc));
            return sc;
        }
    }
    return ZERC_OK;
}

ZRESULT CLocationImpl::InputMetadata(uint32_t count, const TZERC_METADATA_RESULT* samples)
{
    using Tables = std::map<std::string, std::vector<const TZERC_METADATA_RESULT*>>;
    std::map<std::string, Tables> byDate;
    for (uint32_t n = 0; n < count; ++n) {
        const TZERC_METADATA_RESULT& s = samples[n];
        if (s.wSize != ZERC_SIZE_METADATA_RESULT)
            return ERR_INVALID_ARG;
        const char* table = s.dwType == 1 ? "human" : s.dwType == 2 ? "cellmotion" : nullptr;
        if (!table) {
            ZERC_LOG_WARNING("%s - not supported metadata type: %d", "InputMetadata", int(s.dwType));
            continue;
        }
        byDate[LocalDate(s.tTime)][table].push_back(&s);
    }
    for (const auto& group : byDate) {
        const std::string& date = group.first;
        SQLite3Ptr connection;
        if (date == m_currentDate && m_metaConnection) {
            connection = m_metaConnection;
        } else {
            fs::path metaPath;
            const ZRESULT sc = InitAvailableMetaDB(m_database, m_location, m_friendlyName, date, metaPath);
            if (ZERC_FAILED(sc)) {
                ZERC_LOG_WARNING("%s - InitAvailableDB failed scRet: 0x%x", "InputMetadata", unsigned(sc));
                return sc;
            }
            connection = OpenSQLite3(metaPath.string());
            if (!connection) {
                ZERC_LOG_WARNING("%s - open DB: %s failed", "InputMetadata", metaPath.c_str());
                return E_ZERC_DB_ACCESS;
            }
            // A locked file waits a little instead of failing the batch at once.
            sqlite3_busy_timeout(connection.get(), 2000);
            ZERC_LOG_MESSAGE("%s - insert events with unrecording db: %s", "InputMetadata", metaPath.c_str());
        }
        const ZRESULT sc = InsertMetadata(connection.get(), group.second);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("%s - Insert metadata to date: %s  failed scRet: 0x%x", "InputMetadata", date.c_str(),
                             unsigned(sc));
            return sc;
        }
        if (date == m_currentDate && !m_currentDate.empty() && !m_metaConnection)
            m_metaConnection = connection;
    }
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc

// ---------------------------------------------------------------- exported entries

ZRESULT Zerc_InputOneEvent(t_zerc_loc_handle* location, const TZERC_TIMEPOINT_TZDS* recordTime,
                           const TZERC_TIMEPOINT_TZDS* cameraTime, uint32_t eventId, const char* value)
{
    if (!location || !recordTime || !cameraTime || !value)
        return ERR_INVALID_ARG;
    CLocationImpl* recorder = nullptr;
    const ZRESULT check = RecorderOf(location, recorder);
    if (check != ZERC_OK)
        return check;
    TZERC_EVENT_RESULT record{};
    record.wSize = ZERC_SIZE_EVENT_RESULT;
    record.tRecordTime = *recordTime;
    record.tCameraTime = *cameraTime;
    record.dwEventID = eventId;
    record.pszValue = value;
    return ::Zerc::Guarded("Zerc_InputOneEvent", [&] { return recorder->InputEvents(1, &record); });
}

ZRESULT Zerc_InputEvents(t_zerc_loc_handle* location, uint32_t count, const TZERC_EVENT_RESULT* events)
{
    if (!location || !count || !events)
        return ERR_INVALID_ARG;
    CLocationImpl* recorder = nullptr;
    const ZRESULT check = RecorderOf(location, recorder);
    if (check != ZERC_OK)
        return check;
    return ::Zerc::Guarded("Zerc_InputEvents", [&] { return recorder->InputEvents(count, events); });
}

ZRESULT Zerc_InputMetadata(t_zerc_loc_handle* location, uint32_t count, const TZERC_METADATA_RESULT* samples)
{
    if (!location || !count || !samples)
        return ERR_INVALID_ARG;
    CLocationImpl* recorder = nullptr;
    const ZRESULT check = RecorderOf(location, recorder);
    if (check != ZERC_OK)
        return check;
    return ::Zerc::Guarded("Zerc_InputMetadata", [&] { return recorder->InputMetadata(count, samples); });
}
