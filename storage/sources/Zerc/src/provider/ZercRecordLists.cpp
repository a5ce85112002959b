// Interval and media-file rows of many day databases.
#include "ZercRecordLists.h"

#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercQuery.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// Reads interval and media-file rows out of day databases and merges them into lists ordered by
// start time. The two row readers bind their own fields to a statement's columns by position, so
// the SELECT texts below and the reader constructors must agree on column order. The list
// functions open each database in turn, run the statement, pull rows through a reader until Next
// gives false, and sort at the end. FirstMediaFileRow does the same for a single row on a
// connection the caller holds, and CUnpageableRows logs rows whose start time cannot be used for
// paging.
bool StartsBefore(const TZERC_TIMEPOINT& a, const TZERC_TIMEPOINT& b)
{
    return a.dwSec < b.dwSec || (a.dwSec == b.dwSec && a.dwMSec < b.dwMSec);
}

// False both at the end of the rows and on a failure; a caller that must tell them apart looks at
// the status itself.
bool MoreRows(ZRESULT sc)
{
    return !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
}

// A statement's next row: the first fetch of a statement is its pre-fetch.
ZRESULT Fetch(const TQUERNASO_WORKING_FN* table, void* stmt, bool& started)
{
    const bool first = !started;
    started = true;
    return DBStatus(first ? table->pfPreFetchStmt(stmt) : table->pfFetchStmt(stmt));
}

} // namespace

// CIntervalRowReader takes these as columns 1 to 14, and name, status and meta as 15 to 17; a
// column added or moved here must be moved in its constructor too.
#define ZERC_INTERVAL_COLUMNS                                                                                   \
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "           \
    "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, " \
    "cameratimezone, cameradlsaving, isrecording"
const char* const kIntervalSelect = ZERC_INTERVAL_COLUMNS " FROM timeinterval";
const char* const kIntervalTextsSelect = ZERC_INTERVAL_COLUMNS ", name, status, meta FROM timeinterval";
#undef ZERC_INTERVAL_COLUMNS
// The CASE makes column 12 a text, '1' while endcameratime is NULL and '0' once it is set, which
// GetMediaFileList turns into isRecording.
const char* const kMediaFileSelect =
    "SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, filesize, CASE WHEN endcameratime IS "
    "NULL THEN '1' ELSE '0' END FROM mediafilediskmap";

