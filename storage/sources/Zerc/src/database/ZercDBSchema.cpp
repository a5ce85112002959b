// Day-database schema, its creation and the library's name constants.
#include "ZercDBSchema.h"

#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"

#include <boost/filesystem.hpp>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

#define ZERC_MEDIAFILEDISKMAP_COLUMNS                                                                          \
    "(mfserial INTEGER PRIMARY KEY  AUTOINCREMENT, intervalserial NUMERIC, pathname TEXT, startrecordtime "   \
    "NUMERIC, startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, "                 \
    "s_startrecordtime NUMERIC, s_endrecordtime NUMERIC, startcameratime NUMERIC, startcameratimemsec "        \
    "NUMERIC, endcameratime NUMERIC, endcameratimemsec NUMERIC, filesize NUMERIC, diskfilesize NUMERIC, "      \
    "locationid NUMERIC, storageid NUMERIC, metahash BLOB, protectiontime NUMERIC, recgroupid NUMERIC)"
#define ZERC_TIMEINTERVAL_COLUMNS                                                                              \
    "(intervalserial INTEGER PRIMARY KEY  AUTOINCREMENT, startrecordtime NUMERIC, startrecordtimemsec "        \
    "NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, recordtimezone NUMERIC, recorddlsaving "       \
    "NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime NUMERIC, "                   \
    "endcameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, locationid NUMERIC, "          \
    "isrecording NUMERIC, recordtimeadjust NUMERIC, cameratimeadjust NUMERIC, s_startrecordtime NUMERIC, "     \
    "s_endrecordtime NUMERIC, recgroupid NUMERIC, name TEXT, status NUMERIC, meta TEXT, protectedid TEXT)"
#define ZERC_EVENT_COLUMNS                                                                                     \
    "(eventserial INTEGER PRIMARY KEY  AUTOINCREMENT, intervalserial NUMERIC, mfserial NUMERIC, locationid "   \
    "NUMERIC, recordtime NUMERIC, recordtimemsec NUMERIC, recordtimezone NUMERIC, recorddlsaving NUMERIC, "    \
    "cameratime NUMERIC, cameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, eventid "     \
    "NUMERIC, value TEXT)"
#define ZERC_INFO_COLUMNS "(key TEXT, value TEXT)"

const char* const aszCreateDBCmd[kCreateDBCmdCount] = {
    ("CREATE TABLE mediafilediskmap" ZERC_MEDIAFILEDISKMAP_COLUMNS),
    ("CREATE TABLE timeinterval" ZERC_TIMEINTERVAL_COLUMNS),
    ("CREATE TABLE event" ZERC_EVENT_COLUMNS),
    ("CREATE TABLE info" ZERC_INFO_COLUMNS),
};
const ZRESULT ascCreateDBErrorCode[kCreateDBCmdCount] = {
    E_ZERC_CREATE_TABLE_MEDIAFILEDISKMAP, E_ZERC_CREATE_TABLE_TIMEINTERVAL, E_ZERC_CREATE_TABLE_EVENT,
    E_ZERC_CREATE_TABLE_INFO};

const char* const aszCreateSQLiteIDXCmd[kCreateIDXCmdCount] = {
    "CREATE INDEX idx_tiv_intervalserial ON timeinterval (intervalserial ASC)",
    "CREATE INDEX idx_tiv_isrecording ON timeinterval (isrecording ASC)",
    "CREATE INDEX idx_tiv_protectedid ON timeinterval (protectedid ASC)",
    "CREATE INDEX idx_mfdmap_endrecordtime ON mediafilediskmap (endrecordtime ASC)",
    "CREATE INDEX idx_mfdmap_intervalserial ON mediafilediskmap (intervalserial ASC)",
    "CREATE INDEX idx_ev_eventid ON event (eventid ASC)",
};
const ZRESULT ascCreateSQLiteIDXErrorCode[kCreateIDXCmdCount] = {
    E_ZERC_CREATE_INDEX_1, E_ZERC_CREATE_INDEX_2, E_ZERC_CREATE_INDEX_3, E_ZERC_CREATE_INDEX_4,
    E_ZERC_CREATE_INDEX_5, 0};

