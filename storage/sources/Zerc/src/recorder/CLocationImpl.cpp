// The recorder of a location: packet dispatch, track checks, time intervals and media files, the day
// database and the recovery from failures of storage, rows and composer.

#include "CLocationImpl.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDBInfo.h"
#include "ZercDBList.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDBUpgrade.h"
#include "ZercDaySalvage.h"
#include "ZercDump.h"
#include "ZercDayDB.h"
#include "ZercDurable.h"
#include "ZercRecovery.h"
#include "ZercStorageLayout.h"
#include "ZercStorageProvider.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

TZERC_TIMEPOINT Point(const TZERC_TIMEPOINT_TZDS& t)
{
    return {t.dwSec, t.dwMSec};
}

const char* BaseName(const char* file)
{
    const char* slash = std::strrchr(file ? file : "", '/');
    return slash ? slash + 1 : (file ? file : "");
}

} // namespace

// ---------------------------------------------------------------- day databases

namespace {

void RemoveWithJournal(const fs::path& file)
{
    boost::system::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(file.string() + "-journal", ignored);
}

void LogSalvaged(const fs::path& dbPath, const char* table, const SalvageCounts& c)
{
    ZERC_LOG_WARNING("InitDB - DB: %s salvaged %s: %llu rows copied, %llu refused, %llu damaged runs of %llu serials "
                     "stepped over%s",
                     dbPath.c_str(), table, static_cast<unsigned long long>(c.copied),
                     static_cast<unsigned long long>(c.refused), static_cast<unsigned long long>(c.damagedRanges),
                     static_cast<unsigned long long>(c.damagedSerials),
                     c.unreadable ? ", the table (or its rest) could not be read" : "");
}

// A fresh day database at `fresh` holding what can be read of the damaged `dbPath`; false (and no file)
// when it could not be made.
bool SalvageInto(const t_zerc_db_handle* handle, const fs::path& dbPath, const fs::path& fresh)
{
    RemoveWithJournal(fresh);
    ZRESULT sc = Utility::CreateSQLiteDB(handle, fresh);
    SalvageReport report;
    if (ZERC_FAILED(sc) || !SalvageDayDB(dbPath, fresh, report)) {
        ZERC_LOG_WARNING("InitDB - DB: %s could not be salvaged into %s (0x%x)", dbPath.c_str(), fresh.c_str(),
                         unsigned(sc));
        RemoveWithJournal(fresh);
        return false;
    }
    LogSalvaged(dbPath, "intervals", report.intervals);
    LogSalvaged(dbPath, "media files", report.files);
    LogSalvaged(dbPath, "events", report.events);
    LogSalvaged(dbPath, "info", report.info);
    ZERC_LOG_WARNING("InitDB - DB: %s salvaged: %llu intervals made again from their media-file rows", dbPath.c_str(),
                     static_cast<unsigned long long>(report.intervalsMade));
    return true;
}

} // namespace

ZRESULT InitDB(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const fs::path& dbPath,
               const std::string& friendlyName)
{
    boost::system::error_code ec;
    // A rebuild that could not finish its swap on a file system without hard links left the complete
    // rebuilt file under ".new" and no day database: that file is the day database.
    const fs::path rebuilt = dbPath.string() + ".new";
    struct stat info;
    if (::stat(dbPath.c_str(), &info) != 0 && errno == ENOENT && ::stat(rebuilt.c_str(), &info) == 0) {
        fs::rename(rebuilt, dbPath, ec);
        ZERC_LOG_WARNING("InitDB - DB: %s was missing, took the rebuilt %s: %s", dbPath.c_str(), rebuilt.c_str(),
                         ec ? ec.message().c_str() : "done");
    }
    ec.clear();
    const fs::file_status state = fs::status(dbPath, ec);
    const bool exists = fs::exists(state);
    if (ec && state.type() == fs::file_not_found)
        ec.clear();
    if (ec)
        ZERC_LOG_MESSAGE("InitDB - DB: %s check exists failed: %s", dbPath.c_str(), ec.message().c_str());
    bool usable = exists && !handle->bCheckExistingDB;
    if (exists && handle->bCheckExistingDB) {
        ZRESULT status = ZERC_OK;
        const EDayDBCheck check = CheckDayDB(table, dbPath, status);
        if (check == EDayDBCheck::Unavailable) {
            // Busy, locked or unreadable now: the rows in it are not given up; the next key frame tries again.
            ZERC_LOG_WARNING("InitDB - DB: %s cannot be checked now: 0x%x", dbPath.c_str(), unsigned(status));
            return status;
        }
        usable = check == EDayDBCheck::Good;
        if (!usable) {
            // What SQLite can still read of it goes into a fresh file first, complete under ".new" before
            // the damaged one moves: a crash in between leaves ".new" to be taken above.
            const bool salvaged = SalvageInto(handle, dbPath, rebuilt);
            // Never deleted: the file keeps its rows under a free name beside the fresh database.
            fs::path aside;
            std::string error;
            if (!NameAside(dbPath, ".bad", false, false, aside, error)) {
                ZERC_LOG_WARNING("InitDB - cannot set aside DB: %s: %s", dbPath.c_str(), error.c_str());
                RemoveWithJournal(rebuilt);
                return E_ZERC_FILE_EXCEPTION;
            }
            ZERC_LOG_WARNING("InitDB - DB: %s failed its check (0x%x), set aside as: %s", dbPath.c_str(),
                             unsigned(status), aside.c_str());
            if (salvaged && ::rename(rebuilt.c_str(), dbPath.c_str()) == 0)
                usable = true;
            else if (salvaged)
                ZERC_LOG_WARNING("InitDB - salvaged DB: %s not taken: %s", rebuilt.c_str(), std::strerror(errno));
        }
    }
    if (!usable) {
        const ZRESULT sc = Utility::CreateSQLiteDB(handle, dbPath);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("InitDB - create DB: %s failed: 0x%x", dbPath.c_str(), unsigned(sc));
            return sc;
        }
    }
    void* connection = nullptr;
    const ZRESULT sc = Utility::ConnectDB(table, connection, dbPath);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("InitDB - ConnectDB: %s failed: 0x%x", dbPath.c_str(), unsigned(sc));
        return sc;
    }
    if (!handle->strSyncStatement.empty())
        table->pfExecute(connection, handle->strSyncStatement.c_str(), handle->strSyncStatement.size());
    // A day database made before the events' record-time index gets it here, once (the statement does
    // nothing where it is). Without it the database only reads slower: recording goes on either way.
    Utility::AddEventTimeIndex(table, connection, dbPath, "InitDB");
    Utility::SetLocationFriendlyName(table, connection, friendlyName);
    Utility::SetZercVersionToDB(table, connection);
    Utility::DisconnectDB(table, connection);
    return ZERC_OK;
}