// Logs the rows that fail kPageableStart, at most 100 for each query. Two memories keep this cheap
// and quiet: m_looked skips the query while the file's modification time and size are unchanged
// for the same table and scope, and m_logged stops a row from being logged again after the file
// did change.
void CUnpageableRows::Report(const TQUERNASO_WORKING_FN* fn, void* connection, const std::string& database,
                             const char* table, const std::string& scope, const char* who)
{
    struct stat st {};
    if (!connection || ::stat(database.c_str(), &st) != 0)
        return;
    const std::pair<int64_t, int64_t> stamp{int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                                            int64_t(st.st_size)};
    // emplace leaves an existing stamp in place, so its result tells a first look from a repeated
    // one. The stamp is stored before the query runs, so a query that fails is not repeated until
    // the file changes.
    auto looked = m_looked.emplace(database + '\n' + table + '\n' + scope, stamp);
    if (!looked.second) {
        if (looked.first->second == stamp)
            return;
        looked.first->second = stamp;
    }
    const bool files = std::strcmp(table, "mediafilediskmap") == 0;
    // The stored values as SQL writes them (NULL, 'text', X'blob'), cut short: they came from outside.
    const std::string sql = std::string("SELECT ") + (files ? "mfserial" : "intervalserial") +
                            ", substr(quote(startrecordtime), 1, 40), substr(quote(startrecordtimemsec), 1, 40) FROM " +
                            table + " WHERE " + (scope.empty() ? std::string() : scope + " AND ") + "NOT " +
                            kPageableStart + " LIMIT 100";
    void* stmt = nullptr;
    if (ZERC_FAILED(DBStatus(fn->pfCreateStmt(connection, &stmt))) || !stmt)
        return;
    if (!ZERC_FAILED(DBStatus(fn->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) &&
        !ZERC_FAILED(DBStatus(fn->pfRunStmt(stmt)))) {
        uint64_t serial = 0;
        const char* sec = nullptr;
        const char* ms = nullptr;
        fn->pfBindResultCol(stmt, 1, ZERC_DB_COL_INT64, 0, &serial);
        fn->pfBindResultCol(stmt, 2, ZERC_DB_COL_TEXT, 0, &sec);
        fn->pfBindResultCol(stmt, 3, ZERC_DB_COL_TEXT, 0, &ms);
        bool started = false;
        while (MoreRows(Fetch(fn, stmt, started))) {
            // The key leaves out the scope, so a row met under two scopes is logged once.
            if (!m_logged.insert(database + '\n' + table + '\n' + std::to_string(serial)).second)
                continue;
            ZERC_LOG_WARNING("%s - DB: %s %s row %llu passed over: its record start (%s, %s) is not a time to page on",
                             who, database.c_str(), table, (unsigned long long)serial, sec ? sec : "?",
                             ms ? ms : "?");
        }
    }
    fn->pfReleaseStmt(&stmt);
}

// Binds the reader's fields as the targets of the result columns, so every fetch overwrites them.
// The reader must therefore stay at its address, and alive, for as long as rows are fetched from
// the statement.
CIntervalRowReader::CIntervalRowReader(const TQUERNASO_WORKING_FN* table, void* stmt, const std::string& database,
                                       bool offsetForm, bool withTexts, bool formColumn)
    : m_table(table), m_stmt(stmt), m_database(database), m_offsetForm(offsetForm), m_withTexts(withTexts),
      m_formColumn(formColumn)
{
    // The zone columns are read as 32 and 16 bits as stored.
    auto bind = [&](uint32_t column, uint32_t kind, void* to) { table->pfBindResultCol(stmt, column, kind, 0, to); };
    bind(1, ZERC_DB_COL_INT32, &m_serial);
    // m_v[0] to m_v[3] hold record start and end as seconds and milliseconds, m_v[4] to m_v[7] the
    // camera times in the same order; Next unpacks them by these indexes.
    for (uint32_t i = 0; i < 4; ++i)
        bind(2 + i, ZERC_DB_COL_INT32, &m_v[i]);
    bind(6, ZERC_DB_COL_INT32, &m_recordZone);
    bind(7, ZERC_DB_COL_INT16, &m_recordDaylight);
    for (uint32_t i = 0; i < 4; ++i)
        bind(8 + i, ZERC_DB_COL_INT32, &m_v[4 + i]);
    bind(12, ZERC_DB_COL_INT32, &m_cameraZone);
    bind(13, ZERC_DB_COL_INT16, &m_cameraDaylight);
    bind(14, ZERC_DB_COL_INT16, &m_recording);
    if (withTexts) {
        bind(15, ZERC_DB_COL_TEXT, &m_name);
        bind(16, ZERC_DB_COL_INT32, &m_textStatus);
        bind(17, ZERC_DB_COL_TEXT, &m_meta);
    }
    // The form column comes right after the others: 18 behind the three texts, 15 without them.
    if (formColumn)
        bind(withTexts ? 18 : 15, ZERC_DB_COL_INT64, &m_version);
}

// Fetches into the bound fields and builds a fresh row from them. On false, m_status keeps whether
// the rows ended or the fetch failed, and `row` is left as it was.
bool CIntervalRowReader::Next(tZercQueryFullTimeIntervalInfo& row)
{
    m_status = Fetch(m_table, m_stmt, m_started);
    if (!MoreRows(m_status))
        return false;
    // With a form column each row decides for itself: version 12 is read in offset form, version
    // 11 is not. Otherwise the one flag given to the constructor holds for every row.
    const bool offsetForm = m_formColumn ? m_version > 11 : m_offsetForm;
    row = tZercQueryFullTimeIntervalInfo();
    row.database = m_database;
    SetZoneColumns(offsetForm, m_recordZone, m_recordDaylight, row.startRecord);
    SetZoneColumns(offsetForm, m_cameraZone, m_cameraDaylight, row.startCamera);
    // The copies give both ends the zone values of their starts, so they must come after
    // SetZoneColumns; the times are filled in below.
    row.endRecord = row.startRecord;
    row.endCamera = row.startCamera;
    row.startRecord.dwSec = m_v[0];
    row.startRecord.dwMSec = m_v[1];
    row.endRecord.dwSec = m_v[2];
    row.endRecord.dwMSec = m_v[3];
    row.startCamera.dwSec = m_v[4];
    row.startCamera.dwMSec = m_v[5];
    row.endCamera.dwSec = m_v[6];
    row.endCamera.dwMSec = m_v[7];
    row.intervalSerial = m_serial;
    row.isRecording = m_recording;
    if (m_withTexts) {
        row.intervalID = m_serial;
        auto text = [](const char* t) {
            // A NULL column becomes an empty text, and a longer one is cut to
            // ZERC_INTERVAL_TEXT_FIELD bytes.
            return t ? std::string(t, std::min<size_t>(std::strlen(t), ZERC_INTERVAL_TEXT_FIELD)) : std::string();
        };
        row.name = text(m_name);
        row.meta = text(m_meta);
        row.status = m_textStatus;
    }
    return true;
}

// Takes the columns of kMediaFileSelect, or the same list without filesize; the recording text is
// then column 11 instead of 12.
CMediaFileRowReader::CMediaFileRowReader(const TQUERNASO_WORKING_FN* table, void* stmt, bool withSize)
    : m_table(table), m_stmt(stmt), m_withSize(withSize)
{
    const uint32_t numbers = withSize ? 9 : 8;
    table->pfBindResultCol(stmt, 1, ZERC_DB_COL_INT64, 0, &m_row.serial);
    table->pfBindResultCol(stmt, 2, ZERC_DB_COL_TEXT, 0, &m_row.pathname);
    for (uint32_t i = 0; i < numbers; ++i)
        table->pfBindResultCol(stmt, 3 + i, ZERC_DB_COL_INT32, 0, &m_v[i]);
    table->pfBindResultCol(stmt, 3 + numbers, ZERC_DB_COL_TEXT, 0, &m_row.recording);
}

// The row handed out holds the fetched pathname and recording as pointers, not as copies, so use
// them before the next fetch or the statement's release.
bool CMediaFileRowReader::Next(MediaFileRow& row)
{
    m_status = Fetch(m_table, m_stmt, m_started);
    if (!MoreRows(m_status))
        return false;
    m_row.startRecord = {m_v[0], m_v[1]};
    m_row.endRecord = {m_v[2], m_v[3]};
    m_row.startCamera = {m_v[4], m_v[5]};
    m_row.endCamera = {m_v[6], m_v[7]};
    m_row.fileSize = m_withSize ? m_v[8] : 0;
    row = m_row;
    return true;
}

// Calls `take` with the first row, or with NULL when the query ran but matched nothing; after a
// failed step `take` is not called at all. The row and its texts are good only during that call,
// since the statement is released right after. An empty result returns ZERC_DB_NO_MORE_ROWS, so
// callers must not expect plain success there.
ZRESULT FirstMediaFileRow(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& database,
                          const std::string& sql, const char* who, const std::function<void(const MediaFileRow*)>& take,
                          const int64_t* values, int count)
{
    void* stmt = nullptr;
    ZRESULT sc = DBStatus(table->pfCreateStmt(connection, &stmt));
    if (ZERC_FAILED(sc) || !stmt) {
        ZERC_LOG_WARNING("%s - DB: %s pfCreateStmt failed: %x", who, database.c_str(), unsigned(sc));
        return ZERC_FAILED(sc) ? sc : E_ZERC_NOT_FOUND;
    }
    sc = DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()));
    // SQL parameters count from 1, so values[0] goes to the first placeholder; a failed bind ends
    // the loop and the statement is not run.
    for (int i = 0; i < count && !ZERC_FAILED(sc); ++i)
        sc = DBStatus(table->pfBindParam(stmt, uint32_t(i + 1), ZERC_DB_COL_INT64, 0, &values[i]));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("%s - DB: %s pfPrepareStmt failed: %x", who, database.c_str(), unsigned(sc));
    } else if (ZERC_FAILED(sc = DBStatus(table->pfRunStmt(stmt)))) {
        ZERC_LOG_WARNING("%s - DB: %s pfRunStmt failed: %x", who, database.c_str(), unsigned(sc));
    } else {
        CMediaFileRowReader rows(table, stmt);
        MediaFileRow row;
        const bool found = rows.Next(row);
        sc = rows.Status();
        if (found)
            take(&row);
        else if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("%s - DB: %s pfPreFetchStmt failed: %x", who, database.c_str(), unsigned(sc));
        else
            take(nullptr);
    }
    table->pfReleaseStmt(&stmt);
    return sc;
}

