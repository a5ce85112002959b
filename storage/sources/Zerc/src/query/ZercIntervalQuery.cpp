// The interval queries: the date-by-date walk over a location's day databases, its plain and its texts
// form, and their exported entries.
#include "ZercQuery.h"

#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercSQLCond.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;

namespace KRVN { namespace SDK { namespace Zerc {

using Utility::tZercQueryFullTimeIntervalInfo;
using Utility::tZercQueryTimeIntervalInfo;

namespace {

const char* const kSelectPlain =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
    "cameratimezone, cameradlsaving, isrecording FROM timeinterval";
const char* const kSelectTexts =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
    "cameratimezone, cameradlsaving, isrecording, name, status, meta FROM timeinterval";
const char* const kOrder = "ORDER BY startrecordtime, startrecordtimemsec";

// Day databases of the kinds a query reads: the db kind, else the protected kind.
const Utility::t_get_db_files_option kListOption{true, false, true, true, false};

std::string DateText(const gr::date& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(d.year()), int(d.month()), int(d.day()));
    return text;
}

// 1,200 calendar months on; a day past the month's end falls on its last day.
gr::date HundredYearsOn(const gr::date& d)
{
    const int year = int(d.year()) + 100;
    const int last = int(gr::gregorian_calendar::end_of_month_day(year, d.month()));
    return gr::date(year, d.month(), std::min<int>(d.day(), last));
}

bool StartsBefore(const TZERC_TIMEPOINT_TZDS& a, const TZERC_TIMEPOINT_TZDS& b)
{
    return a.dwSec < b.dwSec || (a.dwSec == b.dwSec && a.dwMSec < b.dwMSec);
}

bool MoreRows(ZRESULT sc)
{
    return !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
}

// One zone block into both ends of a clock, both forms filled.
void FillZone(bool offsetForm, int32_t zone, int16_t daylight, TZERC_TIMEPOINT_TZDS& start, TZERC_TIMEPOINT_TZDS& end)
{
    int32_t zoneSeconds;
    int16_t daylightSeconds;
    uint16_t zoneIndex, daylightHours;
    if (offsetForm) {
        zoneSeconds = zone;
        daylightSeconds = daylight;
        zoneIndex = uint16_t(48 - zone / 900);
        daylightHours = uint16_t(daylight / 3600);
    } else {
        zoneIndex = uint16_t(zone);
        daylightHours = uint16_t(daylight);
        zoneSeconds = Utility::TimeZoneIndexToOffset(zoneIndex);
        daylightSeconds = Utility::DaylightSavingHoursToOffset(daylightHours);
    }
    for (TZERC_TIMEPOINT_TZDS* p : {&start, &end}) {
        p->wTimeZoneIndex = zoneIndex;
        p->wDaylightSavingHours = daylightHours;
        p->nTimeZoneOffset = zoneSeconds;
        p->sDaylightSavingOffset = daylightSeconds;
        p->bOffsetFormGiven = 1;
    }
}

// `text` with the day database's zone form (its info value "zerc_version_major", NULL when missing) as
// one more column; the test is the one IsTZDSOffsetDB makes (above 11: seconds form). Empty when the
// text has no column list to extend.
std::string WithFormColumn(const std::string& text)
{
    static const std::string from = " FROM timeinterval";
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return std::string();
    std::string sql = text.substr(0, at);
    sql += ", (SELECT CAST(value AS INT) FROM info WHERE key = " +
           Utility::QuoteSQLText(KRVN::SDK::Zerc::szInfoKeyVersionMajor) + ")";
    sql += text.substr(at);
    return sql;
}

// Reads the rows of one text per database (index or seconds form, today or other days). A database that
// cannot be opened or whose statement fails gives no rows and a warning; the others still count.
void ReadIntervals(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases, const std::string* texts,
                   bool withTexts, std::vector<tZercQueryFullTimeIntervalInfo>& rows, uint64_t* opens)
{
    for (const fs::path& database : databases) {
        Utility::ConnectionStatementKeeper keeper(table, database.string());
        void* stmt = keeper.GetStatement();
        if (opens)
            ++*opens;
        if (!keeper.GetConnection() || !stmt) {
            ZERC_LOG_WARNING("CZercQueryTimeInterval - cannot open day database: %s", database.c_str());
            continue;
        }
        const bool today = Utility::IsToday(database.stem().string());
        // When both zone forms ask the same (a UTC window), the form rides along as a last column: one
        // statement instead of a separate read of it. Should that statement fail (no info table, say),
        // the database is read the two-step way below, with the same rows.
        const std::string& indexText = texts[today ? 0 : 1];
        const std::string& secondsText = texts[2 + (today ? 0 : 1)];
        bool formInRow = false, offsetForm = false;
        ZRESULT sc = E_ZERC_NOT_FOUND;
        if (indexText == secondsText) {
            const std::string sql = WithFormColumn(indexText);
            if (!sql.empty()) {
                sc = Utility::DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()));
                if (!ZERC_FAILED(sc))
                    sc = Utility::DBStatus(table->pfRunStmt(stmt));
                formInRow = !ZERC_FAILED(sc);
            }
        }
        if (!formInRow) {
            offsetForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
            const std::string& sql = offsetForm ? secondsText : indexText;
            sc = Utility::DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()));
            if (!ZERC_FAILED(sc))
                sc = Utility::DBStatus(table->pfRunStmt(stmt));
        }
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CZercQueryTimeInterval - query day database: %s failed scRet: %x", database.c_str(),
                             unsigned(sc));
            continue;
        }
        uint32_t serial = 0, v[8] = {}, status = 0;
        int32_t recordZone = 0, cameraZone = 0;
        int16_t recordDaylight = 0, cameraDaylight = 0;
        uint16_t recording = 0;
        const char* name = nullptr;
        const char* meta = nullptr;
        auto bind = [&](uint32_t column, uint32_t kind, void* to) { table->pfBindResultCol(stmt, column, kind, 0, to); };
        bind(1, ZERC_DB_COL_INT32, &serial);
        for (uint32_t i = 0; i < 4; ++i)
            bind(2 + i, ZERC_DB_COL_INT32, &v[i]);
        bind(6, ZERC_DB_COL_INT32, &recordZone);
        bind(7, ZERC_DB_COL_INT16, &recordDaylight);
        for (uint32_t i = 0; i < 4; ++i)
            bind(8 + i, ZERC_DB_COL_INT32, &v[4 + i]);
        bind(12, ZERC_DB_COL_INT32, &cameraZone);
        bind(13, ZERC_DB_COL_INT16, &cameraDaylight);
        bind(14, ZERC_DB_COL_INT16, &recording);
        if (withTexts) {
            bind(15, ZERC_DB_COL_TEXT, &name);
            bind(16, ZERC_DB_COL_INT32, &status);
            bind(17, ZERC_DB_COL_TEXT, &meta);
        }
        int64_t version = 0;
        if (formInRow)
            bind(withTexts ? 18 : 15, ZERC_DB_COL_INT64, &version);
        const std::string path = database.string();
        for (sc = Utility::DBStatus(table->pfPreFetchStmt(stmt)); MoreRows(sc);
             sc = Utility::DBStatus(table->pfFetchStmt(stmt))) {
            if (formInRow)
                offsetForm = version > 11;
            tZercQueryFullTimeIntervalInfo row;
            row.database = path;
            row.startRecord.dwSec = v[0];
            row.startRecord.dwMSec = v[1];
            row.endRecord.dwSec = v[2];
            row.endRecord.dwMSec = v[3];
            row.startCamera.dwSec = v[4];
            row.startCamera.dwMSec = v[5];
            row.endCamera.dwSec = v[6];
            row.endCamera.dwMSec = v[7];
            FillZone(offsetForm, recordZone, recordDaylight, row.startRecord, row.endRecord);
            FillZone(offsetForm, cameraZone, cameraDaylight, row.startCamera, row.endCamera);
            row.intervalSerial = serial;
            row.isRecording = recording;
            if (withTexts) {
                // The texts form keeps the serial in the id until the id is composed.
                row.intervalID = serial;
                row.name.assign(name ? name : "", name ? std::min<size_t>(std::strlen(name), ZERC_INTERVAL_TEXT_FIELD) : 0);
                row.meta.assign(meta ? meta : "", meta ? std::min<size_t>(std::strlen(meta), ZERC_INTERVAL_TEXT_FIELD) : 0);
                row.status = status;
            }
            rows.push_back(std::move(row));
        }
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("CZercQueryTimeInterval - read day database: %s failed scRet: %x", database.c_str(),
                             unsigned(sc));
    }
}