ZRESULT InitAvailableDB(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& locationId,
                        const std::string& friendlyName, const TZERC_TIMEPOINT_TZDS& time, fs::path& dbPath)
{
    std::string folder;
    for (int attempt = 0; attempt < 6 && folder.empty(); ++attempt) {
        ZERC_StorageProvider_aux_FindAvailableFolder(const_cast<t_zerc_db_handle*>(handle), locationId, friendlyName,
                                                     time, folder);
        if (folder.empty())
            usleep(500000);
    }
    if (!folder.empty())
        ZERC_LOG_DEBUG("%s - findFreeStorage freePath:%s", "InitAvailableDB", folder.c_str());
    const fs::path location(folder);
    const std::string date = location.parent_path().filename().string();
    if (folder.empty() || !Utility::MatchDateFormat(date)) {
        ZERC_LOG_WARNING("%s - no proper storage", "InitAvailableDB");
        return E_ZERC_NO_PROPER_STORAGE;
    }
    dbPath = location / (date + ".db");
    const ZRESULT sc = InitDB(handle, table, dbPath, friendlyName);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("%s - cannot create DB: %s scRet: %x", "InitAvailableDB", dbPath.c_str(), unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

ZRESULT SetLocFriendlyName(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                           const std::string& friendlyName)
{
    bool written = false;
    for (const fs::path& db : databases) {
        Utility::ConnectionKeeper keeper(table, db.string());
        if (keeper.GetConnection())
            written = Utility::SetLocationFriendlyName(table, keeper.GetConnection(), friendlyName) || written;
    }
    return written ? ZERC_OK : E_ZERC_NO_TODAY_DB;
}

ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* database, void* connection, const TZERC_TIMEINTERVAL_INFO* info,
                               uint32_t intervalSerial)
{
    const struct { const char* column; const char* text; } texts[] = {{"name", info->pszName}, {"meta", info->pszMeta}};
    for (const auto& t : texts) {
        if (!t.text)
            continue;
        // Its quoted form is what goes into the row; the limit counts the quotes.
        if (Utility::QuoteSQLText(t.text).size() > 1024)
            return E_ZERC_INTERVAL_TEXT_TOO_LONG;
        const ZRESULT sc = Utility::UpdateTimeintervalInfo(database, connection, t.column, t.text, intervalSerial);
        if (ZERC_FAILED(sc))
            return sc;
    }
    if (info->pdwStatus) {
        const ZRESULT sc = Utility::UpdateTimeintervalInfo(database, connection, "status",
                                                           std::to_string(*info->pdwStatus), intervalSerial);
        if (ZERC_FAILED(sc))
            return sc;
    }
    return ZERC_OK;
}

// ---------------------------------------------------------------- CLocationImpl

CLocationImpl::CLocationImpl(t_zerc_db_handle* database, const std::string& location, const std::string& friendlyName,
                             bool seamless)
    : m_database(database), m_table(&database->tDBFunctions), m_location(location), m_friendlyName(friendlyName),
      m_seamless(seamless), m_interval(m_table, seamless ? 0 : 1), m_diskMap(m_table)
{
    ZERC_StorageProvider_aux_IncrementRecLocationCount(database);
}

CLocationImpl::~CLocationImpl()
{
    StopRecording();
    DisconnectDay();
    ZERC_StorageProvider_aux_DecrementRecLocationCount(m_database);
    ZERC_LOG_MESSAGE("CLocationImpl::~CLocationImpl - close Loc: %s done", m_location.c_str());
}

void CLocationImpl::DisconnectDay()
{
    // The metadata connection belongs to the same day and storage: it goes with the day connection, and
    // so do the rows' statements kept on it.
    m_diskMap.ReleaseStatements();
    m_interval.ReleaseStatements();
    Utility::DisconnectDB(m_table, m_dayConnection);
    m_metaConnection.reset();
    HoldDate(std::string());
}

void CLocationImpl::HoldDate(const std::string& date)
{
    if (date == m_heldDate)
        return;
    if (!date.empty())
        ZERC_StorageProvider_aux_HoldRecordingDate(m_database, date, true);
    if (!m_heldDate.empty())
        ZERC_StorageProvider_aux_HoldRecordingDate(m_database, m_heldDate, false);
    m_heldDate = date;
}

void CLocationImpl::CloseAll()
{
    try {
        StopRecording();
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("CLocationImpl::CloseAll - stop recording Loc: %s got exception: %s", m_location.c_str(), e.what());
        m_mediaFile.Reset(true);
        m_interval.Forget();
    }
    DisconnectDay();
}

void CLocationImpl::SetCloseFileCallback(ZercCloseFileCallback callback, void* user)
{
    m_callback = callback;
    m_user = user;
}

void CLocationImpl::CheckDBConnection(const TZERC_TIMEPOINT_TZDS& time)
{
    if (!m_dayConnection)
        return;
    const std::string date = Utility::GetLocalDate(time.dwSec, time.nTimeZoneOffset, time.sDaylightSavingOffset);
    if (date != m_currentDate) {
        m_currentDate = date;
    } else {
        const TZERC_TIMEPOINT& last = m_lastStorageCheck;
        const bool notBefore = time.dwSec > last.dwSec || (time.dwSec == last.dwSec && time.dwMSec >= last.dwMSec);
        if (notBefore && time.dwSec < last.dwSec + 10)
            return;
        m_lastStorageCheck = Point(time);
        const std::string root = m_dayFolder.parent_path().parent_path().string();
        uint8_t permissions[2] = {0, 0};
        uint32_t status = ZERC_STORAGE_STATUS_UNKNOWN;
        ZERC_StorageProvider_aux_GetStoragePermissions(m_database, root.c_str(), permissions);
        ZERC_StorageProvider_aux_GetStorageStatus(m_database, root.c_str(), &status);
        if (permissions[0] && status == ZERC_STORAGE_STATUS_OK)
            return;
    }
    const ZRESULT sc = StopRecording();
    DisconnectDay();
    // The day connection is gone already: the next key frame connects afresh, nothing is to be rebuilt.
    if (ZERC_FAILED(sc))
        throw CRecordingFailure(CRecordingFailure::Storage, sc, __FILE__, __LINE__);
}

ZRESULT CLocationImpl::SetupDBConnection(const TZERC_TIMEPOINT_TZDS& time)
{
    m_dayFolder.clear();
    m_currentDate.clear();
    m_dayFolderSynced = false;
    // Held before the folder is chosen or made, so the recycler never takes it from under the first file.
    HoldDate(Utility::GetLocalDate(time.dwSec, time.nTimeZoneOffset, time.sDaylightSavingOffset));
    fs::path dbPath;
    ZRESULT sc = InitAvailableDB(m_database, m_table, m_location, m_friendlyName, time, dbPath);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CLocationImpl::SetupDBConnection - InitAvailableDB failed: 0x%x", unsigned(sc));
        HoldDate(std::string());
        return sc;
    }
    m_currentDate = dbPath.stem().string();
    m_dayFolder = dbPath.parent_path();
    sc = Utility::ConnectDB(m_table, m_dayConnection, dbPath);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CLocationImpl::SetupDBConnection - Connect DB: %s failed: 0x%x", dbPath.c_str(), unsigned(sc));
        HoldDate(std::string());
        return sc;
    }
    // The synchronous mode belongs to a connection: the one the rows are written on needs it.
    if (!m_database->strSyncStatement.empty())
        m_table->pfExecute(m_dayConnection, m_database->strSyncStatement.c_str(), m_database->strSyncStatement.size());
    return ZERC_OK;
}

