#pragma once
// Reading what a location recorded: its time intervals overlapping a window (plain and with their name,
// status and meta texts), the media files of one interval, the location's span, the list of recorded
// locations, the bytes of media in a window and the dates with recordings; and the location's settings
// (friendly name, interval texts). Every entry takes the location handle of Zerc_OpenLocation, also
// one opened for reading only, and walks the location's day databases over all storages.
//
//   First -> handle; Next (caller stores the record's size before every call) ... 0x80431905; Close.

#include "ZercDBList.h"
#include "ZercIntervalID.h"
#include "ZercLocation.h"
#include "ZercRecordLists.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <string>
#include <vector>

// The date-list handle carries a tag like every other handle, so that Next and Close can test it.
#define ZERC_TAG_DATE_LIST 0x2012u

#define ZERC_SIZE_OPER_BOUNDARY 24
#define ZERC_SIZE_LOCATION_INFO 1092
#define ZERC_INTERVAL_TEXT_FIELD 1024

extern "C" {

// The query window. End seconds 0 = open end. Camera byte: the times are camera times; local byte: the
// times are local wall-clock times (each row shifted by its own zone).
typedef struct TZERC_OPER_BOUNDARY {
    uint16_t wSize;               // 24
    uint8_t byPad[2];
    TZERC_TIMEPOINT tStart;
    TZERC_TIMEPOINT tEnd;
    uint8_t bCameraTime;
    uint8_t bLocalTime;
    uint8_t byReserved[2];
} TZERC_OPER_BOUNDARY;

// One interval. A successful Next writes all 104 bytes, the size field included (it reads 0 after).
typedef struct TZERC_LOC_TIMEINTERVAL_TZDS {
    uint16_t wSize;               // 104
    uint8_t byPad[2];
    TZERC_TIMEPOINT_TZDS tStartRecord;
    TZERC_TIMEPOINT_TZDS tEndRecord;
    TZERC_TIMEPOINT_TZDS tStartCamera;
    TZERC_TIMEPOINT_TZDS tEndCamera;
    uint32_t dwIntervalSerial;
    uint64_t qwIntervalID;        // storage id << 48 | days << 32 | serial; 0 for an unregistered storage
    uint16_t wIsRecording;
    uint8_t byReserved[6];
} TZERC_LOC_TIMEINTERVAL_TZDS;

typedef struct TZERC_TIMEINTERVAL_QUERY {
    uint16_t wSize;               // 64
    uint8_t byPad[6];
    const TZERC_OPER_BOUNDARY* ptBoundary; // NULL: all dates and times
    uint64_t qwIntervalID;        // 0: none, else only that interval
    const char* pszName;          // NULL or empty: any name
    uint8_t bNameContains;        // 0: equal, else contains
    uint8_t byPad2[7];
    uint32_t dwStatus;            // 0: any status
    uint32_t dwReserved;
    const char* pszMeta;          // NULL or empty: any meta
    uint8_t bMetaContains;
    uint8_t byPad3[7];
} TZERC_TIMEINTERVAL_QUERY;

// One interval with its texts; name and meta are zero-padded and carry no NUL at 1024 characters.
typedef struct TZERC_LOC_TIMEINTERVAL_INFO {
    uint16_t wSize;               // 2160
    uint8_t byPad[2];
    TZERC_TIMEPOINT_TZDS tStartRecord;
    TZERC_TIMEPOINT_TZDS tEndRecord;
    TZERC_TIMEPOINT_TZDS tStartCamera;
    TZERC_TIMEPOINT_TZDS tEndCamera;
    uint32_t dwReserved;
    uint64_t qwIntervalID;        // the serial alone for an unregistered storage
    uint8_t bIsRecording;
    char szName[ZERC_INTERVAL_TEXT_FIELD];
    uint8_t byPad2[3];
    uint32_t dwStatus;
    char szMeta[ZERC_INTERVAL_TEXT_FIELD];
    uint8_t byReserved[8];
} TZERC_LOC_TIMEINTERVAL_INFO;

typedef struct TZERC_MEDIAFILE_QUERY {
    uint16_t wSize;               // 24
    uint8_t byPad[6];
    const TZERC_TIMEPOINT* ptStartTime; // the interval's recorder start; read when the id is 0
    uint64_t qwIntervalID;
} TZERC_MEDIAFILE_QUERY;

typedef struct TZERC_LOC_MEDIAFILE_INFO {
    uint16_t wSize;               // 260, left unchanged
    char szPath[258];             // at most 256 characters and the NUL
} TZERC_LOC_MEDIAFILE_INFO;

typedef struct TZERC_LOCATION_INFO {
    uint16_t wSize;               // 1092, left unchanged
    char szLocation[65];          // "Loc" + name
    char szFriendlyName[1025];
} TZERC_LOCATION_INFO;

typedef struct TZERC_TIMEINTERVAL_MANAGEOPT {
    uint16_t wSize;               // 24
    uint8_t byPad[6];
    uint64_t qwIntervalID;        // 0: pick by start time
    const TZERC_TIMEPOINT* ptStartTime;
} TZERC_TIMEINTERVAL_MANAGEOPT;

} // extern "C"

