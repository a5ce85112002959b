// Discovery of day databases over the storage roots.
#include "ZercDBList.h"

#include "ZercDBHandle.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercFolderCache.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// Ranges this many days long or longer list the roots instead of probing each date.
constexpr long kDateWalkDays = 8;

// A folder's entries, through the cache when there is one.
CFolderListCache::Listing ListFolder(const fs::path& folder, CFolderListCache* cache, int& error)
{
    return cache ? cache->List(folder.string(), error) : CFolderListCache::Read(folder.string(), error);
}

std::string ErrorText(int error)
{
    return boost::system::error_code(error, boost::system::system_category()).message();
}

} // namespace

void CFileLooks::Start()
{
    m_seen.clear();
    m_started = std::chrono::steady_clock::now();
}

void CFileLooks::Add(const std::string& path, const FileIdentity& identity)
{
    m_seen[path] = identity;
}

bool CFileLooks::Find(const std::string& path, FileIdentity& out) const
{
    if (m_seen.empty() || std::chrono::steady_clock::now() - m_started > m_trust)
        return false;
    const auto it = m_seen.find(path);
    if (it == m_seen.end())
        return false;
    out = it->second;
    return true;
}

bool GetLocDBTemplate(const fs::path& locationFolder, const t_get_db_files_option& option, const std::string& extension,
                      DBPathList& out, CFileLooks* looks)
{
    const fs::path file =
        locationFolder / (locationFolder.parent_path().filename().string() + "." + extension);
    // Anything at the path counts, as before; only a regular file has an identity to hand on.
    FileIdentity identity;
    int error = 0;
    const bool regular = ReadFileIdentity(file.string(), identity, false, &error);
    if (!regular && error != EISDIR)
        return true;
    out.push_back(file);
    if (regular && looks)
        looks->Add(file.string(), identity);
    return option.allKinds;
}

void GetLocDBList(const fs::path& locationFolder, const t_get_db_files_option& option, DBPathList& out,
                  CFileLooks* looks)
{
    if (option.wantDB && !GetLocDBTemplate(locationFolder, option, szDayDBExtension, out, looks))
        return;
    if (option.wantProtected && !GetLocDBTemplate(locationFolder, option, szProtectedDBExtension, out, looks))
        return;
    if (option.wantMeta)
        GetLocDBTemplate(locationFolder, option, szMetaDBExtension, out, looks);
}

void GetDBList(const fs::path& dateFolder, const std::string& location, const t_get_db_files_option& option,
               DBPathList& out, CFolderListCache* cache, CFileLooks* looks)
{
    int error = 0;
    const CFolderListCache::Listing entries = ListFolder(dateFolder, cache, error);
    // A date recorded on one storage only has no folder on the others: that is the usual case of a
    // walk over several storages, not a fault, and is not logged.
    if (!entries) {
        if (error != ENOENT)
            ZERC_LOG_WARNING("GetDBList - iterate date path: %s got exception: %s", dateFolder.c_str(),
                             ErrorText(error).c_str());
        return;
    }
    for (const CFolderListCache::Entry& entry : *entries) {
        if (IsLocationFolderName(location, entry.name)) {
            GetLocDBList(dateFolder / entry.name, option, out, looks);
            break;
        }
    }
}

void GetDBListDateIt(const std::string& location, const DBPathList& storages, const t_get_db_files_option& option,
                     const gr::date& first, const gr::date& last, DBPathList& out, CFolderListCache* cache,
                     CFileLooks* looks)
{
    // A date recorded on another storage only has no folder there: the root's kept listing tells so
    // without a look at the path. A root that cannot be listed (or changed a moment ago) has its dates
    // looked at. Each root is looked at once for the whole range.
    std::vector<CFolderListCache::Names> names(storages.size());
    for (size_t i = 0; cache && i < storages.size(); ++i) {
        int error = 0;
        names[i] = cache->SortedNames(storages[i].string(), error);
    }
    for (gr::date d = first; d <= last; d += gr::days(1)) {
        const std::string name = DateText(d);
        for (size_t i = 0; i < storages.size(); ++i) {
            if (names[i] && !std::binary_search(names[i]->begin(), names[i]->end(), name))
                continue;
            GetDBList(storages[i] / name, location, option, out, cache, looks);
        }
    }
}

void GetDBListDirIt(const std::string& location, const DBPathList& storages, const t_get_db_files_option& option,
                    const std::string& first, const std::string& last, DBPathList& out, CFolderListCache* cache,
                    CFileLooks* looks)
{
    const bool lowerBound = first != szZercMinDate;
    const bool upperBound = last != szZercMinDate;
    for (const fs::path& storage : storages) {
        int error = 0;
        const CFolderListCache::Listing entries = ListFolder(storage, cache, error);
        if (!entries) {
            // A missing root (or no folder at all) has no dates; one that cannot be read is told.
            if (error != ENOENT && error != ENOTDIR)
                ZERC_LOG_WARNING("GetDBListDirIt - itDate got exception: %s", ErrorText(error).c_str());
            continue;
        }
        for (const CFolderListCache::Entry& entry : *entries) {
            const std::string& name = entry.name;
            if (!entry.folder || name < szZercMinDate || (lowerBound && name < first) || (upperBound && name > last))
                continue;
            if (!MatchDateFormat(name))
                continue;
            GetDBList(storage / name, location, option, out, cache, looks);
        }
    }
}