const char* const szEventTimeIndexName = "idx_ev_recordtime";
const char* const szCreateEventTimeIndexCmd = "CREATE INDEX IF NOT EXISTS idx_ev_recordtime ON event (recordtime ASC)";

const char* const aszAddSQLiteTimeintervakInfoColumnCmd[4] = {
    "ALTER TABLE timeinterval ADD name TEXT", "ALTER TABLE timeinterval ADD status NUMERIC",
    "ALTER TABLE timeinterval ADD meta TEXT", nullptr};
const char* const aszAddSQLiteEventTZDSColumnCmd[4] = {
    "ALTER TABLE event ADD recordtimezone NUMERIC", "ALTER TABLE event ADD recorddlsaving NUMERIC",
    "ALTER TABLE event ADD cameratimezone NUMERIC", "ALTER TABLE event ADD cameradlsaving NUMERIC"};
const char* const aszUpdateSQLiteEventTZDSColumnCmd[4] = {
    "UPDATE event SET recordtimezone = (SELECT recordtimezone FROM timeinterval WHERE event.intervalserial = "
    "timeinterval.intervalserial)",
    "UPDATE event SET recorddlsaving = (SELECT recorddlsaving FROM timeinterval WHERE event.intervalserial = "
    "timeinterval.intervalserial)",
    "UPDATE event SET cameratimezone = (SELECT cameratimezone FROM timeinterval WHERE event.intervalserial = "
    "timeinterval.intervalserial)",
    "UPDATE event SET cameradlsaving = (SELECT cameradlsaving FROM timeinterval WHERE event.intervalserial = "
    "timeinterval.intervalserial)"};
const char* const aszZoneIndexToOffsetCmd[2] = {
    "UPDATE timeinterval SET recordtimezone = (48 - recordtimezone) * 900, recorddlsaving = recorddlsaving * 3600, "
    "cameratimezone = (48 - cameratimezone) * 900, cameradlsaving = cameradlsaving * 3600",
    "UPDATE event SET recordtimezone = (48 - recordtimezone) * 900, recorddlsaving = recorddlsaving * 3600, "
    "cameratimezone = (48 - cameratimezone) * 900, cameradlsaving = cameradlsaving * 3600"};
const char* const aszCreateSQLiteTableCmd[4] = {
    ("CREATE TABLE mediafilediskmapTemp" ZERC_MEDIAFILEDISKMAP_COLUMNS),
    ("CREATE TABLE timeintervalTemp" ZERC_TIMEINTERVAL_COLUMNS),
    ("CREATE TABLE eventTemp" ZERC_EVENT_COLUMNS),
    ("CREATE TABLE infoTemp" ZERC_INFO_COLUMNS),
};
const char* const aszCreateSQLiteIndexCmd[6] = {
    "CREATE INDEX idx_tiv_intervalserial ON timeintervalTemp (intervalserial ASC)",
    "CREATE INDEX idx_tiv_isrecording ON timeintervalTemp (isrecording ASC)",
    "CREATE INDEX idx_tiv_protectedid ON timeintervalTemp (protectedid ASC)",
    "CREATE INDEX idx_mfdmap_endrecordtime ON mediafilediskmapTemp (endrecordtime ASC)",
    "CREATE INDEX idx_mfdmap_intervalserial ON mediafilediskmapTemp (intervalserial ASC)",
    "CREATE INDEX idx_ev_eventid ON eventTemp (eventid ASC)",
};
const char* const aszCopySQLiteTableCmd[4] = {
    "INSERT INTO mediafilediskmapTemp SELECT * FROM mediafilediskmap",
    "INSERT INTO timeintervalTemp(intervalserial, startrecordtime, startrecordtimemsec , endrecordtime, "
    "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
    "endcameratimemsec, cameratimezone, cameradlsaving, locationid, isrecording, recgroupid, name, status, meta) "
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
    "cameratimezone, cameradlsaving, locationid, isrecording, recgroupid, name, status, meta FROM timeinterval",
    "INSERT INTO eventTemp(eventserial, intervalserial, mfserial, locationid, recordtime, recordtimemsec, "
    "recordtimezone, recorddlsaving, cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) "
    "SELECT eventserial, intervalserial, mfserial, locationid, recordtime, recordtimemsec, recordtimezone, "
    "recorddlsaving, cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value FROM event",
    "INSERT INTO infoTemp SELECT * FROM info"};