ZRESULT CLocationImpl::ChangeDB()
{
    if (m_dayFolder.empty())
        return ERR_INVALID_ARG;
    if (m_dayConnection) {
        // Called on a connected location: what is open is closed first, as after a recording error.
        try {
            StopRecording();
        } catch (const CRecordingFailure&) {
            m_mediaFile.Reset(true);
            m_interval.Forget();
        }
        DisconnectDay();
    }
    const std::string date = m_dayFolder.parent_path().filename().string();
    const fs::path current = m_dayFolder / (date + ".db");
    const fs::path fresh = current.string() + ".new";
    ZERC_LOG_MESSAGE("CLocationImpl::ChangeDB - db: %s", current.c_str());

    boost::system::error_code ec;
    // A ".new" is never the only holder of rows (the swap happens only after it is complete): one left by
    // an interrupted rebuild is removed.
    fs::remove(fresh, ec);
    if (!ec)
        fs::remove(fresh.string() + "-journal", ec);
    if (ec) {
        ZERC_LOG_WARNING("CLocationImpl::ChangeDB - %s got exception: %s", fresh.c_str(), ec.message().c_str());
        return E_ZERC_FILE_EXCEPTION;
    }
    auto dropFresh = [&] {
        boost::system::error_code ignored;
        fs::remove(fresh, ignored);
        fs::remove(fresh.string() + "-journal", ignored);
    };
    ZRESULT sc = Utility::CreateSQLiteDB(m_database, fresh);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CLocationImpl::ChangeDB - cannot create DB: %s scRet: %x", fresh.c_str(), unsigned(sc));
        dropFresh();
        return sc;
    }

    void* target = nullptr;
    void* source = nullptr;
    bool copied = false;
    sc = Utility::ConnectDB(m_table, target, fresh);
    if (ZERC_SUCCEEDED(sc)) {
        if (!m_database->strSyncStatement.empty())
            m_table->pfExecute(target, m_database->strSyncStatement.c_str(), m_database->strSyncStatement.size());
        sc = Utility::ConnectDB(m_table, source, current);
    }
    // One transaction on the fresh file: a large day is copied at once, and an interrupted copy leaves
    // no half-filled file that could be taken for the day database.
    if (ZERC_SUCCEEDED(sc))
        sc = Utility::DBStatus(m_table->pfBeginTrans(target));
    if (ZERC_SUCCEEDED(sc)) {
        copied = Utility::DumpDB(m_table, source, target, current.string()) && Utility::SetZercVersionToDB(m_table, target);
        // An interval whose end could not be written (the error that led here) reaches its newest row.
        const std::string extend = Utility::IntervalsToTheirRows();
        if (copied && Utility::DBStatus(m_table->pfExecute(target, extend.c_str(), extend.size())) != ZERC_OK)
            ZERC_LOG_WARNING("CLocationImpl::ChangeDB - intervals of %s not extended to their rows: the start-up "
                             "recovery does it", fresh.c_str());
        if (copied)
            copied = Utility::DBStatus(m_table->pfCommit(target)) == ZERC_OK;
        else
            m_table->pfRollback(target);
    }
    Utility::DisconnectDB(m_table, source);
    Utility::DisconnectDB(m_table, target);
    if (!copied) {
        ZERC_LOG_WARNING("CLocationImpl::ChangeDB - copy DB failed: %s stays the day database", current.c_str());
        dropFresh();
        return ZERC_FAILED(sc) ? sc : E_ZERC_DB_ACCESS;
    }

    // The old file gets its further name first (a hard link), then the complete fresh file replaces it in
    // one rename: at every moment the day database is either the old file or the rebuilt one.
    fs::path aside;
    std::string error;
    bool linked = NameAside(current, ".Fail", true, true, aside, error);
    if (!linked && !NameAside(current, ".Fail", true, false, aside, error)) {
        ZERC_LOG_WARNING("CLocationImpl::ChangeDB - rename old DB: %s to %s got exception: %s", current.c_str(),
                         (current.string() + ".Fail").c_str(), error.c_str());
        dropFresh();
        return E_ZERC_FILE_EXCEPTION;
    }
    if (::rename(fresh.c_str(), current.c_str()) != 0) {
        const int e = errno;
        ZERC_LOG_WARNING("CLocationImpl::ChangeDB - rename new DB: %s to %s got exception: %s", fresh.c_str(),
                         current.c_str(), std::strerror(e));
        // Back to where it was: the old file is the day database.
        if (linked)
            ::unlink(aside.c_str());
        else
            ::rename(aside.c_str(), current.c_str());
        dropFresh();
        return E_ZERC_FILE_EXCEPTION;
    }
    ZERC_LOG_MESSAGE("CLocationImpl::ChangeDB - db: %s rebuilt, old file kept as: %s", current.c_str(), aside.c_str());
    HoldDate(date);
    sc = Utility::ConnectDB(m_table, m_dayConnection, current);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CLocationImpl::ChangeDB - ConnectDB: %s failed scRet: %x", current.c_str(), unsigned(sc));
        HoldDate(std::string());
        return sc;
    }
    if (!m_database->strSyncStatement.empty())
        m_table->pfExecute(m_dayConnection, m_database->strSyncStatement.c_str(), m_database->strSyncStatement.size());
    return ZERC_OK;
}

