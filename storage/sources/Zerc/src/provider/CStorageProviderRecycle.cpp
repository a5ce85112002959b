// The recycle thread of a storage provider: the date and space passes that pick dates, the removal of
// date folders (keeping what protected databases list), and the sweep that drops protections that were
// withdrawn. Everything runs on storage snapshots with no provider lock held.
#include "ZercStorageProvider.h"

#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercDiskSpace.h"
#include "ZercProtectedText.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/thread/locks.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

using namespace Utility;

namespace {

// Start value for a search for the smallest date: the first kept folder with an earlier name
// replaces it, and if it is still there at the end, no folder was kept.
const char* const kNoEarliestKept = "2106-02-07";
// Given as the lower or upper bound of RecycleStorageDates, this date switches that bound off.
const char* const kNoBound = "1970-01-01";
const char* const kProtectedExtension = "protected";
// 5000000 microseconds are 5 seconds, the pause between two rounds of the recycle thread.
// StopRecycle cuts it short through the condition variable.
const auto kRecycleWait = std::chrono::microseconds(5000000);
// A date's day ends first in the easternmost zone.
const int64_t kEasternmostZone = kEasternmostZoneSec;
// A day ends last in the westernmost zone, which makes this the cautious assumption where the zone
// of a folder is not known.
const int64_t kWesternmostZone = kWesternmostZoneSec;

std::string DateFileName(const std::string& date, const char* extension)
{
    return date + "." + extension;
}

// Whether anything (any file type, a dangling link included) sits at `path`; an unreadable status counts
// as absent, as the callers treat "cannot tell" like "no protected database".
bool EntryExists(const fs::path& path)
{
    boost::system::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return !ec && status.type() != fs::file_not_found && status.type() != fs::status_error;
}

// The entries directly under `folder`, read before anything in it is removed.
std::vector<fs::path> ListEntries(const fs::path& folder, boost::system::error_code& ec)
{
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    return entries;
}

// A folder that still has entries is left without a message, since locations with protected
// recordings are expected to remain. fs::remove does not work recursively, so an entry that
// appears after the emptiness check makes the removal fail instead of being lost.
void RemoveEmptyDateFolder(const fs::path& folder, const char* logPrefix)
{
    boost::system::error_code ec;
    if (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec) || ec)
        return;
    fs::remove(folder, ec);
    if (ec)
        ZERC_LOG_WARNING("%s - remove empty date path: %s failed: %s", logPrefix, folder.c_str(), ec.message().c_str());
}

// Reads every text of column 1 of a prepared statement's rows into `texts` (NULL skipped). Returns the
// failing status of a step, or 0 after the last row.
ZRESULT CollectTexts(const TQUERNASO_WORKING_FN* table, void* stmt, const std::string& sql,
                     const std::function<void(const char*)>& take)
{
    // The order is fixed: prepare, run, bind column 1 to the local pointer, then fetch, with each
    // fetch filling that pointer anew. The callback is called for every fetched row, NULL columns
    // included, so it has to test for a null pointer and copy what it wants to keep.
    ZRESULT sc = DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc))
        return sc;
    if (ZERC_FAILED(sc = DBStatus(table->pfRunStmt(stmt))))
        return sc;
    const char* text = nullptr;
    if (ZERC_FAILED(sc = DBStatus(table->pfBindResultCol(stmt, 1, ZERC_DB_COL_TEXT, 0, &text))))
        return sc;
    for (sc = DBStatus(table->pfPreFetchStmt(stmt)); !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
         sc = DBStatus(table->pfFetchStmt(stmt))) {
        take(text);
        // Cleared before the next fetch, so a row that leaves the pointer unset is seen as null
        // and not as the previous row's text.
        text = nullptr;
    }
    return ZERC_FAILED(sc) ? sc : ZERC_OK;
}

// One statement on an open connection for the holder's lifetime.
class StatementKeeper {
public:
    StatementKeeper(const TQUERNASO_WORKING_FN* table, void* connection) : m_table(table)
    {
        m_status = DBStatus(table->pfCreateStmt(connection, &m_stmt));
    }
    // A holder has to end before its connection does. The functions here see to that by receiving
    // a connection that their caller keeps open for longer.
    ~StatementKeeper()
    {
        if (m_stmt)
            m_table->pfReleaseStmt(&m_stmt);
    }
    // Two copies would release the same statement twice.
    StatementKeeper(const StatementKeeper&) = delete;
    StatementKeeper& operator=(const StatementKeeper&) = delete;
    void* get() const { return m_stmt; }
    // A success code without a statement also counts as a failure, so callers need to test just
    // this one status.
    ZRESULT status() const { return ZERC_FAILED(m_status) ? m_status : (m_stmt ? ZERC_OK : E_ZERC_DB_ACCESS); }

private:
    const TQUERNASO_WORKING_FN* m_table;
    void* m_stmt = nullptr;
    ZRESULT m_status = ZERC_OK;
};

// Asks the recycle database which protections still cover this location on this date.
// E_ZERC_NOT_FOUND means the query worked and found none, and the sweep then deletes the
// location's files. Any other failure has to stay distinct from it.
ZRESULT GetProtectedIDs(const t_zerc_db_handle* handle, const std::string& date, const std::string& location,
                        std::set<std::string>& ids)
{
    const std::string sql = "SELECT DISTINCT protectedid FROM protectedmediafile WHERE localdate = " +
                            QuoteSQLText(date) + " AND locationid = " + QuoteSQLText(location);
    return GetProtectedText(handle, sql, ids);
}

