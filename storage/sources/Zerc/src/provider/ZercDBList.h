#pragma once
// Discovery of a location's day databases over the readable storage roots: for one date folder, one
// date, a range of dates, today, the latest date or all dates. Results are paths, sorted by date.
//
//   <root>/2024-03-05/Cam1/2024-03-05.db         "db": the day's recording database
//   <root>/2024-03-05/Cam1/2024-03-05.protected  "protected": protected intervals
//   <root>/2024-03-05/Cam1/2024-03-05.meta       "meta": metadata
//
// Cost: a range shorter than 8 days probes the date folders of its dates on every root (with a folder
// cache, only those the root's kept listing holds); a longer or open range lists every root once. Within one date folder only the first folder of the location (in listing
// order) is examined. With a folder cache (the handle's, for the range forms), the listings of roots and
// date folders that have not changed are not read again.

#include "QUERNA_SQLite.h"
#include "ZercReadPool.h"
#include "ZercStatus.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/filesystem/path.hpp>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

struct t_zerc_db_handle;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

class CReadConnectionPool;
class CFolderListCache;

// Which day databases a list collects.
struct t_get_db_files_option {
    bool ascending;     // oldest date first (else newest first)
    bool allKinds;      // every wanted kind of a folder; false: the first found, in the order db, protected, meta
    bool wantDB;        // "<date>.db"
    bool wantProtected; // "<date>.protected"
    bool wantMeta;      // "<date>.meta"
};

// What readers of recordings list: each date's day database, else its protected copy, oldest first.
constexpr t_get_db_files_option kRecordedDaysAscending{true, false, true, true, false};

using DBPathList = std::vector<boost::filesystem::path>;

// What a listing saw of the database files it found (each one's identity, as the read pool and the
// kept spans compare it), so that a walk right after the listing can pass over the databases that
// cannot hold rows of its window without looking at each file a second time (a short window lists four
// or five dates and reads one or two). A database that is read is looked at again by the walk. The looks
// are trusted only for a short while after the listing started: a walk whose caller takes its time
// between rows looks at the files of later dates again, so that a database rebuilt meanwhile with rows
// of the window is not passed over by its old span. storages.db's file, looked at for the list of
// roots, is among them.
class CFileLooks {
public:
    static constexpr std::chrono::milliseconds kTrust{500};

    explicit CFileLooks(std::chrono::milliseconds trust = kTrust) : m_trust(trust) {}

    // A new listing: earlier looks are forgotten.
    void Start();
    void Add(const std::string& path, const FileIdentity& identity);
    // The identity the listing saw at `path`, while the looks are trusted; false otherwise.
    bool Find(const std::string& path, FileIdentity& out) const;

private:
    std::chrono::milliseconds m_trust;
    std::chrono::steady_clock::time_point m_started{};
    std::unordered_map<std::string, FileIdentity> m_seen;
};

// Appends <folder>/<date folder name>.<extension> when it exists; returns false when the caller should
// stop looking in this folder (it was found and allKinds is false). With `looks`, a regular file found
// is added to them.
bool GetLocDBTemplate(const boost::filesystem::path& locationFolder, const t_get_db_files_option& option,
                      const std::string& extension, DBPathList& out, CFileLooks* looks = nullptr);
void GetLocDBList(const boost::filesystem::path& locationFolder, const t_get_db_files_option& option, DBPathList& out,
                  CFileLooks* looks = nullptr);
// The first folder of `location` in one date folder.
void GetDBList(const boost::filesystem::path& dateFolder, const std::string& location,
               const t_get_db_files_option& option, DBPathList& out, CFolderListCache* cache = nullptr,
               CFileLooks* looks = nullptr);
// Date by date (first..last), then storage by storage.
void GetDBListDateIt(const std::string& location, const DBPathList& storages, const t_get_db_files_option& option,
                     const boost::gregorian::date& first, const boost::gregorian::date& last, DBPathList& out,
                     CFolderListCache* cache = nullptr, CFileLooks* looks = nullptr);
// Every date folder of each storage within the bounds ("1970-01-01" leaves that side open).
void GetDBListDirIt(const std::string& location, const DBPathList& storages, const t_get_db_files_option& option,
                    const std::string& first, const std::string& last, DBPathList& out,
                    CFolderListCache* cache = nullptr, CFileLooks* looks = nullptr);

// The range form: bounds must be date texts (0x80000003); no readable storage or nothing found 0x80431905.
// `out` is replaced once the bounds are valid and a storage is known. storages.db is read through the
// pool, the handle's when none is given. With `looks`, they are started anew and hold the files found.
ZRESULT GetDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                  const t_get_db_files_option& option, const std::string& first, const std::string& last,
                  DBPathList& out, CReadConnectionPool* pool = nullptr, CFileLooks* looks = nullptr);
ZRESULT GetDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                  const t_get_db_files_option& option, DBPathList& out, CReadConnectionPool* pool = nullptr,
                  CFileLooks* looks = nullptr);
ZRESULT GetDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                  const t_get_db_files_option& option, const std::string& date, DBPathList& out);
ZRESULT GetTodayDBList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table, const std::string& location,
                       const t_get_db_files_option& option, DBPathList& out, CReadConnectionPool* pool = nullptr);
// The latest date's "db" (or "protected") databases, one per storage holding that date.
ZRESULT GetLatestDateDBList(const t_zerc_db_handle* handle, const std::string& location, DBPathList& out);
// From the end of a sorted list, the elements of `date` up to the first of another date.
void SelectDBList(const DBPathList& sorted, const std::string& date, DBPathList& out);

bool DBDateCompareWithAscending(const boost::filesystem::path& a, const boost::filesystem::path& b);
bool DBDateCompareWithDescending(const boost::filesystem::path& a, const boost::filesystem::path& b);

// The dates whose day databases can hold intervals overlapping a window: the window's own dates (an end
// before the start reaches a hundred years on), a UTC window widened by a day each way for the zones, and
// one day more before for an interval that started the day before; never before 1970.
void WindowDateRange(uint32_t startSec, uint32_t endSec, bool local, std::string& first, std::string& last);

}}}} // namespace KRVN::SDK::Zerc::Utility
