#pragma once
// Events and metadata samples of a location: the caller records of both, their input into the day
// databases and the statement the event input writes.

#include "ZercLocation.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

extern "C" {

// One event: written by the event input, returned by the event search.
typedef struct TZERC_EVENT_RESULT {
    uint16_t wSize;               // 56
    uint8_t byReserved[2];
    TZERC_TIMEPOINT_TZDS tRecordTime;
    TZERC_TIMEPOINT_TZDS tCameraTime;
    uint32_t dwEventID;
    const char* pszValue;         // NUL-terminated; NULL is written as an empty text
} TZERC_EVENT_RESULT;

// One metadata sample: written by the metadata input, returned by the metadata search.
typedef struct TZERC_METADATA_RESULT {
    uint16_t wSize;               // 40
    uint8_t byReserved[2];
    TZERC_TIMEPOINT_TZDS tTime;
    uint32_t dwType;              // 1 human, 2 cell motion
    uint32_t dwValueLen;
    const uint8_t* pbyValue;
} TZERC_METADATA_RESULT;

} // extern "C"

#define ZERC_SIZE_EVENT_RESULT 56 // as ZercStatus.h has it: one definition, not two that differ
#define ZERC_SIZE_METADATA_RESULT 40u
static_assert(sizeof(TZERC_EVENT_RESULT) == ZERC_SIZE_EVENT_RESULT, "record layout");
static_assert(offsetof(TZERC_EVENT_RESULT, dwEventID) == 44, "record layout");
static_assert(offsetof(TZERC_EVENT_RESULT, pszValue) == 48, "record layout");
static_assert(sizeof(TZERC_METADATA_RESULT) == ZERC_SIZE_METADATA_RESULT, "record layout");
static_assert(offsetof(TZERC_METADATA_RESULT, dwType) == 24, "record layout");
static_assert(offsetof(TZERC_METADATA_RESULT, pbyValue) == 32, "record layout");

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputOneEvent(t_zerc_loc_handle* location, const TZERC_TIMEPOINT_TZDS* recordTime,
                                                  const TZERC_TIMEPOINT_TZDS* cameraTime, uint32_t eventId,
                                                  const char* value);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputEvents(t_zerc_loc_handle* location, uint32_t count,
                                                const TZERC_EVENT_RESULT* events);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputMetadata(t_zerc_loc_handle* location, uint32_t count,
                                                  const TZERC_METADATA_RESULT* samples);

namespace KRVN { namespace SDK { namespace Zerc {

// The multi-row INSERT of the events (their zone fields already in seconds); value texts quoted.
ZERC_API std::string GenInputEventsSQLCmd(const std::vector<TZERC_EVENT_RESULT>& events);

// Metadata files are SQLite files the library opens itself (not through the database module).
using SQLite3Ptr = std::shared_ptr<sqlite3>;
using SQLite3StmtPtr = std::shared_ptr<sqlite3_stmt>;
ZERC_API void CloseSQLite3(sqlite3* db);
ZERC_API void CloseSQLite3Stmt(sqlite3_stmt* statement);
ZERC_API SQLite3Ptr OpenSQLite3(const std::string& path);
ZERC_API SQLite3StmtPtr OpenSQLite3Stmt(sqlite3* db, const std::string& sql);
// One batch in one transaction: all samples stay or none does.
ZERC_API ZRESULT InsertMetadata(sqlite3* db, const std::string& table,
                                const std::vector<const TZERC_METADATA_RESULT*>& samples);
ZERC_API ZRESULT InsertMetadata(sqlite3* db,
                                const std::map<std::string, std::vector<const TZERC_METADATA_RESULT*>>& byTable);

}}} // namespace KRVN::SDK::Zerc