void SortRows(std::vector<tZercQueryFullTimeIntervalInfo>& rows, bool ascending)
{
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), [](const tZercQueryTimeIntervalInfo& a, const tZercQueryTimeIntervalInfo& b) {
            return StartsBefore(a.startRecord, b.startRecord);
        });
    else
        std::stable_sort(rows.begin(), rows.end(), Utility::TimeintervalInfoDescendingCompareV2);
}

// A still-recording interval ends now; its camera end moves by the same amount.
void LiveEnd(const tZercQueryTimeIntervalInfo& row, TZERC_TIMEPOINT_TZDS& endRecord, TZERC_TIMEPOINT_TZDS& endCamera)
{
    endRecord = row.endRecord;
    endCamera = row.endCamera;
    uint32_t now = 0;
    if (row.isRecording == 1 && Utility::GetUTCTime(now) && now > endRecord.dwSec) {
        endCamera.dwSec += now - endRecord.dwSec;
        endRecord.dwSec = now;
    }
}

template <class F>
ZRESULT Guarded(const char* entry, F&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        ZERC_LOG_WARNING("%s - out of memory", entry);
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("%s - got exception: %s", entry, e.what());
        return E_ZERC_FILE_EXCEPTION;
    } catch (...) {
        ZERC_LOG_WARNING("%s - got exception", entry);
        return E_ZERC_FILE_EXCEPTION;
    }
}

