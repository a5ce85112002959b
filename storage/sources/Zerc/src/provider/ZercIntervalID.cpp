// Interval ids and the storage id / root path map.
#include "ZercIntervalID.h"

#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDBList.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercReadPool.h"
#include "ZercStorageCache.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;

namespace KRVN { namespace SDK { namespace Zerc {

using namespace Utility;

namespace {
const gr::date kEpoch(1970, 1, 1);

// storages.db through the handle's kept read connections when it has them: a query's first look-up
// then costs a check of the file instead of an open and a read of its schema. Otherwise a connection
// of its own, closed after the look-up.
CReadLease OpenStorages(const t_zerc_db_handle* handle)
{
    return CReadConnectionPool::Lease(handle->pReadPool, &handle->tDBFunctions,
                                      GetZercDBPath(handle, szStoragesDBName).string());
}
} // namespace

uint64_t ComposeQWORDIntervalID(uint32_t storageID, uint32_t dayCount, uint32_t serial)
{
    return static_cast<uint64_t>(storageID) << 48 | static_cast<uint64_t>(dayCount) << 32 | serial;
}

ZRESULT DecomposeQWORDIntervalID(uint64_t id, uint16_t& dayCount, uint16_t& storageID, uint32_t& serial)
{
    serial = static_cast<uint32_t>(id);
    dayCount = static_cast<uint16_t>(id >> 32);
    storageID = static_cast<uint16_t>((id >> 48) & 0x3FF);
    if (serial == 0 || dayCount == 0) {
        ZERC_LOG_WARNING("DecomposeIntervalID - qwInterval: %llu is invalid QWORD interval serial format",
                         static_cast<unsigned long long>(id));
        return E_ZERC_BAD_INTERVAL_ID;
    }
    return ZERC_OK;
}

uint32_t GetDateDiff(const std::string& date)
{
    gr::date d;
    if (!ReadDateText(date, d) || d < kEpoch)
        return 0;
    return static_cast<uint32_t>((d - kEpoch).days());
}

std::string GetDateStringByDif(uint16_t days)
{
    return DateText(kEpoch + gr::days(days));
}

// Every (path, id) pair of storages.db in row order, the first id of a path kept (as the single-row read
// answers); rows that cannot be read are simply not known (the single-row read still answers for them).
// Whether every row was read.
bool CStorageIdPathMap::ReadStorageIds(void* connection)
{
    const TQUERNASO_WORKING_FN* table = &m_handle->tDBFunctions;
    static const char sql[] = "SELECT id, path FROM storage";
    void* stmt = nullptr;
    uint64_t id = 0;
    const char* text = nullptr;
    bool complete = false;
    if (ZERC_SUCCEEDED(DBStatus(table->pfCreateStmt(connection, &stmt))) &&
        ZERC_SUCCEEDED(DBStatus(table->pfPrepareStmt(stmt, sql, sizeof sql - 1))) &&
        ZERC_SUCCEEDED(DBStatus(table->pfRunStmt(stmt))) &&
        ZERC_SUCCEEDED(DBStatus(table->pfBindResultCol(stmt, 1, ZERC_DB_COL_INT64, 0, &id))) &&
        ZERC_SUCCEEDED(DBStatus(table->pfBindResultCol(stmt, 2, ZERC_DB_COL_TEXT, 0, &text)))) {
        ZRESULT sc = DBStatus(table->pfPreFetchStmt(stmt));
        for (; !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS; sc = DBStatus(table->pfFetchStmt(stmt))) {
            if (text && id != 0)
                m_table.emplace(text, static_cast<uint32_t>(id));
        }
        complete = sc == ZERC_DB_NO_MORE_ROWS;
    }
    if (stmt)
        table->pfReleaseStmt(&stmt);
    return complete;
}

void CStorageIdPathMap::Remember(uint32_t id, const fs::path& path)
{
    m_byId.emplace(id, path);
    m_byPath.emplace(path, id);
}

ZRESULT CStorageIdPathMap::GetStoragePathById(uint32_t id, fs::path& path)
{
    const auto known = m_byId.find(id);
    if (known != m_byId.end()) {
        path = known->second;
        return ZERC_OK;
    }
    if (!m_handle)
        return ERR_INVALID_ARG;
    if (id == 0) {
        if (m_handle->strSingleStoragePath.empty())
            return E_ZERC_UNKNOWN_STORAGE_ID;
        path = m_handle->strSingleStoragePath;
        Remember(id, path);
        return ZERC_OK;
    }
    const CReadLease keeper = OpenStorages(m_handle);
    if (!keeper.GetConnection()) {
        ZERC_LOG_WARNING("CStorageIdPathMap::GetPathById - cannot connect storages.db");
        return E_ZERC_DB_ACCESS;
    }
    std::string text;
    const std::string sql = "SELECT path FROM storage WHERE id = " + std::to_string(id);
    const ZRESULT sc = GetTEXTValueFromDB(&m_handle->tDBFunctions, keeper.GetConnection(), sql.c_str(), text);
    if (sc != ZERC_OK || text.empty()) {
        ZERC_LOG_WARNING("StorageIdPathMap::GetPathById - dbID: %u doesn't exists", id);
        return E_ZERC_UNKNOWN_STORAGE_ID;
    }
    path = text;
    Remember(id, path);
    return ZERC_OK;
}

ZRESULT CStorageIdPathMap::GetIdByPath(const fs::path& given, uint32_t& id)
{
    fs::path path;
    AdjustPath(given, path);
    const auto known = m_byPath.find(path);
    if (known != m_byPath.end()) {
        id = known->second;
        return ZERC_OK;
    }
    if (!m_handle)
        return ERR_INVALID_ARG;
    if (!m_handle->strSingleStoragePath.empty()) {
        if (path != fs::path(m_handle->strSingleStoragePath))
            return E_ZERC_NOT_STORAGE_PATH;
        id = 0;
        Remember(id, path);
        return ZERC_OK;
    }
    // Every storage's id read by an earlier look-up of this map: a walk over the dates of several roots
    // reads storages.db once instead of once per root. The texts compare as '=' does below.
    // Across queries, the ids are kept against storages.db's identity (read before the rows are).
    const std::string storagesDB = GetZercDBPath(m_handle, szStoragesDBName).string();
    FileIdentity identity;
    const bool identified =
        m_handle->pReadPool && m_handle->pStorageCache && !m_tableRead &&
        ((m_looks && m_looks->Find(storagesDB, identity)) || ReadFileIdentity(storagesDB, identity));
    if (identified && m_handle->pStorageCache->Ids(identity, m_table))
        m_tableRead = true;
    if (m_tableRead) {
        const auto listed = m_table.find(path.string());
        if (listed != m_table.end()) {
            id = listed->second;
            Remember(id, path);
            return ZERC_OK;
        }
    }
    const CReadLease keeper = identified ? m_handle->pReadPool->Acquire(storagesDB, true, identity)
                                         : OpenStorages(m_handle);
    if (!keeper.GetConnection()) {
        ZERC_LOG_WARNING("CStorageIdPathMap::GetIdByPath - cannot connect storages.db");
        return E_ZERC_DB_ACCESS;
    }
    if (!m_tableRead) {
        m_tableRead = true;
        if (ReadStorageIds(keeper.GetConnection()) && identified)
            m_handle->pStorageCache->KeepIds(identity, m_table);
        const auto listed = m_table.find(path.string());
        if (listed != m_table.end()) {
            id = listed->second;
            Remember(id, path);
            return ZERC_OK;
        }
    }
    // '=' on a quoted text: LIKE would let '_' and '%' match other roots and ignore letter case.
    uint64_t value = 0;
    const std::string sql = "SELECT id FROM storage WHERE path = " + QuoteSQLText(path.string());
    GetQWORDValueFromDB(&m_handle->tDBFunctions, keeper.GetConnection(), sql.c_str(), &value);
    if (value == 0) {
        ZERC_LOG_WARNING("StorageIdPathMap::GetIdByPath - dbpath: %s doesn't exists", path.c_str());
        return E_ZERC_NOT_STORAGE_PATH;
    }
    id = static_cast<uint32_t>(value);
    Remember(id, path);
    return ZERC_OK;
}

ZRESULT CStorageIdPathMap::ComposeIntervalID(const fs::path& dayDB, uint32_t serial, uint64_t& id)
{
    const std::string stem = dayDB.stem().string();
    if (!MatchDateFormat(stem))
        return ERR_INVALID_ARG;
    uint32_t storageID = 0;
    const ZRESULT sc = GetIdByPath(dayDB.parent_path().parent_path().parent_path(), storageID);
    if (sc != ZERC_OK)
        return sc;
    id = ComposeQWORDIntervalID(storageID, GetDateDiff(stem), serial);
    return ZERC_OK;
}

ZRESULT CStorageIdPathMap::DecomposeIntervalID(const std::string& location, uint64_t id, fs::path& dayDB,
                                               uint32_t& serial)
{
    uint16_t dayCount = 0, storageID = 0;
    ZRESULT sc = DecomposeQWORDIntervalID(id, dayCount, storageID, serial);
    if (sc != ZERC_OK)
        return sc;
    fs::path root;
    if ((sc = GetStoragePathById(storageID, root)) != ZERC_OK)
        return sc;
    const t_get_db_files_option option{true, false, true, true, false};
    DBPathList found;
    // The date folder's listing as the walks keep it: a lookup of one interval does not list the
    // folders of every location of its date again.
    GetDBList(root / GetDateStringByDif(dayCount), location, option, found, m_handle ? m_handle->pFolderCache : nullptr);
    if (found.empty())
        return E_ZERC_NOT_FOUND;
    dayDB = found.front();
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc
