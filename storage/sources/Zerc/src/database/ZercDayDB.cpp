// Day-database primitives, date texts and the removal of folder trees.
#include "ZercDayDB.h"

#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include <cstring>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

constexpr size_t kMaxDBPathBytes = 512;

std::atomic<TodaySource> g_todaySource{nullptr};
std::atomic<NowSource> g_nowSource{nullptr};

boost::gregorian::date ClockToday()
{
    std::time_t now = static_cast<std::time_t>(GetNowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    return boost::gregorian::date(static_cast<unsigned short>(local.tm_year + 1900),
                                  static_cast<unsigned short>(local.tm_mon + 1),
                                  static_cast<unsigned short>(local.tm_mday));
}

boost::gregorian::date LocalToday()
{
    const TodaySource source = g_todaySource.load();
    return source ? source() : ClockToday();
}

// One-row read shared by the two value readers. `bind` binds column 1; `logPrefix` names the caller.
template <typename Bind, typename After>
ZRESULT ReadOneValue(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql, const char* logPrefix,
                     Bind bind, After after)
{
    if (!table || !connection || !sql)
        return ERR_INVALID_ARG;
    void* stmt = nullptr;
    ZRESULT sc = DBStatus(table->pfCreateStmt(connection, &stmt));
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("%s - create stmt failed", logPrefix);
        if (stmt)
            table->pfReleaseStmt(&stmt);
        return sc;
    }
    const char* failure = nullptr;
    sc = DBStatus(table->pfPrepareStmt(stmt, sql, std::strlen(sql)));
    if (sc != ZERC_OK) {
        failure = "cannot prepare stmt";
    } else if ((sc = DBStatus(table->pfRunStmt(stmt))) != ZERC_OK) {
        failure = "cannot run stmt";
    } else if ((sc = bind(stmt)) != ZERC_OK) {
        failure = "cannot bind result";
    } else if ((sc = DBStatus(table->pfPreFetchStmt(stmt))) != ZERC_OK) {
        failure = "cannot prefetch stmt";
    } else {
        after();
    }
    if (failure)
        ZERC_LOG_WARNING("%s - %s", logPrefix, failure);
    table->pfReleaseStmt(&stmt);
    return sc;
}

// The shape that the date reader takes: year, month and day separated by any of ",-. /" (empty fields
// dropped), the year of at most four digits, the month of at most two digits or an English name, the
// day of at most two digits. Checked before the reader sees the text, whose digit conversion misbehaves
// on long digit runs.
bool HasDateShape(const std::string& text)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (std::strchr(",-. /", c) && c != '\0') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        fields.push_back(field);
    if (fields.size() != 3)
        return false;
    auto digits = [](const std::string& f, size_t most) {
        if (f.empty() || f.size() > most)
            return false;
        for (char c : f) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    };
    auto word = [](const std::string& f) {
        if (f.empty() || f.size() > 9)
            return false;
        for (char c : f) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        }
        return true;
    };
    return digits(fields[0], 4) && (digits(fields[1], 2) || word(fields[1])) && digits(fields[2], 2);
}

} // namespace

std::string DateText(const boost::gregorian::date& d)
{
    // Room for any int in each field: the compiler does not know a date's ranges (years 1400 to 9999).
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(d.year()), static_cast<int>(d.month()),
                  static_cast<int>(d.day()));
    return text;
}

std::string EscapeSQLText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string QuoteSQLText(const std::string& text)
{
    return "'" + EscapeSQLText(text) + "'";
}

ZRESULT ConnectDB(const TQUERNASO_WORKING_FN* table, void*& connection, const fs::path& path)
{
    connection = nullptr;
    if (!table)
        return ERR_INVALID_ARG;
    ZRESULT sc = DBStatus(table->pfInitConnection(0, &connection, 0));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectDB - DB: %s init connection failed scRet: %x", path.string().c_str(),
                         static_cast<unsigned>(sc));
        connection = nullptr;
        return sc;
    }
    sc = DBStatus(table->pfConnect(connection, path.string().c_str(), "", "", QUERNA_CONNECT_CREATE));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectDB - DB: %s connect failed scRet: %x", path.string().c_str(),
                         static_cast<unsigned>(sc));
        table->pfReleaseConnection(&connection);
        connection = nullptr;
        return sc;
    }
    return ZERC_OK;
}

void DisconnectDB(const TQUERNASO_WORKING_FN* table, void*& connection)
{
    if (!connection || !table)
        return;
    table->pfDisconnect(connection);
    table->pfReleaseConnection(&connection);
    connection = nullptr;
}

ZRESULT CreateSQLiteDB(const t_zerc_db_handle* handle, const fs::path& path)
{
    const std::string text = path.string();
    if (text.size() > kMaxDBPathBytes)
        return E_ZERC_PATH_TOO_LONG;
    TZERC_SQLITE_CRDBOPT options;
    std::memset(&options, 0, sizeof options);
    options.wSize = ZERC_SIZE_SQLITE_CRDBOPT;
    options.wVersion[0] = ZERC_IFACE_VERSION_MAJOR;
    options.wVersion[1] = ZERC_IFACE_VERSION_MINOR;
    std::memcpy(options.szDBPath, text.c_str(), text.size() + 1);
    return CreateSQLiteDatabase(&options, handle);
}

