// Snapshots of the storage table, recycled dates and the folder choice for recording. Everything here
// works on copies: no provider lock is held while files are looked at or made.
#include "ZercStorageProvider.h"

#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercDiskSpace.h"
#include "ZercStorageLayout.h"

#include <boost/filesystem/operations.hpp>
#include <boost/thread/locks.hpp>

#include <algorithm>
#include <ctime>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

using namespace Utility;

void CStorageProviderImpl::GetStorages(std::vector<StorageRecord>& out)
{
    out.clear();
    {
        boost::shared_lock<boost::upgrade_mutex> lock(m_storagesLock);
        const auto& byId = m_storages.get<ById>();
        out.assign(byId.begin(), byId.end());
    }
    for (StorageRecord& record : out) {
        const std::string yesterday = GetYesterdayString();
        if (yesterday < record.recycledDate) {
            ZERC_LOG_WARNING("CStorageProviderImpl::GetStorages - system date had modified that casused the storage: %s "
                             "recycled date: %s >= today: %s",
                             record.path.c_str(), record.recycledDate.c_str(), GetTodayString().c_str());
            record.recycledDate = szZercMinDate;
            const ZRESULT sc = UpdateStorageRecycleDate(record.path, record.recycledDate);
            ZERC_LOG_MESSAGE("CStorageProviderImpl::GetStorages - Update Storage: %s RecycledDate: %s scRet: %x",
                             record.path.c_str(), record.recycledDate.c_str(), static_cast<unsigned>(sc));
        }
    }
}

void CStorageProviderImpl::GetRecyclableStorages(std::vector<StorageRecord>& out)
{
    GetStorages(out);
    out.erase(std::remove_if(out.begin(), out.end(), [](const StorageRecord& r) { return !r.recyclable; }), out.end());
}

void CStorageProviderImpl::GetWritableStorages(std::vector<StorageRecord>& out)
{
    GetStorages(out);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [this](const StorageRecord& r) { return !r.writable || m_locks.Take(r.path) != ZERC_OK; }),
              out.end());
}

ZRESULT CStorageProviderImpl::UpdateStorageRecycleDate(const fs::path& path, const std::string& date)
{
    if (BackupMode()) {
        ZERC_LOG_WARNING("CStorageProviderImpl::UpdateStorageRecycleDate - cannot do it on backup mode");
        return ERR_NOT_IMPLEMENT;
    }
    {
        const std::string dbPath = StoragesDBPath();
        ConnectionKeeper keeper(Table(), dbPath);
        if (!keeper.GetConnection()) {
            ZERC_LOG_WARNING("CStorageProviderImpl::UpdateStorageRecycleDate - cannot open: %s", dbPath.c_str());
            return E_ZERC_DB_ACCESS;
        }
        const std::string sql = "UPDATE storage SET recycleddate = " + QuoteSQLText(date) +
                                " WHERE path = " + QuoteSQLText(path.string()) +
                                " AND recgroupid = " + std::to_string(m_owner->dwRecGroupID);
        const ZRESULT sc = DBStatus(Table()->pfExecute(keeper.GetConnection(), sql.c_str(), sql.size()));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CStorageProviderImpl::UpdateStorageRecycleDate - cannot insert into storage.db scRet: %x",
                             static_cast<unsigned>(sc));
            return E_ZERC_DB_ACCESS;
        }
    }
    const ZRESULT sc = ChangeRecord(path, [&](StorageRecord& r) { r.recycledDate = date; });
    if (sc == E_ZERC_STORAGE_NOT_LISTED)
        ZERC_LOG_WARNING("CStorageProviderImpl::UpdateStorageRecycleDate - dbpath [%s] not in memory", path.c_str());
    return sc;
}

