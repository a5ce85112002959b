// Location and date folder names, and the readable storage roots of storages.db.
#include "ZercStorageLayout.h"

#include "ZercDBHandle.h"
#include "ZercDBList.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercReadPool.h"
#include "ZercStorageCache.h"

#include <boost/filesystem/operations.hpp>

#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

std::string MakeLocationFolderName(const std::string& name, const std::string& suffix)
{
    if (suffix.empty())
        return name;
    std::string safeSuffix = suffix;
    // A '-' in the suffix may stay, because folder names are split at their first dash: "Cam1"
    // with "a-b" gives "Cam1-a-b", which reads back as "Cam1" and "a-b".
    for (char& c : safeSuffix) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    return name + szLocationFolderSeparator + safeSuffix;
}

std::string GetLocationNameFromFolder(const std::string& folder)
{
    const size_t dash = folder.find('-');
    return dash == std::string::npos ? folder : folder.substr(0, dash);
}

std::string GetLocationSuffixFromFolder(const std::string& folder)
{
    const size_t dash = folder.find('-');
    return dash == std::string::npos ? std::string() : folder.substr(dash + 1);
}

bool IsUsableLocationName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The explicit length 4 keeps the NUL in the searched set; without it the string would end
    // before that character.
    return name.find_first_of(std::string("-/\\\0", 4)) == std::string::npos;
}

bool IsLocationFolderName(const std::string& name, const fs::path& folder)
{
    const std::string text = folder.string();
    if (text == name)
        return true;
    const std::string prefix = name + szLocationFolderSeparator;
    // A folder name shorter than the prefix is no error: compare takes what is there and reports a
    // difference.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsExistingFolder(const fs::path& path)
{
    // With an error code, status reports a failure here instead of throwing. It follows symbolic
    // links, so a link to a folder counts as a folder.
    boost::system::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && fs::is_directory(status);
}

bool MatchDateFormat(const std::string& text)
{
    boost::gregorian::date date;
    return text.size() == std::strlen(szZercMinDate) && ReadDateText(text, date);
}

namespace {

// The storage paths of the text's rows, on a statement of storages.db that nothing has prepared yet;
// whether every row was read.
bool ReadStoragePaths(const TQUERNASO_WORKING_FN* table, void* stmt, const char* sql, std::vector<fs::path>& out)
{
    // Bound by address below: each fetch sets this pointer anew, and the path built from it copies
    // the characters, so the list doesn't depend on the statement afterwards.
    const char* text = nullptr;
    if (!ZERC_SUCCEEDED(DBStatus(table->pfPrepareStmt(stmt, sql, std::strlen(sql)))) ||
        !ZERC_SUCCEEDED(DBStatus(table->pfRunStmt(stmt))) ||
        !ZERC_SUCCEEDED(DBStatus(table->pfBindResultCol(stmt, 1, ZERC_DB_COL_TEXT, 0, &text))))
        return false;
    // The prefetch delivers the first row and the fetch at the loop's end each later one, so an
    // empty result ends the loop before its body runs.
    ZRESULT sc = DBStatus(table->pfPreFetchStmt(stmt));
    for (; !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS; sc = DBStatus(table->pfFetchStmt(stmt))) {
        if (text)
            out.emplace_back(text);
        else
            ZERC_LOG_WARNING("GetStorageList - storage Path is NULL");
    }
    // A fetch that fails midway gives false but leaves the paths read so far in `out`. A row with
    // a NULL path is skipped and does not make the read fail.
    return sc == ZERC_DB_NO_MORE_ROWS;
}

} // namespace

ZRESULT GetStorageList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, std::vector<fs::path>& out,
                       CReadConnectionPool* pool, CFileLooks* looks)
{
    out.clear();
    if (!handle || !table)
        return ERR_INVALID_ARG;
    if (!handle->strSingleStoragePath.empty()) {
        // Here storages.db is not opened at all, and the path is not checked for existence.
        out.emplace_back(handle->strSingleStoragePath);
        return ZERC_OK;
    }
    const fs::path dbPath = GetZercDBPath(handle, szStoragesDBName);
    char sql[2048];
    if (handle->dwRecGroupID != 0)
        std::snprintf(sql, sizeof sql, "SELECT DISTINCT(path) FROM storage WHERE recgroupid = %lu AND disable <> 1",
                      static_cast<unsigned long>(handle->dwRecGroupID));
    else
        std::snprintf(sql, sizeof sql, "SELECT DISTINCT(path) FROM storage WHERE disable <> 1");
    bool read = false;
    FileIdentity existing;
    // The identity is taken before the rows are read. If the file changes in between, newer rows
    // are kept under the older identity, which the next look no longer matches, so they are read
    // again.
    if (pool && ReadFileIdentity(dbPath.string(), existing)) {
        if (looks)
            looks->Add(dbPath.string(), existing);
        // Unchanged since the roots were last read: no statement at all. Each query asks, so this is
        // what a query over a few dates mostly pays for the list.
        CStorageListCache* cache = handle->pStorageCache;
        // An empty kept list doesn't end the call; the statement is run again, so a storage list
        // without rows is not answered from the cache.
        if (cache && cache->Roots(existing, out) && !out.empty())
            return ZERC_OK;
        out.clear();
        CReadLease lease = pool->Acquire(dbPath.string(), true, existing);
        if (lease.GetStatement()) {
            // Only a complete read is kept, since a list cut short by a failed fetch would
            // otherwise be served until the file changes.
            if (ReadStoragePaths(table, lease.GetStatement(), sql, out) && cache)
                cache->KeepRoots(existing, out);
            // Set once the pool has given a statement, whatever the read brought, so the direct
            // connection below is for the case where it gave none.
            read = true;
        }
    }
    // Without a pool, or when storages.db is missing (made here) or could not be opened through it.
    void* connection = nullptr;
    // The empty branch leaves `connection` null, which also skips the read further down.
    if (read) {
    } else if (ZERC_FAILED(DBStatus(table->pfInitConnection(0, &connection, 0)))) {
        ZERC_LOG_WARNING("GetStorageList - cannot connect storages.db: %s", dbPath.string().c_str());
    } else if (ZERC_FAILED(DBStatus(table->pfConnect(connection, dbPath.string().c_str(), "", "",
                                                     QUERNA_CONNECT_CREATE)))) {
        ZERC_LOG_WARNING("GetStorageList - cannot connect storages.db: %s", dbPath.string().c_str());
        table->pfReleaseConnection(&connection);
        // Null marks the failed connect, so the block below neither reads nor releases a second
        // time.
        connection = nullptr;
    }
    if (connection) {
        void* stmt = nullptr;
        if (ZERC_SUCCEEDED(DBStatus(table->pfCreateStmt(connection, &stmt))))
            ReadStoragePaths(table, stmt, sql, out);
        // The statement belongs to the connection and is released before the disconnect, also when
        // reading it failed.
        if (stmt)
            table->pfReleaseStmt(&stmt);
        table->pfDisconnect(connection);
        table->pfReleaseConnection(&connection);
    }
    // Failures above are judged only by the result: paths gathered before an error still count as
    // success, while a database that could not be opened ends here like one without usable rows.
    if (out.empty()) {
        ZERC_LOG_WARNING("GetStorageList - no proper storage");
        return E_ZERC_NOT_FOUND;
    }
    return ZERC_OK;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