ZRESULT CheckLocation(const t_zerc_loc_handle* location)
{
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    return ZERC_OK;
}

} // namespace

std::string IntervalTextCondition(const char* column, const std::string& text, bool contains)
{
    if (!contains)
        return std::string(column) + " = " + Utility::QuoteSQLText(text);
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return std::string(column) + " LIKE " + Utility::QuoteSQLText(pattern) + " ESCAPE '\\'";
}

ZRESULT GetFullIntervalList(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                            const std::string& indexToday, const std::string& indexOther,
                            const std::string& secondsToday, const std::string& secondsOther,
                            std::vector<tZercQueryFullTimeIntervalInfo>& rows, bool ascending)
{
    const std::string texts[4] = {indexToday, indexOther, secondsToday, secondsOther};
    const size_t before = rows.size();
    ReadIntervals(table, databases, texts, true, rows, nullptr);
    if (rows.size() == before)
        return E_ZERC_NOT_FOUND;
    SortRows(rows, ascending);
    return ZERC_OK;
}

// ---------------------------------------------------------------- CIntervalWalk

CIntervalWalk::CIntervalWalk(const t_zerc_db_handle* database, const std::string& location, bool withTexts)
    : m_database(database), m_location(location), m_withTexts(withTexts), m_select(withTexts ? kSelectTexts : kSelectPlain),
      m_order(kOrder), m_ids(database)
{
}

ZRESULT CIntervalWalk::Init(const TZERC_OPER_BOUNDARY* window)
{
    if (window)
        m_window = *window;
    m_allDates = !window || window->bCameraTime;
    if (m_window.tEnd.dwSec == 0)
        m_window.tEnd.dwSec = ZERC_OPEN_END_SEC;
    const TQUERNASO_WORKING_FN* table = &m_database->tDBFunctions;
    ZRESULT sc;
    if (m_allDates) {
        sc = Utility::GetDBList(m_database, table, m_location, kListOption, m_databases);
    } else {
        gr::date s = Utility::GetDateByTimeStamp(m_window.tStart.dwSec);
        gr::date e = Utility::GetDateByTimeStamp(m_window.tEnd.dwSec);
        if (e < s)
            e = HundredYearsOn(s);
        if (!m_window.bLocalTime) {
            if (m_window.tStart.dwSec != 0)
                s -= gr::days(1);
            e += gr::days(1);
        }
        s -= gr::days(1);
        const gr::date epoch(1970, 1, 1);
        if (s < epoch)
            s = epoch;
        const std::string first = DateText(s), last = DateText(e), today = Utility::GetTodayString();
        if (last < today || today < first)
            m_todayPending = false;
        sc = Utility::GetDBList(m_database, table, m_location, kListOption, first, last, m_databases);
    }
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("CZercQueryTimeInterval::Init - GetDBList failed: %x", unsigned(sc));
        return E_ZERC_NOT_FOUND;
    }
    m_dbCursor = 0;
    return ZERC_OK;
}

