// The storage table, storages.db and the recycled dates of the storage provider.
#include "ZercStorageProvider.h"

#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercRecovery.h"
#include "ZercStorageLayout.h"

#include <boost/filesystem/operations.hpp>
#include <boost/thread/locks.hpp>

#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

using namespace Utility;

namespace {

// Storage ids travel in 10 bits of an interval id.
constexpr uint32_t kMaxStorageID = 1023;
// Counted in bytes: 0x80000000 is 2147483648, that is 2 GiB. A record starts with this value
// unless the owner's flags tell InsertIntoMem to use 0, and SetReserveSize can replace it later.
constexpr uint64_t kDefaultReserveSize = 0x80000000ull;

ZRESULT Execute(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& sql)
{
    return DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
}

// The cast gives the variadic log calls an unsigned argument, which is what their %x conversion
// expects.
unsigned Hex(ZRESULT sc)
{
    return static_cast<unsigned>(sc);
}

} // namespace

// The raw pointer is read by later calls and by the recycle thread, so the handle has to outlive
// this object.
CStorageProviderImpl::CStorageProviderImpl(t_zerc_db_handle* owner) : m_owner(owner) {}

std::string CStorageProviderImpl::StoragesDBPath() const
{
    return GetZercDBPath(m_owner, szStoragesDBName).string();
}

// The row in storages.db comes first and the memory record second, both under the exclusive lock,
// so two adds of one root cannot interleave. In backup mode the database is skipped: id stays 0
// and InsertIntoMem picks a number itself. A root that is already listed passes InsertIntoDB with
// its old id and is refused, if at all, by the memory insert.
ZRESULT CStorageProviderImpl::AddStorage(const fs::path& path)
{
    ZERC_LOG_MESSAGE("CStorageProviderImpl::AddStorage - add storage: %s [START]", path.c_str());
    std::unique_lock<boost::upgrade_mutex> lock(m_storagesLock);
    uint32_t id = 0;
    std::string date;
    if (!BackupMode() && ZERC_FAILED(InsertIntoDB(path, id, date)))
        return E_ZERC_DB_ACCESS;
    // A freshly inserted row has no recycled date, so InsertIntoDB leaves the text empty. The
    // record then starts at the minimum date, which means nothing has been recycled yet.
    if (date.empty())
        date = szZercMinDate;
    const ZRESULT sc = InsertIntoMem(path, id, date);
    lock.unlock();
    if (sc == ZERC_OK)
        ZERC_LOG_MESSAGE("CStorageProviderImpl::AddStorage - add storage: %s [END]", path.c_str());
    return sc;
}