ZRESULT GetDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                  const t_get_db_files_option& option, const std::string& first, const std::string& last,
                  DBPathList& out, CReadConnectionPool* pool, CFileLooks* looks)
{
    if (!MatchDateFormat(first)) {
        ZERC_LOG_WARNING("GetDBList - Start date: %s doesn't match date format", first.c_str());
        return ERR_INVALID_ARG;
    }
    if (!MatchDateFormat(last)) {
        ZERC_LOG_WARNING("GetDBList - End date: %s doesn't match date format", last.c_str());
        return ERR_INVALID_ARG;
    }
    DBPathList storages;
    if (looks)
        looks->Start();
    // A caller without a pool of its own reads storages.db through the handle's: its roots are then
    // kept while the file is unchanged, instead of the file being opened, its schema read and closed
    // again on every call (most of what a lookup of one day cost).
    if (!pool && handle)
        pool = handle->pReadPool;
    if (GetStorageList(handle, table, storages, pool, looks) != ZERC_OK || storages.empty())
        return E_ZERC_NOT_FOUND;
    out.clear();
    gr::date firstDate, lastDate;
    ReadDateText(first, firstDate);
    ReadDateText(last, lastDate);
    if (first == szZercMinDate || last == szZercMinDate || (lastDate - firstDate).days() >= kDateWalkDays)
        GetDBListDirIt(location, storages, option, first, last, out, handle->pFolderCache, looks);
    else
        GetDBListDateIt(location, storages, option, firstDate, lastDate, out, handle->pFolderCache, looks);
    // No day database in the range is an answer, not a fault: a window without recordings, a camera's
    // first day before its database is made (every recording location opened on a new day looks for
    // today's). What cannot be read on the way was told above; callers that need a database say so.
    if (out.empty()) {
        ZERC_LOG_DEBUG("GetDBList - no more DB for location: %s from: %s to %s", location.c_str(), first.c_str(),
                       last.c_str());
        return E_ZERC_NOT_FOUND;
    }
    std::sort(out.begin(), out.end(), option.ascending ? DBDateCompareWithAscending : DBDateCompareWithDescending);
    return ZERC_OK;
}

ZRESULT GetDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                  const t_get_db_files_option& option, DBPathList& out, CReadConnectionPool* pool,
                  CFileLooks* looks)
{
    return GetDBList(handle, table, location, option, szZercMinDate, szZercMinDate, out, pool, looks);
}

ZRESULT GetDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                  const t_get_db_files_option& option, const std::string& date, DBPathList& out)
{
    return GetDBList(handle, table, location, option, date, date, out);
}

ZRESULT GetTodayDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                       const t_get_db_files_option& option, DBPathList& out, CReadConnectionPool* pool)
{
    const std::string today = GetTodayString();
    return GetDBList(handle, table, location, option, today, today, out, pool);
}

void SelectDBList(const DBPathList& sorted, const std::string& date, DBPathList& out)
{
    out.clear();
    for (auto it = sorted.rbegin(); it != sorted.rend() && it->stem().string() == date; ++it)
        out.push_back(*it);
}

ZRESULT GetLatestDateDBList(const t_zerc_db_handle* handle, const std::string& location, DBPathList& out)
{
    if (!handle)
        return ERR_INVALID_ARG;
    const t_get_db_files_option option{true, false, true, true, false};
    DBPathList all;
    const ZRESULT sc = GetDBList(handle, &handle->tDBFunctions, location, option, all);
    if (sc != ZERC_OK)
        return sc;
    SelectDBList(all, all.back().stem().string(), out);
    return ZERC_OK;
}

namespace {

// The file name's part before its last dot, as path::stem() gives it, read in place; false for the
// names where stem() has rules of its own (none, ".", "..", a leading dot).
bool StemInPlace(const fs::path& p, std::string_view& stem)
{
    const std::string& text = p.native();
    const size_t slash = text.find_last_of('/');
    const std::string_view name = slash == std::string::npos ? std::string_view(text)
                                                             : std::string_view(text).substr(slash + 1);
    if (name.empty() || name.front() == '.')
        return false;
    stem = name.substr(0, name.rfind('.'));
    return true;
}

} // namespace

bool DBDateCompareWithAscending(const fs::path& a, const fs::path& b)
{
    // A sort of a window's databases compares each name several times: no new strings for it.
    std::string_view sa, sb;
    if (StemInPlace(a, sa) && StemInPlace(b, sb))
        return sa < sb;
    return a.stem().string() < b.stem().string();
}

bool DBDateCompareWithDescending(const fs::path& a, const fs::path& b)
{
    return DBDateCompareWithAscending(b, a);
}

void WindowDateRange(uint32_t startSec, uint32_t endSec, bool local, std::string& first, std::string& last)
{
    namespace gr = boost::gregorian;
    gr::date s = GetDateByTimeStamp(startSec);
    gr::date e = GetDateByTimeStamp(endSec);
    if (e < s) {
        // 1,200 calendar months on; a day past the month's end falls on its last day.
        const int year = int(s.year()) + 100;
        const int lastDay = int(gr::gregorian_calendar::end_of_month_day(year, s.month()));
        e = gr::date(year, s.month(), std::min<int>(s.day(), lastDay));
    }
    if (!local) {
        e += gr::days(1);
        if (startSec != 0)
            s -= gr::days(1);
    }
    s -= gr::days(1);
    const gr::date epoch(1970, 1, 1);
    if (s < epoch)
        s = epoch;
    first = DateText(s);
    last = DateText(e);
}

}}}} // namespace KRVN::SDK::Zerc::Utility