ZRESULT CIntervalWalk::GetDB(std::vector<fs::path>& group)
{
    group.clear();
    const TQUERNASO_WORKING_FN* table = &m_database->tDBFunctions;
    if (m_dbCursor >= m_databases.size()) {
        if (!m_todayPending)
            return E_ZERC_NOT_FOUND;
        if (Utility::GetTodayDBList(m_database, table, m_location, kListOption, group) != ZERC_OK) {
            // No database of today to look at again: the walk is over.
            m_todayPending = false;
            return E_ZERC_NOT_FOUND;
        }
        m_todayPolled = true;
        return ZERC_OK;
    }
    if (m_withTexts)
        m_todayPolled = false;
    const std::string today = Utility::GetTodayString();
    const std::string next = m_databases[m_dbCursor].stem().string();
    if (m_todayPending && m_groupDate <= today && today < next) {
        if (Utility::GetTodayDBList(m_database, table, m_location, kListOption, group) == ZERC_OK) {
            m_todayPolled = true;
            return ZERC_OK;
        }
        group.clear();
    }
    m_groupDate = next;
    while (m_dbCursor < m_databases.size() && m_databases[m_dbCursor].stem().string() == m_groupDate)
        group.push_back(m_databases[m_dbCursor++]);
    return ZERC_OK;
}

ZRESULT CIntervalWalk::GetInterval()
{
    for (;;) {
        std::vector<fs::path> group;
        const ZRESULT sc = GetDB(group);
        if (sc == E_ZERC_NOT_FOUND)
            return E_ZERC_NOT_FOUND;
        if (sc != ZERC_OK)
            continue;
        const bool camera = m_window.bCameraTime != 0, local = m_window.bLocalTime != 0;
        std::string texts[4];
        for (int form = 0; form < 2; ++form) {
            if (m_withTexts)
                Utility::QueryIntervalSQLCmdGenWithInfoCond(texts[form * 2], texts[form * 2 + 1], m_select, m_order,
                                                            camera, local, form == 1, m_window.tStart, m_window.tEnd,
                                                            m_extra, &m_lastStart);
            else
                Utility::QueryIntervalSQLCmdGen(texts[form * 2], texts[form * 2 + 1], m_select, m_order, camera, local,
                                                form == 1, false, m_window.tStart, m_window.tEnd, &m_lastStart);
        }
        m_rows.clear();
        m_rowCursor = 0;
        ReadIntervals(&m_database->tDBFunctions, group, texts, m_withTexts, m_rows, &m_opens);
        if (m_rows.empty()) {
            if (m_todayPolled) {
                m_todayPending = false;
                if (m_withTexts)
                    m_todayPolled = false;
            }
            continue;
        }
        SortRows(m_rows, true);
        m_lastStart = {m_rows.back().startRecord.dwSec, m_rows.back().startRecord.dwMSec};
        return ZERC_OK;
    }
}

ZRESULT CIntervalWalk::SingleShot(const fs::path& database, const std::string& statement)
{
    m_singleShot = true;
    m_rows.clear();
    m_rowCursor = 0;
    const ZRESULT sc = GetFullIntervalList(&m_database->tDBFunctions, {database}, statement, statement, statement,
                                           statement, m_rows, true);
    ++m_opens;
    return sc;
}

const tZercQueryFullTimeIntervalInfo* CIntervalWalk::NextRow(ZRESULT& status)
{
    if (m_rowCursor >= m_rows.size()) {
        status = E_ZERC_NOT_FOUND;
        if (m_singleShot)
            return nullptr;
        m_rows.clear();
        m_rowCursor = 0;
        if (GetInterval() != ZERC_OK)
            return nullptr;
    }
    tZercQueryFullTimeIntervalInfo& current = m_rows[m_rowCursor++];
    // The storage and day part of the id is the same for every row of one database: composed once.
    if (current.database != m_idDatabase) {
        m_idDatabase = current.database;
        uint64_t prefix = 0;
        m_idPrefixKnown = m_ids.ComposeIntervalID(current.database, 0, prefix) == ZERC_OK;
        m_idPrefix = prefix & 0xFFFFFFFF00000000ull;
    }
    if (m_idPrefixKnown)
        current.intervalID = m_idPrefix | current.intervalSerial;
    status = ZERC_OK;
    return &current;
}