// Looks the root up and returns its stored id and recycled date, or inserts a row and reads back
// the id the database gave it. The caller holds m_storagesLock exclusively. On success id is at
// least 1; a failure after the look-up ends in a rollback with id set to 0.
ZRESULT CStorageProviderImpl::InsertIntoDB(const fs::path& path, uint32_t& id, std::string& date)
{
    const std::string dbPath = StoragesDBPath();
    ConnectionKeeper keeper(Table(), dbPath);
    void* connection = keeper.GetConnection();
    if (!connection) {
        ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - cannot open: %s", dbPath.c_str());
        return E_ZERC_DB_ACCESS;
    }
    const TQUERNASO_WORKING_FN* table = Table();
    const std::string quotedPath = QuoteSQLText(path.string());
    // One row whatever the table holds: a root not listed yet (every root on a fresh storages.db) reads
    // as id 0 instead of an empty result, which the single-value reader reports as a failed fetch.
    const std::string selectId = "SELECT IFNULL((SELECT id FROM storage WHERE path = " + quotedPath + "), 0)";
    const unsigned group = m_owner->dwRecGroupID;

    uint64_t found = 0;
    ZRESULT sc = GetQWORDValueFromDB(table, connection, selectId.c_str(), &found);
    // A failed look-up is not "unknown": inserting then could give the root a second row.
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - cannot get Storage: %s ID scRet: %x", path.c_str(), Hex(sc));
        return E_ZERC_DB_ACCESS;
    }
    // Zero stands for "not listed" in the look-up above, so a row can be recognised here just when
    // its id is not 0.
    if (found != 0) {
        id = static_cast<uint32_t>(found);
        const std::string selectDate = "SELECT recycleddate FROM storage WHERE id = " + std::to_string(id);
        GetTEXTValueFromDB(table, connection, selectDate.c_str(), date);
        ZERC_LOG_MESSAGE("CStorageProviderImpl::InsertIntoDB - Storage: %s ID: %lu already exists recycle date: %s",
                         path.c_str(), static_cast<unsigned long>(id), date.c_str());
        return ZERC_OK;
    }

    bool ok = false;
    // Each step of this chain runs only if the one before it succeeded. A failing step leaves ok
    // false and so falls through to the rollback below, which is also issued when beginning the
    // transaction was what failed.
    if (ZERC_FAILED(sc = DBStatus(table->pfBeginTrans(connection)))) {
        ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - Storage: %s begin transaction failed scRet: %x",
                         path.c_str(), Hex(sc));
    } else if (ZERC_FAILED(sc = Execute(table, connection,
                                        "INSERT INTO storage(path, recgroupid, disable) VALUES(" + quotedPath + ", " +
                                            std::to_string(group) + ", 0)"))) {
        ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - cannot insert into storage.db with storage: %s scRet: %x",
                         path.c_str(), Hex(sc));
    } else if (found = 0, sc = GetQWORDValueFromDB(table, connection, selectId.c_str(), &found), found == 0) {
        ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - cannot get Storage: %s ID scRet: %x", path.c_str(), Hex(sc));
    } else {
        id = static_cast<uint32_t>(found);
        ZERC_LOG_MESSAGE("CStorageProviderImpl::InsertIntoDB - Storage: %s got ID: %lu", path.c_str(),
                         static_cast<unsigned long>(id));
        ok = true;
        // The test uses the 64-bit value, before its narrowing to 32 bits could hide a large id.
        // An id of 1023 is kept as it is; 1024 no longer fits the 10 bits and is swapped for a
        // free lower one within the same transaction.
        if (found > kMaxStorageID) {
            // Success is withdrawn until the row really carries the replacement id. Otherwise the
            // commit below would store a row whose id cannot be encoded.
            ok = false;
            id = GetAvailableStorageID(connection, path);
            if (id == 0) {
                ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - storage: %s cannot get available StorageID",
                                 path.c_str());
            } else if (ZERC_FAILED(sc = Execute(table, connection,
                                                "UPDATE storage SET id = " + std::to_string(id) + " WHERE path = " +
                                                    quotedPath + " AND recgroupid = " + std::to_string(group)))) {
                ZERC_LOG_WARNING("CStorageProviderImpl::InsertIntoDB - cannot update storage.db storage: %s ID: %lu scRet: %x",
                                 path.c_str(), static_cast<unsigned long>(id), Hex(sc));
            } else {
                ok = true;
            }
        }
    }
    if (ok) {
        sc = DBStatus(table->pfCommit(connection));
        ZERC_LOG_MESSAGE("CStorageProviderImpl::InsertIntoDB - Commit storage.db storage: %s scRet: %x", path.c_str(),
                         Hex(sc));
        // A commit that fails does not return here but goes on to the rollback, so the caller gets
        // an error and no id.
        if (ZERC_SUCCEEDED(sc))
            return ZERC_OK;
    }
    sc = DBStatus(table->pfRollback(connection));
    ZERC_LOG_MESSAGE("CStorageProviderImpl::InsertIntoDB - Rollback storage.db storage: %s scRet: %x", path.c_str(), Hex(sc));
    // The id may already hold a value from the row that was just rolled back, and the caller must
    // not go on with it.
    id = 0;
    return E_ZERC_DB_ACCESS;
}

// Prefers the id a memory record of the same path already has, then takes the lowest number from 1
// to 1023 that no row uses. With rows 1, 2, 4 and 1024 the answer is 3. It runs on the connection
// of InsertIntoDB's open transaction, so the row just inserted is part of what it sees. Zero means
// that no number was found.
uint32_t CStorageProviderImpl::GetAvailableStorageID(void* connection, const fs::path& path)
{
    const auto& byPath = m_storages.get<ByPath>();
    const auto it = byPath.find(path);
    if (it != byPath.end())
        return it->id;
    for (uint32_t candidate = 1; candidate <= kMaxStorageID; ++candidate) {
        uint64_t count = 0;
        const std::string sql = "SELECT COUNT(id) FROM storage WHERE id = " + std::to_string(candidate);
        const ZRESULT sc = GetQWORDValueFromDB(Table(), connection, sql.c_str(), &count);
        // A count that could not be read is treated as "in use": the candidate is passed over
        // instead of risking two rows with one id.
        if (!ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS && count == 0)
            return candidate;
    }
    return 0;
}