// Finds the intervals in a location's protected database that belong to one of the given ids. The
// set must not be empty, because the condition built from it needs at least one term.
// E_ZERC_NOT_FOUND says that no interval matches, apart from statement errors.
ZRESULT GetProtectedIntervalSerials(const TQUERNASO_WORKING_FN* table, void* connection,
                                    const std::set<std::string>& ids, std::vector<uint32_t>& serials)
{
    serials.clear();
    StatementKeeper stmt(table, connection);
    if (ZERC_FAILED(stmt.status()))
        return stmt.status();
    const std::vector<std::string> list(ids.begin(), ids.end());
    const std::string sql = "SELECT DISTINCT intervalserial FROM timeinterval WHERE " + MakeProtectedIDCondition(list);
    ZRESULT sc = DBStatus(table->pfPrepareStmt(stmt.get(), sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc) || ZERC_FAILED(sc = DBStatus(table->pfRunStmt(stmt.get()))))
        return sc;
    uint32_t serial = 0;
    if (ZERC_FAILED(sc = DBStatus(table->pfBindResultCol(stmt.get(), 1, ZERC_DB_COL_INT32, 0, &serial))))
        return sc;
    // A serial of 0 ends the reading just as the last row does.
    for (sc = DBStatus(table->pfPreFetchStmt(stmt.get())); !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS && serial != 0;
         sc = DBStatus(table->pfFetchStmt(stmt.get())))
        serials.push_back(serial);
    if (ZERC_FAILED(sc))
        return sc;
    return serials.empty() ? E_ZERC_NOT_FOUND : ZERC_OK;
}

// Expects the rows of withdrawn intervals to be deleted already, so that the names left over are
// those of files still needed. E_ZERC_NOT_FOUND stands for an empty list, which the caller accepts
// as a valid result.
ZRESULT GetProtectedFileNames(const TQUERNASO_WORKING_FN* table, void* connection, std::set<std::string>& names)
{
    names.clear();
    StatementKeeper stmt(table, connection);
    if (ZERC_FAILED(stmt.status()))
        return stmt.status();
    const ZRESULT sc = CollectTexts(table, stmt.get(), "SELECT DISTINCT pathname FROM mediafilediskmap",
                                    [&](const char* text) {
                                        if (text && *text)
                                            names.insert(text);
                                    });
    if (ZERC_FAILED(sc))
        return sc;
    return names.empty() ? E_ZERC_NOT_FOUND : ZERC_OK;
}

// The protected database's part of the sweep, with its connection closed on return. False: leave the
// location alone this walk. True with `removeKind` set: nothing is protected any more (`reason` says why).
// True otherwise: `names` holds the media files still listed.
bool SweepProtectedDB(const TQUERNASO_WORKING_FN* table, const fs::path& protectedDB, const fs::path& location,
                      const std::set<std::string>& ids, std::set<std::string>& names, char* reason, size_t reasonSize,
                      const char*& removeKind)
{
    removeKind = nullptr;
    // The connection lives just as long as this function, because the caller may go on to delete
    // this very database file.
    ConnectionKeeper keeper(table, protectedDB.string());
    void* connection = keeper.GetConnection();
    if (!connection) {
        ZERC_LOG_WARNING("SweepLocationProtectedInterval - connect DB: %s failed", protectedDB.c_str());
        return false;
    }
    std::vector<uint32_t> serials;
    // The serials to keep are read before anything is deleted. If reading them fails, the database
    // stays unchanged and the location is left for a later walk.
    ZRESULT sc = GetProtectedIntervalSerials(table, connection, ids, serials);
    if (sc == E_ZERC_NOT_FOUND) {
        std::snprintf(reason, reasonSize, "protected DB: %s has no interval", protectedDB.c_str());
        removeKind = "no protected interval";
        return true;
    }
    if (sc != ZERC_OK)
        return false;
    // For the serials 3 and 7 the condition reads "(intervalserial != 3 AND intervalserial != 7)",
    // so the deletes below remove the rows of all other intervals.
    const std::string condition = MakeIntervalExclusionCondition(serials);
    std::string sql = "DELETE FROM timeinterval WHERE " + condition;
    sc = DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("SweepLocationProtectedInterval - delete DB: %s timeinterval failed scRet: %x", location.c_str(),
                         static_cast<unsigned>(sc));
        return false;
    }
    uint64_t count = 0;
    sc = GetQWORDValueFromDB(table, connection, "SELECT COUNT(intervalserial) FROM timeinterval", &count);
    // Whole-location removal needs a count that was read successfully and is 0. If the count
    // fails, the code goes on with the normal clean-up, which keeps the listed files.
    if (sc == ZERC_OK && count == 0) {
        std::snprintf(reason, reasonSize, "protected DB: %s all interval removed", protectedDB.c_str());
        removeKind = "no left over interval";
        return true;
    }
    // Uses the same condition, so both tables end up with the same intervals. If this delete
    // fails, a later walk repeats both; repeating the first one does no harm, as its rows are
    // already gone.
    sql = "DELETE FROM mediafilediskmap WHERE " + condition;
    sc = DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("SweepLocationProtectedInterval - delete DB: %s mediafilediskmap failed scRet: %x",
                         location.c_str(), static_cast<unsigned>(sc));
        return false;
    }
    sc = GetProtectedFileNames(table, connection, names);
    if (ZERC_FAILED(sc) && sc != E_ZERC_NOT_FOUND) {
        ZERC_LOG_WARNING("SweepLocationProtectedInterval - query DB: %s mediafilediskmap failed scRet: %x",
                         location.c_str(), static_cast<unsigned>(sc));
        return false;
    }
    return true;
}

} // namespace