ZRESULT CIntervalWalk::Next(tZercQueryFullTimeIntervalInfo& row)
{
    ZRESULT sc = ZERC_OK;
    const tZercQueryFullTimeIntervalInfo* current = NextRow(sc);
    if (current)
        row = *current;
    return sc;
}

// ---------------------------------------------------------------- the two retrievers

CTimeIntervalRetriever::CTimeIntervalRetriever(const t_zerc_db_handle* database, const std::string& location)
    : m_walk(database, location, false)
{
}

ZRESULT CTimeIntervalRetriever::Next(tZercQueryTimeIntervalInfo& row)
{
    tZercQueryFullTimeIntervalInfo full;
    const ZRESULT sc = m_walk.Next(full);
    if (sc == ZERC_OK)
        row = full;
    return sc;
}

ZRESULT CTimeIntervalRetriever::Next(TZERC_LOC_TIMEINTERVAL_TZDS& record)
{
    ZRESULT sc = ZERC_OK;
    const tZercQueryFullTimeIntervalInfo* current = m_walk.NextRow(sc);
    if (!current)
        return sc;
    const tZercQueryFullTimeIntervalInfo& row = *current;
    std::memset(&record, 0, sizeof record);
    LiveEnd(row, record.tEndRecord, record.tEndCamera);
    record.tStartRecord = row.startRecord;
    record.tStartCamera = row.startCamera;
    record.dwIntervalSerial = row.intervalSerial;
    record.qwIntervalID = row.intervalID;
    record.wIsRecording = row.isRecording;
    return ZERC_OK;
}

CFullTimeIntervalRetriever::CFullTimeIntervalRetriever(const t_zerc_db_handle* database, const std::string& location)
    : m_walk(database, location, true)
{
}

ZRESULT CFullTimeIntervalRetriever::Init(const TZERC_TIMEINTERVAL_QUERY* query)
{
    if (!query)
        return m_walk.Init(nullptr);
    std::vector<std::string>& extra = m_walk.ExtraConditions();
    if (query->pszName && *query->pszName)
        extra.push_back(IntervalTextCondition("name", query->pszName, query->bNameContains != 0));
    if (query->dwStatus)
        extra.push_back("status = " + std::to_string(query->dwStatus));
    if (query->pszMeta && *query->pszMeta)
        extra.push_back(IntervalTextCondition("meta", query->pszMeta, query->bMetaContains != 0));
    if (query->qwIntervalID) {
        fs::path database;
        uint32_t serial = 0;
        ZRESULT sc = m_walk.IdMap().DecomposeIntervalID(m_walk.Location(), query->qwIntervalID, database, serial);
        if (sc != ZERC_OK)
            return sc;
        std::string statement;
        Utility::QueryIntervalSQLCmdGenAddInfoCond(kSelectTexts, "intervalserial = " + std::to_string(serial), kOrder,
                                                   extra, statement);
        if ((sc = m_walk.SingleShot(database, statement)) != ZERC_OK)
            return sc;
    }
    return m_walk.Init(query->ptBoundary);
}