// Expects the caller to hold m_storagesLock exclusively. An id of 0, as in backup mode, is
// replaced by the counter, so the first storage added that way gets 1 and the second gets 2.
ZRESULT CStorageProviderImpl::InsertIntoMem(const fs::path& path, uint32_t id, const std::string& date)
{
    const uint32_t counter = ++m_storageCounter;
    StorageRecord record;
    record.id = id == 0 ? counter : id;
    record.path = path;
    record.reserveSize = (m_owner->dwFlags & ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE) ? 0 : kDefaultReserveSize;
    record.recycledDate = date;
    // The container refuses a record that clashes with one it already holds. The counter was
    // raised before the attempt, so it has to be lowered again to keep matching the number of
    // records.
    if (!m_storages.insert(record).second) {
        --m_storageCounter;
        ZERC_LOG_MESSAGE("CStorageProviderImpl::InsertIntoMem - Storage: %s ID: %lu already exists", path.c_str(),
                         static_cast<unsigned long>(id));
        return E_ZERC_STORAGE_EXISTS;
    }
    return ZERC_OK;
}

// Deletes the row first and drops the memory record afterwards; if the delete fails, memory is
// left untouched. Deleting a path that has no row is no error in SQL, so it is the memory look-up
// that finally decides whether the storage was listed.
ZRESULT CStorageProviderImpl::RemoveStorage(const fs::path& path)
{
    std::unique_lock<boost::upgrade_mutex> lock(m_storagesLock);
    const std::string dbPath = StoragesDBPath();
    ConnectionKeeper keeper(Table(), dbPath);
    if (!keeper.GetConnection()) {
        ZERC_LOG_WARNING("CStorageProviderImpl::RemoveStorage - cannot open: %s", dbPath.c_str());
        return E_ZERC_DB_ACCESS;
    }
    const ZRESULT sc =
        Execute(Table(), keeper.GetConnection(), "DELETE FROM storage WHERE path = " + QuoteSQLText(path.string()));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CStorageProviderImpl::RemoveStorage - cannot delete storage data scRet: %x", Hex(sc));
        return E_ZERC_STORAGE_NOT_LISTED;
    }
    auto& byPath = m_storages.get<ByPath>();
    const auto it = byPath.find(path);
    if (it == byPath.end())
        return E_ZERC_STORAGE_NOT_LISTED;
    byPath.erase(it);
    --m_storageCounter;
    // Gives up the ownership of the root that TakeStorageLocks or RecoveryStorage may have taken.
    // It comes last, when the storage is no longer in the table.
    m_locks.Release(path);
    return ZERC_OK;
}

// Moves a storage to another root while its id, recycled date and flags stay with it. The old path
// must have a row, and the new one must be free both in storages.db and in memory, before either
// side is changed.
ZRESULT CStorageProviderImpl::ReplaceStorage(const fs::path& oldPath, const fs::path& newPath)
{
    // The upgrade lock is held across the storages.db steps: an add or a second replace running between
    // the row update and the memory update could otherwise give one root two rows. Snapshots still run.
    boost::upgrade_lock<boost::upgrade_mutex> lock(m_storagesLock);
    const std::string dbPath = StoragesDBPath();
    {
        // The inner scope ends the connection before the lock is upgraded, so the wait for running
        // readers does not keep storages.db open.
        ConnectionKeeper keeper(Table(), dbPath);
        void* connection = keeper.GetConnection();
        if (!connection) {
            ZERC_LOG_WARNING("CStorageProviderImpl::ReplaceStorage - cannot open: %s", dbPath.c_str());
            return E_ZERC_DB_ACCESS;
        }
        const std::string quotedOld = QuoteSQLText(oldPath.string());
        const std::string quotedNew = QuoteSQLText(newPath.string());
        uint64_t count = 0;
        GetQWORDValueFromDB(Table(), connection, ("SELECT COUNT(path) FROM storage WHERE path = " + quotedOld).c_str(),
                            &count);
        if (count == 0) {
            ZERC_LOG_WARNING("CStorageProviderImpl::ReplaceStorage - dbpath [%s] not in storages.db", oldPath.c_str());
            return E_ZERC_STORAGE_NOT_LISTED;
        }
        // A new path that another storage already has would leave two rows (or records) for one root.
        uint64_t taken = 0;
        const ZRESULT takenSc = GetQWORDValueFromDB(
            Table(), connection, ("SELECT COUNT(path) FROM storage WHERE path = " + quotedNew).c_str(), &taken);
        const auto& byPath = m_storages.get<ByPath>();
        // Equal paths are let through, because the count would then find the storage's own row. A
        // count that failed is handled like a path that is taken.
        if (newPath != oldPath && (ZERC_FAILED(takenSc) || taken != 0 || byPath.find(newPath) != byPath.end())) {
            ZERC_LOG_WARNING("CStorageProviderImpl::ReplaceStorage - dbpath [%s] already exists", newPath.c_str());
            return E_ZERC_STORAGE_EXISTS;
        }
        const ZRESULT sc = Execute(Table(), connection,
                                   "UPDATE storage SET path = " + quotedNew + " WHERE path = " + quotedOld +
                                       " AND recgroupid = " + std::to_string(m_owner->dwRecGroupID));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CStorageProviderImpl::ReplaceStorage - cannot insert into storage.db scRet: %x", Hex(sc));
            return E_ZERC_DB_ACCESS;
        }
    }
    auto& byPath = m_storages.get<ByPath>();
    const auto it = byPath.find(oldPath);
    if (it == byPath.end()) {
        ZERC_LOG_WARNING("CStorageProviderImpl::ReplaceStorage - dbpath [%s] not in memory", oldPath.c_str());
        return E_ZERC_STORAGE_NOT_LISTED;
    }
    // Waits for the shared readers to leave. The upgrade lock has kept other writers out since the
    // look-up, so the iterator found above is still valid here.
    boost::upgrade_to_unique_lock<boost::upgrade_mutex> exclusive(lock);
    // The path is the key of this index, so it must change through modify, which moves the element
    // to its new position. modify drops an element whose new key clashes with another, which is
    // one more reason for the check on newPath above.
    byPath.modify(it, [&](StorageRecord& r) { r.path = newPath; });
    return ZERC_OK;
}

