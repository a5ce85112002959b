#pragma once
// The storage provider: one per database handle. It knows the storage roots (ids, permissions, reserved
// space, recycled dates) in memory, keeps the lasting part of that table in storages.db, and chooses the
// folder in which a location records a day.
//
// Locking: the storage table sits behind one upgradable reader-writer lock. Adding and removing hold it
// exclusively across their storages.db work, so ids stay unique; changes of one record take it for
// upgrade and go exclusive only to write; snapshots take it shared only while copying. Folder choice and
// everything that touches files work on a snapshot with no lock held.
//
// Hosts add every storage again after each start (the provider never loads storages.db by itself): a
// root storages.db already knows gets its old id and recycled date back. Run recovery
// (ZERC_StorageProvider_aux_RecoveryPath) after adding the storages and before opening any location:
// while a location records, recovery refuses to touch the latest date.

#include "ZercDBHandle.h"
#include "ZercStatus.h"
#include "ZercStorageLock.h"
#include "ZercTime.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <set>
#include <string>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc {

// One storage root of the provider.
struct StorageRecord {
    uint32_t id = 0;                 // storages.db id (1-1023), or the counter's value in backup mode
    boost::filesystem::path path;    // as the caller gave it
    uint64_t reserveSize = 0;        // bytes recording must leave free
    bool writable = true;            // new folders may be made here (memory only)
    std::string recycledDate;        // "1970-01-01" when nothing has been recycled
    bool recyclable = true;          // the recycler may delete here (memory only)
};

class CStorageProviderImpl {
public:
    explicit CStorageProviderImpl(t_zerc_db_handle* owner);
    ~CStorageProviderImpl(); // stops the recycle thread first
    CStorageProviderImpl(const CStorageProviderImpl&) = delete;
    CStorageProviderImpl& operator=(const CStorageProviderImpl&) = delete;

    // Storage list (memory and storages.db).
    ZRESULT AddStorage(const boost::filesystem::path& path);
    ZRESULT RemoveStorage(const boost::filesystem::path& path);
    ZRESULT ReplaceStorage(const boost::filesystem::path& oldPath, const boost::filesystem::path& newPath);
    ZRESULT ManageStorageRead(const boost::filesystem::path& path, bool enable);
    ZRESULT ManageStorageWrite(const boost::filesystem::path& path, bool enable);
    ZRESULT ManageStorageRecycle(const boost::filesystem::path& path, bool enable);
    ZRESULT SetReserveSize(const boost::filesystem::path& path, uint64_t bytes);
    ZRESULT GetStorageInfo(const boost::filesystem::path& path, StorageRecord& out);
    // Cleans every date folder of a root after a crash, oldest first; day databases with nothing left
    // open are not written. Refused (0x80000004) while any location records: the rows of its open file
    // and its new interval are still needed. Takes the root's lock first: refused with
    // E_ZERC_STORAGE_IN_USE when another process (or handle) owns it.
    ZRESULT RecoveryStorage(const boost::filesystem::path& path);
    // The locks of every writable storage of the list, taken for a location that opens to record; the
    // first refusal (E_ZERC_STORAGE_IN_USE) when another process owns one of them.
    ZRESULT TakeStorageLocks();

    // Snapshot of every record in id order; a recycled date of today or later (the clock was set back)
    // is reset to "1970-01-01" in the copy, in memory and in storages.db.
    void GetStorages(std::vector<StorageRecord>& out);
    void GetRecyclableStorages(std::vector<StorageRecord>& out);
    ZRESULT UpdateStorageRecycleDate(const boost::filesystem::path& path, const std::string& date);
    void CollectDateFolders(const std::vector<StorageRecord>& storages, std::set<std::string>& dates);
    std::string GetMinRecycledDate(const std::vector<StorageRecord>& storages);
    std::string GetFirstDateFolder(const std::vector<StorageRecord>& storages);
    std::string GetOldestDate();

    // Folder choice for a location's day.
    ZRESULT FindAvailableFolder(const std::string& name, const std::string& suffix, const std::string& date,
                                std::string& out);
    ZRESULT FindExistedFolder(const std::string& name, const std::string& date, std::string& out);
    ZRESULT FindFreeFolder(const std::string& name, const std::string& suffix, const std::string& date,
                           std::string& out);
    bool hasEnoughSpace(const boost::filesystem::path& folder, uint64_t reserve);
    bool IsReadOnlyDirectory(const boost::filesystem::path& folder);
    // The storages new folders may be made in: writable, and owned by this handle (their lock taken here
    // when not yet; one another process owns is left out).
    void GetWritableStorages(std::vector<StorageRecord>& out);
    void GetStoragesForRecording(std::vector<std::string>& out);