void CStorageProviderImpl::CollectDateFolders(const std::vector<StorageRecord>& storages, std::set<std::string>& dates)
{
    dates.clear();
    for (const StorageRecord& record : storages) {
        boost::system::error_code ec;
        for (fs::directory_iterator it(record.path, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (MatchDateFormat(name))
                dates.insert(name);
        }
    }
}

std::string CStorageProviderImpl::GetMinRecycledDate(const std::vector<StorageRecord>& storages)
{
    std::string least = szZercMaxDate;
    for (const StorageRecord& record : storages) {
        if (record.recycledDate < least)
            least = record.recycledDate;
    }
    return least == szZercMaxDate || least == szZercMinDate ? std::string() : least;
}

std::string CStorageProviderImpl::GetFirstDateFolder(const std::vector<StorageRecord>& storages)
{
    if (storages.empty())
        return std::string();
    std::set<std::string> dates;
    CollectDateFolders(storages, dates);
    if (dates.empty())
        return std::string();
    const std::string& first = *dates.begin();
    return first >= szZercMinDate && first <= szZercMaxDate ? first : std::string();
}

std::string CStorageProviderImpl::GetOldestDate()
{
    std::vector<StorageRecord> storages;
    GetRecyclableStorages(storages);
    const std::string least = GetMinRecycledDate(storages);
    return least.empty() ? GetFirstDateFolder(storages) : least;
}

namespace {

// A date text becomes one folder name: it must read as a date and hold no path separator.
bool IsUsableDateText(const std::string& date)
{
    return MatchDateFormat(date) && date.find_first_of("/\\") == std::string::npos;
}

} // namespace

ZRESULT CStorageProviderImpl::FindAvailableFolder(const std::string& name, const std::string& suffix,
                                                  const std::string& date, std::string& out)
{
    out.clear();
    if (!IsUsableLocationName(name) || !IsUsableDateText(date))
        return ERR_INVALID_ARG;
    {
        boost::shared_lock<boost::upgrade_mutex> lock(m_storagesLock);
        if (m_storages.empty())
            return E_ZERC_NO_STORAGE;
    }
    if (FindExistedFolder(name, date, out) == ZERC_OK) {
        ZERC_LOG_MESSAGE("CStorageProviderImpl::FindAvailableFolder - find existed folder: %s", out.c_str());
        return ZERC_OK;
    }
    if (FindFreeFolder(name, suffix, date, out) != ZERC_OK)
        return E_ZERC_NO_PROPER_STORAGE;
    ZERC_LOG_MESSAGE("CStorageProviderImpl::FindAvailableFolder - find free folder: %s", out.c_str());
    return ZERC_OK;
}

ZRESULT CStorageProviderImpl::FindExistedFolder(const std::string& name, const std::string& date, std::string& out)
{
    out.clear();
    std::vector<StorageRecord> storages;
    GetWritableStorages(storages);
    // The time is read before the write probe: the probe's own folder would make every candidate "now".
    struct Candidate {
        fs::path folder;
        std::time_t modified;
        boost::system::error_code error;
    };
    std::vector<Candidate> candidates;
    const std::string dbName = date + "." + szDayDBExtension;
    for (const StorageRecord& record : storages) {
        if (!IsExistingFolder(record.path)) {
            ZERC_LOG_WARNING("CStorageProviderImpl::FindExistedFolder - dir: %s is invalid directory", record.path.c_str());
            continue;
        }
        if (!hasEnoughSpace(record.path, record.reserveSize))
            continue;
        const fs::path dateFolder = record.path / date;
        boost::system::error_code ec;
        for (fs::directory_iterator it(dateFolder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!IsLocationFolderName(name, it->path().filename()))
                continue;
            boost::system::error_code statusError;
            const fs::file_status dbStatus = fs::status(it->path() / dbName, statusError);
            if (statusError || dbStatus.type() == fs::file_not_found || dbStatus.type() == fs::status_error)
                continue;
            Candidate candidate{it->path(), 0, {}};
            candidate.modified = fs::last_write_time(candidate.folder, candidate.error);
            if (!IsReadOnlyDirectory(candidate.folder)) {
                candidates.push_back(candidate);
                break;
            }
        }
        // A storage without the date folder recorded nothing that day: the normal case of every storage
        // but the one in use, not a fault.
        if (ec && ec != boost::system::errc::no_such_file_or_directory)
            ZERC_LOG_WARNING("CStorageProviderImpl::FindExistedFolder - boost::filesystem::directory_iterator dir: %s got "
                             "exception: %s",
                             dateFolder.c_str(), ec.message().c_str());
    }
    if (candidates.empty())
        return E_ZERC_NO_PROPER_STORAGE;
    std::time_t best = 0;
    for (const Candidate& candidate : candidates) {
        if (candidate.error) {
            ZERC_LOG_WARNING("CStorageProviderImpl::FindExistedFolder - boost::filesystem::last_write_time dir: %s got "
                             "exception: %s",
                             candidate.folder.c_str(), candidate.error.message().c_str());
        } else if (candidate.modified > best) {
            out = candidate.folder.string();
            best = candidate.modified;
        }
    }
    return out.empty() ? E_ZERC_NO_PROPER_STORAGE : ZERC_OK;
}

ZRESULT CStorageProviderImpl::FindFreeFolder(const std::string& name, const std::string& suffix,
                                             const std::string& date, std::string& out)
{
    out.clear();
    std::vector<StorageRecord> storages;
    GetWritableStorages(storages);
    for (const StorageRecord& record : storages) {
        if (!IsExistingFolder(record.path)) {
            ZERC_LOG_WARNING("CStorageProviderImpl::FindFreeFolder - dir: %s is invalid directory", record.path.c_str());
            continue;
        }
        if (!hasEnoughSpace(record.path, record.reserveSize))
            continue;
        const fs::path folder = record.path / date / MakeLocationFolderName(name, suffix);
        if (IsExistingFolder(folder)) {
            if (IsReadOnlyDirectory(folder))
                continue;
        } else {
            boost::system::error_code ec;
            fs::create_directories(folder, ec);
            if (ec || !IsExistingFolder(folder)) {
                ZERC_LOG_WARNING("CStorageProviderImpl::FindFreeFolder - create_directories: %s got exception: %s",
                                 folder.c_str(), ec.message().c_str());
                continue;
            }
        }
        out = folder.string();
        break;
    }
    return out.empty() ? E_ZERC_NO_PROPER_STORAGE : ZERC_OK;
}

bool CStorageProviderImpl::hasEnoughSpace(const fs::path& folder, uint64_t reserve)
{
    // A count below 0 (a decrement without its increment) must not turn into a huge reservation.
    const int32_t locations = m_recLocationCount.load();
    const uint64_t reservedForLocations =
        static_cast<uint64_t>(locations > 0 ? locations : 0) * m_owner->dwMaxMediaFileSizeKB * 1024ull;
    DiskSpace space;
    boost::system::error_code ec;
    QueryDiskSpace(folder, space, ec);
    uint64_t available = 0;
    unsigned long long status = ZERC_STORAGE_STATUS_UNKNOWN;
    if (!ec) {
        available = space.available;
        if (available > reservedForLocations + reserve)
            return true;
        status = ZERC_STORAGE_STATUS_FULL;
    }
    ZERC_LOG_MESSAGE("CStorageProviderImpl::hasEnoughSpace - dir: %s free: %llu <= reserved space: %llu + reserverd loc: "
                     "%lu status: %llu ",
                     folder.c_str(), static_cast<unsigned long long>(available), static_cast<unsigned long long>(reserve),
                     static_cast<unsigned long>(reservedForLocations), status);
    return false;
}

bool CStorageProviderImpl::IsReadOnlyDirectory(const fs::path& folder)
{
    const fs::path probe = folder / "dummy";
    boost::system::error_code ec;
    if (!IsExistingFolder(probe)) {
        fs::create_directory(probe, ec);
        if (ec || !IsExistingFolder(probe)) {
            ZERC_LOG_WARNING("CStorageProviderImpl::IsReadOnlyDirectory - create dummy directory: %s failed: %s",
                             probe.c_str(), ec.message().c_str());
            return true;
        }
    }
    fs::remove(probe, ec);
    if (ec)
        ZERC_LOG_WARNING("CStorageProviderImpl::IsReadOnlyDirectory - remove dummy directory: %s failed: %s",
                         probe.c_str(), ec.message().c_str());
    return false;
}

void CStorageProviderImpl::GetStoragesForRecording(std::vector<std::string>& out)
{
    out.clear();
    std::vector<StorageRecord> storages;
    GetWritableStorages(storages);
    for (const StorageRecord& record : storages)
        out.push_back(record.path.string());
}

}}} // namespace KRVN::SDK::Zerc