// Compares texts, so a date counts as today only in the exact form that GetTodayString writes.
bool IsToday(const std::string& date)
{
    return date == GetTodayString();
}

// Runs todaySql on databases whose file stem is today's date and otherSql on the rest. A database
// that gives no connection or statement is skipped, so success does not mean that every one was
// read. Rows are added to what `list` already holds, and the sort and the empty test cover those
// too.
ZRESULT GetIntervalList(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                        const std::string& todaySql, const std::string& otherSql,
                        std::vector<tZercQueryTimeIntervalInfo>& list, bool ascending)
{
    std::vector<tZercQueryTimeIntervalInfo> todayRows;
    for (const fs::path& database : databases) {
        const bool today = IsToday(database.stem().string());
        const std::string& sql = today ? todaySql : otherSql;
        ConnectionStatementKeeper keeper(table, database.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        // The zone form belongs to one database, so it is asked again for each.
        const bool offsetForm = IsTZDSOffsetDB(table, keeper.GetConnection());
        table->pfPrepareStmt(stmt, sql.c_str(), sql.size());
        table->pfRunStmt(stmt);
        CIntervalRowReader rows(table, stmt, database.string(), offsetForm);
        for (tZercQueryFullTimeIntervalInfo row; rows.Next(row);)
            (today ? todayRows : list).push_back(row);
    }
    // Today's rows join behind those of the other days, wherever today's database stood in
    // `databases`.
    list.insert(list.end(), todayRows.begin(), todayRows.end());
    if (list.empty())
        return E_ZERC_NOT_FOUND;
    SortByStart(list, ascending);
    return ZERC_OK;
}

// Collects the media files of all given databases, adding to what `list` holds. A database that
// cannot be opened or queried is passed over, as is a row whose path does not resolve, so only an
// empty list is reported as an error.
ZRESULT GetMediaFileList(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                         const std::string& sql, std::vector<t_retrival_file_result_V2>& list, bool ascending)
{
    for (const fs::path& database : databases) {
        ConnectionStatementKeeper keeper(table, database.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        if (ZERC_FAILED(DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) ||
            ZERC_FAILED(DBStatus(table->pfRunStmt(stmt))))
            continue;
        CMediaFileRowReader rows(table, stmt);
        CRowMediaPaths paths(database);
        for (MediaFileRow m; rows.Next(m);) {
            // A row without a path names no file; the recording text is tested because its first
            // character is read below.
            if (!m.pathname || !*m.pathname || !m.recording) {
                ZERC_LOG_WARNING("GetMediaFileList - MediaFile PathName or pszIsRecording is NULL");
                continue;
            }
            t_retrival_file_result_V2 row;
            fs::path file;
            if (paths.Resolve(m.pathname, file) != ZERC_OK)
                continue;
            row.path = file.string();
            row.startRecord = m.startRecord;
            row.endRecord = m.endRecord;
            row.startCamera = m.startCamera;
            row.endCamera = m.endCamera;
            row.fileSize = m.fileSize;
            row.isRecording = m.recording[0] != '0';
            list.push_back(row);
        }
    }
    if (list.empty())
        return E_ZERC_NOT_FOUND;
    // Only the record start is compared and std::sort is not stable, so files with equal starts
    // may come out in either order.
    std::sort(list.begin(), list.end(), ascending ? MediaFileCompareWithAscending : MediaFileCompareWithDescending);
    return ZERC_OK;
}

// Seconds decide first, then milliseconds: 10 s 900 ms sorts before 11 s 100 ms.
bool MediaFileCompareWithAscending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b)
{
    return StartsBefore(a.startRecord, b.startRecord);
}

// Swaps the arguments instead of negating the ascending test: a negation would be true for equal
// starts, which breaks the strict ordering std::sort requires.
bool MediaFileCompareWithDescending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b)
{
    return StartsBefore(b.startRecord, a.startRecord);
}

}}}} // namespace KRVN::SDK::Zerc::Utility