namespace Utility {

// Runs a query for one text column on the recycle database and collects the distinct values. Zero
// rows give E_ZERC_NOT_FOUND, separate from access and statement errors, because callers act on
// "nothing protected" by deleting.
ZRESULT GetProtectedText(const t_zerc_db_handle* handle, const std::string& statement, std::set<std::string>& texts)
{
    texts.clear();
    if (!handle) {
        ZERC_LOG_WARNING("GetProtectedText - ptDBHandle is NULL");
        return ERR_INVALID_ARG;
    }
    const std::string dbPath = GetZercDBPath(handle, szRecycleDBName).string();
    ConnectionStatementKeeper keeper(&handle->tDBFunctions, dbPath);
    if (!keeper.GetConnection() || !keeper.GetStatement()) {
        ZERC_LOG_WARNING("GetProtectedText - connect DB: %s got null handle", dbPath.c_str());
        return E_ZERC_DB_ACCESS;
    }
    const ZRESULT sc = CollectTexts(&handle->tDBFunctions, keeper.GetStatement(), statement, [&](const char* text) {
        if (text)
            texts.insert(text);
    });
    if (ZERC_FAILED(sc)) {
        // Texts read before a failing step are dropped, so a caller cannot mistake part of the
        // list for the whole.
        texts.clear();
        return sc;
    }
    return texts.empty() ? E_ZERC_NOT_FOUND : ZERC_OK;
}

// Joins the quoted ids with OR, as in "(protectedID = 'a' OR protectedID = 'b')". The list must
// have at least one id, since the opening bracket comes with the first term. The sweep meets this
// by asking for intervals only after ids were found.
std::string MakeProtectedIDCondition(const std::vector<std::string>& ids)
{
    std::string condition;
    for (const std::string& id : ids)
        condition += (condition.empty() ? "(protectedID = " : " OR protectedID = ") + QuoteSQLText(id);
    return condition + ")";
}

// The terms are joined with AND because a row must differ from each listed serial to be excluded.
// With OR, two serials would be enough to make every row match. As above, the list must not be
// empty.
std::string MakeIntervalExclusionCondition(const std::vector<uint32_t>& serials)
{
    std::string condition;
    for (uint32_t serial : serials)
        condition += (condition.empty() ? "(intervalserial != " : " AND intervalserial != ") + std::to_string(serial);
    return condition + ")";
}

} // namespace Utility

// ---- thread -------------------------------------------------------------------------------------------

CStorageProviderImpl::~CStorageProviderImpl()
{
    // The thread works on this object, so it has to be finished before the members go away.
    // Destroying a std::thread that is still joinable would also end the process.
    StopRecycle();
}

// A joinable m_recycleThread is the sign of a running recycler, so a second start does nothing.
// The new thread first asks for the shared lock and thus waits until the assignment here is
// complete; otherwise it could find the member not yet joinable and leave at once.
void CStorageProviderImpl::StartRecycle()
{
    boost::unique_lock<boost::shared_mutex> lock(m_recycleThreadLock);
    if (!m_recycleThread.joinable())
        m_recycleThread = std::thread(&CStorageProviderImpl::RecycleProc, this);
}

void CStorageProviderImpl::StopRecycle()
{
    std::thread stopping;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_recycleThreadLock);
        if (!m_recycleThread.joinable())
            return;
        // Moving the handle out makes m_recycleThread non-joinable, which is the stop signal
        // RecycleProc tests for. The join has to happen outside this block, because the thread
        // needs the same lock to see the signal. A stop that arrives during a pass waits until
        // that round is done.
        stopping = std::move(m_recycleThread);
    }
    m_recycleCondition.notify_all();
    stopping.join();
}

// Turns false as soon as StopRecycle has taken the handle, even while the last round is still
// finishing.
bool CStorageProviderImpl::IsRecycling()
{
    boost::shared_lock<boost::shared_mutex> lock(m_recycleThreadLock);
    return m_recycleThread.joinable();
}

void CStorageProviderImpl::RecycleProc()
{
    // The dates still to be swept are carried from round to round, as each round sweeps at most
    // one of them.
    std::set<std::string> pending;
    boost::shared_lock<boost::shared_mutex> lock(m_recycleThreadLock);
    while (m_recycleThread.joinable()) {
        // The passes can take long, so they run without the lock. StopRecycle can then take the
        // handle at once and IsRecycling does not block.
        lock.unlock();
        DateBasedRecycle();
        SpaceBasedRecycle();
        SweepProtectedIntervals(pending);
        lock.lock();
        // The lock is held from the test above to the wait, so a stop cannot slip its wake-up in between.
        if (!m_recycleThread.joinable())
            break;
        // The wait gives the lock up and takes it back before returning. A wake-up and a timeout
        // need no distinction, since the loop condition decides whether to go on.
        m_recycleCondition.wait_for(lock, kRecycleWait);
    }
}