static_assert(sizeof(TZERC_OPER_BOUNDARY) == ZERC_SIZE_OPER_BOUNDARY, "record layout");
static_assert(offsetof(TZERC_OPER_BOUNDARY, tEnd) == 12 && offsetof(TZERC_OPER_BOUNDARY, bLocalTime) == 21,
              "record layout");
static_assert(sizeof(TZERC_LOC_TIMEINTERVAL_TZDS) == ZERC_SIZE_TIMEINTERVAL_RESULT, "record layout");
static_assert(offsetof(TZERC_LOC_TIMEINTERVAL_TZDS, tStartCamera) == 44 &&
                  offsetof(TZERC_LOC_TIMEINTERVAL_TZDS, dwIntervalSerial) == 84 &&
                  offsetof(TZERC_LOC_TIMEINTERVAL_TZDS, qwIntervalID) == 88 &&
                  offsetof(TZERC_LOC_TIMEINTERVAL_TZDS, wIsRecording) == 96,
              "record layout");
static_assert(sizeof(TZERC_TIMEINTERVAL_QUERY) == ZERC_SIZE_TIMEINTERVAL_QUERY, "record layout");
static_assert(offsetof(TZERC_TIMEINTERVAL_QUERY, bNameContains) == 32 &&
                  offsetof(TZERC_TIMEINTERVAL_QUERY, dwStatus) == 40 &&
                  offsetof(TZERC_TIMEINTERVAL_QUERY, bMetaContains) == 56,
              "record layout");
static_assert(sizeof(TZERC_LOC_TIMEINTERVAL_INFO) == ZERC_SIZE_FULL_TIMEINTERVAL_RESULT, "record layout");
static_assert(offsetof(TZERC_LOC_TIMEINTERVAL_INFO, szName) == 97 &&
                  offsetof(TZERC_LOC_TIMEINTERVAL_INFO, dwStatus) == 1124 &&
                  offsetof(TZERC_LOC_TIMEINTERVAL_INFO, szMeta) == 1128,
              "record layout");
static_assert(sizeof(TZERC_MEDIAFILE_QUERY) == ZERC_SIZE_OPTION_RECORD, "record layout");
static_assert(sizeof(TZERC_LOC_MEDIAFILE_INFO) == ZERC_SIZE_MEDIAFILE_RESULT, "record layout");
static_assert(sizeof(TZERC_LOCATION_INFO) == ZERC_SIZE_LOCATION_INFO &&
                  offsetof(TZERC_LOCATION_INFO, szFriendlyName) == 67,
              "record layout");
static_assert(sizeof(TZERC_TIMEINTERVAL_MANAGEOPT) == ZERC_SIZE_OPTION_RECORD, "record layout");