const char* const aszDropSQLiteTableDBCmd[4] = {"DROP TABLE mediafilediskmap", "DROP TABLE timeinterval",
                                                "DROP TABLE event", "DROP TABLE info"};
const char* const aszRenameSQLiteTableDBCmd[4] = {
    "ALTER TABLE mediafilediskmapTemp RENAME TO mediafilediskmap", "ALTER TABLE timeintervalTemp RENAME TO timeinterval",
    "ALTER TABLE eventTemp RENAME TO event", "ALTER TABLE infoTemp RENAME TO info"};

const char* const szZercMinDate = "1970-01-01";
const char* const szZercMaxDate = "2106-02-07";
const char* const szInfoKeyFriendlyName = "friendly_name";
const char* const szInfoKeyVersionMajor = "zerc_version_major";
const char* const szLocationIdPrefix = "Loc";
const char* const szStoragesDBName = "storages.db";
const char* const szRecycleDBName = "recycle.db";
const char* const szDBTemplateName = "dbtemplate.db";
const char* const szMetaDBTemplateName = "dbtemplate.meta";
const char* const szZercDBFolderName = "ZercDB";
const char* const szLocationFolderSeparator = "-";
const wchar_t* const wszLocationFolderSeparator = L"-";
const char* const szDayDBExtension = "db";
const char* const szProtectedDBExtension = "protected";
const char* const szMetaDBExtension = "meta";

