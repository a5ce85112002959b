// The two file walkers: CFileRetriever pages through the day databases itself, one row per query;
// CCurrentFileRetriever takes the interval query's intervals and lists each one's files at once.
#include "ZercRetrieval.h"

#include "ZercDBHandle.h"
#include "ZercDBInfo.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercSQLCond.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;

namespace KRVN { namespace SDK { namespace Zerc {

std::vector<uint8_t> DeriveRetrievalKey(const uint8_t* key, uint32_t length)
{
    uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(key, length, digest);
    return std::vector<uint8_t>(digest, digest + 16);
}

namespace RetrieveFile {

namespace {

const char* const kIntervalSelect =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
    "cameratimezone, cameradlsaving, isrecording FROM timeinterval";
const char* const kFileSelect =
    "SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, filesize, CASE WHEN endcameratime IS "
    "NULL THEN '1' ELSE '0' END FROM mediafilediskmap";

// The day database of each date, else its protected database; no metadata databases.
const Utility::t_get_db_files_option kAscending{true, false, true, true, false};
const Utility::t_get_db_files_option kDescending{false, false, true, true, false};

std::string Format(const char* format, const char* a, const char* b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string DateText(const gr::date& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(d.year()), int(d.month()), int(d.day()));
    return text;
}

gr::date HundredYearsOn(const gr::date& d)
{
    const int year = int(d.year()) + 100;
    const int last = int(gr::gregorian_calendar::end_of_month_day(year, d.month()));
    return gr::date(year, d.month(), std::min<int>(d.day(), last));
}

bool MoreRows(ZRESULT sc)
{
    return !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
}

bool Before(const TZERC_TIMEPOINT_TZDS& a, const TZERC_TIMEPOINT_TZDS& b)
{
    return a.dwSec < b.dwSec || (a.dwSec == b.dwSec && a.dwMSec < b.dwMSec);
}

// Both zone forms of one clock from its two columns.
TZERC_TIMEPOINT_TZDS Zone(bool offsetForm, int32_t zone, int16_t daylight)
{
    TZERC_TIMEPOINT_TZDS p{};
    Utility::SetZoneColumns(offsetForm, zone, daylight, p);
    return p;
}

void SetZone(TZERC_TIMEINTERVAL_TZDS& to, const TZERC_TIMEPOINT_TZDS& zone)
{
    to.wTimeZoneIndex = zone.wTimeZoneIndex;
    to.wDaylightSavingHours = zone.wDaylightSavingHours;
    to.nTimeZoneOffset = zone.nTimeZoneOffset;
    to.sDaylightSavingOffset = zone.sDaylightSavingOffset;
    to.bOffsetFormGiven = zone.bOffsetFormGiven;
    to.byReserved = 0;
}

struct Candidate {
    std::string database;
    uint32_t serial = 0;
    TZERC_TIMEPOINT_TZDS startRecord{}, startCamera{};
};

} // namespace

std::string MediaFileQuerySQLCmdGen(const std::string& head, const std::string& tail, bool camera, bool offsetForm,
                                    bool backward, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                    const TZERC_TIMEPOINT* after, uint32_t serial)
{
    // A file still being written reaches up to now (on the camera clock with the camera flag).
    std::string openFile;
    uint32_t now = 0;
    if (Utility::GetUTCTime(now)) {
        char text[96];
        std::snprintf(text, sizeof text, "%u%s", now, camera ? " - startrecordtime + startcameratime" : "");
        std::string expression = text;
        Utility::SQLCmdTimeTransGen(expression, camera, false, offsetForm);
        char condition[160];
        std::snprintf(condition, sizeof condition, "((endcameratime IS NULL) AND (%s >= %u))", expression.c_str(),
                      start.dwSec);
        openFile = condition;
    }
    std::string condition, closed;
    Utility::SQLCmdCondGen(condition, closed, camera, false, offsetForm, backward, start, end, openFile, after);
    char serialText[40];
    std::snprintf(serialText, sizeof serialText, " AND intervalserial = %u", serial);
    condition += serialText;
    std::string statement;
    Utility::QuerySQLCmdGen(head, condition, tail, statement);
    return statement;
}

// ---- CTimeInterval

CTimeInterval::CTimeInterval(const TQUERNASO_WORKING_FN* table, const std::string& database, uint32_t serial,
                             const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                             const TZERC_TIMEPOINT_TZDS& recordZone, const TZERC_TIMEPOINT_TZDS& cameraZone,
                             bool camera, bool backward, bool checkFirstUnit)
    : m_table(table), m_database(database), m_serial(serial), m_start(start), m_end(end), m_recordZone(recordZone),
      m_cameraZone(cameraZone), m_camera(camera), m_backward(backward), m_checkFirstUnit(checkFirstUnit),
      m_connection(table, database), m_offsetForm(Utility::IsTZDSOffsetDB(table, m_connection.GetConnection()))
{
}

ZRESULT CTimeInterval::Next(t_retrival_file_result& file)
{
    NextMediaFile();
    if (!m_pending)
        return E_ZERC_END_OF_SEQUENCE;
    const uint8_t newInterval = file.newInterval;
    file = *m_pending;
    file.newInterval = newInterval;
    file.checkFirstUnit = m_checkFirstUnit;
    m_pending.reset();
    return ZERC_OK;
}

void CTimeInterval::NextMediaFile()
{
    // A row whose file lies outside the storage is passed over: the walk goes on after its start.
    while (NextMediaFileRow()) {
    }
}

bool CTimeInterval::NextMediaFileRow()
{
    void* connection = m_connection.GetConnection();
    if (!connection)
        return false;
    void* stmt = nullptr;
    ZRESULT sc = Utility::DBStatus(m_table->pfCreateStmt(connection, &stmt));
    if (ZERC_FAILED(sc) || !stmt) {
        ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - DB: %s pfCreateStmt failed: %x", m_database.c_str(),
                         unsigned(sc));
        return false;
    }
    bool skipped = false;
    const char* direction = m_backward ? "DESC" : "ASC";
    const std::string sql =
        MediaFileQuerySQLCmdGen(kFileSelect,
                                Format("ORDER BY startrecordtime %s, startrecordtimemsec %s LIMIT 1", direction, direction),
                                m_camera, m_offsetForm, m_backward, m_start, m_end, &m_lastStart, m_serial);
    uint64_t serial = 0;
    const char* pathname = nullptr;
    const char* recording = nullptr;
    uint32_t v[9] = {};
    if (ZERC_FAILED(sc = Utility::DBStatus(m_table->pfPrepareStmt(stmt, sql.c_str(), sql.size())))) {
        ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - DB: %s pfPrepareStmt failed: %x", m_database.c_str(),
                         unsigned(sc));
    } else if (ZERC_FAILED(sc = Utility::DBStatus(m_table->pfRunStmt(stmt)))) {
        ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - DB: %s pfRunStmt failed: %x", m_database.c_str(), unsigned(sc));
    } else {
        m_table->pfBindResultCol(stmt, 1, ZERC_DB_COL_INT64, 0, &serial);
        m_table->pfBindResultCol(stmt, 2, ZERC_DB_COL_TEXT, 0, &pathname);
        for (uint32_t i = 0; i < 9; ++i)
            m_table->pfBindResultCol(stmt, 3 + i, ZERC_DB_COL_INT32, 0, &v[i]);
        m_table->pfBindResultCol(stmt, 12, ZERC_DB_COL_TEXT, 0, &recording);
        sc = Utility::DBStatus(m_table->pfPreFetchStmt(stmt));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - DB: %s pfPreFetchStmt failed: %x", m_database.c_str(),
                             unsigned(sc));
        } else if (sc != ZERC_DB_NO_MORE_ROWS) {
            if (!pathname || !*pathname || !recording) {
                ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - pszPathName or pszIsRecording is NULL");
            } else {
                ZERC_LOG_MESSAGE("CTimeInterval::NextMediaFile - MediaFilePathname: %s IsRecording: %s", pathname,
                                 recording);
                fs::path path;
                skipped = Utility::ResolveRowMediaPath(m_database, pathname, path) != ZERC_OK;
                auto file = std::make_shared<t_retrival_file_result>();
                file->pathname = path.string();
                file->record.tStart = {v[0], v[1]};
                file->record.tEnd = {v[2], v[3]};
                file->camera.tStart = {v[4], v[5]};
                file->camera.tEnd = {v[6], v[7]};
                SetZone(file->record, m_recordZone);
                SetZone(file->camera, m_cameraZone);
                file->isRecording = recording[0] != '0';
                file->fileSize = v[8];
                m_lastStart = file->record.tStart;
                if (!skipped)
                    m_pending = std::move(file);
            }
        }
    }
    m_table->pfReleaseStmt(&stmt);
    return skipped;
}