void CLocationImpl::EndTimes(TZERC_TIMEPOINT& record, TZERC_TIMEPOINT& camera) const
{
    record = camera = TZERC_TIMEPOINT{};
    if (m_mediaFile.IsStarted() && m_mediaFile.Slot(0).streamType) {
        record = Point(m_mediaFile.Slot(0).lastRecord);
        camera = Point(m_mediaFile.Slot(0).lastCamera);
    }
}

ZRESULT CLocationImpl::CloseMediaFile(TZERC_TIMEPOINT& record, TZERC_TIMEPOINT& camera, uint32_t& size)
{
    EndTimes(record, camera);
    const std::string path = m_mediaFile.Path();
    ZRESULT status = ZERC_OK;
    size = m_mediaFile.Close(&status);
    if (!path.empty())
        SyncClosedFile(path);
    // A packet the writer dropped on the way in leaves a finished file with its size: nothing else is lost.
    if (!ZERC_FAILED(status) || size != 0 || path.empty())
        return ZERC_OK;
    boost::system::error_code ec;
    const uintmax_t onDisk = fs::file_size(path, ec);
    size = !ec && onDisk <= 0xFFFFFFFFu ? uint32_t(onDisk) : 0;
    TZERC_TIMEPOINT endRecord{}, endCamera{};
    if (m_diskMap.Serial() &&
        Utility::ParseUnfinishMedia(path, m_diskMap.RecordStart(), m_diskMap.CameraStart(), endRecord, endCamera)) {
        record = endRecord;
        camera = endCamera;
    } else {
        // Nothing of the current row reached the file: the row goes, and no end is written for it.
        m_diskMap.Close(m_dayConnection);
        record = camera = TZERC_TIMEPOINT{};
    }
    ZERC_LOG_WARNING("CLocationImpl::CloseMediaFile - FILE: %s not finished (0x%x): it ends at %lu.%03lu (camera "
                     "%lu.%03lu) with size %lu", path.c_str(), unsigned(status), (unsigned long)record.dwSec,
                     (unsigned long)record.dwMSec, (unsigned long)camera.dwSec, (unsigned long)camera.dwMSec,
                     (unsigned long)size);
    return E_ZERC_FILE_EXCEPTION;
}