// ---- policies ------------------------------------------------------------------------------------------

CStorageProviderImpl::CDateIterator::CDateIterator(const std::string& date)
{
    // The result is not tested here, because GetNextDate checks for a special date before it
    // calculates.
    ReadDateText(date, m_date);
}

// Moves on first and returns afterwards, so the start date itself is not returned: a start at
// 2024-02-28 gives 2024-02-29 and then 2024-03-01. Running past the calendar's end raises an
// exception, which is caught here and becomes an empty string, the callers' sign to stop.
std::string CStorageProviderImpl::CDateIterator::GetNextDate()
{
    try {
        if (m_date.is_special())
            throw std::out_of_range("no start date");
        m_date = m_date + boost::gregorian::days(1);
        if (m_date.is_special())
            throw std::out_of_range("beyond the calendar");
        return boost::gregorian::to_iso_extended_string(m_date);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("CStorageProviderImpl::CDateIterator::GetNextDate - got boost::gregorian::date exception: %s",
                         e.what());
    }
    return std::string();
}

// Removes dates from the oldest one up to the cut-off found by OutOfDate. The log says "before",
// but the cut-off date itself is included in the range.
void CStorageProviderImpl::DateBasedRecycle()
{
    if (!GetTimeBaseCycle())
        return;
    const std::string oldest = GetOldestDate();
    if (oldest.empty())
        return;
    std::string cutOff;
    if (!OutOfDate(oldest, cutOff))
        return;
    const unsigned long group = m_owner->dwRecGroupID;
    ZERC_LOG_MESSAGE("CStorageProviderImpl::DateBasedRecycle - groupid: %lu start to remove data before: %s", group,
                     cutOff.c_str());
    RemoveDataBeforeSpecifiedDate(oldest, cutOff);
    ZERC_LOG_MESSAGE("CStorageProviderImpl::DateBasedRecycle - groupod: %lu start to remove data before: %s [DONE]",
                     group, cutOff.c_str());
}

// Gives the moment before which recordings are older than the reserve time, in seconds since 1970.
// With now at 1000000 and a reserve of 604800 (7 days) the limit is 395200.
bool CStorageProviderImpl::ReserveLimit(int64_t& limit) const
{
    const uint64_t reserve = GetMediaReserveTime();
    const int64_t now = GetNowSeconds();
    // Rejects a negative clock first, which makes the cast to unsigned valid, and then a reserve
    // longer than the time since 1970, which would push the limit below zero.
    if (now < 0 || reserve > static_cast<uint64_t>(now))
        return false;
    limit = now - static_cast<int64_t>(reserve);
    return true;
}

// Finds the last date that may be over somewhere and reports false if that is earlier than the
// oldest date. This is just an upper bound; DateFolderOutOfReserve makes the decision for a single
// folder.
bool CStorageProviderImpl::OutOfDate(const std::string& oldest, std::string& cutOff)
{
    cutOff.clear();
    const int64_t reserveDays = static_cast<int64_t>(GetMediaReserveTime()) / 86400;
    boost::gregorian::date oldestDay;
    int64_t limit = 0;
    const bool oldestOk = ReadDateText(oldest, oldestDay);
    if (!oldestOk || !ReserveLimit(limit)) {
        ZERC_LOG_WARNING("CStorageProviderImpl::OutOfDate - got boost::gregorian::date exception:%s",
                         oldestOk ? "Year is out of valid range: 1400..9999" : "not a date");
        if (!oldestOk)
            ZERC_LOG_WARNING("CStorageProviderImpl::OutOfDate - lastday: %s, lastneeddeldate: %s, reservedays: %ld",
                             oldest.c_str(), "", static_cast<long>(reserveDays));
        return false;
    }
    // The newest date that can be over: its day ends first in the easternmost zone. Whether a folder of a
    // date up to this one is really over is decided folder by folder, on the folder's own calendar.
    const int64_t eastEnd = limit + kEasternmostZone;
    // An eastEnd of 867600 divided by 86400 gives 10, which is 1970-01-11. That day has just
    // begun, so one day is taken off and the last complete one is 1970-01-10.
    const boost::gregorian::date last =
        boost::gregorian::date(1970, 1, 1) + boost::gregorian::days(eastEnd / 86400) - boost::gregorian::days(1);
    if (last < oldestDay)
        return false;
    cutOff = boost::gregorian::to_iso_extended_string(last);
    return true;
}