namespace {

// Copies a file to a name that must not exist yet, in full or not at all. boost's copy_file (1.74) fails
// between two file systems (copy_file_range answers EXDEV) after creating the target empty: an empty
// template would then make every later day database a file without tables.
void CopyWholeFile(const fs::path& from, const fs::path& to)
{
    // A part file of this writer alone: two locations building their first day databases at once both copy
    // to the template, and a shared part file truncated by the second while the first names it would let a
    // third location copy a cut template.
    static std::atomic<unsigned> s_writer{0};
    const fs::path part = to.string() + "." + std::to_string(::getpid()) + "." + std::to_string(++s_writer) + ".part";
    {
        std::ifstream in(from.string(), std::ios::binary);
        std::ofstream out(part.string(), std::ios::binary | std::ios::trunc);
        if (in && out)
            out << in.rdbuf();
        out.close();
        if (!in || !out) {
            boost::system::error_code ignored;
            fs::remove(part, ignored);
            throw std::runtime_error("cannot copy " + from.string() + " to " + part.string());
        }
    }
    // A hard link refuses an existing name, as copying with fail_if_exists does, and never shows a partial file.
    const int linked = ::link(part.c_str(), to.c_str());
    const int error = errno;
    boost::system::error_code ignored;
    fs::remove(part, ignored);
    if (linked != 0)
        throw std::runtime_error("cannot name " + to.string() + ": " + std::strerror(error));
}

// The schema of a database file (its tables and indexes as their statements) without the events'
// record-time index, which is told apart by `timeIndexed`; empty when it cannot be read.
std::vector<std::string> SchemaOf(sqlite3* db, bool& timeIndexed)
{
    std::vector<std::string> schema;
    timeIndexed = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type || ' ' || name || ' ' || sql, type = 'index' AND name = ?1 FROM "
                               "sqlite_master WHERE sql IS NOT NULL ORDER BY type, name",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return schema;
    sqlite3_bind_text(stmt, 1, szEventTimeIndexName, -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_int(stmt, 1))
            timeIndexed = true;
        else
            schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        schema.clear();
    return schema;
}

// Whether a template holds this version's schema, as the statements build it. A template left by an older
// version copied as it is would be stamped with this version at its first use and never upgraded: the
// first key frame of every new day would then be refused. A template without the events' record-time
// index (left before there was one) is current all the same: the copy gets the index made in it.
bool TemplateIsCurrent(const fs::path& path, bool& timeIndexed)
{
    sqlite3* current = nullptr;
    sqlite3* found = nullptr;
    bool same = false;
    timeIndexed = false;
    if (sqlite3_open_v2(":memory:", &current, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(path.c_str(), &found, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        bool built = true;
        for (const char* sql : aszCreateDBCmd)
            built = built && sqlite3_exec(current, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const char* sql : aszCreateSQLiteIDXCmd)
            built = built && sqlite3_exec(current, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        bool ignored = false;
        const std::vector<std::string> want = SchemaOf(current, ignored);
        same = built && !want.empty() && SchemaOf(found, timeIndexed) == want;
    }
    sqlite3_close_v2(found);
    sqlite3_close_v2(current);
    return same;
}

// The record-time index made in a fresh copy of a template that has none; a failure is only logged.
void AddEventTimeIndexToCopy(const fs::path& path)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, szCreateEventTimeIndexCmd, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ZERC_LOG_WARNING("CreateSQLiteDatabase - DB: %s event time index not made: %s", path.string().c_str(),
                         db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
}

} // namespace

namespace Utility {

fs::path GetZercDBPath(const t_zerc_db_handle* handle, const std::string& fileName)
{
    fs::path base = handle ? fs::path(handle->strStoragesDBPath) : fs::path();
    return base / szZercDBFolderName / fileName;
}

namespace {
// A handle in backup mode (an import's disc) keeps its storages in memory and has no folder of its own
// for the template: it neither reads nor leaves one, where its empty path would name a "ZercDB" folder
// under the process's current folder, outside the disc.
bool HasTemplateFolder(const t_zerc_db_handle* handle)
{
    return !handle || !(handle->dwFlags & ZERC_FLAG_BACKUP_MODE);
}
} // namespace

ZRESULT CreateEmptyRecordingDB(const TQUERNASO_WORKING_FN* table, const fs::path& path,
                               const t_zerc_db_handle* handle)
{
    {
        ConnectionKeeper keeper(table, path.string());
        void* connection = keeper.GetConnection();
        if (!connection)
            return E_ZERC_DB_ACCESS;

        // The schema in one transaction: a failure or a crash part-way leaves no half-made schema (tables
        // without their indexes), and the file is flushed once instead of once a statement.
        auto run = [&](const char* sql) { return DBStatus(table->pfExecute(connection, sql, std::strlen(sql))); };
        auto undo = [&] { run("ROLLBACK"); };
        ZRESULT sc = run("BEGIN IMMEDIATE");
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CreateEmptyRecordingDB - DB: %s begin failed scRet = %x", path.string().c_str(),
                             static_cast<unsigned>(sc));
            return E_ZERC_DB_ACCESS;
        }
        for (int i = 0; i < kCreateDBCmdCount; ++i) {
            if (ZERC_FAILED(sc = run(aszCreateDBCmd[i]))) {
                ZERC_LOG_WARNING("CreateEmptyRecordingDB - create table failed command:[%s] scRet = %x",
                                 aszCreateDBCmd[i], static_cast<unsigned>(sc));
                undo();
                return ascCreateDBErrorCode[i];
            }
        }
        for (int i = 0; i < kCreateIDXCmdCount; ++i) {
            if (ZERC_FAILED(sc = run(aszCreateSQLiteIDXCmd[i]))) {
                ZERC_LOG_WARNING("CreateEmptyRecordingDB - create index failed command:[%s] scRet = %x",
                                 aszCreateSQLiteIDXCmd[i], static_cast<unsigned>(sc));
                undo();
                return ascCreateSQLiteIDXErrorCode[i] ? ascCreateSQLiteIDXErrorCode[i] : E_ZERC_CREATE_INDEX_EVENT;
            }
        }
        AddEventTimeIndex(table, connection, path, "CreateEmptyRecordingDB");
        if (ZERC_FAILED(sc = run("COMMIT"))) {
            ZERC_LOG_WARNING("CreateEmptyRecordingDB - DB: %s commit failed scRet = %x", path.string().c_str(),
                             static_cast<unsigned>(sc));
            undo();
            return E_ZERC_DB_ACCESS;
        }
        // The connection is closed before the copy, so that the template is a finished file.
    }

    if (!HasTemplateFolder(handle))
        return ZERC_OK;
    const fs::path templatePath = GetZercDBPath(handle, szDBTemplateName);
    boost::system::error_code ec;
    if (fs::exists(fs::symlink_status(templatePath, ec)))
        return ZERC_OK;  // a template is never overwritten
    try {
        CopyWholeFile(path, templatePath);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("CreateEmptyRecordingDB - copy file: %s to %s got exception: %s", path.string().c_str(),
                         templatePath.string().c_str(), e.what());
    }
    return ZERC_OK;
}

ZRESULT AddEventTimeIndex(const TQUERNASO_WORKING_FN* table, void* connection, const fs::path& path,
                          const char* caller)
{
    const ZRESULT sc =
        DBStatus(table->pfExecute(connection, szCreateEventTimeIndexCmd, std::strlen(szCreateEventTimeIndexCmd)));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("%s - DB: %s event time index not made scRet: %x, the database is used without it", caller,
                         path.string().c_str(), static_cast<unsigned>(sc));
    return sc;
}

ZRESULT CreateSQLiteDatabase(const TZERC_SQLITE_CRDBOPT* options, const t_zerc_db_handle* handle)
{
    if (!options)
        return ERR_INVALID_ARG;
    if (options->wSize != ZERC_SIZE_SQLITE_CRDBOPT)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (options->wVersion[0] != ZERC_IFACE_VERSION_MAJOR || options->wVersion[1] != ZERC_IFACE_VERSION_MINOR)
        return E_ZERC_INTERFACE_VERSION;
    // The path field must hold its terminator.
    if (!std::memchr(options->szDBPath, '\0', sizeof options->szDBPath))
        return ERR_INVALID_ARG;
    const fs::path target(options->szDBPath);

    // An existing file may be a day database full of rows: it is never emptied in place. It is copied to
    // "<path>.old" first and only then replaced; when the copy cannot be made, nothing is created. The new
    // file is then built from the statements: the template may have been left by an older version, and a
    // file that had to be replaced gets this version's schema.
    bool replaced = false;
    {
        boost::system::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) {
            replaced = true;
            const fs::path copy = target.string() + ".old";
            Utility::BackupOldDB(target);
            boost::system::error_code sizeError;
            const bool copied = fs::exists(copy, sizeError) && fs::is_regular_file(target, sizeError) &&
                                fs::file_size(copy, sizeError) == fs::file_size(target, sizeError) && !sizeError;
            if (!copied) {
                ZERC_LOG_WARNING("CreateSQLiteDatabase - existing file: %s cannot be kept as %s, not replaced",
                                 target.string().c_str(), copy.string().c_str());
                return E_ZERC_CREATE_DB_FILE;
            }
            ZERC_LOG_WARNING("CreateSQLiteDatabase - existing file: %s kept as %s before it is replaced",
                             target.string().c_str(), copy.string().c_str());
            fs::remove(target, ec);
            if (ec)
                return E_ZERC_CREATE_DB_FILE;
        }
    }

    // A template copy is the fast way; any failure falls back to building the file.
    try {
        const fs::path templatePath = GetZercDBPath(handle, szDBTemplateName);
        if (!replaced && HasTemplateFolder(handle) && fs::exists(templatePath)) {
            bool timeIndexed = false;
            if (TemplateIsCurrent(templatePath, timeIndexed)) {
                CopyWholeFile(templatePath, target);
                if (!timeIndexed)
                    AddEventTimeIndexToCopy(target);
                return ZERC_OK;
            }
            ZERC_LOG_WARNING("CreateSQLiteDatabase - template: %s is not of this version's schema, %s is built from "
                             "the statements",
                             templatePath.string().c_str(), target.string().c_str());
        }
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("CreateSQLiteDatabase - got boost::filesystem exception: %s", e.what());
    } catch (...) {
        ZERC_LOG_WARNING("CreateSQLiteDatabase - got boost::filesystem exception");
    }

    // Exclusive creation: a file that appeared meanwhile is not truncated.
    const int fd = ::open(options->szDBPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return E_ZERC_CREATE_DB_FILE;
    ::close(fd);

    TQUERNASO_WORKING_FN table;
    InitDBMSFunctionTable(&table);
    void* library = nullptr;
    ZRESULT sc = LoadDBMSLibrary(eZercDBMS_SQLite, &table, &library);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CreateSQLiteDatabase - LoadDBMSLibrary failed scRet: %x", static_cast<unsigned>(sc));
        return sc;
    }
    sc = CreateEmptyRecordingDB(&table, target, handle);
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CreateSQLiteDatabase - CreateEmptyRecordingDB failed scRet: %x", static_cast<unsigned>(sc));
    FreeDBMSLibrary(library);
    return sc;
}

namespace {

// The SQL value of an interval column, or false for a column or value that is refused.
bool IntervalColumnValue(const std::string& column, const std::string& value, std::string& sqlValue)
{
    if (column == "name" || column == "meta") {
        sqlValue = QuoteSQLText(value);
        return true;
    }
    if (column == "status") {
        if (value.empty() || value.size() > 20)
            return false;
        for (char c : value) {
            if (c < '0' || c > '9')
                return false;
        }
        errno = 0;
        char* end = nullptr;
        const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
        if (errno == ERANGE || !end || *end != '\0')
            return false;
        sqlValue = std::to_string(number);
        return true;
    }
    return false;
}

ZRESULT RunIntervalUpdate(const t_zerc_db_handle* handle, void* connection, const std::string& column,
                          const std::string& value, const std::string& where)
{
    if (!handle || !connection)
        return ERR_INVALID_ARG;
    std::string sqlValue;
    if (!IntervalColumnValue(column, value, sqlValue)) {
        ZERC_LOG_WARNING("UpdateTimeintervalInfo - refused column: %s scRet: %x", column.c_str(),
                         static_cast<unsigned>(ERR_INVALID_ARG));
        return ERR_INVALID_ARG;
    }
    const std::string sql = "UPDATE timeinterval SET " + column + " = " + sqlValue + where;
    const TQUERNASO_WORKING_FN& table = handle->tDBFunctions;
    if (!table.pfExecute)
        return ERR_INVALID_ARG;
    const ZRESULT sc = DBStatus(table.pfExecute(connection, sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("UpdateTimeintervalInfo - execute SQLCmd: %s failed scRet: %x", sql.c_str(),
                         static_cast<unsigned>(sc));
    }
    return sc;
}

} // namespace

ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* handle, void* connection, const std::string& column,
                               const std::string& value, const TZERC_TIMEPOINT& start)
{
    char where[96];
    std::snprintf(where, sizeof where, " WHERE startrecordtime = %u AND startrecordtimemsec = %u", start.dwSec,
                  start.dwMSec);
    return RunIntervalUpdate(handle, connection, column, value, where);
}

ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* handle, void* connection, const std::string& column,
                               const std::string& value, uint32_t intervalSerial)
{
    char where[64];
    std::snprintf(where, sizeof where, " WHERE intervalserial = %u", intervalSerial);
    return RunIntervalUpdate(handle, connection, column, value, where);
}

void BackupOldDB(const fs::path& path)
{
    const fs::path copy = path.string() + ".old";
    try {
        if (fs::exists(copy))
            fs::remove(copy);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("BackupOldDB - remove %s got exception: %s", copy.string().c_str(), e.what());
    }
    try {
        CopyWholeFile(path, copy);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("BackupOldDB - copy %s to %s got exception: %s", path.string().c_str(),
                         copy.string().c_str(), e.what());
    }
}

} // namespace Utility
}}} // namespace KRVN::SDK::Zerc

extern "C" ZRESULT Zerc_CreateSQLiteDatabase(const TZERC_SQLITE_CRDBOPT* options)
{
    return KRVN::SDK::Zerc::Utility::CreateSQLiteDatabase(options, nullptr);
}