void CLocationImpl::SyncClosedFile(const std::string& path)
{
    if (!m_database->bSyncMediaFiles)
        return;
    std::string error;
    if (!Utility::SyncFileData(path, error))
        ZERC_LOG_WARNING("CLocationImpl::SyncClosedFile - FILE: %s not synced: %s", path.c_str(), error.c_str());
    SyncFolders(path);
}

void CLocationImpl::SyncFolders(const std::string& path)
{
    std::string error;
    // The file is new, and so may be its location and date folders (made for its day): the entries that
    // name them are synced too, the two above the file's folder once per day connection.
    const fs::path folder = fs::path(path).parent_path();
    std::vector<fs::path> folders{folder};
    if (!m_dayFolderSynced)
        folders.insert(folders.end(), {folder.parent_path(), folder.parent_path().parent_path()});
    bool synced = true;
    for (const fs::path& f : folders)
        if (!f.empty() && !Utility::SyncFolder(f.string(), error)) {
            synced = false;
            ZERC_LOG_WARNING("CLocationImpl::SyncClosedFile - folder: %s not synced: %s", f.c_str(), error.c_str());
        }
    m_dayFolderSynced = m_dayFolderSynced || synced;
}

void CLocationImpl::FlushOpenFile()
{
    // Nothing to end (an interval ended already, no row open): nothing waits for the frames.
    if (!m_mediaFile.IsStarted() || (!m_interval.Serial() && !m_diskMap.Serial()))
        return;
    const bool sync = m_database->bSyncMediaFiles;
    const ZRESULT sc = m_mediaFile.Flush(sync);
    if (ZERC_FAILED(sc))
        throw CRecordingFailure(CRecordingFailure::Composer, sc, __FILE__, __LINE__);
    if (sync)
        SyncFolders(m_mediaFile.Path());
}

void CLocationImpl::EndFor(ETrackCheck result)
{
    TZERC_TIMEPOINT record, camera;
    uint32_t size = 0;
    ZRESULT unfinished = ZERC_OK;
    if (result == ETrackCheck::NewFile) {
        unfinished = CloseMediaFile(record, camera, size);
    } else {
        EndTimes(record, camera);
        FlushOpenFile();
    }
    const ZRESULT sc = CloseTimeInterval(record, camera, size);
    if (ZERC_FAILED(sc))
        throw CRecordingFailure(CRecordingFailure::Recording, sc, __FILE__, __LINE__);
    if (ZERC_FAILED(unfinished))
        throw CRecordingFailure(CRecordingFailure::Composer, unfinished, __FILE__, __LINE__);
}