// A folder is over when both its calendar day, in the westernmost zone found among its rows, and
// its latest recording have ended by the limit. A name that is not a date gives false, so such a
// folder is kept.
bool CStorageProviderImpl::DateFolderOutOfReserve(const fs::path& dateFolder, int64_t limit)
{
    const std::string date = dateFolder.filename().string();
    boost::gregorian::date day;
    if (!ReadDateText(date, day))
        return false;
    // For 1970-01-02 the day number is 1, so the next midnight is 86400 + 86400 = 172800 on the
    // folder's own clock. A zone of 3600 moves the end to 169200, and one of -18000 to 190800.
    const int64_t nextMidnight = (day - boost::gregorian::date(1970, 1, 1)).days() * 86400ll + 86400;
    int64_t zone = kWesternmostZone;
    // Separates "no zone read yet" from a real value. Without it the minimum below would be taken
    // against the westernmost default, and the rows' zones would have no effect.
    bool zoneKnown = false;
    int64_t lastEnd = 0;
    boost::system::error_code ec;
    for (const fs::path& entry : ListEntries(dateFolder, ec)) {
        const fs::path dayDB = entry / DateFileName(date, szDayDBExtension);
        // A location without a day database adds nothing. If that holds for all of them, the zone
        // stays at the westernmost default and the folder counts as ending at the latest.
        if (!EntryExists(dayDB))
            continue;
        ConnectionKeeper keeper(Table(), dayDB.string());
        void* connection = keeper.GetConnection();
        std::string text;
        // A day database that cannot be read tells nothing: its folder is taken to end as late as any.
        if (!connection || GetTEXTValueFromDB(Table(), connection,
                                              "SELECT MIN(recordtimezone + IFNULL(recorddlsaving, 0)) FROM timeinterval",
                                              text) != ZERC_OK) {
            zone = kWesternmostZone;
            // Marked as known so that a location read afterwards goes through the minimum and
            // cannot replace the cautious value with a zone further east.
            zoneKnown = true;
            continue;
        }
        if (!text.empty()) {
            // An offset can be negative, whereas the numeric reader fills an unsigned variable. It
            // is therefore fetched as text and parsed as a signed number.
            const int64_t rowZone = std::strtoll(text.c_str(), nullptr, 10);
            zone = zoneKnown ? std::min(zone, rowZone) : rowZone;
            zoneKnown = true;
        }
        // Recordings can run past midnight, so the latest end in either table may lie after the
        // end of the day. With a day ending at 169200 and a last end of 170000, the limit has to
        // reach 170000.
        for (const char* sql : {"SELECT MAX(endrecordtime) FROM timeinterval",
                                "SELECT MAX(endrecordtime) FROM mediafilediskmap"}) {
            uint64_t end = 0;
            if (GetQWORDValueFromDB(Table(), connection, sql, &end) == ZERC_OK)
                lastEnd = std::max(lastEnd, static_cast<int64_t>(end));
        }
    }
    return std::max(nextMidnight - zone, lastEnd) <= limit;
}

void CStorageProviderImpl::HoldRecordingDate(const std::string& date)
{
    std::lock_guard<std::mutex> lock(m_recordingDatesLock);
    m_recordingDates.insert(date);
}

void CStorageProviderImpl::ReleaseRecordingDate(const std::string& date)
{
    std::lock_guard<std::mutex> lock(m_recordingDatesLock);
    // Erasing through the iterator takes out one entry rather than every equal one, so a single
    // release does not undo more than one hold. Releasing a date that is not held does nothing.
    const auto it = m_recordingDates.find(date);
    if (it != m_recordingDates.end())
        m_recordingDates.erase(it);
}

// RecycleStorage and the sweep ask this before touching a date. The set has its own mutex, held
// just for the look-up, so asking does not involve the storage lock.
bool CStorageProviderImpl::IsRecordingDate(const std::string& date)
{
    std::lock_guard<std::mutex> lock(m_recordingDatesLock);
    return m_recordingDates.count(date) != 0;
}

// Removes one date at a time, starting with the oldest, and measures the free space again before
// each step, so no more is removed than needed. Yesterday is the last date tried; today's
// recordings stay even if the space is still short.
void CStorageProviderImpl::SpaceBasedRecycle()
{
    const std::string oldest = GetOldestDate();
    if (oldest.empty())
        return;
    boost::gregorian::date check;
    if (!ReadDateText(oldest, check)) {
        // Only a damaged storages.db holds such a date; walking from it could start anywhere.
        std::vector<StorageRecord> storages;
        GetRecyclableStorages(storages);
        for (const StorageRecord& record : storages) {
            if (record.recycledDate == oldest)
                ZERC_LOG_WARNING("CStorageProviderImpl::SpaceBasedRecycle - storage: %s recycled date: %s is not a "
                                 "date, skip this turn",
                                 record.path.c_str(), oldest.c_str());
        }
        return;
    }
    CDateIterator dates(oldest);
    const std::string yesterday = GetYesterdayString();
    const unsigned long group = m_owner->dwRecGroupID;
    std::string date = oldest;
    // Both ends are included: from 2024-05-01 with yesterday at 2024-05-03 there are at most three
    // rounds.
    while (!(yesterday < date)) {
        std::vector<StorageRecord> storages;
        if (!OutOfSpace(storages))
            break;
        ZERC_LOG_MESSAGE("CStorageProviderImpl::SpaceBasedRecycle - groupid: %lu start to remove date: %s", group,
                         date.c_str());
        RemoveDataBeforeSpecifiedDate(date, storages);
        ZERC_LOG_MESSAGE("CStorageProviderImpl::SpaceBasedRecycle - groupid: %lu start to remove date: %s [DONE]",
                         group, date.c_str());
        date = dates.GetNextDate();
        if (date.empty())
            break;
    }
}

