#pragma once
// Schema of the recording day database (four tables, six indexes), the statements that bring older day
// databases to it, its creation (with the template "dbtemplate.db") and the name constants shared by
// the whole library.

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <boost/filesystem/path.hpp>

#include <string>

struct t_zerc_db_handle;

// Creation options of Zerc_CreateSQLiteDatabase (1036 bytes).
#pragma pack(push, 1)
typedef struct TZERC_SQLITE_CRDBOPT {
    uint16_t wSize;          // 1036
    uint16_t wVersion[4];    // major 14, minor 0, two words not tested
    char szReserved[513];    // not read by this version
    char szDBPath[513];      // database file to create, terminated, at most 512 characters
} TZERC_SQLITE_CRDBOPT;
#pragma pack(pop)
#ifdef __cplusplus
static_assert(sizeof(TZERC_SQLITE_CRDBOPT) == ZERC_SIZE_SQLITE_CRDBOPT, "record layout");
#endif

// A failed sixth index (idx_ev_eventid): the code list of the schema has no entry for it.
#define E_ZERC_CREATE_INDEX_EVENT ((ZRESULT)0x8043141a)

// Creates an empty recording day database at the options' path.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_CreateSQLiteDatabase(const TZERC_SQLITE_CRDBOPT* options);

namespace KRVN { namespace SDK { namespace Zerc {

constexpr int kCreateDBCmdCount = 4;
constexpr int kCreateIDXCmdCount = 6;
extern const char* const aszCreateDBCmd[kCreateDBCmdCount];
extern const ZRESULT ascCreateDBErrorCode[kCreateDBCmdCount];
extern const char* const aszCreateSQLiteIDXCmd[kCreateIDXCmdCount];
extern const ZRESULT ascCreateSQLiteIDXErrorCode[kCreateIDXCmdCount]; // 0 for the event index

// The index of the events' record time, which the event search walks over a window instead of reading a
// date's events whole. It is not one of the six: a day database without it is of the current schema and
// is read as before (readers never add it). New day databases get it, and the writer adds it to a day
// database it opens; when it cannot be made, that is logged and recording goes on without it.
extern const char* const szEventTimeIndexName;     // "idx_ev_recordtime"
extern const char* const szCreateEventTimeIndexCmd; // "CREATE INDEX IF NOT EXISTS idx_ev_recordtime ON event ..."

// Upgrade of older day databases (NULL-ended where noted).
extern const char* const aszAddSQLiteTimeintervakInfoColumnCmd[4]; // three statements and NULL
extern const char* const aszAddSQLiteEventTZDSColumnCmd[4];
extern const char* const aszUpdateSQLiteEventTZDSColumnCmd[4];
// Zones of intervals and events from the index form to seconds (databases stamped 11 or lower).
extern const char* const aszZoneIndexToOffsetCmd[2];
extern const char* const aszCreateSQLiteTableCmd[4];
extern const char* const aszCreateSQLiteIndexCmd[6];
extern const char* const aszCopySQLiteTableCmd[4];
extern const char* const aszDropSQLiteTableDBCmd[4];
extern const char* const aszRenameSQLiteTableDBCmd[4];

// Name constants.
extern const char* const szZercMinDate;          // "1970-01-01"
extern const char* const szZercMaxDate;          // "2106-02-07"
extern const char* const szInfoKeyFriendlyName;  // "friendly_name"
extern const char* const szInfoKeyVersionMajor;  // "zerc_version_major"
extern const char* const szLocationIdPrefix;     // "Loc"
extern const char* const szStoragesDBName;       // "storages.db"
extern const char* const szRecycleDBName;        // "recycle.db"
extern const char* const szDBTemplateName;       // "dbtemplate.db"
extern const char* const szMetaDBTemplateName;   // "dbtemplate.meta"
extern const char* const szZercDBFolderName;     // "ZercDB"
extern const char* const szLocationFolderSeparator; // "-"
extern const wchar_t* const wszLocationFolderSeparator; // L"-"
extern const char* const szDayDBExtension;       // "db"
extern const char* const szProtectedDBExtension; // "protected"
extern const char* const szMetaDBExtension;      // "meta"

namespace Utility {

// <storages-database path of the handle> / "ZercDB" / file; relative to the current folder for NULL.
boost::filesystem::path GetZercDBPath(const t_zerc_db_handle* handle, const std::string& fileName);

// Builds the four tables, the six indexes and the events' record-time index in an existing empty database
// file, then leaves a template.
ZRESULT CreateEmptyRecordingDB(const TQUERNASO_WORKING_FN* table, const boost::filesystem::path& path,
                               const t_zerc_db_handle* handle);
// Makes the events' record-time index on an open day database when it is missing; a failure is logged
// (with `path` and `caller`) and answered, never more.
ZRESULT AddEventTimeIndex(const TQUERNASO_WORKING_FN* table, void* connection, const boost::filesystem::path& path,
                          const char* caller);
// Zerc_CreateSQLiteDatabase with a handle (for the location of the template).
ZRESULT CreateSQLiteDatabase(const TZERC_SQLITE_CRDBOPT* options, const t_zerc_db_handle* handle);

// Sets one of the interval columns "name", "status" or "meta" of the interval starting at `start`, or of
// the interval with serial `intervalSerial`. `value` is the plain text for name and meta (quoted here)
// and a decimal number for status; other columns and a status that is no number are refused with
// 0x80000003. Runs through the execute-text entry of the handle's table.
ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* handle, void* connection, const std::string& column,
                               const std::string& value, const TZERC_TIMEPOINT& start);
ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* handle, void* connection, const std::string& column,
                               const std::string& value, uint32_t intervalSerial);

// Keeps a copy of a day database as "<path>.old" (an older copy is replaced) before a rebuild. Failures
// are only logged.
void BackupOldDB(const boost::filesystem::path& path);

} // namespace Utility
}}} // namespace KRVN::SDK::Zerc