ZRESULT CFullTimeIntervalRetriever::Next(TZERC_LOC_TIMEINTERVAL_INFO& record)
{
    ZRESULT sc = ZERC_OK;
    const tZercQueryFullTimeIntervalInfo* current = m_walk.NextRow(sc);
    if (!current)
        return sc;
    const tZercQueryFullTimeIntervalInfo& row = *current;
    std::memset(&record, 0, sizeof record);
    LiveEnd(row, record.tEndRecord, record.tEndCamera);
    record.tStartRecord = row.startRecord;
    record.tStartCamera = row.startCamera;
    record.qwIntervalID = row.intervalID;
    record.bIsRecording = uint8_t(row.isRecording);
    std::memcpy(record.szName, row.name.data(), std::min<size_t>(row.name.size(), sizeof record.szName));
    record.dwStatus = row.status;
    std::memcpy(record.szMeta, row.meta.data(), std::min<size_t>(row.meta.size(), sizeof record.szMeta));
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc

using KRVN::SDK::Zerc::CFullTimeIntervalRetriever;
using KRVN::SDK::Zerc::CTimeIntervalRetriever;

// ---------------------------------------------------------------- exported entries

ZRESULT Zerc_GetTimeIntervalFirst(t_zerc_loc_handle* location, const TZERC_OPER_BOUNDARY* window, void** handle)
{
    if (!location || !handle)
        return ERR_INVALID_ARG;
    if (window && window->wSize != ZERC_SIZE_OPER_BOUNDARY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (KRVN::SDK::Zerc::CheckLocation(location) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    return KRVN::SDK::Zerc::Guarded("ZERC_GetTimeIntervalFirst", [&]() -> ZRESULT {
        std::unique_ptr<CTimeIntervalRetriever> r(new CTimeIntervalRetriever(location->pDatabase, location->strLocation));
        const ZRESULT sc = r->Init(window);
        if (sc != ZERC_OK)
            return sc;
        *handle = r.release();
        return ZERC_OK;
    });
}

ZRESULT Zerc_GetTimeIntervalNext(void* handle, TZERC_LOC_TIMEINTERVAL_TZDS* record)
{
    if (!handle || !record)
        return ERR_INVALID_ARG;
    if (record->wSize != ZERC_SIZE_TIMEINTERVAL_RESULT) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalNext - E_ZERC_INCOMPATIBLE_STRUCT");
        return E_ZERC_INCOMPATIBLE_STRUCT;
    }
    if (TARVIK_CheckHandle(handle, ZERC_TAG_TIMEINTERVAL_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalNext - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    CTimeIntervalRetriever* r = static_cast<CTimeIntervalRetriever*>(handle);
    return KRVN::SDK::Zerc::Guarded("ZERC_GetTimeIntervalNext", [&] { return r->Next(*record); });
}

ZRESULT Zerc_GetTimeIntervalAbort(void* handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(handle, ZERC_TAG_TIMEINTERVAL_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalAbort - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return ZERC_OK;
}

ZRESULT Zerc_GetTimeIntervalClose(void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_TIMEINTERVAL_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalClose - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    CTimeIntervalRetriever* r = static_cast<CTimeIntervalRetriever*>(*handle);
    r->m_dwTag = 0;
    delete r;
    *handle = nullptr;
    return ZERC_OK;
}

ZRESULT Zerc_GetFullTimeIntervalFirst(t_zerc_loc_handle* location, const TZERC_TIMEINTERVAL_QUERY* query, void** handle)
{
    if (!location || !handle)
        return ERR_INVALID_ARG;
    if (query && (query->wSize != ZERC_SIZE_TIMEINTERVAL_QUERY ||
                  (query->ptBoundary && query->ptBoundary->wSize != ZERC_SIZE_OPER_BOUNDARY)))
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (KRVN::SDK::Zerc::CheckLocation(location) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    return KRVN::SDK::Zerc::Guarded("ZERC_GetTimeIntervalFirstV2", [&]() -> ZRESULT {
        std::unique_ptr<CFullTimeIntervalRetriever> r(
            new CFullTimeIntervalRetriever(location->pDatabase, location->strLocation));
        const ZRESULT sc = r->Init(query);
        if (sc != ZERC_OK)
            return sc;
        *handle = r.release();
        return ZERC_OK;
    });
}

ZRESULT Zerc_GetFullTimeIntervalNext(void* handle, TZERC_LOC_TIMEINTERVAL_INFO* record)
{
    if (!handle || !record) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalNextV2 - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (record->wSize != ZERC_SIZE_FULL_TIMEINTERVAL_RESULT) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalNextV2 - E_ZERC_INCOMPATIBLE_STRUCT");
        return E_ZERC_INCOMPATIBLE_STRUCT;
    }
    if (TARVIK_CheckHandle(handle, ZERC_TAG_FULL_TIMEINTERVAL_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalNextV2 - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    CFullTimeIntervalRetriever* r = static_cast<CFullTimeIntervalRetriever*>(handle);
    return KRVN::SDK::Zerc::Guarded("ZERC_GetTimeIntervalNextV2", [&] { return r->Next(*record); });
}

ZRESULT Zerc_GetFullTimeIntervalAbort(void* handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalAbortV2 - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (TARVIK_CheckHandle(handle, ZERC_TAG_FULL_TIMEINTERVAL_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalAbortV2 - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return ZERC_OK;
}

ZRESULT Zerc_GetFullTimeIntervalClose(void** handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalCloseV2 - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_FULL_TIMEINTERVAL_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetTimeIntervalCloseV2 - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    CFullTimeIntervalRetriever* r = static_cast<CFullTimeIntervalRetriever*>(*handle);
    r->m_dwTag = 0;
    delete r;
    *handle = nullptr;
    return ZERC_OK;
}