    // Latest date-named entry directly under `path` after "1970-01-01"; `date` is left alone when none.
    void GetLatestDateFolder(const boost::filesystem::path& path, std::string& date);

    // Recycling (one thread per provider while cycle recording is on).
    void StartRecycle();
    void StopRecycle();
    bool IsRecycling();
    class CDateIterator {
    public:
        explicit CDateIterator(const std::string& date);
        std::string GetNextDate(); // the next day, or empty on a date error
    private:
        boost::gregorian::date m_date;
    };
    void DateBasedRecycle();
    void SpaceBasedRecycle();
    bool OutOfDate(const std::string& oldest, std::string& cutOff);
    bool OutOfSpace(std::vector<StorageRecord>& out);
    void RemoveDataBeforeSpecifiedDate(const std::string& lower, const std::string& cutOff);
    void RemoveDataBeforeSpecifiedDate(const std::string& date, const std::vector<StorageRecord>& storages);
    void RecycleStorageDates(const boost::filesystem::path& root, const std::string& lower, const std::string& cutOff,
                             std::string& earliestKept);
    bool RecycleStorage(const boost::filesystem::path& dateFolder);
    void RemoveNonProtectedFiles(const boost::filesystem::path& location, const boost::filesystem::path& protectedDB);
    ZRESULT GetDistinctFiles(const boost::filesystem::path& protectedDB, std::set<boost::filesystem::path>& files);
    void RemoveLocationFiles(const boost::filesystem::path& location, const std::string& reason);
    void SweepProtectedIntervals(std::set<std::string>& pending);
    void SweepLocationProtectedInterval(const boost::filesystem::path& root, const std::string& date);

    // Dates (YYYY-MM-DD) of the day folders that open locations record into, on any storage, counted per
    // holder. The recycler never removes a date folder of a held date: its files and rows are being written.
    void HoldRecordingDate(const std::string& date);
    void ReleaseRecordingDate(const std::string& date);
    bool IsRecordingDate(const std::string& date);
    // The moment (seconds since 1970 UTC) before which recordings are out of the media reserve time: now
    // minus the reserve. False when the reserve reaches back before any date (the default "keep all").
    bool ReserveLimit(int64_t& limit) const;
    // Whether everything a date folder can hold was recorded before `limit`. Its date is read on its own
    // calendar: the local day ends at midnight of the zone that named the folder (the record zone of its
    // rows; the westernmost zone when no row tells), and a row ending later than that counts as well.
    bool DateFolderOutOfReserve(const boost::filesystem::path& dateFolder, int64_t limit);

    std::atomic<int32_t>& RecLocationCount() { return m_recLocationCount; }
    void SetMediaReserveTime(uint64_t seconds) { m_mediaReserveTime.store(seconds); }
    uint64_t GetMediaReserveTime() const { return m_mediaReserveTime.load(); }
    void SetTimeBaseCycle(bool on) { m_timeBaseCycle.store(on); }
    bool GetTimeBaseCycle() const { return m_timeBaseCycle.load(); }
    uint32_t StorageCounter() const { return m_storageCounter.load(); }

private:
    struct ById {};
    struct ByPath {};
    using StorageTable = boost::multi_index_container<
        StorageRecord,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_unique<boost::multi_index::tag<ById>,
                                               boost::multi_index::member<StorageRecord, uint32_t, &StorageRecord::id>>,
            boost::multi_index::ordered_unique<
                boost::multi_index::tag<ByPath>,
                boost::multi_index::member<StorageRecord, boost::filesystem::path, &StorageRecord::path>>>>;

    ZRESULT InsertIntoDB(const boost::filesystem::path& path, uint32_t& id, std::string& date);
    ZRESULT InsertIntoMem(const boost::filesystem::path& path, uint32_t id, const std::string& date);
    uint32_t GetAvailableStorageID(void* connection, const boost::filesystem::path& path);
    // Changes one record: upgrade lock to find it, exclusive only to write. 0x80431603 when missing.
    template <typename Change>
    ZRESULT ChangeRecord(const boost::filesystem::path& path, Change change);
    std::string StoragesDBPath() const;
    const TQUERNASO_WORKING_FN* Table() const { return &m_owner->tDBFunctions; }
    bool BackupMode() const { return (m_owner->dwFlags & ZERC_FLAG_BACKUP_MODE) != 0; }

    void RecycleProc();

    t_zerc_db_handle* m_owner;
    StorageTable m_storages;
    std::thread m_recycleThread;
    boost::shared_mutex m_recycleThreadLock;
    std::condition_variable_any m_recycleCondition;
    boost::upgrade_mutex m_storagesLock;
    std::atomic<uint32_t> m_storageCounter{0};
    std::atomic<int32_t> m_recLocationCount{0};
    std::mutex m_recordingDatesLock;
    std::multiset<std::string> m_recordingDates;
    std::atomic<uint64_t> m_mediaReserveTime{0x7FFFFFFFFFFFFFFFull};
    std::atomic<bool> m_timeBaseCycle{false};
    CStorageLocks m_locks;
};

