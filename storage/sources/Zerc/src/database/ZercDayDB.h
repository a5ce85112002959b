#pragma once
// Small free functions for work on single databases and folders: connect and disconnect, create an
// empty day database, read one value with one SQL text, date texts and time limits, and removal of
// a file or folder tree with counts. None keeps state between calls.

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/filesystem/path.hpp>

#include <string>

struct t_zerc_db_handle;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// SQL text literals: every apostrophe doubled. EscapeSQLText gives the inside of a literal, QuoteSQLText
// the whole literal with its quotes. Texts from outside go into SQL only through these.
std::string EscapeSQLText(const std::string& text);
std::string QuoteSQLText(const std::string& text);

// Opens a connection (creating the file when it is missing). On failure the handle stays NULL.
ZRESULT ConnectDB(const TQUERNASO_WORKING_FN* table, void*& connection, const boost::filesystem::path& path);
// Closes and releases a connection; a NULL handle does nothing.
void DisconnectDB(const TQUERNASO_WORKING_FN* table, void*& connection);

// Creates an empty recording day database at `path` (template copy or schema statements). A path of more
// than 512 bytes gives 0x8043110f. `handle` may be NULL (templates relative to the current folder).
ZRESULT CreateSQLiteDB(const t_zerc_db_handle* handle, const boost::filesystem::path& path);
// "CREATE TABLE info(key TEXT, value TEXT)" on the connection; the module's status.
ZRESULT CreateInfoTable(const TQUERNASO_WORKING_FN* table, void* connection);

// Column 1 of the first row of `sql`. The variable is written only when a row is fetched; no row gives
// 0x004C0000 (not a failure by bit 31, but not 0 either), a failing step its status.
ZRESULT GetQWORDValueFromDB(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql, uint64_t* value);
// As above for a text; SQL NULL gives an empty text.
ZRESULT GetTEXTValueFromDB(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql, std::string& value);

// The farthest zones (zone plus daylight saving, local time minus UTC) that local dates are counted in:
// from UTC-12 to UTC+14. A day's rows are filed under the local date of their time, so the UTC times of a
// date's rows lie between its midnight minus the easternmost offset and its next midnight minus the
// westernmost one.
constexpr int64_t kWesternmostZoneSec = -12 * 3600;
constexpr int64_t kEasternmostZoneSec = 14 * 3600;

// 1970-01-01 plus the whole days of `seconds`, no zone applied.
boost::gregorian::date GetDateByTimeStamp(uint32_t seconds);
// Whether `point` has passed `limit` (earlier when backward, later otherwise). A limit of 0 seconds is
// no limit; an equal point has not passed it.
bool ReachedLimitTime(bool backward, const TZERC_TIMEPOINT& limit, const TZERC_TIMEPOINT& point);
// "YYYY-MM-DD" of today and yesterday in the machine's local zone, read through the today source.
std::string GetTodayString();
std::string GetYesterdayString();
// The day before a date text (year, month, day separated by one of ",-. /"); empty when unreadable.
std::string GetPreviousDateString(const std::string& date);
// "YYYY-MM-DD" of a date: the name of its day's folder and database.
std::string DateText(const boost::gregorian::date& date);
// Reads a date text of that shape without logging; false when it is no calendar date.
bool ReadDateText(const std::string& text, boost::gregorian::date& date);

// Where "today" comes from: the machine's local date unless a test sets another source. Everything in the
// library that asks for today's or yesterday's date (day-database names, recycled-date resets) reads it
// here, so a test can move the calendar without touching the clock. NULL restores the clock.
using TodaySource = boost::gregorian::date (*)();
void SetTodaySource(TodaySource source);
// Where "now" comes from, in seconds since 1970 UTC: the clock unless a test sets another source. Without
// a today source, today is the machine's local date of this moment; the recycler's reserve time counts
// back from it. NULL restores the clock.
using NowSource = int64_t (*)();
void SetNowSource(NowSource source);
int64_t GetNowSeconds();

// The media file a day-database row names. Rows hold the file's name beside the database; the name
// must lead to a place inside the storage root that holds the database (<root>/<date>/<location>/<db>;
// a database outside that layout: its own folder), also after following symbolic links. Absolute names
// elsewhere, ".." steps and links out are refused with 0x80431901 and logged, so a crafted or imported
// database cannot make recovery, retrieval or backup read or copy any other file.
ZRESULT ResolveRowMediaPath(const boost::filesystem::path& dbPath, const std::string& pathname,
                            boost::filesystem::path& file);

// ResolveRowMediaPath for the rows of one database, with the same answers: the database's folder is
// placed inside the real storage root once, and a row naming a plain file of that folder (one name, no
// symbolic link) is then joined to it with one look at the file; any other row takes the full check.
class CRowMediaPaths {
public:
    explicit CRowMediaPaths(const boost::filesystem::path& dbPath) : m_dbPath(dbPath) {}
    ZRESULT Resolve(const std::string& pathname, boost::filesystem::path& file);

private:
    enum class Folder { Unchecked, Inside, Other };
    boost::filesystem::path m_dbPath;
    Folder m_folder = Folder::Unchecked;
};

// Removes `path` and everything below it, counting attempts and failures (attempts - failures = removed
// entries, `path` included). Symbolic links are removed as links, never followed. Unless noPause is set
// the removal is throttled to 100 ms of pause per removed entry, slept a second's worth (10 entries) at a
// time and all of it before the call returns.
void RemoveAllFiles(const boost::filesystem::path& path, bool noPause, uint32_t& attempts, uint32_t& failures);
void RemoveAllFilesImp(const boost::filesystem::path& path, bool noPause, uint32_t& attempts, uint32_t& failures);

}}}} // namespace KRVN::SDK::Zerc::Utility