ZRESULT CLocationImpl::CloseFileRow(const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera, uint32_t fileSize)
{
    if (!m_diskMap.Serial())
        return m_diskMap.CloseLastRowFile(m_dayConnection, fileSize);
    TZERC_FILE_INFO info;
    std::memset(&info, 0, sizeof info);
    if (m_callback) {
        info.wSize = sizeof info;
        const std::string path = (fs::path(m_diskMap.Folder()) / m_diskMap.FileName()).string();
        std::strncpy(info.szPath, path.c_str(), 512);
        info.szPath[512] = 0;
        info.tRecordStart = m_diskMap.RecordStart();
        info.tRecordEnd = endRecord;
        info.tRecordZone = m_interval.RecordZone();
        info.tCameraStart = m_diskMap.CameraStart();
        info.tCameraEnd = endCamera;
        info.tCameraZone = m_interval.CameraZone();
        info.dwFileSize = fileSize;
    }
    const ZRESULT sc = m_diskMap.Close(m_dayConnection, endRecord, endCamera, fileSize);
    // The file is closed whatever its row says: the caller hears of it either way.
    if (m_callback)
        m_callback(m_user, &info);
    return sc;
}

ZRESULT CLocationImpl::CloseTimeInterval(const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera,
                                         uint32_t fileSize)
{
    ZRESULT sc = CloseFileRow(endRecord, endCamera, fileSize);
    if (m_interval.Serial()) {
        ZERC_LOG_DEBUG("CTimeInterval::Close - update intervalSerial: %lu with path: %s", (unsigned long)m_interval.Serial(),
                       m_dayFolder.c_str());
        // An interval whose opening key frame failed holds no packet: it goes, as an empty one does.
        const bool empty = m_interval.EndsBeforeStart(endRecord);
        const ZRESULT end = m_interval.UpdateEndTime(m_dayConnection, endRecord, endCamera, 0);
        if (empty)
            m_interval.DeleteFromDB(m_dayConnection);
        if (!ZERC_FAILED(sc))
            sc = end;
    }
    m_interval.Forget();
    return ZERC_FAILED(sc) ? sc : ZERC_OK;
}

ZRESULT CLocationImpl::StopRecording()
{
    if (!m_dayConnection)
        return ZERC_OK;
    if (m_mediaFile.IsStarted() && m_mediaFile.Slot(0).streamType) {
        TZERC_TIMEPOINT record, camera;
        uint32_t size = 0;
        const ZRESULT unfinished = CloseMediaFile(record, camera, size);
        const ZRESULT sc = CloseTimeInterval(record, camera, size);
        return ZERC_FAILED(sc) ? sc : unfinished;
    }
    m_mediaFile.Close();
    m_diskMap.Close(m_dayConnection);
    if (m_interval.Serial()) {
        ZERC_LOG_MESSAGE("CTimeInterval::Close - delete intervalSerial: %lu with path: %s ",
                         (unsigned long)m_interval.Serial(), m_dayFolder.c_str());
        m_interval.DeleteFromDB(m_dayConnection);
    }
    m_interval.Forget();
    return ZERC_OK;
}

ZRESULT CLocationImpl::DropAndStopRecording()
{
    m_mediaFile.SetDrop(true);
    return StopRecording();
}

ZRESULT CLocationImpl::Close(bool drop)
{
    const ZRESULT sc = drop ? DropAndStopRecording() : StopRecording();
    const ZRESULT lost = m_lostAtStop;
    m_lostAtStop = ZERC_OK;
    return ZERC_FAILED(sc) ? sc : lost;
}

void CLocationImpl::CheckFile(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime)
{
    if (m_mediaFile.IsStarted() && m_diskMap.Serial())
        return;
    const std::string openName = m_mediaFile.IsStarted() ? fs::path(m_mediaFile.Path()).filename().string() : "";
    m_diskMap.Open(m_dayConnection, m_interval.Serial(), m_dayFolder.string(), openName, recordTime, cameraTime);
    if (m_mediaFile.IsStarted())
        return;
    const std::string name = GetNewFileName(m_diskMap.Serial(), recordTime);
    // Sizes in 64 bits: a KiB count times 1024 does not fit 32 (4,194,304 KiB would wrap to "no limit").
    // The handle's value may have been set after its checks: it is cut to what the files can hold here too.
    const uint64_t kib = m_database->dwMaxMediaFileSizeKB ? m_database->dwMaxMediaFileSizeKB : ZERC_DEFAULT_MAX_MEDIAFILE_KB;
    m_mediaFile.Start((m_dayFolder / name).string(), std::min<uint64_t>(kib, ZERC_MAX_MEDIAFILE_KB) * 1024u,
                      m_database->dwMaxMainVideoFrames);
    m_diskMap.UpdateFileName(m_dayConnection, name);
}

