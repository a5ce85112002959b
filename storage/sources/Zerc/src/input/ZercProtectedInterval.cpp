// Protected intervals: the files of a time range are listed in "<date>.protected" databases beside the
// day databases and in recycle.db, so that the recycler spares them until the protection is lifted.
#include "ZercInputFile.h"

#include "ZercDBHandle.h"
#include "ZercDBList.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercProtectedText.h"
#include "ZercRecordLists.h"

#include <boost/filesystem/operations.hpp>

#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>
#include <set>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

using namespace Utility;
using RetrieveFile::CFileRetriever;
using RetrieveFile::t_retrival_file_result;

// The walker tells its end by a failing status, so any failure ends the list and the files found
// before it are kept. Callers can count on at least one file when ZERC_OK is returned.
ZRESULT GetProtectedFiles(CFileRetriever& walker, std::vector<t_retrival_file_result>& files)
{
    for (;;) {
        t_retrival_file_result file;
        if (ZERC_FAILED(walker.Next(file)))
            break;
        files.push_back(std::move(file));
    }
    return files.empty() ? E_ZERC_NOT_FOUND : ZERC_OK;
}

// Writes the files' intervals into the protected databases beside them, with one saver per folder
// and one transaction per database. The non-null id puts the saver into its protected mode, so the
// media files themselves are not moved or linked. When a later folder fails, databases finished
// before it stay written. `rows` gets one entry for each file that went in.
ZRESULT ConstructProtectedDB(const t_zerc_loc_handle* location, const char* protectedID,
                             const std::vector<t_retrival_file_result>& files, std::vector<tZercRecycleMFDMInfo>& rows)
{
    std::unique_ptr<InputFile::CFileSaver> saver;
    fs::path folder;
    std::string localDate;
    ZRESULT sc;
    for (const t_retrival_file_result& file : files) {
        const fs::path path(file.pathname);
        // Only neighbouring files share a saver. Files of folders A, A, B use two savers; the
        // order A, B, A works as well but opens the database in A twice.
        if (!saver || path.parent_path() != folder) {
            // Released by hand because the destructor would drop the status of the commit.
            if (saver && ZERC_FAILED(sc = saver->ReleaseDB())) {
                ZERC_LOG_WARNING("ConstructProtectedDB - stop filesaver before reset failed scRet: %x", unsigned(sc));
                return sc;
            }
            folder = path.parent_path();
            localDate = folder.parent_path().filename().string();
            // A path root/date/folder/name is taken apart: the saver gets root and folder, and
            // finds the date again from each file's path.
            saver.reset(new InputFile::CFileSaver(location->pDatabase, folder.parent_path().parent_path().string(),
                                                  folder.filename().string(), protectedID, false));
        }
        // InputFile has already closed the database when it fails in the middle of a file, so
        // nothing has to be undone here.
        if (ZERC_FAILED(sc = saver->InputFile(file))) {
            ZERC_LOG_WARNING("ConstructProtectedDB - InputFile: %s failed scRet: %x", file.pathname.c_str(),
                             unsigned(sc));
            return sc;
        }
        rows.push_back({path.filename().string(), protectedID, location->strLocation, localDate});
    }
    // The last folder is committed here. With an empty list there is no saver and the result is
    // ZERC_OK.
    if (saver && ZERC_FAILED(sc = saver->ReleaseDB())) {
        ZERC_LOG_WARNING("InputFile - stop filesaver failed scRet: %x", unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

// Lists the files in recycle.db in a single transaction, so either all rows are there or none.
// Zerc_AddProtectedInterval relies on this when it takes back exactly rows.size() rows. Failures
// of the database all come back as E_ZERC_DB_ACCESS.
ZRESULT InsertIntoProtectedMediaFile(const t_zerc_db_handle* database, const std::vector<tZercRecycleMFDMInfo>& rows)
{
    if (!database) {
        ZERC_LOG_WARNING("InsertIntoProtectedMediaFile - ptDBHandle is NULL");
        return ERR_INVALID_ARG;
    }
    const TQUERNASO_WORKING_FN* table = &database->tDBFunctions;
    const std::string path = GetZercDBPath(database, szRecycleDBName).string();
    ConnectionKeeper keeper(table, path);
    void* connection = keeper.GetConnection();
    if (!connection)
        return E_ZERC_DB_ACCESS;
    ZRESULT sc = DBStatus(table->pfBeginTrans(connection));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("InsertIntoProtectedMediaFile - recycle DB: %s begin transaction failed scRet: %x",
                         path.c_str(), unsigned(sc));
        return E_ZERC_DB_ACCESS;
    }
    for (const tZercRecycleMFDMInfo& row : rows) {
        // The values are put into the text of the statement, so each has to be quoted; a name may
        // contain an apostrophe.
        const std::string sql = "INSERT INTO protectedmediafile(filename, protectedid, locationid, localdate) VALUES(" +
                                QuoteSQLText(row.filename) + ", " + QuoteSQLText(row.protectedid) + ", " +
                                QuoteSQLText(row.locationid) + ", " + QuoteSQLText(row.localdate) + ")";
        sc = DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("InsertIntoProtectedMediaFile - insert into recycle.db failed scRet: %x", unsigned(sc));
            // sc keeps the failure, so the commit is skipped and the rollback below is reached.
            break;
        }
    }
    if (!ZERC_FAILED(sc)) {
        sc = DBStatus(table->pfCommit(connection));
        ZERC_LOG_MESSAGE("InsertIntoProtectedMediaFile - commit recycle.db scRet: %x", unsigned(sc));
    }
    // Reached after a failed insert and after a failed commit alike, as both can leave the
    // transaction open.
    if (ZERC_FAILED(sc)) {
        const ZRESULT rollback = DBStatus(table->pfRollback(connection));
        ZERC_LOG_MESSAGE("InsertIntoProtectedMediaFile - Rollback recycle.db scRet: %x", unsigned(rollback));
        return E_ZERC_DB_ACCESS;
    }
    return sc;
}

}}} // namespace KRVN::SDK::Zerc

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;