// Reports a shortage only if no recyclable storage that is writable has enough room, since
// recording can go on as long as one has. On true, the list names the storages to take data from.
bool CStorageProviderImpl::OutOfSpace(std::vector<StorageRecord>& out)
{
    out.clear();
    const int32_t locations = m_recLocationCount.load();
    // Sets aside two files of the maximum size per recording location: KB times 2048 is twice the
    // size in bytes. Four locations with 65536 KB files need 4 * 65536 * 2048 = 536870912 bytes on
    // top of the reserve.
    const uint64_t extra = static_cast<uint64_t>(locations > 0 ? locations : 0) * m_owner->dwMaxMediaFileSizeKB * 2048ull;
    std::vector<StorageRecord> storages;
    GetRecyclableStorages(storages);
    for (const StorageRecord& record : storages) {
        if (!IsExistingFolder(record.path))
            continue;
        DiskSpace space;
        boost::system::error_code ec;
        QueryDiskSpace(record.path, space, ec);
        if (ec) {
            ZERC_LOG_WARNING("CStorageProviderImpl::OutOfSpace - get path: %s space info failed", record.path.c_str());
            // A storage whose free space is unknown neither stops the recycling nor takes part in
            // it.
            continue;
        }
        // One writable storage with room settles the question, so the list gathered so far is
        // emptied as well. A storage that has room but is not writable passes on to the list, and
        // the message below is logged for it too.
        if (space.available > record.reserveSize + extra && record.writable)
            return out.clear(), false;
        ZERC_LOG_MESSAGE("CStorageProviderImpl::OutOfSpace - dir: %s available space: %llu <= reserved space: %llu + "
                         "reserverd loc: %llu ",
                         record.path.c_str(), static_cast<unsigned long long>(space.available),
                         static_cast<unsigned long long>(record.reserveSize), static_cast<unsigned long long>(extra));
        out.push_back(record);
    }
    return !out.empty();
}

// ---- removal -------------------------------------------------------------------------------------------

void CStorageProviderImpl::RemoveDataBeforeSpecifiedDate(const std::string& lower, const std::string& cutOff)
{
    // Works through the storages one by one and then moves each recycled date forward as far as
    // the removal got. That date is how later passes know where to continue.
    std::vector<StorageRecord> storages;
    GetRecyclableStorages(storages);
    for (const StorageRecord& record : storages) {
        if (!(record.recycledDate < cutOff) || !IsExistingFolder(record.path))
            continue;
        std::string earliestKept;
        RecycleStorageDates(record.path, lower, cutOff, earliestKept);
        // If a folder was kept, the recycled date stops the day before it, so that the folder
        // comes up again. With a cut-off of 2024-05-10 and 2024-05-07 kept, 2024-05-06 is stored.
        std::string recycled = earliestKept.empty() ? cutOff : GetPreviousDateString(earliestKept);
        // A date of today or later is taken for a clock set back by the next snapshot: today's folders of
        // other zones may still come.
        const std::string yesterday = GetYesterdayString();
        if (yesterday < recycled)
            recycled = yesterday;
        // The stored date moves only forward here. An empty text means that no previous date could
        // be formed, and then nothing is written.
        if (!recycled.empty() && record.recycledDate < recycled) {
            const ZRESULT sc = UpdateStorageRecycleDate(record.path, recycled);
            ZERC_LOG_MESSAGE("CStorageProviderImpl::RemoveDataBeforeSpecifiedDate - Update Storage: %s RecycledDate: %s "
                             "scRet: %x",
                             record.path.c_str(), recycled.c_str(), static_cast<unsigned>(sc));
        }
    }
}

// The space pass's variant for a single date. A storage whose recycled date has already reached
// this date is skipped, and so is one without a folder for it; in both cases the stored date stays
// unchanged.
void CStorageProviderImpl::RemoveDataBeforeSpecifiedDate(const std::string& date,
                                                         const std::vector<StorageRecord>& storages)
{
    for (const StorageRecord& record : storages) {
        if (!(record.recycledDate < date))
            continue;
        const fs::path folder = record.path / date;
        if (!MatchDateFormat(folder.filename().string()) || !IsExistingFolder(folder))
            continue;
        // If a day database could not be removed, the recycled date is not moved, so this storage
        // stays behind the date.
        if (!RecycleStorage(folder))
            continue;
        const ZRESULT sc = UpdateStorageRecycleDate(record.path, date);
        ZERC_LOG_MESSAGE("CStorageProviderImpl::RemoveDataBeforeSpecifiedDate - one day Update Storage: %s RecycledDate: "
                         "%s scRet: %x",
                         record.path.c_str(), date.c_str(), static_cast<unsigned>(sc));
    }
}

