#pragma once
// Searches of a location's events (all storages and database generations, record-time order) and of
// its metadata samples of one kind (all storages of a date merged by time).

#include "ZercEvent.h"
#include "ZercQuery.h"

#include <boost/tuple/tuple.hpp>

#include <string>

extern "C" {

typedef struct TZERC_EVENT_QUERY {
    uint16_t wSize;               // 48
    uint8_t byPad[6];
    const TZERC_OPER_BOUNDARY* ptBoundary;  // NULL: the whole range on the record clock in UTC
    uint32_t dwReserved1;
    uint32_t dwEventCount;
    const uint16_t* pwEventIDs;
    uint8_t byReserved2[8];
    const char* const* ppszValues;           // NULL: no value condition; else one per id, each may be NULL
} TZERC_EVENT_QUERY;

typedef struct TZERC_METADATA_QUERY {
    uint16_t wSize;               // 28
    uint8_t byPad[2];
    uint32_t dwStartSec;
    uint32_t dwStartMSec;
    uint32_t dwEndSec;
    uint32_t dwEndMSec;
    uint32_t dwType;              // 1 human, 2 cell motion
    uint32_t dwReserved;
} TZERC_METADATA_QUERY;

} // extern "C"

#define ZERC_SIZE_EVENT_QUERY 48u
#define ZERC_SIZE_METADATA_QUERY 28 // as ZercStatus.h has it
static_assert(sizeof(TZERC_EVENT_QUERY) == ZERC_SIZE_EVENT_QUERY, "record layout");
static_assert(offsetof(TZERC_EVENT_QUERY, dwEventCount) == 20, "record layout");
static_assert(offsetof(TZERC_EVENT_QUERY, ppszValues) == 40, "record layout");
static_assert(sizeof(TZERC_METADATA_QUERY) == ZERC_SIZE_METADATA_QUERY, "record layout");

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetEventFirst(t_zerc_loc_handle* location, const TZERC_EVENT_QUERY* query,
                                                  void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetEventNext(void* handle, TZERC_EVENT_RESULT* result);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetEventAbort(void* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetEventClose(void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMetadataFirst(t_zerc_loc_handle* location, const TZERC_METADATA_QUERY* query,
                                                     void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMetadataNext(void* handle, TZERC_METADATA_RESULT* result);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMetadataClose(void** handle);

namespace KRVN { namespace SDK { namespace Zerc {

using EventRow = boost::tuple<TZERC_EVENT_RESULT, std::string>;
// Record time only: rows of equal record time keep no defined order.
ZERC_API bool EventCompareAsc(const EventRow& a, const EventRow& b);

// The working boundary of a query and its compared column in the index and the seconds zone forms.
ZERC_API void GenBoundaryAndTimeColumn(const TZERC_EVENT_QUERY* query, TZERC_OPER_BOUNDARY& boundary,
                                       std::string& indexColumn, std::string& secondsColumn);
ZERC_API void GenEventTimeCond(const TZERC_OPER_BOUNDARY& boundary, const std::string& indexColumn,
                               const std::string& secondsColumn, std::string& indexCond, std::string& secondsCond);
// "(eventid = <id>[ AND value = '<value, apostrophes doubled>'])".
ZERC_API void GenEventIdCond(uint16_t id, const char* value, std::string& term);
ZERC_API void GenQueryEventsSQLCmd(const TZERC_EVENT_QUERY* query, const std::string& indexCond,
                                   const std::string& secondsCond, std::string& joinedSql, std::string& indexSql,
                                   std::string& secondsSql);

// Every text a search reads day databases with, and its working boundary: `joined` (events without zone
// columns, zones from their intervals), `index` and `seconds` (zones in the index form, in seconds),
// `form` (the shared text with the database's zone form as one more column; empty when the two forms ask
// differently) and `ranged`: for a window on the record clock in UTC, the rows of `form` read through the
// events' record-time index, the window bound as parameters (?1 and ?2 its start and end seconds, ?3 and
// ?4 their milliseconds), so that every window of a query shape has the same text; a database without
// that index refuses it. Empty for other windows.
struct EventQueryTexts {
    TZERC_OPER_BOUNDARY boundary;
    std::string joined, index, seconds, form, ranged;
};
ZERC_API void GenEventQueryTexts(const TZERC_EVENT_QUERY* query, EventQueryTexts& texts);

}}} // namespace KRVN::SDK::Zerc
