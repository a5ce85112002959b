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
#include <chrono>
#include <cstdio>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

// Turns a time window into a sequence of media files in two steps. NextInterval of a retriever
// picks a recording interval and leaves an object for it in m_interval, whose Next then hands out
// that interval's files; a null m_interval means that none was found. CFileRetriever and
// CTimeInterval remember the start last taken and feed it to the next query, while
// CAdvTimeInterval loads its list once and moves a cursor. A local-time window is converted to UTC
// anew for each interval, with that interval's zone. DeriveRetrievalKey stands apart and keeps the
// first 16 of the 20 SHA-1 bytes.
std::vector<uint8_t> DeriveRetrievalKey(const uint8_t* key, uint32_t length)
{
    uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(key, length, digest);
    return std::vector<uint8_t>(digest, digest + 16);
}

namespace RetrieveFile {

namespace {


// The day database of each date, else its protected database; no metadata databases.
const Utility::t_get_db_files_option kAscending{true, false, true, true, false};
// Only the first flag differs from kAscending; CFileRetriever::NextInterval picks one of the two
// by m_backward.
const Utility::t_get_db_files_option kDescending{false, false, true, true, false};

// The result is cut at 127 characters. The longest order clause built here, with DESC twice and
// the limit, has 63.
std::string Format(const char* format, const char* a, const char* b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Copies the zone fields only; tStart and tEnd are left to the caller, which sets them itself.
void SetZone(TZERC_TIMEINTERVAL_TZDS& to, const TZERC_TIMEPOINT_TZDS& zone)
{
    to.wTimeZoneIndex = zone.wTimeZoneIndex;
    to.wDaylightSavingHours = zone.wDaylightSavingHours;
    to.nTimeZoneOffset = zone.nTimeZoneOffset;
    to.sDaylightSavingOffset = zone.sDaylightSavingOffset;
    to.bOffsetFormGiven = zone.bOffsetFormGiven;
    to.byReserved = 0;
}

} // namespace

std::string MediaFileQuerySQLCmdGen(const std::string& head, const std::string& tail, bool camera, bool offsetForm,
                                    bool backward, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                    const TZERC_TIMEPOINT* after, uint32_t serial)
{
    // A file still being written reaches up to now (on the camera clock with the camera flag).
    std::string openFile;
    // When the clock cannot be read, openFile stays empty and the condition is built without a
    // clause for unfinished files.
    uint32_t now = 0;
    if (Utility::GetUTCTime(now)) {
        char text[96];
        // The camera form moves "now" by the distance between the file's two clocks. With now
        // 1000, a record start of 900 and a camera start of 930 it gives 1030.
        std::snprintf(text, sizeof text, "%u%s", now, camera ? " - startrecordtime + startcameratime" : "");
        std::string expression = text;
        Utility::SQLCmdTimeTransGen(expression, camera, false, offsetForm);
        char condition[160];
        std::snprintf(condition, sizeof condition, "((endcameratime IS NULL) AND (%s >= %u))", expression.c_str(),
                      start.dwSec);
        openFile = condition;
    }
    std::string condition, closed;
    // A null `after` means no paging point: CAdvTimeInterval passes null to get the whole list,
    // CTimeInterval passes the start of its last file.
    Utility::SQLCmdCondGen(condition, closed, camera, false, offsetForm, backward, start, end, openFile, after);
    char serialText[40];
    // The text opens and closes with AND because it stands between the window condition and
    // kPageableStart.
    std::snprintf(serialText, sizeof serialText, " AND intervalserial = %u AND ", serial);
    condition += serialText;
    condition += Utility::kPageableStart;
    std::string statement;
    Utility::QuerySQLCmdGen(head, condition, tail, statement);
    return statement;
}

namespace {

// MediaFileQuerySQLCmdGen's text with the window, "now" and the paging point as the parameters of
// Utility::BoundParameter: the same text for every row of an interval, so that the connection runs it
// again without compiling it.
std::string MediaFileBoundSQLGen(const std::string& head, const std::string& tail, bool camera, bool offsetForm,
                                 bool backward, bool paging, uint32_t serial)
{
    // Numbered SQL parameters count from 1 and the Utility constants from 0, so index 0 is written
    // as ?1.
    const std::string now = "?" + std::to_string(Utility::kBoundNow + 1);
    const std::string start = "?" + std::to_string(Utility::kBoundStartSec + 1);
    std::string expression = now + (camera ? " - startrecordtime + startcameratime" : "");
    Utility::SQLCmdTimeTransGen(expression, camera, false, offsetForm);
    const std::string openFile = "((endcameratime IS NULL) AND (" + expression + " >= " + start + "))";
    std::string condition;
    Utility::SQLCmdBoundCondGen(condition, camera, false, offsetForm, backward, openFile, paging);
    // The serial is part of the text and not a parameter. A text therefore belongs to one
    // interval, which fits the cache in CTimeInterval, whose serial is set once in the
    // constructor.
    condition += " AND intervalserial = " + std::to_string(serial) + " AND ";
    condition += Utility::kPageableStart;
    std::string statement;
    Utility::QuerySQLCmdGen(head, condition, tail, statement);
    return statement;
}

} // namespace

// ---- CTimeInterval

CTimeInterval::CTimeInterval(const TQUERNASO_WORKING_FN* table, const std::string& database, uint32_t serial,
                             const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                             const TZERC_TIMEPOINT_TZDS& recordZone, const TZERC_TIMEPOINT_TZDS& cameraZone,
                             bool camera, bool backward, bool checkFirstUnit, Utility::CUnpageableRows& skipped)
    : m_table(table), m_database(database), m_serial(serial), m_start(start), m_end(end), m_recordZone(recordZone),
      m_cameraZone(cameraZone), m_camera(camera), m_backward(backward), m_checkFirstUnit(checkFirstUnit),
      m_connection(table, database), m_skipped(skipped),
      m_offsetForm(Utility::IsTZDSOffsetDB(table, m_connection.GetConnection())),
      m_paths(std::make_shared<Utility::CRowMediaPaths>(database))
{
}

// With a batch above 1 the files come from m_ahead, which is refilled only once it is empty;
// otherwise each call runs one query. Both ways end in m_pending, and an empty m_pending is the
// end of the interval.
ZRESULT CTimeInterval::Next(t_retrival_file_result& file)
{
    if (m_batch > 1) {
        if (m_ahead.empty())
            ReadBatch();
        if (!m_ahead.empty()) {
            m_pending = std::move(m_ahead.front());
            m_ahead.pop_front();
        }
    } else {
        NextMediaFile();
    }
    if (!m_pending)
        return E_ZERC_END_OF_SEQUENCE;
    // The assignment below overwrites the whole result, so the caller's newInterval is saved first
    // and put back after it.
    const uint8_t newInterval = file.newInterval;
    file = *m_pending;
    file.newInterval = newInterval;
    file.checkFirstUnit = m_checkFirstUnit;
    // NextMediaFile does not clear m_pending when it finds no row. Without this reset the last
    // file would be handed out again and again instead of the end.
    m_pending.reset();
    return ZERC_OK;
}

void CTimeInterval::ReadBatch()
{
    // The same row queries one by one, inside one deferred read transaction: the first takes the read
    // lock (and looks for a crash's journal), the end lets it go. A writer's commit waits meanwhile, so
    // the batch is short in files and in time and never outlives this call.
    void* connection = m_connection.GetConnection();
    static const char kBegin[] = "BEGIN DEFERRED";
    static const char kEnd[] = "COMMIT";
    // The transaction is optional: without a connection, without pfExecute or after a failed BEGIN
    // the batch still reads its rows, each query on its own. The length leaves out the terminating
    // zero.
    const bool transaction = connection && m_table->pfExecute &&
                             !ZERC_FAILED(Utility::DBStatus(m_table->pfExecute(connection, kBegin, sizeof kBegin - 1)));
    const auto until = std::chrono::steady_clock::now() + m_batchLongest;
    // The time is checked after a file has been stored, so even a very short limit lets each batch
    // deliver a file if one is left.
    for (uint32_t i = 0; i < m_batch; ++i) {
        NextMediaFile();
        // Set only after the first row, so that the first query of a batch still reports
        // unpageable rows and the following ones leave it out.
        m_locked = transaction;
        if (!m_pending)
            break;
        // The move leaves m_pending empty, so a following query that finds nothing is seen as the
        // end and not as the previous file.
        m_ahead.push_back(std::move(m_pending));
        if (std::chrono::steady_clock::now() >= until)
            break;
    }
    // Cleared before the commit, so that the first query of the next batch looks at the rows
    // again.
    m_locked = false;
    if (transaction && ZERC_FAILED(Utility::DBStatus(m_table->pfExecute(connection, kEnd, sizeof kEnd - 1)))) {
        // In SQLite a failed COMMIT can leave the transaction open, and with it the read lock. The
        // rollback ends it, and the files already in m_ahead stay usable.
        static const char kRollback[] = "ROLLBACK";
        ZERC_LOG_WARNING("CTimeInterval::ReadBatch - DB: %s ending the read transaction failed", m_database.c_str());
        m_table->pfExecute(connection, kRollback, sizeof kRollback - 1);
    }
}

void CTimeInterval::NextMediaFile()
{
    // A row whose file lies outside the storage is passed over: the walk goes on after its start.
    while (NextMediaFileRow()) {
    }
}

// True means that a row was found and passed over, so the caller asks again. False covers a file
// placed in m_pending as well as no row or no connection; Next tells these apart by m_pending.
bool CTimeInterval::NextMediaFileRow()
{
    void* connection = m_connection.GetConnection();
    if (!connection)
        return false;
    // Under a batch's read lock the database cannot change: its rows were looked at once.
    if (!m_locked)
        m_skipped.Report(m_table, connection, m_database, "mediafilediskmap",
                         "intervalserial = " + std::to_string(m_serial), "CTimeInterval::NextMediaFile");
    const char* direction = m_backward ? "DESC" : "ASC";
    const std::string order = Format("ORDER BY startrecordtime %s, startrecordtimemsec %s LIMIT 1", direction, direction);
    std::string sql;
    int64_t values[Utility::kBoundParameters] = {};
    int count = 0;
    uint32_t now = 0;
    // Bound values need both pfBindParam and a readable clock. Failing either, the statement is
    // written out with its numbers for this one row.
    if (m_table->pfBindParam && Utility::GetUTCTime(now)) {
        // One text for all the rows of the interval, values bound: a walk over a day of files compiles it
        // once instead of once a file.
        const bool paging = Utility::BoundWindowPaging(&m_lastStart);
        // Two texts are kept, without and with the paging condition, each built on first use. The
        // values are filled again for each row, since "now" and m_lastStart move on while the text
        // stays.
        std::string& text = m_boundText[paging ? 1 : 0];
        if (text.empty())
            text = MediaFileBoundSQLGen(Utility::kMediaFileSelect, order, m_camera, m_offsetForm, m_backward, paging,
                                        m_serial);
        sql = text;
        Utility::BoundWindowValues(m_start, m_end, &m_lastStart, now, values);
        count = Utility::BoundParameterCount(paging, true);
    } else {
        sql = MediaFileQuerySQLCmdGen(Utility::kMediaFileSelect, order, m_camera, m_offsetForm, m_backward, m_start,
                                      m_end, &m_lastStart, m_serial);
    }
    bool skipped = false;
    Utility::FirstMediaFileRow(
        m_table, connection, m_database, sql, "CTimeInterval::NextMediaFile", [&](const Utility::MediaFileRow* row) {
            if (!row)
                return;
            if (!row->pathname || !*row->pathname || !row->recording) {
                ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - pszPathName or pszIsRecording is NULL");
                return;
            }
            // Every file switch of a playback passes here: a detail for debugging, not a state change.
            ZERC_LOG_DEBUG("CTimeInterval::NextMediaFile - MediaFilePathname: %s IsRecording: %s", row->pathname,
                           row->recording);
            fs::path path;
            // A path that does not resolve only marks the row; the rest of the block still runs,
            // because the start of the row is needed below.
            skipped = m_paths->Resolve(row->pathname, path) != ZERC_OK;
            auto file = std::make_shared<t_retrival_file_result>();
            file->pathname = path.string();
            file->record.tStart = row->startRecord;
            file->record.tEnd = row->endRecord;
            file->camera.tStart = row->startCamera;
            file->camera.tEnd = row->endCamera;
            SetZone(file->record, m_recordZone);
            SetZone(file->camera, m_cameraZone);
            // The column is text: a first character '0' means finished, another one means still
            // recording.
            file->isRecording = row->recording[0] != '0';
            file->fileSize = row->fileSize;
            // Moved on for a skipped row too. Otherwise the next query would find the same row
            // again and the loop in NextMediaFile would not end.
            m_lastStart = file->record.tStart;
            if (!skipped)
                m_pending = std::move(file);
        },
        values, count);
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

void CFileRetriever::NextInterval()
{
    // Cleared first, so that each early return below leaves no interval, which is how the end of
    // the walk shows.
    m_interval.reset();
    // 1. The day databases of the date window (every date with camera times).
    const Utility::t_get_db_files_option& option = m_backward ? kDescending : kAscending;
    // The list is read anew on each call, so a day database created during the walk can still be
    // found.
    std::vector<fs::path> databases;
    ZRESULT sc;
    if (m_camera) {
        sc = Utility::GetDBList(m_database, m_table, m_location, option, databases);
    } else {
        std::string first, last;
        Utility::WindowDateRange(m_start.dwSec, m_end.dwSec, m_local, first, last);
        sc = Utility::GetDBList(m_database, m_table, m_location, option, first, last, databases);
    }
    if (sc != ZERC_OK)
        return;

    // 2. The next interval of each database after the one last taken, both zone forms.
    const char* direction = m_backward ? "DESC" : "ASC";
    const std::string tail = Format("ORDER BY startrecordtime %s, startrecordtimemsec %s LIMIT 1", direction, direction);
    std::string texts[4]; // index form today, index form other days, seconds form today, seconds form other days
    // The texts depend only on the zone form and on whether the database is today's, so four are
    // built once and shared by all databases. Seconds form for another day is 1 * 2 + 1, index 3.
    for (int form = 0; form < 2; ++form) {
        std::string condition[2];
        Utility::QueryIntervalSQLCmdCondGen(condition[0], condition[1], m_camera, m_local, form == 1, m_backward, m_start,
                                            m_end, &m_lastIntervalStart);
        for (int closed = 0; closed < 2; ++closed)
            Utility::QuerySQLCmdGen(Utility::kIntervalSelect,
                                    condition[closed] + " AND " + Utility::kPageableStart, tail,
                                    texts[form * 2 + closed]);
    }

    // 3. One candidate per database.
    std::vector<Utility::tZercQueryTimeIntervalInfo> candidates, today;
    for (const fs::path& database : databases) {
        Utility::ConnectionStatementKeeper keeper(m_table, database.string());
        // A database that cannot be opened or queried is left out, and the others still compete
        // for the next interval.
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        // The stem of the file name is compared with today's date string; today's database gets
        // its own condition and its own candidate list.
        const bool isToday = database.stem().string() == Utility::GetTodayString();
        const bool offsetForm = Utility::IsTZDSOffsetDB(m_table, keeper.GetConnection());
        const std::string& sql = texts[(offsetForm ? 2 : 0) + (isToday ? 0 : 1)];
        m_skipped.Report(m_table, keeper.GetConnection(), database.string(), "timeinterval", std::string(),
                         "CFileRetriever::NextInterval");
        if (ZERC_FAILED(Utility::DBStatus(m_table->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) ||
            ZERC_FAILED(Utility::DBStatus(m_table->pfRunStmt(stmt)))) {
            ZERC_LOG_WARNING("CFileRetriever::NextInterval - query day database: %s failed", database.c_str());
            continue;
        }
        Utility::CIntervalRowReader rows(m_table, stmt, database.string(), offsetForm);
        // The statement carries LIMIT 1, so a database adds no more than its first interval after
        // the paging point.
        for (Utility::tZercQueryFullTimeIntervalInfo row; rows.Next(row);)
            (isToday ? today : candidates).push_back(row);
    }
    // Today's rows go last, so on equal starts an interval from another day's database is taken
    // before today's.
    candidates.insert(candidates.end(), today.begin(), today.end());
    if (candidates.empty())
        return;
    // 4. The earliest (latest backwards); equal starts keep the database order.
    Utility::SortByStart(candidates, !m_backward);
    // 5. It becomes the current interval.
    const Utility::tZercQueryTimeIntervalInfo& c = candidates.front();
    // The paging point for the next call. The candidates not chosen are dropped here, and the next
    // call queries the databases again from this start.
    m_lastIntervalStart = {c.startRecord.dwSec, c.startRecord.dwMSec};
    // Converted in copies: m_start and m_end stay in local time, because the next interval may
    // have another zone. The zone follows the clock the window is meant in, camera or record.
    TZERC_TIMEPOINT start = m_start, end = m_end;
    if (m_local) {
        const TZERC_TIMEPOINT_TZDS& zone = m_camera ? c.startCamera : c.startRecord;
        start.dwSec = Utility::ToUTCTime(start.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
        end.dwSec = Utility::ToUTCTime(end.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
    }
    m_interval = std::make_shared<CTimeInterval>(m_table, c.database, c.intervalSerial, start, end, c.startRecord, c.startCamera,
                                                 m_camera, m_backward,
                                                 Utility::IsNeedCheckFirstUnitSec(m_table, c.database), m_skipped);
    // Each interval is a new object, so the batch settings have to be handed to it again.
    m_interval->SetReadBatch(m_batch, m_batchLongest);
}

// ---- CAdvTimeInterval

CAdvTimeInterval::CAdvTimeInterval(const TQUERNASO_WORKING_FN* table, const std::string& database, uint32_t serial,
                                   const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                   const TZERC_TIMEPOINT_TZDS& recordZone, const TZERC_TIMEPOINT_TZDS& cameraZone,
                                   bool camera, bool backward, bool checkFirstUnit, Utility::CUnpageableRows& skipped)
    : m_recordZone(recordZone), m_cameraZone(cameraZone), m_checkFirstUnit(checkFirstUnit)
{
    // The zone form must be known before the statement is built. The inner block ends the use of
    // this connection before GetMediaFileList goes to the database by its path.
    bool offsetForm = false;
    {
        Utility::ConnectionKeeper keeper(table, database);
        offsetForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
        skipped.Report(table, keeper.GetConnection(), database, "timeinterval", std::string(), "CAdvTimeInterval");
        skipped.Report(table, keeper.GetConnection(), database, "mediafilediskmap",
                       "intervalserial = " + std::to_string(serial), "CAdvTimeInterval");
    }
    const char* direction = backward ? "DESC" : "ASC";
    // No paging point and no LIMIT: one statement brings all files of the interval. Files added to
    // the database later do not appear in this list.
    const std::string sql =
        MediaFileQuerySQLCmdGen(Utility::kMediaFileSelect, Format("ORDER BY startrecordtime %s, startrecordtimemsec %s", direction,
                                                    direction),
                                camera, offsetForm, backward, start, end, nullptr, serial);
    // Ascending whatever the direction: the list-mode callers import files in recording order.
    Utility::GetMediaFileList(table, {fs::path(database)}, sql, m_files, true);
}

// Fills the fields one by one and leaves newInterval untouched, as CTimeInterval::Next does. Past
// the end each further call gives the end again, since the cursor stays put.
ZRESULT CAdvTimeInterval::Next(t_retrival_file_result& file)
{
    if (m_cursor >= m_files.size())
        return E_ZERC_END_OF_SEQUENCE;
    // The cursor moves on with the read, so each row is handed out once.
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
    // The interval query polls today's databases again for intervals after the last one it gave.
    m_intervals.Walk().ExtraConditions().push_back(Utility::kPageableStart);
    TZERC_OPER_BOUNDARY window{};
    window.wSize = ZERC_SIZE_OPER_BOUNDARY;
    window.tStart = m_start;
    window.tEnd = m_end;
    window.bCameraTime = camera;
    window.bLocalTime = local;
    // A failed Init is not raised from the constructor. It is kept here, and NextInterval then
    // gives no interval, so the walk is simply empty.
    m_initialised = m_intervals.Init(&window) == ZERC_OK;
}

void CCurrentFileRetriever::NextInterval()
{
    // As in CFileRetriever, the old interval goes first, so that each return below leaves none.
    m_interval.reset();
    if (!m_initialised)
        return;
    Utility::tZercQueryTimeIntervalInfo row;
    // Each status other than ZERC_OK, an error as well as the end, leaves this call without an
    // interval.
    if (m_intervals.Next(row) != ZERC_OK)
        return;
    // The interval query gets the window in the caller's clock, the file query gets it in UTC. The
    // conversion waits for the row because the zone comes from it.
    TZERC_TIMEPOINT start = m_start, end = m_end;
    if (m_local) {
        const TZERC_TIMEPOINT_TZDS& zone = m_camera ? row.startCamera : row.startRecord;
        start.dwSec = Utility::ToUTCTime(start.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
        end.dwSec = Utility::ToUTCTime(end.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset);
    }
    // The constructor already runs the file query, so the cost of listing the interval falls here
    // and Next only steps through memory.
    m_interval = std::make_shared<CAdvTimeInterval>(m_table, row.database, row.intervalSerial, start, end,
                                                    row.startRecord, row.startCamera, m_camera, m_backward,
                                                    Utility::IsNeedCheckFirstUnitSec(m_table, row.database), m_skipped);
}

} // namespace RetrieveFile
}}} // namespace KRVN::SDK::Zerc