// Removes the date folders between lower and cutOff, both included, and reports the earliest one
// that had to stay. The text is empty when none was kept. Folder order does not matter, since the
// smallest name is tracked throughout.
void CStorageProviderImpl::RecycleStorageDates(const fs::path& root, const std::string& lower,
                                               const std::string& cutOff, std::string& earliestKept)
{
    earliestKept = kNoEarliestKept;
    const bool useLower = lower != kNoBound;
    const bool useUpper = cutOff != kNoBound;
    int64_t limit = 0;
    const bool reserved = ReserveLimit(limit);
    boost::system::error_code ec;
    for (const fs::path& entry : ListEntries(root, ec)) {
        const std::string name = entry.filename().string();
        boost::system::error_code typeError;
        // symlink_status looks at the entry itself, so a link that has a date for a name is not
        // followed into another folder.
        if (!MatchDateFormat(name) || !fs::is_directory(fs::symlink_status(entry, typeError)))
            continue;
        if ((useLower && name < lower) || (useUpper && name > cutOff))
            continue;
        // If no limit can be calculated, the date bounds alone decide. Otherwise each folder is
        // checked again by its own zone and last recording, because the cut-off was chosen for the
        // easternmost zone.
        const bool over = !reserved || DateFolderOutOfReserve(entry, limit);
        if (!over)
            ZERC_LOG_MESSAGE("CStorageProviderImpl::RecycleStorageDates - path: %s holds recordings inside the reserve "
                             "time, kept", entry.c_str());
        // The order of the test matters: RecycleStorage runs only for a folder that is over, and
        // one that is not over is recorded as kept without being touched.
        if ((!over || !RecycleStorage(entry)) && name < earliestKept)
            earliestKept = name;
    }
    if (earliestKept == kNoEarliestKept)
        earliestKept.clear();
}

// Empties the location folders under one date. The result depends just on the recording check and
// on the day databases being gone; protected files that remain, or media files that fail to go, do
// not make it false.
bool CStorageProviderImpl::RecycleStorage(const fs::path& dateFolder)
{
    const std::string date = dateFolder.filename().string();
    if (IsRecordingDate(date)) {
        ZERC_LOG_MESSAGE("CStorageProviderImpl::RecycleStorage - path: %s is being recorded into, kept",
                         dateFolder.c_str());
        return false;
    }
    const std::string protectedName = DateFileName(date, kProtectedExtension);
    const std::string dbName = DateFileName(date, szDayDBExtension);
    bool result = true;
    boost::system::error_code ec;
    for (const fs::path& entry : ListEntries(dateFolder, ec)) {
        const fs::path dayDB = entry / dbName;
        if (EntryExists(dayDB)) {
            boost::system::error_code removeError;
            fs::remove(dayDB, removeError);
            // Looks again after the removal, so a database that is still there counts as a failure
            // even if no error was reported. The date is then kept and tried again.
            if (removeError || EntryExists(dayDB)) {
                ZERC_LOG_WARNING("CStorageProviderImpl::RecycleStorage - delete file: %s failed: %s", dayDB.c_str(),
                                 removeError.message().c_str());
                result = false;
            }
        }
        const fs::path protectedDB = entry / protectedName;
        // The protected database decides how a location is treated: without one its files are all
        // up for removal, with one the files it lists are spared.
        if (!EntryExists(protectedDB)) {
            uint32_t attempts = 0, failures = 0;
            RemoveAllFiles(entry, false, attempts, failures);
        } else {
            RemoveNonProtectedFiles(entry, protectedDB);
        }
    }
    // Has an effect just when no location is left; protected ones keep the date folder alive for
    // the sweep.
    RemoveEmptyDateFolder(dateFolder, "RecycleDate");
    return result;
}

// Removes the files that the protected database does not list. If the list cannot be read, nothing
// is deleted. An empty list is a different case: nothing is protected then, so the location's
// files are removed.
void CStorageProviderImpl::RemoveNonProtectedFiles(const fs::path& location, const fs::path& protectedDB)
{
    std::set<fs::path> keep;
    const ZRESULT sc = GetDistinctFiles(protectedDB, keep);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CStorageProviderImpl::RemoveNonProtectedFiles - select file from protected DB: %s failed "
                         "scRet: %x",
                         protectedDB.c_str(), static_cast<unsigned>(sc));
        if (sc == E_ZERC_NOT_FOUND) {
            char reason[1024];
            std::snprintf(reason, sizeof reason, "RemoveNonProtectedFiles protected DB: %s has empty mediafilediskmap",
                          protectedDB.c_str());
            RemoveLocationFiles(location, reason);
        }
        return;
    }
    boost::system::error_code ec;
    for (const fs::path& entry : ListEntries(location, ec)) {
        // Entries named after a date are spared, which covers the protected database itself:
        // "2024-05-01.protected" has the stem "2024-05-01". Other entries are compared by full
        // path, so the listed paths must be spelled as the directory listing gives them.
        if (MatchDateFormat(entry.stem().string()) || keep.count(entry))
            continue;
        boost::system::error_code removeError;
        fs::remove(entry, removeError);
        if (removeError)
            ZERC_LOG_WARNING("CStorageProviderImpl::RemoveNonProtectedFiles - remove file: %s failed: %s", entry.c_str(),
                             removeError.message().c_str());
    }
}

// Turns the stored names into full paths, resolved against the protected database's location,
// because the caller compares them with directory entries. E_ZERC_NOT_FOUND sets an empty result
// apart from a database error, and the caller reacts to the two in opposite ways.
ZRESULT CStorageProviderImpl::GetDistinctFiles(const fs::path& protectedDB, std::set<fs::path>& files)
{
    files.clear();
    ConnectionStatementKeeper keeper(Table(), protectedDB.string());
    if (!keeper.GetConnection() || !keeper.GetStatement())
        return E_ZERC_DB_ACCESS;
    const ZRESULT sc = CollectTexts(Table(), keeper.GetStatement(), "SELECT DISTINCT pathname FROM mediafilediskmap",
                                    [&](const char* text) {
                                        if (!text || !*text) {
                                            ZERC_LOG_WARNING("GetDistinctFiles - db: %s has NULL PathName",
                                                             protectedDB.c_str());
                                            return;
                                        }
                                        fs::path file;
                                        if (ResolveRowMediaPath(protectedDB, text, file) == ZERC_OK)
                                            files.insert(file);
                                    });
    if (ZERC_FAILED(sc))
        return sc;
    return files.empty() ? E_ZERC_NOT_FOUND : ZERC_OK;
}