// Changes just the disable column of the row, stored as the inverse of enable: true writes 0,
// false writes 1. The memory record is not touched, so no storage lock is needed.
ZRESULT CStorageProviderImpl::ManageStorageRead(const fs::path& path, bool enable)
{
    const std::string dbPath = StoragesDBPath();
    ConnectionKeeper keeper(Table(), dbPath);
    if (!keeper.GetConnection()) {
        ZERC_LOG_WARNING("CStorageProviderImpl::ManageStorageRead - cannot open: %s", dbPath.c_str());
        return E_ZERC_DB_ACCESS;
    }
    const int disable = enable ? 0 : 1;
    const ZRESULT sc = Execute(Table(), keeper.GetConnection(),
                               "UPDATE storage SET disable = " + std::to_string(disable) +
                                   " WHERE path = " + QuoteSQLText(path.string()));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CStorageProviderImpl::ManageStorageRead - cannot update storage: %s disable = %d with storage.db scRet: %x",
                         path.c_str(), disable, Hex(sc));
    return sc;
}

// The flag has effects beyond recording: TakeStorageLocks skips a storage that is not writable,
// and OutOfSpace does not accept free space on it as a reason to stop recycling.
ZRESULT CStorageProviderImpl::ManageStorageWrite(const fs::path& path, bool enable)
{
    const ZRESULT sc = ChangeRecord(path, [&](StorageRecord& r) { r.writable = enable; });
    if (sc == E_ZERC_STORAGE_NOT_LISTED)
        ZERC_LOG_WARNING("CStorageProviderImpl::ManageStorageWrite - cannot find %s in memory to be %s", path.c_str(),
                         enable ? "enabled" : "disabled");
    return sc;
}

ZRESULT CStorageProviderImpl::ManageStorageRecycle(const fs::path& path, bool enable)
{
    const ZRESULT sc = ChangeRecord(path, [&](StorageRecord& r) { r.recyclable = enable; });
    if (sc == E_ZERC_STORAGE_NOT_LISTED)
        ZERC_LOG_WARNING("CStorageProviderImpl::ManageStorageRecycle - cannot find %s in memory to be %s", path.c_str(),
                         enable ? "enabled" : "disabled");
    return sc;
}

// With the ignore flag set the call still looks the path up and reports an unlisted one, but
// leaves the size alone and returns ZERC_OK. The local variable changed tells the two successful
// outcomes apart for the log.
ZRESULT CStorageProviderImpl::SetReserveSize(const fs::path& path, uint64_t bytes)
{
    const bool ignore = (m_owner->dwFlags & ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE) != 0;
    bool changed = false;
    const ZRESULT sc = ChangeRecord(path, [&](StorageRecord& r) {
        if (!ignore) {
            r.reserveSize = bytes;
            changed = true;
        }
    });
    if (sc != ZERC_OK)
        return sc;
    if (changed)
        ZERC_LOG_MESSAGE("CStorageProviderImpl::SetReserveSize - set path: %s reservedSize: %llu", path.c_str(),
                         static_cast<unsigned long long>(bytes));
    else
        ZERC_LOG_WARNING("CStorageProviderImpl::SetReserveSize - eZercIgnoreMinReservedSize is seted");
    return ZERC_OK;
}

