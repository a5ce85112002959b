// Questions about a location as a whole: its span, the list of recorded locations, the bytes of media in
// a window, the dates with recordings.
#include "ZercQuery.h"

#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercSQLCond.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;
using namespace KRVN::SDK::Zerc;

namespace {

// Fills one time point. The zone and daylight columns are stored in one of two forms, so
// offsetForm must come from the same database as the row.
void FillPoint(bool offsetForm, uint32_t sec, uint32_t msec, int32_t zone, int16_t daylight, TZERC_TIMEPOINT_TZDS& p)
{
    p.dwSec = sec;
    p.dwMSec = msec;
    Utility::SetZoneColumns(offsetForm, zone, daylight, p);
}

// One bound point of the location (first interval of the earliest date or last of the latest). The row
// of the database with the smallest (start) or largest (end) serial wins.
ZRESULT LocationPoint(const t_zerc_db_handle* database, const std::string& location, bool end,
                      TZERC_TIMEPOINT_TZDS* record, TZERC_TIMEPOINT_TZDS* camera, uint16_t* isRecording)
{
    if (!database)
        return ERR_INVALID_ARG;
    const TQUERNASO_WORKING_FN* table = &database->tDBFunctions;
    Utility::DBPathList list;
    const ZRESULT sc = Utility::GetDBList(database, table, location, Utility::kRecordedDaysAscending, list);
    if (sc != ZERC_OK)
        return sc;
    // The list is ascending, so its front holds the earliest date and its back the latest. The
    // file stem serves as the date, and each database with that stem is examined below, as one
    // date can have several.
    const std::string date = end ? list.back().stem().string() : list.front().stem().string();
    const char* sql =
        end ? "SELECT intervalserial, endrecordtime, endrecordtimemsec, recordtimezone, recorddlsaving, endcameratime, "
              "endcameratimemsec, cameratimezone, cameradlsaving, isrecording FROM timeinterval ORDER BY endrecordtime "
              "DESC, endrecordtimemsec DESC LIMIT 1"
            : "SELECT intervalserial, startrecordtime, startrecordtimemsec, recordtimezone, recorddlsaving, "
              "startcameratime, startcameratimemsec, cameratimezone, cameradlsaving FROM timeinterval ORDER BY "
              "startrecordtime, startrecordtimemsec LIMIT 1";
    // The starting values lose to the first ordinary serial: 0 for the search for the largest,
    // 0xFFFFFFFF for the search for the smallest.
    uint32_t best = end ? 0u : 0xFFFFFFFFu;
    bool accepted = false;
    for (const fs::path& db : list) {
        if (db.stem().string() != date)
            continue;
        Utility::ConnectionStatementKeeper keeper(table, db.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        // Asked for each database anew, because databases of the same date may differ in how they
        // store zones.
        const bool offsetForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
        if (ZERC_FAILED(Utility::DBStatus(table->pfPrepareStmt(stmt, sql, std::strlen(sql)))) ||
            ZERC_FAILED(Utility::DBStatus(table->pfRunStmt(stmt))))
            continue;
        uint32_t serial = 0, sec = 0, msec = 0, camSec = 0, camMSec = 0;
        int32_t zone = 0, camZone = 0;
        int16_t daylight = 0, camDaylight = 0;
        uint16_t recording = 0;
        // The order must follow the select lists above column by column, as the index alone ties a
        // variable to its column. The tenth entry, isrecording, exists only in the query for the
        // end, hence the count of 10 or 9.
        struct { uint32_t kind; void* to; } columns[] = {
            {ZERC_DB_COL_INT32, &serial}, {ZERC_DB_COL_INT32, &sec},    {ZERC_DB_COL_INT32, &msec},
            {ZERC_DB_COL_INT32, &zone},   {ZERC_DB_COL_INT16, &daylight}, {ZERC_DB_COL_INT32, &camSec},
            {ZERC_DB_COL_INT32, &camMSec}, {ZERC_DB_COL_INT32, &camZone}, {ZERC_DB_COL_INT16, &camDaylight},
            {ZERC_DB_COL_INT16, &recording}};
        const uint32_t count = end ? 10 : 9;
        ZRESULT last = ZERC_OK;
        for (uint32_t i = 0; i < count; ++i)
            last = Utility::DBStatus(table->pfGetColumn(stmt, i + 1, columns[i].kind, 0, columns[i].to));
        // A serial still at 0 is taken as no row, as from an empty table. Otherwise serials decide
        // between databases, not times: with 7 and 12 as candidates, the start search keeps 7 and
        // the end search keeps 12.
        if (ZERC_FAILED(last) || serial == 0 || (end ? serial <= best : serial >= best))
            continue;
        best = serial;
        accepted = true;
        FillPoint(offsetForm, sec, msec, zone, daylight, *record);
        FillPoint(offsetForm, camSec, camMSec, camZone, camDaylight, *camera);
        if (isRecording)
            *isRecording = recording;
    }
    // Only the end search reports that no row was accepted. The start search returns ZERC_OK then
    // and leaves the caller's points as they were, which is why they should be zeroed beforehand.
    return end && !accepted ? ZERC_ALL_ONES : ZERC_OK;
}

// Cursor behind the handle of the location list. First allocates and fills it, Next moves through
// it, and Close deletes it; in between it belongs to the caller. TARVIK_CheckHandle gets only an
// untyped pointer and the expected tag, so dwTag should stay the first member.
struct LocationList {
    uint32_t dwTag = ZERC_TAG_LOCATION_LIST;
    // Borrowed, not owned: Next reads friendly names through it, so the database handle must
    // outlive the list.
    const t_zerc_db_handle* database = nullptr;
    std::vector<std::string> ids;
    size_t next = 0;
};

// Cursor behind the handle of the date list. Its entries are complete once First returns, so
// unlike LocationList it needs no database afterwards.
struct DateList {
    uint32_t dwTag = ZERC_TAG_DATE_LIST;
    // Each pair holds the name of a date folder and a flag, 1 if a "DL" entry was found in the
    // location's folder. The vector must not change after First, because Next hands out pointers
    // into its strings.
    std::vector<std::pair<std::string, uint8_t>> dates; // ascending
    size_t next = 0;
};

// A directory's entries without exceptions; a listing that ends in an error is logged and ends early.
template <class F>
void ForEachEntry(const fs::path& folder, const char* where, F&& each)
{
    // Construction and increment both report through ec instead of throwing. An exception thrown
    // by the callback itself still passes through to the caller.
    boost::system::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        each(it->path());
    if (ec)
        ZERC_LOG_WARNING("%s - iterator directory: %s got exception: %s", where, folder.c_str(), ec.message().c_str());
}

} // namespace

ZRESULT ZERC_GetLocationTimeInterval_aux_GetStartTime(const t_zerc_db_handle* database, const std::string& location,
                                                      TZERC_TIMEPOINT_TZDS* record, TZERC_TIMEPOINT_TZDS* camera)
{
    return LocationPoint(database, location, false, record, camera, nullptr);
}

ZRESULT ZERC_GetLocationTimeInterval_aux_GetEndTime(const t_zerc_db_handle* database, const std::string& location,
                                                    TZERC_TIMEPOINT_TZDS* record, TZERC_TIMEPOINT_TZDS* camera,
                                                    uint16_t* isRecording)
{
    return LocationPoint(database, location, true, record, camera, isRecording);
}

// Looks up the start and then the end into local variables and fills the caller's record only when
// neither failed, so a failed call leaves the record untouched.
ZRESULT Zerc_GetLocationTimeInterval(t_zerc_loc_handle* location, TZERC_LOC_TIMEINTERVAL_TZDS* record)
{
    if (!location || !record)
        return ERR_INVALID_ARG;
    // The caller must set wSize beforehand; it is the only check that both sides agree on the
    // layout.
    if (record->wSize != ZERC_SIZE_TIMEINTERVAL_RESULT)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    try {
        TZERC_TIMEPOINT_TZDS startRecord{}, endRecord{}, startCamera{}, endCamera{};
        uint16_t recording = 0;
        ZRESULT sc = ZERC_GetLocationTimeInterval_aux_GetStartTime(location->pDatabase, location->strLocation,
                                                                   &startRecord, &startCamera);
        if (ZERC_FAILED(sc))
            return sc;
        sc = ZERC_GetLocationTimeInterval_aux_GetEndTime(location->pDatabase, location->strLocation, &endRecord,
                                                         &endCamera, &recording);
        if (ZERC_FAILED(sc))
            return sc;
        record->tStartRecord = startRecord;
        record->tEndRecord = endRecord;
        record->tStartCamera = startCamera;
        record->tEndCamera = endCamera;
        // The recording flag is written by byte offset rather than through a member, so a change
        // to the record's layout must be matched here.
        reinterpret_cast<uint8_t*>(record)[96] = uint8_t(recording);
        return ZERC_OK;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_GetLocationTimeInterval - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Scans the storages completely and keeps the result as a snapshot, so locations that appear later
// do not show up in Next. The tree is read as storage, date folder, location folder. The handle is
// written only on success.
ZRESULT Zerc_QueryLocationListFirst(t_zerc_db_handle* database, void** handle)
{
    const ZRESULT check = TARVIK_CheckHandle(database, ZERC_TAG_DB_HANDLE);
    if (check != ZERC_OK)
        return check;
    if (!handle)
        return ERR_INVALID_ARG;
    LocationList* list = nullptr;
    try {
        // The unique_ptr frees the list on each early return and on an exception, until release
        // passes it on.
        std::unique_ptr<LocationList> made(new LocationList);
        made->database = database;
        Utility::DBPathList storages;
        if (Utility::GetStorageList(database, &database->tDBFunctions, storages) != ZERC_OK)
            return E_ZERC_NOT_FOUND;
        // Shared by all storages and dates, because a location has one folder for each date: a
        // location recorded on three dates in two storages still gives one entry.
        std::set<std::string> seen;
        // An exception during the scan is logged here, and the locations gathered up to then are
        // still returned.
        try {
            for (const fs::path& storage : storages) {
                if (!Utility::IsExistingFolder(storage))
                    continue;
                ForEachEntry(storage, "ZERC_QueryLocationListFirst", [&](const fs::path& dateFolder) {
                    const std::string date = dateFolder.filename().string();
                    // The dates are compared as text, which relies on the folder names sorting in
                    // date order. Checking the name first also spares the file system query for
                    // folders that cannot qualify.
                    if (!Utility::MatchDateFormat(date) || date < szZercMinDate || !Utility::IsExistingFolder(dateFolder))
                        return;
                    ForEachEntry(dateFolder, "ZERC_QueryLocationListFirst", [&](const fs::path& folder) {
                        Utility::DBPathList found;
                        Utility::GetLocDBList(folder, Utility::kRecordedDaysAscending, found);
                        // A location folder without a day database does not count as a recorded
                        // location.
                        if (found.empty())
                            return;
                        const std::string name = Utility::GetLocationNameFromFolder(folder.filename().string());
                        // insert reports true only for a name not seen before, so the IDs keep the
                        // order in which they were first met.
                        if (!name.empty() && seen.insert(name).second)
                            made->ids.push_back(szLocationIdPrefix + name);
                    });
                });
            }
        } catch (const std::exception& e) {
            ZERC_LOG_WARNING("ZERC_QueryLocationListFirst - got boost::filesystem exception: %s", e.what());
        }
        if (made->ids.empty())
            return E_ZERC_NOT_FOUND;
        // From here the list belongs to the caller, who must return it through
        // Zerc_QueryLocationListClose.
        list = made.release();
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    *handle = list;
    return ZERC_OK;
}

// Gives out one entry per call and reports the end of the list as E_ZERC_NOT_FOUND. The friendly
// name is read from the databases at this moment, not during the scan in First.
ZRESULT Zerc_QueryLocationListNext(void* handle, TZERC_LOCATION_INFO* record)
{
    if (!handle || !record)
        return ERR_INVALID_ARG;
    if (record->wSize != ZERC_SIZE_LOCATION_INFO)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (TARVIK_CheckHandle(handle, ZERC_TAG_LOCATION_LIST) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    LocationList* list = static_cast<LocationList*>(handle);
    if (list->next >= list->ids.size())
        return E_ZERC_NOT_FOUND;
    const std::string& id = list->ids[list->next];
    std::memset(record->szLocation, 0, sizeof record->szLocation);
    // An ID that is too long is cut to the field size less one; the zeroing above then supplies
    // the terminator.
    std::memcpy(record->szLocation, id.data(), std::min<size_t>(id.size(), sizeof record->szLocation - 1));
    // A location without a readable name gets an empty one, never the previous entry's.
    std::memset(record->szFriendlyName, 0, sizeof record->szFriendlyName);
    try {
        // Skips the prefix that First put before each name, since the lookup wants the bare name.
        // The 3 must stay equal to the length of szLocationIdPrefix. The result is ignored on
        // purpose: without a name the zeroed field stays empty and the entry still counts.
        ZERC_aux_GetLocFriendlyName(list->database, id.substr(3), record->szFriendlyName, sizeof record->szFriendlyName);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_QueryLocationListNext - got exception: %s", e.what());
    }
    // Reached even when the name lookup threw, so one unreadable location cannot hold up the
    // listing.
    ++list->next;
    return ZERC_OK;
}

ZRESULT Zerc_QueryLocationListClose(void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    // Closing sets the caller's pointer to null, so a second close through the same variable ends
    // here with ZERC_OK.
    if (!*handle)
        return ZERC_OK;
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_LOCATION_LIST) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    LocationList* list = static_cast<LocationList*>(*handle);
    list->dwTag = 0;
    delete list;
    *handle = nullptr;
    return ZERC_OK;
}

// Adds up the sizes of the media files whose recorded span touches the window. The camera flag
// chooses camera time over record time, and local is passed to the conversion of the time columns.
// Databases and files that cannot be read are left out of the sum without failing the call.
ZRESULT Zerc_GetLocationSize(t_zerc_loc_handle* location, const uint32_t* start, const uint32_t* end, uint8_t camera,
                             uint8_t local, uint64_t* bytes)
{
    if (!location || !bytes)
        return ERR_INVALID_ARG;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    // A null bound leaves that side open, as 0 and 0xFFFFFFFF are the limits of the 32-bit
    // seconds.
    const uint32_t from = start ? *start : 0u;
    const uint32_t to = end ? *end : 0xFFFFFFFFu;
    const t_zerc_db_handle* database = location->pDatabase;
    const TQUERNASO_WORKING_FN* table = &database->tDBFunctions;
    uint64_t total = 0;
    try {
        Utility::DBPathList list;
        // A failed listing is treated like a location without recordings: the call returns ZERC_OK
        // with 0 bytes.
        if (Utility::GetDBList(database, table, location->strLocation, Utility::kRecordedDaysAscending, list) != ZERC_OK)
            list.clear();
        for (const fs::path& db : list) {
            Utility::ConnectionStatementKeeper keeper(table, db.string());
            void* stmt = keeper.GetStatement();
            if (!keeper.GetConnection() || !stmt) {
                ZERC_LOG_WARNING("Zerc_GetLocationSize - connect to db: %s failed", db.c_str());
                continue;
            }
            const bool offsetForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
            // These begin as plain column names, and SQLCmdTimeTransGen rewrites them in place
            // into the expressions to compare. As this depends on the database's zone form, the
            // statement is built anew for each database.
            std::string s = camera ? "m.startcameratime" : "m.startrecordtime";
            std::string e = camera ? "m.endcameratime" : "m.endrecordtime";
            Utility::SQLCmdTimeTransGen(s, camera != 0, local != 0, offsetForm);
            Utility::SQLCmdTimeTransGen(e, camera != 0, local != 0, offsetForm);
            // The files themselves are counted: what the export will copy is what lies on the disk.
            char sql[2049];
            // This is an overlap test, not containment: for a window of 100 to 200, a file from 90
            // to 110 counts and one from 201 to 250 does not. A file that overlaps only in part
            // counts with its full size. The inner join drops files whose interval row is missing.
            std::snprintf(sql, sizeof sql,
                          "SELECT m.pathname FROM mediafilediskmap m INNER JOIN timeinterval t ON m.intervalserial = "
                          "t.intervalserial WHERE %s <= %u AND %s >= %u",
                          s.c_str(), to, e.c_str(), from);
            ZRESULT sc = Utility::DBStatus(table->pfPrepareStmt(stmt, sql, std::strlen(sql)));
            if (!ZERC_FAILED(sc))
                sc = Utility::DBStatus(table->pfRunStmt(stmt));
            if (ZERC_FAILED(sc)) {
                ZERC_LOG_WARNING("Zerc_GetLocationSize - connect to db: %s prepare statement failed: %x", db.c_str(),
                                 unsigned(sc));
                continue;
            }
            const char* pathname = nullptr;
            // Bound once before the first fetch; each fetch then makes pathname refer to the
            // current row, so it must be used before the next one.
            table->pfBindResultCol(stmt, 1, ZERC_DB_COL_TEXT, 0, &pathname);
            // The next row is fetched in the loop header, so each continue below still moves on
            // instead of testing the same row again.
            for (sc = Utility::DBStatus(table->pfPreFetchStmt(stmt)); !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
                 sc = Utility::DBStatus(table->pfFetchStmt(stmt))) {
                if (!pathname || !*pathname)
                    continue;
                fs::path file;
                // The stored path is resolved with the help of the database's own path, so db must
                // be the database the row came from.
                if (Utility::ResolveRowMediaPath(db, pathname, file) != ZERC_OK)
                    continue;
                boost::system::error_code ec;
                // On an error file_size returns the largest value of its type, which would wrap
                // the total if added; hence the test of ec. A file that has been deleted simply
                // adds nothing.
                const uintmax_t size = fs::file_size(file, ec);
                if (!ec)
                    total += size;
            }
        }
    } catch (const std::exception& e) {
        // The sum reached so far is still delivered, because the code after this handler stores it
        // and returns ZERC_OK.
        ZERC_LOG_WARNING("Zerc_GetLocationSize - got exception: %s", e.what());
    }
    *bytes = total;
    return ZERC_OK;
}

ZRESULT Zerc_GetTimeIntervalNeighborhood(t_zerc_loc_handle* location, uint32_t value, void* first, void* second)
{
    if (!location || value == 0 || (!first && !second))
        return ERR_INVALID_ARG;
    return location->dwTag == ZERC_TAG_LOCATION ? ERR_NOT_IMPLEMENT : ERR_INVALID_HANDLE;
}

ZRESULT Zerc_GetTimeIntervalInfo(t_zerc_loc_handle* location, uint32_t value, void* out)
{
    if (!location || value == 0 || !out)
        return ERR_INVALID_ARG;
    return location->dwTag == ZERC_TAG_LOCATION ? ERR_NOT_IMPLEMENT : ERR_INVALID_HANDLE;
}

// ---------------------------------------------------------------- dates with recordings

ZRESULT Zerc_QueryDateListFirst(t_zerc_loc_handle* location, void** handle, uint32_t start, uint32_t end, uint64_t,
                                uint8_t option)
{
    // The window must have a length: equal bounds are refused as well as reversed ones.
    if (option == 1 || !location || !handle || start >= end)
        return ERR_INVALID_ARG;
    // The caller must set the handle to null beforehand, which keeps a list that is still open
    // from being overwritten and lost. Zerc_QueryLocationListFirst makes no such check.
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    try {
        // The window is widened to whole dates, and both end dates are included: if start and end
        // fall on two neighbouring dates, both are searched in full, even when only minutes lie
        // between them.
        const std::string first = Utility::DateText(Utility::GetDateByTimeStamp(start));
        const std::string last = Utility::DateText(Utility::GetDateByTimeStamp(end));
        Utility::DBPathList storages;
        if (Utility::GetStorageList(location->pDatabase, &location->pDatabase->tDBFunctions, storages) != ZERC_OK ||
            storages.empty())
            return E_ZERC_NOT_FOUND;
        ZERC_LOG_MESSAGE("Query Date Info First - LocID: %s", location->strLocation.c_str());
        // The map merges a date found in several storages into one entry and keeps the dates
        // sorted, which gives DateList its ascending order.
        std::map<std::string, uint8_t> dates;
        for (const fs::path& storage : storages) {
            if (!Utility::IsExistingFolder(storage))
                continue;
            ForEachEntry(storage, "ZERC_QueryDateListFirst", [&](const fs::path& dateFolder) {
                const std::string date = dateFolder.filename().string();
                // The cheap text tests come before the file system query, so folders outside the
                // window are dropped by name alone.
                if (!Utility::MatchDateFormat(date) || date < szZercMinDate || date < first || date > last ||
                    !Utility::IsExistingFolder(dateFolder))
                    return;
                ForEachEntry(dateFolder, "ZERC_QueryDateListFirst", [&](const fs::path& folder) {
                    if (!Utility::IsLocationFolderName(location->strLocation, folder.filename()))
                        return;
                    Utility::DBPathList found;
                    Utility::GetLocDBList(folder, Utility::kRecordedDaysAscending, found);
                    // A date is listed only if this location has at least one day database in it;
                    // an empty folder is not enough.
                    if (found.empty())
                        return;
                    boost::system::error_code ec;
                    // If the test itself fails, exists returns false and the date is listed
                    // without the flag.
                    const bool dl = fs::exists(folder / "DL", ec);
                    // emplace leaves an existing entry alone, so for a date met more than once the
                    // flag from the first folder stays.
                    dates.emplace(date, uint8_t(dl ? 1 : 0));
                });
            });
        }
        // An empty result is still a valid list here: the call returns ZERC_OK, the first Next
        // reports E_ZERC_NOT_FOUND, and the handle must be closed as usual.
        std::unique_ptr<DateList> list(new DateList);
        list->dates.assign(dates.begin(), dates.end());
        *handle = list.release();
        ZERC_LOG_MESSAGE("Query Date Info First - LocID: %s [DONE]", location->strLocation.c_str());
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        // Must stay ahead of the handler for std::exception, from which bad_alloc derives; in the
        // other order, lack of memory would be reported as a file exception.
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_QueryDateListFirst - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Gives out one date per call in ascending order. The text is not copied: the pointer leads into
// the list and is valid only until Zerc_QueryDateListClose.
ZRESULT Zerc_QueryDateListNext(void* handle, const char** date, uint8_t* hasDL)
{
    if (!handle || !date || !hasDL)
        return ERR_INVALID_ARG;
    if (TARVIK_CheckHandle(handle, ZERC_TAG_DATE_LIST) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    DateList* list = static_cast<DateList*>(handle);
    if (list->next >= list->dates.size())
        return E_ZERC_NOT_FOUND;
    // Taken by reference, so that the pointer handed out refers to the string in the list and not
    // to a local copy that ends with this call.
    const auto& entry = list->dates[list->next++];
    *date = entry.first.c_str();
    *hasDL = entry.second;
    return ZERC_OK;
}

// Deletes the list and with it the date texts that Next handed out, so callers must copy what they
// want to keep. A handle that is already null is accepted.
ZRESULT Zerc_QueryDateListClose(void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (!*handle)
        return ZERC_OK;
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_DATE_LIST) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    DateList* list = static_cast<DateList*>(*handle);
    list->dwTag = 0;
    delete list;
    *handle = nullptr;
    return ZERC_OK;
}