void CStorageProviderImpl::RemoveLocationFiles(const fs::path& location, const std::string& reason)
{
    uint32_t attempts = 0, failures = 0;
    RemoveAllFiles(location, true, attempts, failures);
    ZERC_LOG_MESSAGE("CStorageProviderImpl::RemoveLocationFiles - %s RemoveAllFiles path: %s total: %lu failed: %lu",
                     reason.c_str(), location.c_str(), static_cast<unsigned long>(attempts),
                     static_cast<unsigned long>(failures));
}

// ---- protected-interval sweep --------------------------------------------------------------------------

void CStorageProviderImpl::SweepProtectedIntervals(std::set<std::string>& pending)
{
    // Handles one date per call to keep a round short. The set is refilled when it has run empty
    // and is worked off from the oldest date on, so a complete walk takes many rounds.
    std::vector<StorageRecord> storages;
    GetRecyclableStorages(storages);
    if (storages.empty())
        return;
    if (pending.empty())
        CollectDateFolders(storages, pending);
    if (pending.empty())
        return;
    const std::string date = *pending.begin();
    // The date is taken out before it is handled. Whatever cannot be swept now waits for the next
    // walk and does not hold up the dates after it.
    pending.erase(pending.begin());
    if (GetYesterdayString() < date) {
        // The set is sorted, so the dates behind one that is later than yesterday are later still,
        // and the walk can end here.
        pending.clear();
        return;
    }
    if (IsRecordingDate(date))
        return;
    size_t notYet = 0;
    for (const StorageRecord& record : storages) {
        // A storage is swept only for dates it has already recycled. Before that, a location
        // normally has no protected database, and the sweep would take this as a reason to delete
        // its recordings.
        if (record.recycledDate < date)
            ++notYet;
        else
            SweepLocationProtectedInterval(record.path, date);
    }
    // If no storage has got as far as this date, none has reached a later one either. With
    // recycled dates of 2024-05-03 and 2024-05-05, the walk ends at 2024-05-06 and starts afresh.
    if (notYet == storages.size())
        pending.clear();
}

void CStorageProviderImpl::SweepLocationProtectedInterval(const fs::path& root, const std::string& date)
{
    // For each location the sweep decides between three outcomes: remove its files because nothing
    // is protected, leave it alone because a database could not be read, or delete just the files
    // that are no longer listed.
    const std::string protectedName = DateFileName(date, kProtectedExtension);
    const fs::path dateFolder = root / date;
    char reason[1024];
    auto removeWhole = [&](const fs::path& location, const std::string& why, const char* kind) {
        ZERC_LOG_MESSAGE("SweepLocationProtectedInterval - removed %s loc: %s [START]", kind, location.c_str());
        RemoveLocationFiles(location, why);
        ZERC_LOG_MESSAGE("SweepLocationProtectedInterval - removed %s loc: %s [END]", kind, location.c_str());
    };
    boost::system::error_code ec;
    for (const fs::path& location : ListEntries(dateFolder, ec)) {
        const fs::path protectedDB = location / protectedName;
        if (!EntryExists(protectedDB)) {
            std::snprintf(reason, sizeof reason, "protected DB: %s is not exist", protectedDB.c_str());
            removeWhole(location, reason, "no protected DB");
            continue;
        }
        std::set<std::string> ids;
        ZRESULT sc = GetProtectedIDs(m_owner, date, GetLocationNameFromFolder(location.filename().string()), ids);
        // Only the clear answer "no ids" leads to deletion. Any other status that is not ZERC_OK
        // skips the location, so trouble with the recycle database does not cost protected
        // recordings.
        if (sc == E_ZERC_NOT_FOUND) {
            removeWhole(location, "no valid protected ID", "no protected ID");
            continue;
        }
        if (ZERC_FAILED(sc) || sc != ZERC_OK)
            continue;
        std::set<std::string> names;
        const char* removeKind = nullptr;
        if (!SweepProtectedDB(Table(), protectedDB, location, ids, names, reason, sizeof reason, removeKind))
            continue;
        if (removeKind) {
            removeWhole(location, reason, removeKind);
            continue;
        }
        // The protected database does not list itself, so its name is added here. Otherwise the
        // loop below would delete it together with the unlisted files.
        names.insert(protectedName);
        for (const fs::path& entry : ListEntries(location, ec)) {
            if (names.count(entry.filename().string()))
                continue;
            boost::system::error_code removeError;
            fs::remove(entry, removeError);
            if (removeError)
                ZERC_LOG_WARNING("SweepLocationProtectedInterval - remove file: %s failed: %s", entry.c_str(),
                                 removeError.message().c_str());
        }
    }
    RemoveEmptyDateFolder(dateFolder, "SweepLocationProtectedInterval");
}

}}} // namespace KRVN::SDK::Zerc