void CLocationImpl::InputMainVideoIPacketImpl(const TZERC_TIMEPOINT_TZDS& recordTime,
                                              const TZERC_TIMEPOINT_TZDS& cameraTime,
                                              const _TMediaDataPacketInfoV3* packet)
{
    CheckDBConnection(recordTime);
    if (!m_dayConnection) {
        const ZRESULT sc = SetupDBConnection(recordTime);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CLocationImpl::InputMainVideoIPacketImpl - cannot find storage");
            throw CRecordingFailure(CRecordingFailure::Storage, sc, "", -1);
        }
    }
    const ETrackCheck check = m_mediaFile.CheckTrackStatus(0, recordTime, cameraTime, packet);
    // A new interval whose key frame would also start a new file closes the file with the interval: its row
    // is the file's last one and gets the file's size (the interval's own close leaves 0 for a file going on).
    if (check != ETrackCheck::Ok)
        EndFor(check == ETrackCheck::NewFile || m_mediaFile.NeedsReplacement(packet) ? ETrackCheck::NewFile
                                                                                      : ETrackCheck::NewInterval);
    if (!m_interval.Serial())
        m_interval.Open(m_dayConnection, m_dayFolder.string(), recordTime, cameraTime);
    if (m_mediaFile.NeedsReplacement(packet)) {
        TZERC_TIMEPOINT record, camera;
        uint32_t size = 0;
        const ZRESULT unfinished = CloseMediaFile(record, camera, size);
        if (ZERC_FAILED(unfinished)) {
            // Packets reported written died with the file's last chunk: the interval ends with what the file
            // holds, and this packet is refused (the caller hears of the loss); the next key frame goes on.
            const ZRESULT end = CloseTimeInterval(record, camera, size);
            if (ZERC_FAILED(end))
                throw CRecordingFailure(CRecordingFailure::Recording, end, __FILE__, __LINE__);
            throw CRecordingFailure(CRecordingFailure::Composer, unfinished, __FILE__, __LINE__);
        }
        const ZRESULT row = CloseFileRow(record, camera, size);
        const ZRESULT end = m_interval.UpdateEndTime(m_dayConnection, record, camera, m_interval.Mark());
        // The closed file plays to its last packet; its row or interval lacks the end: a recording error.
        if (ZERC_FAILED(row) || ZERC_FAILED(end))
            throw CRecordingFailure(CRecordingFailure::Recording, ZERC_FAILED(row) ? row : end, __FILE__, __LINE__);
    }
    CheckFile(recordTime, cameraTime);
    m_mediaFile.InputPacket(recordTime, cameraTime, packet, 0);
}

bool CLocationImpl::InputPacketImpl(uint32_t slot, const TZERC_TIMEPOINT_TZDS& recordTime,
                                    const TZERC_TIMEPOINT_TZDS& cameraTime, const _TMediaDataPacketInfoV3* packet)
{
    const ETrackCheck check = m_mediaFile.CheckTrackStatus(slot, recordTime, cameraTime, packet);
    if (check == ETrackCheck::Drop)
        return false;
    if (check != ETrackCheck::Ok) {
        EndFor(check);
        return false;
    }
    if (m_interval.Serial()) {
        m_mediaFile.InputPacket(recordTime, cameraTime, packet, slot);
        return true;
    }
    ZERC_LOG_WARNING("CLocationImpl::InputPacketImpl - input track: %d packet failed, timeinterval isnot exist", int(slot));
    return false;
}

bool CLocationImpl::CheckRecFail(const _TMediaDataPacketInfoV3* packet)
{
    if (m_dayFolder.empty())
        return false;
    fs::path root;
    if (ZERC_FAILED(Utility::AdjustPath(m_dayFolder.parent_path().parent_path(), root)))
        return false;
    if (m_failTime && uint32_t(packet->localSeconds - m_failTime) <= 9 && root == m_failRoot)
        return true;
    m_failTime = packet->localSeconds;
    m_failRoot = root;
    return false;
}

ZRESULT CLocationImpl::GetFailStorage(char* buffer, uint32_t size) const
{
    if (m_failRoot.empty())
        return ZERC_ALL_ONES;
    const std::string root = m_failRoot.string();
    if (size < 512 || root.size() >= size)
        return E_ZERC_NAME_BUFFER_TOO_SMALL;
    std::memcpy(buffer, root.c_str(), root.size() + 1);
    return ZERC_OK;
}