ZRESULT CreateInfoTable(const TQUERNASO_WORKING_FN* table, void* connection)
{
    if (!table || !connection)
        return ERR_INVALID_ARG;
    static const char kSql[] = "CREATE TABLE info(key TEXT, value TEXT)";
    return DBStatus(table->pfExecute(connection, kSql, sizeof kSql - 1));
}

ZRESULT GetQWORDValueFromDB(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql, uint64_t* value)
{
    if (!value)
        return ERR_INVALID_ARG;
    return ReadOneValue(
        table, connection, sql, "GetQWORDValueFromDB",
        [&](void* stmt) { return DBStatus(table->pfBindResultCol(stmt, 1, ZERC_DB_COL_INT64, 0, value)); },
        [] {});
}

ZRESULT GetTEXTValueFromDB(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql, std::string& value)
{
    const char* text = nullptr;
    return ReadOneValue(
        table, connection, sql, "GetTEXTValueFromDB",
        [&](void* stmt) { return DBStatus(table->pfBindResultCol(stmt, 1, ZERC_DB_COL_TEXT, 0, &text)); },
        [&] { value = text ? text : ""; });
}

boost::gregorian::date GetDateByTimeStamp(uint32_t seconds)
{
    return boost::gregorian::date(1970, 1, 1) + boost::gregorian::days(static_cast<long>(seconds / 86400u));
}

bool ReachedLimitTime(bool backward, const TZERC_TIMEPOINT& limit, const TZERC_TIMEPOINT& point)
{
    if (limit.dwSec == 0)
        return false;
    if (backward)
        return point.dwSec < limit.dwSec || (point.dwSec == limit.dwSec && point.dwMSec < limit.dwMSec);
    return point.dwSec > limit.dwSec || (point.dwSec == limit.dwSec && point.dwMSec > limit.dwMSec);
}

std::string GetTodayString()
{
    return DateText(LocalToday());
}

std::string GetYesterdayString()
{
    return DateText(LocalToday() - boost::gregorian::days(1));
}

bool ReadDateText(const std::string& text, boost::gregorian::date& date)
{
    if (!HasDateShape(text))
        return false;
    try {
        const boost::gregorian::date d = boost::gregorian::from_string(text);
        if (d.is_special())
            return false;
        date = d;
        return true;
    } catch (...) {
        return false;
    }
}

void SetTodaySource(TodaySource source)
{
    g_todaySource.store(source);
}

void SetNowSource(NowSource source)
{
    g_nowSource.store(source);
}

int64_t GetNowSeconds()
{
    const NowSource source = g_nowSource.load();
    return source ? source() : static_cast<int64_t>(std::time(nullptr));
}

std::string GetPreviousDateString(const std::string& date)
{
    try {
        if (!HasDateShape(date))
            throw std::invalid_argument("not a date of the form year, month, day");
        const boost::gregorian::date d = boost::gregorian::from_string(date);
        if (d.is_special())
            throw std::out_of_range("not a calendar date");
        const boost::gregorian::date previous = d - boost::gregorian::days(1);
        if (previous.is_special())
            throw std::out_of_range("no day before it");
        return DateText(previous);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("GetPreviousDateString - got date before: %s failed: %s", date.c_str(), e.what());
    } catch (...) {
        ZERC_LOG_WARNING("GetPreviousDateString - got date before: %s failed: %s", date.c_str(), "unknown error");
    }
    return std::string();
}

namespace {

// The recycler's throttle: 100 ms of pause per removed entry, so that removing old recordings never takes
// the disk from the recording. The pause is owed per entry and slept in pieces of kPauseBatch: a thread
// that wakes for every single unlink pays, on a busy machine, several times the unlink's own CPU in the
// wake-up and in the file system's caches gone cold meanwhile (about 0.1 to 0.5 ms an entry against
// 20 us), while the disk cannot tell the difference: a journaling file system writes the metadata of
// removals at its commits (every 5 s on ext4), not at each unlink. The rate stays at 10 entries a second,
// and everything owed is slept before the removal returns.
constexpr auto kPausePerEntry = std::chrono::milliseconds(100);
constexpr auto kPauseBatch = std::chrono::seconds(1);

struct PauseDebt {
    std::chrono::milliseconds owed{0};