// ---- CFileRetriever

CFileRetriever::CFileRetriever(const t_zerc_db_handle* database, const std::string& location,
                               const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& length, bool camera, bool local,
                               bool backward)
    : m_database(database), m_table(&database->tDBFunctions), m_location(location), m_start(start), m_camera(camera),
      m_local(local), m_backward(backward)
{
    Utility::GenerateEndTime(m_start, m_end, length);
}

ZRESULT CFileRetriever::IntervalNext(t_retrival_file_result& file)
{
    return m_interval ? m_interval->Next(file) : E_ZERC_END_OF_SEQUENCE;
}

ZRESULT CFileRetriever::Next(t_retrival_file_result& file)
{
    for (;;) {
        if (!m_interval)
            NextInterval();
        if (!m_interval)
            return E_ZERC_END_OF_SEQUENCE;
        const ZRESULT sc = m_interval->Next(file);
        if (sc != E_ZERC_END_OF_SEQUENCE)
            return sc;
        m_interval.reset();
        file.newInterval = 1;
    }
}

void CFileRetriever::NextInterval()
{
    m_interval.reset();
    // 1. The day databases of the date window (every date with camera times).
    const Utility::t_get_db_files_option& option = m_backward ? kDescending : kAscending;
    std::vector<fs::path> databases;
    ZRESULT sc;
    if (m_camera) {
        sc = Utility::GetDBList(m_database, m_table, m_location, option, databases);
    } else {
        gr::date s = Utility::GetDateByTimeStamp(m_start.dwSec);
        gr::date e = Utility::GetDateByTimeStamp(m_end.dwSec);
        if (e < s)
            e = HundredYearsOn(s);
        if (!m_local) {
            e += gr::days(1);
            if (m_start.dwSec != 0)
                s -= gr::days(1);
        }
        s -= gr::days(1);
        const gr::date epoch(1970, 1, 1);
        if (s < epoch)
            s = epoch;
        sc = Utility::GetDBList(m_database, m_table, m_location, option, DateText(s), DateText(e), databases);
    }
    if (sc != ZERC_OK)
        return;

    // 2. The next interval of each database after the one last taken, both zone forms.
    const char* direction = m_backward ? "DESC" : "ASC";
    const std::string tail = Format("ORDER BY startrecordtime %s, startrecordtimemsec %s LIMIT 1", direction, direction);
    std::string texts[4]; // index form today, index form other days, seconds form today, seconds form other days
    Utility::QueryIntervalSQLCmdGen(texts[0], texts[1], kIntervalSelect, tail, m_camera, m_local, false, m_backward,
                                    m_start, m_end, &m_lastIntervalStart);
    Utility::QueryIntervalSQLCmdGen(texts[2], texts[3], kIntervalSelect, tail, m_camera, m_local, true, m_backward,
                                    m_start, m_end, &m_lastIntervalStart);

    // 3. One candidate per database.
    std::vector<Candidate> candidates, today;
    for (const fs::path& database : databases) {
        Utility::ConnectionStatementKeeper keeper(m_table, database.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        const bool isToday = database.stem().string() == Utility::GetTodayString();
        const bool offsetForm = Utility::IsTZDSOffsetDB(m_table, keeper.GetConnection());
        const std::string& sql = texts[(offsetForm ? 2 : 0) + (isToday ? 0 : 1)];
        if (ZERC_FAILED(Utility::DBStatus(m_table->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) ||
            ZERC_FAILED(Utility::DBStatus(m_table->pfRunStmt(stmt)))) {
            ZERC_LOG_WARNING("CFileRetriever::NextInterval - query day database: %s failed", database.c_str());
            continue;
        }
        uint32_t serial = 0, v[8] = {};
        int32_t recordZone = 0, cameraZone = 0;
        int16_t recordDaylight = 0, cameraDaylight = 0;
        uint16_t recording = 0;
        auto bind = [&](uint32_t column, uint32_t kind, void* to) { m_table->pfBindResultCol(stmt, column, kind, 0, to); };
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
        for (sc = Utility::DBStatus(m_table->pfPreFetchStmt(stmt)); MoreRows(sc);
             sc = Utility::DBStatus(m_table->pfFetchStmt(stmt))) {
            Candidate c;
            c.database = database.string();
            c.serial = serial;
            c.startRecord = Zone(offsetForm, recordZone, recordDaylight);
            c.startRecord.dwSec = v[0];
            c.startRecord.dwMSec = v[1];
            c.startCamera = Zone(offsetForm, cameraZone, cameraDaylight);
            c.startCamera.dwSec = v[4];
            c.startCamera.dwMSec = v[5];
            (isToday ? today : candidates).push_back(c);
        }
    }
    candidates.insert(candidates.end(), today.begin(), today.end());
    if (candidates.empty())
        return;
    // 4. The earliest (latest backwards); equal starts keep the database order.
    std::stable_sort(candidates.begin(), candidates.end(), [this](const Candidate& a, const Candidate& b) {
        return m_backward ? Before(b.startRecord, a.startRecord) : Before(a.startRecord, b.startRecord);
    });
    // 5. It becomes the current interval.
    const Candidate& c = candidates.front();
    m_lastIntervalStart = {c.startRecord.dwSec, c.startRecord.dwMSec};
    TZERC_TIMEPOINT start = m_start, end = m_end;
    if (m_local) {
        const TZERC_TIMEPOINT_TZDS& zone = m_camera ? c.startCamera : c.startRecord;
        start.dwSec = Utility::ToUTCTime(start.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
        end.dwSec = Utility::ToUTCTime(end.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
    }
    m_interval = std::make_shared<CTimeInterval>(m_table, c.database, c.serial, start, end, c.startRecord, c.startCamera,
                                                 m_camera, m_backward,
                                                 Utility::IsNeedCheckFirstUnitSec(m_table, c.database));
}

// ---- CAdvTimeInterval

CAdvTimeInterval::CAdvTimeInterval(const TQUERNASO_WORKING_FN* table, const std::string& database, uint32_t serial,
                                   const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                   const TZERC_TIMEPOINT_TZDS& recordZone, const TZERC_TIMEPOINT_TZDS& cameraZone,
                                   bool camera, bool backward, bool checkFirstUnit)
    : m_recordZone(recordZone), m_cameraZone(cameraZone), m_checkFirstUnit(checkFirstUnit)
{
    bool offsetForm = false;
    {
        Utility::ConnectionKeeper keeper(table, database);
        offsetForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
    }
    const char* direction = backward ? "DESC" : "ASC";
    const std::string sql =
        MediaFileQuerySQLCmdGen(kFileSelect, Format("ORDER BY startrecordtime %s, startrecordtimemsec %s", direction,
                                                    direction),
                                camera, offsetForm, backward, start, end, nullptr, serial);
    // Ascending whatever the direction: the list-mode callers import files in recording order.
    Utility::GetMediaFileList(table, {fs::path(database)}, sql, m_files, true);
}

ZRESULT CAdvTimeInterval::Next(t_retrival_file_result& file)
{
    if (m_cursor >= m_files.size())
        return E_ZERC_END_OF_SEQUENCE;
    const Utility::t_retrival_file_result_V2& row = m_files[m_cursor++];
    file.pathname = row.path;
    file.record.tStart = row.startRecord;
    file.record.tEnd = row.endRecord;
    file.camera.tStart = row.startCamera;
    file.camera.tEnd = row.endCamera;
    SetZone(file.record, m_recordZone);
    SetZone(file.camera, m_cameraZone);
    file.isRecording = uint8_t(row.isRecording);
    file.fileSize = row.fileSize;
    file.checkFirstUnit = m_checkFirstUnit;
    return ZERC_OK;
}

// ---- CCurrentFileRetriever

CCurrentFileRetriever::CCurrentFileRetriever(const t_zerc_db_handle* database, const std::string& location,
                                             const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& length, bool camera,
                                             bool local, bool backward)
    : m_table(&database->tDBFunctions), m_start(start), m_camera(camera), m_local(local), m_backward(backward),
      m_intervals(database, location)
{
    Utility::GenerateEndTime(m_start, m_end, length);
    TZERC_OPER_BOUNDARY window{};
    window.wSize = ZERC_SIZE_OPER_BOUNDARY;
    window.tStart = m_start;
    window.tEnd = m_end;
    window.bCameraTime = camera;
    window.bLocalTime = local;
    m_initialised = m_intervals.Init(&window) == ZERC_OK;
}

void CCurrentFileRetriever::NextInterval()
{
    m_interval.reset();
    if (!m_initialised)
        return;
    Utility::tZercQueryTimeIntervalInfo row;
    if (m_intervals.Next(row) != ZERC_OK)
        return;
    TZERC_TIMEPOINT start = m_start, end = m_end;
    if (m_local) {
        const TZERC_TIMEPOINT_TZDS& zone = m_camera ? row.startCamera : row.startRecord;
        start.dwSec = Utility::ToUTCTime(start.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
        end.dwSec = Utility::ToUTCTime(end.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
    }
    m_interval = std::make_shared<CAdvTimeInterval>(m_table, row.database, row.intervalSerial, start, end,
                                                    row.startRecord, row.startCamera, m_camera, m_backward,
                                                    Utility::IsNeedCheckFirstUnitSec(m_table, row.database));
}

ZRESULT CCurrentFileRetriever::Next(t_retrival_file_result& file)
{
    for (;;) {
        if (!m_interval)
            NextInterval();
        if (!m_interval)
            return E_ZERC_END_OF_SEQUENCE;
        const ZRESULT sc = m_interval->Next(file);
        if (sc != E_ZERC_END_OF_SEQUENCE)
            return sc;
        m_interval.reset();
        file.newInterval = 1;
    }
}

} // namespace RetrieveFile
}}} // namespace KRVN::SDK::Zerc