ZRESULT CLocationImpl::Recover(const CRecordingFailure& failure, const TZERC_TIMEPOINT_TZDS& recordTime,
                               const TZERC_TIMEPOINT_TZDS& cameraTime, const _TMediaDataPacketInfoV3* packet)
{
    const ZRESULT status = failure.status();
    if (failure.kind() == CRecordingFailure::Storage) {
        // Nothing is open: the packets up to the next key frame that connects are refused with this.
        m_stoppedBy = status;
        if (status == E_ZERC_NO_PROPER_STORAGE)
            return status;
        ZERC_LOG_WARNING("CLocationImpl::InputPacket - storage_error LocID: %s RecTime: %lu.%03lu CamTime: %lu.%03lu "
                         "with path : %s", m_location.c_str(), (unsigned long)recordTime.dwSec,
                         (unsigned long)recordTime.dwMSec, (unsigned long)cameraTime.dwSec,
                         (unsigned long)cameraTime.dwMSec, m_dayFolder.c_str());
        return CheckRecFail(packet) ? S_ZERC_STORAGE_FAILED_AGAIN : status;
    }
    const bool recording = failure.kind() == CRecordingFailure::Recording;
    ZERC_LOG_WARNING(recording ? "CLocationImpl::InputPacket - recording error scRet: %x LocID: %s RecTime: %lu.%03lu "
                                 "CamTime: %lu.%03lu with path: %s SourceCode: %s, LINE: %d"
                               : "CLocationImpl::InputPacket - AVComposer failed: 0x%x LocID: %s RecTime: %lu.%03lu "
                                 "CamTime: %lu.%03lu with path: %s SourceCode: %s, LINE: %d",
                     unsigned(status), m_location.c_str(), (unsigned long)recordTime.dwSec,
                     (unsigned long)recordTime.dwMSec, (unsigned long)cameraTime.dwSec, (unsigned long)cameraTime.dwMSec,
                     m_dayFolder.c_str(), BaseName(failure.file()), failure.line());
    // Closing what is open may fail again on the same storage; the rows that can be written are. A file
    // closed without its last chunk lost packets reported written: the close of the location tells it.
    ZRESULT closing = ZERC_OK;
    try {
        closing = StopRecording();
    } catch (const CRecordingFailure& closeFailure) {
        closing = closeFailure.status();
        m_mediaFile.Reset(true);
        m_interval.Forget();
    }
    // Also when the failure itself was a file closed without its last chunk (at a rotation or a track change).
    if (closing == E_ZERC_FILE_EXCEPTION || status == E_ZERC_FILE_EXCEPTION)
        m_lostAtStop = E_ZERC_FILE_EXCEPTION;
    const bool again = CheckRecFail(packet);
    DisconnectDay();
    if (recording && !again)
        ChangeDB();
    m_stoppedBy = recording ? status : E_ZERC_INPUT_PACKET_12;
    if (recording)
        return again ? S_ZERC_RECORDING_FAILED_AGAIN : status;
    return again ? S_ZERC_COMPOSER_FAILED_AGAIN : E_ZERC_INPUT_PACKET_12;
}

ZRESULT CLocationImpl::InputPacket(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime,
                                   const TZERC_REC_PACKET* record, EZERC_TRACK_TYPE track)
{
    const _TMediaDataPacketInfoV3* packet = record->ptPacket;
    int slot = -1;
    for (int n = 0; n < 12; ++n)
        if (uint32_t(track) == (1u << n))
            slot = n;
    if (slot < 0)
        return E_ZERC_INPUT_PACKET_01;
    try {
        bool handled;
        if (slot == 0 && packet->frameType == 0 && packet->codec < 255) {
            InputMainVideoIPacketImpl(recordTime, cameraTime, packet);
            handled = true;
        } else {
            handled = InputPacketImpl(uint32_t(slot), recordTime, cameraTime, packet);
        }
        // Interval texts belong to the interval being recorded; without one (or without a day database)
        // there is nothing they could name.
        if (record->ptIntervalInfo && m_interval.Serial() && m_dayConnection) {
            const ZRESULT sc = UpdateTimeintervalInfo(m_database, m_dayConnection, record->ptIntervalInfo, m_interval.Serial());
            if (ZERC_FAILED(sc))
                throw CRecordingFailure(CRecordingFailure::Recording, E_ZERC_INPUT_PACKET_10, __FILE__, __LINE__);
        }
        if (handled) {
            m_failTime = 0;
            m_failRoot.clear();
            m_stoppedBy = m_lostAtStop = ZERC_OK;
            return ZERC_OK;
        }
        // Recording stopped by a failure (a full disk, a storage or a row that cannot be written) and not
        // going again: this packet is lost, which the caller must hear as a failure.
        if (ZERC_FAILED(m_stoppedBy) && !m_interval.Serial()) {
            ZERC_LOG_WARNING("CLocationImpl::InputPacket - packet not recorded, recording stopped by 0x%x: path: %s "
                             "stream type: %lu RecTime: %lu.%03lu CamTime: %lu.%03lu", unsigned(m_stoppedBy),
                             m_dayFolder.c_str(), (unsigned long)packet->codec, (unsigned long)recordTime.dwSec,
                             (unsigned long)recordTime.dwMSec, (unsigned long)cameraTime.dwSec,
                             (unsigned long)cameraTime.dwMSec);
            return m_stoppedBy;
        }
        ZERC_LOG_WARNING("CLocationImpl::InputPacket - ignore packet with path: %s stream type: %lu RecTime: %lu.%03lu "
                         "CamTime: %lu.%03lu", m_dayFolder.c_str(), (unsigned long)packet->codec,
                         (unsigned long)recordTime.dwSec, (unsigned long)recordTime.dwMSec,
                         (unsigned long)cameraTime.dwSec, (unsigned long)cameraTime.dwMSec);
        return S_ZERC_PACKET_IGNORED;
    } catch (const CRecordingFailure& failure) {
        return Recover(failure, recordTime, cameraTime, packet);
    }
}

}}} // namespace KRVN::SDK::Zerc