template <typename Change>
inline ZRESULT CStorageProviderImpl::ChangeRecord(const boost::filesystem::path& path, Change change)
{
    boost::upgrade_lock<boost::upgrade_mutex> lock(m_storagesLock);
    auto& byPath = m_storages.get<ByPath>();
    const auto it = byPath.find(path);
    if (it == byPath.end())
        return E_ZERC_STORAGE_NOT_LISTED;
    boost::upgrade_to_unique_lock<boost::upgrade_mutex> exclusive(lock);
    // Only fields outside both keys change, so the record keeps its place.
    byPath.modify(it, change);
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc

// Permission record of EnablePath and DisablePath (6 bytes).
#pragma pack(push, 1)
typedef struct TZERC_PATH_PERMISSION {
    uint16_t wSize;      // 6
    uint8_t byWrite;     // nonzero: change the write permission
    uint8_t byRead;      // nonzero: change the read permission (storages.db column `disable`)
    uint8_t byRecycle;   // nonzero: change the recycle permission
    uint8_t byReserved;
} TZERC_PATH_PERMISSION;
#pragma pack(pop)
static_assert(sizeof(TZERC_PATH_PERMISSION) == ZERC_SIZE_PATH_PERMISSION, "record layout");

// Storage status of ZERC_StorageProvider_aux_GetStorageStatus.
#define ZERC_STORAGE_STATUS_FULL 1u      // available space not above the reserve
#define ZERC_STORAGE_STATUS_OK 2u        // above it
#define ZERC_STORAGE_STATUS_UNKNOWN 3u   // the space could not be read

ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StartStorageProvider(t_zerc_db_handle* handle);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StopStorageProvider(t_zerc_db_handle* handle);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_AddPath(t_zerc_db_handle* handle, const char* path);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_RemovePath(t_zerc_db_handle* handle, const char* path);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_ReplacePath(t_zerc_db_handle* handle, const char* oldPath,
                                                                  const char* newPath);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_ManagePath(t_zerc_db_handle* handle, const char* path,
                                                                 uint32_t operation, bool enable);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_EnablePath(t_zerc_db_handle* handle, const char* path,
                                                                 const TZERC_PATH_PERMISSION* permission);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_DisablePath(t_zerc_db_handle* handle, const char* path,
                                                                  const TZERC_PATH_PERMISSION* permission);
// Hosts call it after adding their storages and before opening locations.
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_RecoveryPath(t_zerc_db_handle* handle, const char* path);
// The locks of the handle's storages for a location that opens to record (0 without a provider).
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_TakeStorageLocks(t_zerc_db_handle* handle);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_GetStoragePermissions(t_zerc_db_handle* handle,
                                                                            const char* path, uint8_t* answer);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_GetStorageStatus(t_zerc_db_handle* handle, const char* path,
                                                                       uint32_t* status);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_SetReserveSize(t_zerc_db_handle* handle, const char* path,
                                                                     uint32_t sizeKB);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_SetReserveSizeMB(t_zerc_db_handle* handle, const char* path,
                                                                       uint32_t sizeMB);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_SetCycleRecording(t_zerc_db_handle* handle, bool on);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_SetTimeBaseCycle(t_zerc_db_handle* handle, bool on);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_StorageProvider_aux_SetMediaReserveTime(t_zerc_db_handle* handle, uint32_t seconds);
ZERC_EXTERN_C ZERC_API void ZERC_StorageProvider_aux_IncrementRecLocationCount(t_zerc_db_handle* handle);
ZERC_EXTERN_C ZERC_API void ZERC_StorageProvider_aux_DecrementRecLocationCount(t_zerc_db_handle* handle);

// Used inside the library only (standard-library arguments).
ZERC_API ZRESULT ZERC_StorageProvider_aux_FindAvailableFolder(t_zerc_db_handle* handle, const std::string& name,
                                                             const std::string& suffix,
                                                             const TZERC_TIMEPOINT_TZDS& time, std::string& folder);
ZERC_API ZRESULT ZERC_StorageProvider_aux_FindAvailableFolderV2(t_zerc_db_handle* handle, const std::string& name,
                                                               const std::string& suffix, const std::string& date,
                                                               std::string& folder);
ZERC_API void ZERC_StorageProvider_aux_GetStoragesForRecording(t_zerc_db_handle* handle,
                                                              std::vector<std::string>& paths);
// A location holds the date it records into (hold true) until it lets its day database go (hold false).
ZERC_API void ZERC_StorageProvider_aux_HoldRecordingDate(t_zerc_db_handle* handle, const std::string& date, bool hold);