// ---- time intervals (tag 0x2003) and with their texts (tag 0x200C)
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetTimeIntervalFirst(t_zerc_loc_handle* location, const TZERC_OPER_BOUNDARY* window,
                                                         void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetTimeIntervalNext(void* handle, TZERC_LOC_TIMEINTERVAL_TZDS* record);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetTimeIntervalAbort(void* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetTimeIntervalClose(void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetFullTimeIntervalFirst(t_zerc_loc_handle* location,
                                                             const TZERC_TIMEINTERVAL_QUERY* query, void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetFullTimeIntervalNext(void* handle, TZERC_LOC_TIMEINTERVAL_INFO* record);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetFullTimeIntervalAbort(void* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetFullTimeIntervalClose(void** handle);

// ---- media files of one interval (tag 0x200D)
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMediaFileFirst(t_zerc_loc_handle* location, const TZERC_MEDIAFILE_QUERY* query,
                                                      void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMediaFileNext(void* handle, TZERC_LOC_MEDIAFILE_INFO* record);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMediaFileAbort(void* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMediaFileClose(void** handle);

// ---- locations
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetLocationTimeInterval(t_zerc_loc_handle* location,
                                                            TZERC_LOC_TIMEINTERVAL_TZDS* record);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_QueryLocationListFirst(t_zerc_db_handle* database, void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_QueryLocationListNext(void* handle, TZERC_LOCATION_INFO* record);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_QueryLocationListClose(void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetLocationSize(t_zerc_loc_handle* location, const uint32_t* start,
                                                    const uint32_t* end, uint8_t camera, uint8_t local,
                                                    uint64_t* bytes);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetTimeIntervalNeighborhood(t_zerc_loc_handle* location, uint32_t value,
                                                                void* first, void* second);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetTimeIntervalInfo(t_zerc_loc_handle* location, uint32_t value, void* out);

// ---- dates with recordings (tag 0x2012)
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_QueryDateListFirst(t_zerc_loc_handle* location, void** handle, uint32_t start,
                                                       uint32_t end, uint64_t unused, uint8_t option);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_QueryDateListNext(void* handle, const char** date, uint8_t* hasDL);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_QueryDateListClose(void** handle);

// ---- settings
// Kind 1 reads the friendly name into `buffer` (`size` bytes), kind 2 writes it from `buffer`.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_ManageLocSetting(t_zerc_loc_handle* location, int32_t kind, char* buffer,
                                                     uint64_t size);
// Kind 1 name (value: const char*), 2 status (value: the number, not 0), 3 meta (value: const char*).
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_ManageTimeintervalSetting(t_zerc_loc_handle* location,
                                                              const TZERC_TIMEINTERVAL_MANAGEOPT* option,
                                                              uint32_t kind, uint64_t value);

// The friendly name of the location's latest day databases. A name of `size` characters or more gives
// 0x8043150A and leaves the buffer as it was.
ZERC_API ZRESULT ZERC_aux_GetLocFriendlyName(const t_zerc_db_handle* database, const std::string& location,
                                             char* buffer, uint32_t size);
ZERC_API ZRESULT ZERC_GetLocationTimeInterval_aux_GetStartTime(const t_zerc_db_handle* database,
                                                               const std::string& location,
                                                               TZERC_TIMEPOINT_TZDS* record,
                                                               TZERC_TIMEPOINT_TZDS* camera);
ZERC_API ZRESULT ZERC_GetLocationTimeInterval_aux_GetEndTime(const t_zerc_db_handle* database,
                                                             const std::string& location,
                                                             TZERC_TIMEPOINT_TZDS* record,
                                                             TZERC_TIMEPOINT_TZDS* camera, uint16_t* isRecording);

namespace KRVN { namespace SDK { namespace Zerc {

// The texts of one read of a group of day databases: [0] today's and [1] the other days' in the zone
// index form, [2] and [3] the same in the seconds form; `withForm` today's and the other days' with the
// database's zone form as a last column when both forms ask the same, else empty. A bound set has
// numbered parameters, whose values are in `values` ("?1" first); `paging` tells whether the paging
// parameters are in the texts.
struct IntervalTexts {
    std::string text[4];
    std::string withForm[2];
    bool bound = false;
    bool paging = false;
    int64_t values[7] = {};
    // Fills `withForm` from `text`.
    void Complete();
};

// The walk shared by the two interval queries: the location's day databases date by date (all storages of
// one date form a group), rows of a group sorted by recorder start, today's databases polled once more at
// the end for intervals recorded meanwhile.
class CIntervalWalk {
public:
    CIntervalWalk(const t_zerc_db_handle* database, const std::string& location, bool withTexts);

    // Lists the day databases of the window (NULL: all); 0x80431905 when there are none.
    ZRESULT Init(const TZERC_OPER_BOUNDARY* window);
    ZRESULT GetDB(std::vector<boost::filesystem::path>& group);
    ZRESULT GetInterval();
    // The next row, its id composed (left as it was when the storage is unknown); no live end.
    ZRESULT Next(Utility::tZercQueryFullTimeIntervalInfo& row);
    // The same without a copy: the row stays valid until the next call; NULL with the status at the end.
    const Utility::tZercQueryFullTimeIntervalInfo* NextRow(ZRESULT& status);

    // Conditions ANDed to the window's (already complete SQL texts).
    std::vector<std::string>& ExtraConditions() { return m_extra; }
    // Reads the rows of `statement` in one database only; Next hands them out and then ends.
    ZRESULT SingleShot(const boost::filesystem::path& database, const std::string& statement);
    CStorageIdPathMap& IdMap() { return m_ids; }
    const std::string& Location() const { return m_location; }
    const t_zerc_db_handle* Database() const { return m_database; }
    // Opened day databases, for the benchmark's account of where the time goes.
    uint64_t Opens() const { return m_opens; }

private:
    // The texts of the next group's read, bound when the database module binds parameters.
    const IntervalTexts& Texts();

    const t_zerc_db_handle* m_database;
    std::string m_location;
    bool m_withTexts;
    std::string m_groupDate;
    std::string m_select;
    std::string m_order;
    TZERC_TIMEPOINT m_lastStart{};
    bool m_todayPending = true;
    bool m_todayPolled = false;
    bool m_singleShot = false;
    TZERC_OPER_BOUNDARY m_window{};
    bool m_allDates = false;
    std::vector<std::string> m_extra;
    Utility::CUnpageableRows m_skipped; // rows passed over, logged once
    std::vector<boost::filesystem::path> m_databases;
    Utility::CFileLooks m_looks; // what the listing saw of m_databases' files
    size_t m_dbCursor = 0;
    std::vector<Utility::tZercQueryFullTimeIntervalInfo> m_rows;
    size_t m_rowCursor = 0;
    CStorageIdPathMap m_ids;
    std::string m_idDatabase;
    uint64_t m_idPrefix = 0;
    bool m_idPrefixKnown = false;
    uint64_t m_opens = 0;
    IntervalTexts m_bound[2]; // without and with paging
};

class CTimeIntervalRetriever {
public:
    CTimeIntervalRetriever(const t_zerc_db_handle* database, const std::string& location);
    ZRESULT Init(const TZERC_OPER_BOUNDARY* window) { return m_walk.Init(window); }
    ZRESULT Next(Utility::tZercQueryTimeIntervalInfo& row);
    // The record form: a still-recording interval ends now, its camera end moved by the same amount.
    ZRESULT Next(TZERC_LOC_TIMEINTERVAL_TZDS& record);
    CIntervalWalk& Walk() { return m_walk; }

    static constexpr uint32_t kTag = ZERC_TAG_TIMEINTERVAL_QUERY;
    uint32_t m_dwTag = kTag;

private:
    CIntervalWalk m_walk;
};

class CFullTimeIntervalRetriever {
public:
    CFullTimeIntervalRetriever(const t_zerc_db_handle* database, const std::string& location);
    ZRESULT Init(const TZERC_TIMEINTERVAL_QUERY* query);
    ZRESULT Next(Utility::tZercQueryFullTimeIntervalInfo& row) { return m_walk.Next(row); }
    ZRESULT Next(TZERC_LOC_TIMEINTERVAL_INFO& record);
    CIntervalWalk& Walk() { return m_walk; }

    static constexpr uint32_t kTag = ZERC_TAG_FULL_TIMEINTERVAL_QUERY;
    uint32_t m_dwTag = kTag;

private:
    CIntervalWalk m_walk;
};

// Filter texts: equal gives "<column> = '<text>'", contains "<column> LIKE '%<text>%' ESCAPE '\'" with
// '%', '_' and '\' escaped, so that every filter matches its characters literally.
std::string IntervalTextCondition(const char* column, const std::string& text, bool contains);

ZERC_API ZRESULT GetFullIntervalList(const TQUERNASO_WORKING_FN* table,
                                     const std::vector<boost::filesystem::path>& databases,
                                     const std::string& indexToday, const std::string& indexOther,
                                     const std::string& secondsToday, const std::string& secondsOther,
                                     std::vector<Utility::tZercQueryFullTimeIntervalInfo>& rows, bool ascending);

namespace FetchMediaFileByTimeInterval {

class CMediafileRetriever {
public:
    explicit CMediafileRetriever(const t_zerc_loc_handle* location);
    ZRESULT Init(const TZERC_MEDIAFILE_QUERY* query);
    ZRESULT Next(TZERC_LOC_MEDIAFILE_INFO& record);
    ZRESULT Next(Utility::t_retrival_file_result_V2& row);

    uint32_t m_dwTag = ZERC_TAG_MEDIAFILE_QUERY;

private:
    const t_zerc_loc_handle* m_location;
    std::vector<Utility::t_retrival_file_result_V2> m_rows;
    size_t m_cursor = 0;
    CStorageIdPathMap m_ids;
};

} // namespace FetchMediaFileByTimeInterval

// The day database and serial of the interval that starts exactly at `start`.
ZERC_API ZRESULT GetTimeintervalDBInfo(const t_zerc_db_handle* database, const std::string& location,
                                       const TZERC_TIMEPOINT* start, boost::filesystem::path& dayDB,
                                       uint32_t& serial);

ZERC_API ZRESULT GetLocationFriendlyName(const TQUERNASO_WORKING_FN* table,
                                         const std::vector<boost::filesystem::path>& databases,
                                         std::string& friendlyName);
ZERC_API ZRESULT SetIntervalInfo(const t_zerc_loc_handle* location, const TZERC_TIMEINTERVAL_MANAGEOPT* option,
                                 const std::string& column, const std::string& value);
// The interval picked by start time (first exact match of the walk) or by id; `value` is the plain text
// (quoted by the statement function) or the decimal status.
ZERC_API ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* database, std::string location,
                                        const TZERC_TIMEPOINT* start, const std::string& column,
                                        const std::string& value);
ZERC_API ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* database, const std::string& location,
                                        uint64_t intervalId, const std::string& column, const std::string& value);

}}} // namespace KRVN::SDK::Zerc