namespace {

// Removes the entries of one id at one location. It is called from a destructor in
// Zerc_DelProtectedInterval, which could not pass on a status, so failures are only logged.
void DeleteRecycleRows(const t_zerc_db_handle* database, const std::string& id, const std::string& name)
{
    const TQUERNASO_WORKING_FN* table = &database->tDBFunctions;
    ConnectionKeeper keeper(table, GetZercDBPath(database, szRecycleDBName).string());
    if (!keeper.GetConnection())
        return;
    const std::string sql = "DELETE FROM protectedmediafile WHERE protectedid = " + QuoteSQLText(id) +
                            " AND locationid = " + QuoteSQLText(name);
    const ZRESULT sc = DBStatus(table->pfExecute(keeper.GetConnection(), sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("Zerc_DelProtectedInterval - delete from recycle.db failed scRet: %x", unsigned(sc));
}

// Takes back the rows an Add just inserted (the newest of that id and location), leaving the rows of an
// earlier Add of the same id alone.
void RemoveNewestRows(const t_zerc_db_handle* database, const std::string& id, const std::string& name, size_t count)
{
    const TQUERNASO_WORKING_FN* table = &database->tDBFunctions;
    ConnectionKeeper keeper(table, GetZercDBPath(database, szRecycleDBName).string());
    if (!keeper.GetConnection())
        return;
    // New rows get the highest rowids. If an earlier Add left rows 1 to 3 and this one wrote 4 to
    // 7, a count of 4 takes 7, 6, 5 and 4. The inner SELECT is there because the limit has to
    // apply to the sorted rows of this id and location.
    const std::string sql = "DELETE FROM protectedmediafile WHERE rowid IN (SELECT rowid FROM protectedmediafile "
                            "WHERE protectedid = " + QuoteSQLText(id) + " AND locationid = " + QuoteSQLText(name) +
                            " ORDER BY rowid DESC LIMIT " + std::to_string(count) + ")";
    const ZRESULT sc = DBStatus(table->pfExecute(keeper.GetConnection(), sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("Zerc_AddProtectedInterval - take back recycle.db rows failed scRet: %x", unsigned(sc));
}

} // namespace

// Finds the files of the range, lists them in recycle.db and then writes the protected databases.
// `range` is also an output: on success its ends are set to those of the files found, as whole
// files are protected.
ZRESULT Zerc_AddProtectedInterval(t_zerc_loc_handle* location, TZERC_PROTECTED_INTERVAL* range)
{
    if (!location || !range) {
        ZERC_LOG_WARNING("Zerc_AddProtectedInterval - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (range->wSize != ZERC_SIZE_DEL_PROTECTED)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (!range->pszProtectedID) {
        ZERC_LOG_WARNING("Zerc_AddProtectedInterval - zero protected ID ");
        return ERR_INVALID_ARG;
    }
    // Widened before multiplying: 5000000 seconds are 5000000000 ms, which is more than 32 bits
    // hold. Seconds and milliseconds make one number, so the ends can be compared in one step.
    const uint64_t startMs = uint64_t(range->dwStartSec) * 1000 + range->dwStartMSec;
    const uint64_t endMs = uint64_t(range->dwEndSec) * 1000 + range->dwEndMSec;
    // Equal ends are allowed and stand for a single instant.
    if (startMs > endMs) {
        ZERC_LOG_WARNING("Zerc_AddProtectedInterval - start time: %llu > end time: %llu", (unsigned long long)startMs,
                         (unsigned long long)endMs);
        return ERR_INVALID_ARG;
    }
    if (location->dwTag != ZERC_TAG_LOCATION) {
        ZERC_LOG_WARNING("Zerc_AddProtectedInterval - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    try {
        const TZERC_TIMEPOINT start{range->dwStartSec, range->dwStartMSec};
        const TZERC_TIMEPOINT end{range->dwEndSec, range->dwEndMSec};
        // The walker takes a start and a length instead of two ends.
        TZERC_TIMEPOINT length = GenerateLastTime(start, end);
        // Equal ends name one instant; a zero length would read as "open to now".
        if (length.dwSec == 0 && length.dwMSec == 0)
            length.dwMSec = 1;
        CFileRetriever walker(location->pDatabase, location->strLocation, start, length, false,
                              range->bLocalTime != 0, false);
        std::vector<RetrieveFile::t_retrival_file_result> files;
        ZRESULT sc = GetProtectedFiles(walker, files);
        if (ZERC_FAILED(sc))
            return sc;
        // recycle.db first: the recycle thread's sweep drops every interval of a protected database whose id
        // recycle.db does not list, so listing the id after the intervals could lose them in between.
        std::vector<tZercRecycleMFDMInfo> rows;
        // The rows are built from the paths alone, before any protected database exists. The date
        // is the name of the folder two levels above the file.
        for (const RetrieveFile::t_retrival_file_result& file : files) {
            const fs::path path(file.pathname);
            rows.push_back({path.filename().string(), range->pszProtectedID, location->strLocation,
                            path.parent_path().parent_path().filename().string()});
        }
        // On failure the insert has been rolled back as a whole, so there is nothing to take back.
        if (ZERC_FAILED(sc = InsertIntoProtectedMediaFile(location->pDatabase, rows))) {
            ZERC_LOG_WARNING("Zerc_AddProtectedInterval - Insert MediaFile into RecycleDB failed scRet: %x",
                             unsigned(sc));
            return sc;
        }
        std::vector<tZercRecycleMFDMInfo> written;
        if (ZERC_FAILED(sc = ConstructProtectedDB(location, range->pszProtectedID, files, written))) {
            // Without this the files would stay listed as protected although the caller is told
            // that the call failed.
            RemoveNewestRows(location->pDatabase, range->pszProtectedID, location->strLocation, rows.size());
            return sc;
        }
        // The list is not empty here, as GetProtectedFiles would have failed. Asked for 1010 to
        // 1020 with one file running from 1000 to 1060, the caller gets back 1000 to 1060. A time
        // of 0 in the file leaves the caller's value as it is. First and last are taken as the
        // walker delivered them.
        if (files.front().record.tStart.dwSec != 0) {
            range->dwStartSec = files.front().record.tStart.dwSec;
            range->dwStartMSec = files.front().record.tStart.dwMSec;
        }
        if (files.back().record.tEnd.dwSec != 0) {
            range->dwEndSec = files.back().record.tEnd.dwSec;
            range->dwEndMSec = files.back().record.tEnd.dwMSec;
        }
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("Zerc_AddProtectedInterval - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Lifts the protection of one id at one location. recycle.db tells which dates to look at, the
// intervals of the id are deleted from the protected databases of those dates, and databases left
// without intervals are removed. The media files are not touched.
ZRESULT Zerc_DelProtectedInterval(t_zerc_loc_handle* location, TZERC_PROTECTED_INTERVAL* range)
{
    if (!location || !range) {
        ZERC_LOG_WARNING("Zerc_DelProtectedInterval - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (range->wSize != ZERC_SIZE_DEL_PROTECTED)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (!range->pszProtectedID) {
        ZERC_LOG_WARNING("Zerc_DelProtectedInterval - zero protected ID ");
        return ERR_INVALID_ARG;
    }
    if (location->dwTag != ZERC_TAG_LOCATION) {
        ZERC_LOG_WARNING("Zerc_DelProtectedInterval - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    try {
        const t_zerc_db_handle* database = location->pDatabase;
        const std::string id = range->pszProtectedID;
        const std::string& name = location->strLocation;
        std::set<std::string> dates;
        ZRESULT sc = GetProtectedText(database,
                                      "SELECT DISTINCT localdate FROM protectedmediafile WHERE protectedid = " +
                                          QuoteSQLText(id) + " AND locationid = " + QuoteSQLText(name) +
                                          " ORDER BY localdate ASC",
                                      dates);
        if (ZERC_FAILED(sc))
            return sc;
        if (!database) {
            ZERC_LOG_WARNING("GetFilesFromRecycle - ptDBHandle is NULL");
            return ERR_INVALID_ARG;
        }
        const TQUERNASO_WORKING_FN* table = &database->tDBFunctions;
        // The rows of recycle.db go last: while they are there the recycle thread's sweep leaves this id's
        // intervals alone, so it cannot take them away under the deletes below.
        struct DeleteRowsAtEnd {
            const t_zerc_db_handle* database;
            const std::string& id;
            const std::string& name;
            // From here on each way out of the try block runs this, be it success, a failed lookup
            // or an exception. The references stay valid because id and name were set up before
            // this object and outlive it.
            ~DeleteRowsAtEnd() { DeleteRecycleRows(database, id, name); }
        } deleteRows{database, id, name};
        t_get_db_files_option option{};
        option.ascending = true;
        option.wantProtected = true;
        DBPathList databases;
        // The set is sorted, so its two ends are the first and the last date in text order and
        // bound the databases to be searched.
        if (ZERC_FAILED(sc = GetDBList(database, table, name, option, *dates.begin(), *dates.rbegin(), databases)))
            return sc;
        std::vector<tZercQueryTimeIntervalInfo> intervals;
        const std::string sql = "SELECT intervalserial FROM timeinterval WHERE protectedID = " + QuoteSQLText(id);
        if (ZERC_FAILED(sc = GetIntervalList(table, databases, sql, sql, intervals, true)))
            return sc;
        // Each interval is handled on its own: a failure is logged and the loop goes on with the
        // next one.
        for (const tZercQueryTimeIntervalInfo& interval : intervals) {
            const std::string serial = std::to_string(interval.intervalSerial);
            // Carries the decision out of the inner block, so that the file is removed only after
            // the connection made in there has ended.
            bool removeFile = false;
            {
                ConnectionKeeper keeper(table, interval.database);
                void* connection = keeper.GetConnection();
                if (!connection) {
                    ZERC_LOG_WARNING("Zerc_DelProtectedInterval - connect db: %s failed", interval.database.c_str());
                    continue;
                }
                std::string del = "DELETE FROM timeinterval WHERE intervalserial = " + serial;
                if (ZERC_FAILED(DBStatus(table->pfExecute(connection, del.c_str(), del.size())))) {
                    ZERC_LOG_WARNING("Zerc_DelProtectedInterval - delete db: %s intervalserial: %lu failed",
                                     interval.database.c_str(), (unsigned long)interval.intervalSerial);
                    continue;
                }
                uint64_t count = 0;
                const ZRESULT counted =
                    GetQWORDValueFromDB(table, connection, "SELECT COUNT(intervalserial) FROM timeinterval", &count);
                // A failed count must not pass for an empty table, as count starts at 0. With
                // intervals 1 and 2 in the database, deleting 1 leaves a count of 1 and only its
                // file rows go; deleting 2 then gives 0 and the whole database is removed, file
                // rows included.
                if (counted == ZERC_OK && count == 0) {
                    removeFile = true;
                } else {
                    del = "DELETE FROM mediafilediskmap WHERE intervalserial = " + serial;
                    if (ZERC_FAILED(DBStatus(table->pfExecute(connection, del.c_str(), del.size()))))
                        ZERC_LOG_WARNING("Zerc_DelProtectedInterval - delete db: %s intervalserial: %lu mediafiles "
                                         "failed",
                                         interval.database.c_str(), (unsigned long)interval.intervalSerial);
                }
            }
            if (removeFile) {
                boost::system::error_code ec;
                // With an error_code the call does not throw, so one file that cannot be removed
                // does not stop the rest.
                fs::remove(interval.database, ec);
                if (ec)
                    ZERC_LOG_WARNING("Zerc_DelProtectedInterval - remove no interval protected DB: %s failed: %s",
                                     interval.database.c_str(), ec.message().c_str());
            }
        }
        // Single intervals that could not be deleted are in the log only; the status does not show
        // them.
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("Zerc_DelProtectedInterval - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}