    void Add()
    {
        owed += kPausePerEntry;
        if (owed >= kPauseBatch)
            Settle();
    }
    void Settle()
    {
        const auto pause = owed;
        owed = std::chrono::milliseconds(0);
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
};

// One removal with the type already read (no second status call): a folder is emptied by the caller.
// Something that went away meanwhile is not a failure, as a removal finding nothing is not one.
bool RemoveEntry(const fs::path& path, const fs::file_status& status)
{
    const int rc = fs::is_directory(status) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    return rc == 0 || errno == ENOENT || errno == ENOTDIR;
}

void RemoveTree(const fs::path& path, PauseDebt* pause, uint32_t& attempts, uint32_t& failures)
{
    try {
        // Links are looked at, never through: a link to a folder outside the tree is removed as a link.
        const fs::file_status status = fs::symlink_status(path);
        if (!fs::exists(status))
            return;
        if (fs::is_directory(status)) {
            for (fs::directory_iterator it(path), end; it != end; ++it)
                RemoveTree(it->path(), pause, attempts, failures);
        }
        ++attempts;
        if (!RemoveEntry(path, status))
            ++failures;
        if (pause)
            pause->Add();
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("RemoveAllFilesImp - got boost::filesystem exception: %s", e.what());
    } catch (...) {
        ZERC_LOG_WARNING("RemoveAllFilesImp - got boost::filesystem exception");
    }
}

} // namespace

void RemoveAllFilesImp(const fs::path& path, bool noPause, uint32_t& attempts, uint32_t& failures)
{
    PauseDebt pause;
    RemoveTree(path, noPause ? nullptr : &pause, attempts, failures);
    pause.Settle();
}

void RemoveAllFiles(const fs::path& path, bool noPause, uint32_t& attempts, uint32_t& failures)
{
    attempts = 0;
    failures = 0;
    RemoveAllFilesImp(path, noPause, attempts, failures);
}

namespace {

// Whether `path` is `root` or lies below it, element by element.
bool WithinFolder(const fs::path& root, const fs::path& path)
{
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

// Date-named folder test of the storage layout ("YYYY-MM-DD").
bool IsDateName(const std::string& name)
{
    boost::gregorian::date ignored;
    return name.size() == 10 && ReadDateText(name, ignored);
}

} // namespace

ZRESULT ResolveRowMediaPath(const fs::path& dbPath, const std::string& pathname, fs::path& file)
{
    file.clear();
    const fs::path folder = dbPath.parent_path();
    const fs::path date = folder.parent_path();
    const fs::path root = IsDateName(date.filename().string()) ? date.parent_path() : folder;
    const fs::path name(pathname);
    bool refused = pathname.empty() || root.empty();
    for (const fs::path& element : name)
        refused = refused || element == "..";
    const fs::path candidate = (name.is_absolute() ? name : folder / name).lexically_normal();
    refused = refused || !WithinFolder(root.lexically_normal(), candidate);
    if (!refused) {
        // Links are followed as the file would be opened: the real place must be inside the real root.
        boost::system::error_code rootError, fileError;
        const fs::path realRoot = fs::weakly_canonical(root, rootError);
        const fs::path realFile = fs::weakly_canonical(candidate, fileError);
        refused = rootError || fileError || !WithinFolder(realRoot, realFile);
        // A link whose target is missing cannot be placed: it might be made to point anywhere later.
        boost::system::error_code linkError;
        if (!refused && fs::is_symlink(fs::symlink_status(candidate, linkError))) {
            fs::canonical(candidate, linkError);
            refused = bool(linkError);
        }
    }
    if (refused) {
        ZERC_LOG_WARNING("ResolveRowMediaPath - DB: %s row path: %s is outside the storage: %s, refused",
                         dbPath.c_str(), pathname.c_str(), root.c_str());
        return E_ZERC_NOT_STORAGE_PATH;
    }
    file = candidate;
    return ZERC_OK;
}

ZRESULT CRowMediaPaths::Resolve(const std::string& pathname, fs::path& file)
{
    // A name of one element other than "." and "..": beside the database, never above it.
    const bool plain = !pathname.empty() && pathname != "." && pathname != ".." &&
                       pathname.find('/') == std::string::npos;
    if (!plain)
        return ResolveRowMediaPath(m_dbPath, pathname, file);
    const fs::path folder = m_dbPath.parent_path();
    if (m_folder == Folder::Unchecked) {
        // The folder as ResolveRowMediaPath places a file in it: inside the root by its name and after
        // following links.
        const fs::path date = folder.parent_path();
        const fs::path root = IsDateName(date.filename().string()) ? date.parent_path() : folder;
        const fs::path normal = folder.lexically_normal();
        bool inside = !root.empty() && WithinFolder(root.lexically_normal(), normal);
        for (const fs::path& element : folder)
            inside = inside && element != "..";
        if (inside) {
            boost::system::error_code rootError, folderError;
            const fs::path realRoot = fs::weakly_canonical(root, rootError);
            const fs::path realFolder = fs::canonical(folder, folderError);
            inside = !rootError && !folderError && WithinFolder(realRoot, realFolder);
        }
        m_folder = inside ? Folder::Inside : Folder::Other;
    }
    const fs::path candidate = (folder / pathname).lexically_normal();
    struct stat st;
    // A link may lead anywhere, and a file that cannot be looked at is placed the full way.
    const bool looked = ::lstat(candidate.c_str(), &st) == 0 ? !S_ISLNK(st.st_mode) : errno == ENOENT;
    if (m_folder != Folder::Inside || !looked)
        return ResolveRowMediaPath(m_dbPath, pathname, file);
    file = candidate;
    return ZERC_OK;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