// Copies the whole record while the shared lock is held, so the caller gets a consistent state
// that later changes do not reach.
ZRESULT CStorageProviderImpl::GetStorageInfo(const fs::path& path, StorageRecord& out)
{
    boost::shared_lock<boost::upgrade_mutex> lock(m_storagesLock);
    const auto& byPath = m_storages.get<ByPath>();
    const auto it = byPath.find(path);
    if (it == byPath.end()) {
        lock.unlock();
        ZERC_LOG_WARNING("CStorageProviderImpl::GetStorageInfo - path: %s is not exist", path.c_str());
        return E_ZERC_STORAGE_NOT_LISTED;
    }
    out = *it;
    return ZERC_OK;
}

// Stops at the first root that cannot be taken and returns that status. Roots taken before it are
// not given back here.
ZRESULT CStorageProviderImpl::TakeStorageLocks()
{
    // The storages recording may write into; one made writable later is taken when a folder is chosen.
    std::vector<StorageRecord> storages;
    GetStorages(storages);
    for (const StorageRecord& r : storages) {
        if (!r.writable)
            continue;
        const ZRESULT sc = m_locks.Take(r.path);
        if (sc != ZERC_OK)
            return sc;
    }
    return ZERC_OK;
}

// Takes ownership of the root, makes sure no location is recording, and then cleans the date
// folders one after the other. The ownership is kept on return. ERR_NOT_IMPLEMENT is the answer
// for "locations are recording", so a caller can tell it from a root owned by another process.
ZRESULT CStorageProviderImpl::RecoveryStorage(const fs::path& path)
{
    // Recovery rewrites the rows of files still open: never those of another process recording here.
    const ZRESULT owned = m_locks.Take(path);
    if (owned != ZERC_OK) {
        ZERC_LOG_WARNING("CStorageProviderImpl::RecoveryStorage - Path: %s skipped: another process owns it",
                         path.c_str());
        return owned;
    }
    // A location recording right now still needs the rows of its open file and its new interval.
    const int32_t recording = m_recLocationCount.load();
    if (recording > 0) {
        ZERC_LOG_WARNING("CStorageProviderImpl::RecoveryStorage - Path: %s skipped: %d locations are recording",
                         path.c_str(), static_cast<int>(recording));
        return ERR_NOT_IMPLEMENT;
    }
    // Every date folder, oldest first: a recorder killed before midnight leaves its open rows in a date
    // that is not the latest once another location (or another zone) has made a later folder.
    std::set<std::string> dates;
    boost::system::error_code ec;
    // The error_code overloads keep the walk from throwing. A root that cannot be read simply
    // yields no dates and ends as "no matched date" with ZERC_OK.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (MatchDateFormat(name) && name > szZercMinDate)
            dates.insert(name);
    }
    if (dates.empty()) {
        ZERC_LOG_MESSAGE("CStorageProviderImpl::RecoveryStorage - Path: %s has no matched date", path.c_str());
        return ZERC_OK;
    }
    for (const std::string& date : dates) {
        ZERC_LOG_MESSAGE("CStorageProviderImpl::RecoveryStorage - DeleteUnfinsihedPath: %s date: %s[start]",
                         path.c_str(), date.c_str());
        // Failures of single day databases are logged by the clean-up, which leaves such a database as it was.
        DeleteUnfinsihedPath(Table(), path, date);
        ZERC_LOG_MESSAGE("CStorageProviderImpl::RecoveryStorage - DeleteUnfinsihedPath: %s date: %s[end]",
                         path.c_str(), date.c_str());
    }
    return ZERC_OK;
}

// Leaves date as the caller set it when no folder qualifies. Names in year-month-day form can be
// compared as text: "2024-02-10" is greater than "2024-02-09", just as the day is later.
void CStorageProviderImpl::GetLatestDateFolder(const fs::path& path, std::string& date)
{
    std::string best = szZercMinDate;
    boost::system::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (MatchDateFormat(name) && name > best)
            best = name;
    }
    if (best != szZercMinDate)
        date = best;
}

}}} // namespace KRVN::SDK::Zerc
