// Interval and media-file rows of many day databases.
#include "ZercRecordLists.h"

#include "ZercDBModule.h"
#include "ZercDayDB.h"

#include <algorithm>
#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

bool StartsBefore(const TZERC_TIMEPOINT_TZDS& a, const TZERC_TIMEPOINT_TZDS& b)
{
    return a.dwSec < b.dwSec || (a.dwSec == b.dwSec && a.dwMSec < b.dwMSec);
}

bool StartsBefore(const TZERC_TIMEPOINT& a, const TZERC_TIMEPOINT& b)
{
    return a.dwSec < b.dwSec || (a.dwSec == b.dwSec && a.dwMSec < b.dwMSec);
}

// One zone block (zone and daylight columns) into both ends of a clock, in both forms.
void FillZone(bool offsetForm, int32_t zone, int16_t daylight, TZERC_TIMEPOINT_TZDS& start, TZERC_TIMEPOINT_TZDS& end)
{
    int32_t zoneSeconds;
    int16_t daylightSeconds;
    uint16_t zoneIndex, daylightIndex;
    if (offsetForm) {
        zoneSeconds = zone;
        daylightSeconds = daylight;
        zoneIndex = static_cast<uint16_t>(48 - zone / 900);
        daylightIndex = static_cast<uint16_t>(daylight / 3600);
    } else {
        zoneIndex = static_cast<uint16_t>(zone);
        daylightIndex = static_cast<uint16_t>(daylight);
        zoneSeconds = TimeZoneIndexToOffset(zoneIndex);
        daylightSeconds = DaylightSavingHoursToOffset(daylightIndex);
    }
    for (TZERC_TIMEPOINT_TZDS* p : {&start, &end}) {
        p->wTimeZoneIndex = zoneIndex;
        p->wDaylightSavingHours = daylightIndex;
        p->nTimeZoneOffset = zoneSeconds;
        p->sDaylightSavingOffset = daylightSeconds;
        p->bOffsetFormGiven = 1;
    }
}

void Bind(const TQUERNASO_WORKING_FN* table, void* stmt, uint32_t column, uint32_t kind, void* destination)
{
    table->pfBindResultCol(stmt, column, kind, 0, destination);
}

bool MoreRows(ZRESULT sc)
{
    return !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
}

} // namespace

bool IsToday(const std::string& date)
{
    return date == GetTodayString();
}

ZRESULT GetIntervalList(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                        const std::string& todaySql, const std::string& otherSql,
                        std::vector<tZercQueryTimeIntervalInfo>& list, bool ascending)
{
    std::vector<tZercQueryTimeIntervalInfo> todayRows;
    for (const fs::path& database : databases) {
        const bool today = IsToday(database.stem().string());
        const std::string& sql = today ? todaySql : otherSql;
        ConnectionStatementKeeper keeper(table, database.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        const bool offsetForm = IsTZDSOffsetDB(table, keeper.GetConnection());
        // Column buffers; the zone columns are read as 32 and 16 bits as stored.
        uint32_t serial = 0, v[10] = {};
        int32_t recordZone = 0, cameraZone = 0;
        int16_t recordDaylight = 0, cameraDaylight = 0;
        uint16_t recording = 0;
        table->pfPrepareStmt(stmt, sql.c_str(), sql.size());
        table->pfRunStmt(stmt);
        Bind(table, stmt, 1, ZERC_DB_COL_INT32, &serial);
        for (uint32_t i = 0; i < 4; ++i)
            Bind(table, stmt, 2 + i, ZERC_DB_COL_INT32, &v[i]);
        Bind(table, stmt, 6, ZERC_DB_COL_INT32, &recordZone);
        Bind(table, stmt, 7, ZERC_DB_COL_INT16, &recordDaylight);
        for (uint32_t i = 0; i < 4; ++i)
            Bind(table, stmt, 8 + i, ZERC_DB_COL_INT32, &v[4 + i]);
        Bind(table, stmt, 12, ZERC_DB_COL_INT32, &cameraZone);
        Bind(table, stmt, 13, ZERC_DB_COL_INT16, &cameraDaylight);
        Bind(table, stmt, 14, ZERC_DB_COL_INT16, &recording);
        for (ZRESULT sc = DBStatus(table->pfPreFetchStmt(stmt)); MoreRows(sc); sc = DBStatus(table->pfFetchStmt(stmt))) {
            tZercQueryTimeIntervalInfo row;
            row.database = database.string();
            row.startRecord.dwSec = v[0];
            row.startRecord.dwMSec = v[1];
            row.endRecord.dwSec = v[2];
            row.endRecord.dwMSec = v[3];
            row.startCamera.dwSec = v[4];
            row.startCamera.dwMSec = v[5];
            row.endCamera.dwSec = v[6];
            row.endCamera.dwMSec = v[7];
            FillZone(offsetForm, recordZone, recordDaylight, row.startRecord, row.endRecord);
            FillZone(offsetForm, cameraZone, cameraDaylight, row.startCamera, row.endCamera);
            row.intervalSerial = serial;
            row.isRecording = recording;
            (today ? todayRows : list).push_back(row);
        }
    }
    list.insert(list.end(), todayRows.begin(), todayRows.end());
    if (list.empty())
        return E_ZERC_NOT_FOUND;
    if (ascending)
        std::sort(list.begin(), list.end(), [](const tZercQueryTimeIntervalInfo& a, const tZercQueryTimeIntervalInfo& b) {
            return StartsBefore(a.startRecord, b.startRecord);
        });
    else
        std::sort(list.begin(), list.end(), TimeintervalInfoDescendingCompare);
    return ZERC_OK;
}

ZRESULT GetMediaFileList(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                         const std::string& sql, std::vector<t_retrival_file_result_V2>& list, bool ascending)
{
    for (const fs::path& database : databases) {
        ConnectionStatementKeeper keeper(table, database.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        if (ZERC_FAILED(DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) ||
            ZERC_FAILED(DBStatus(table->pfRunStmt(stmt))))
            continue;
        uint64_t serial = 0;
        const char* pathname = nullptr;
        const char* recording = nullptr;
        uint32_t v[9] = {};
        Bind(table, stmt, 1, ZERC_DB_COL_INT64, &serial);
        Bind(table, stmt, 2, ZERC_DB_COL_TEXT, &pathname);
        for (uint32_t i = 0; i < 9; ++i)
            Bind(table, stmt, 3 + i, ZERC_DB_COL_INT32, &v[i]);
        Bind(table, stmt, 12, ZERC_DB_COL_TEXT, &recording);
        for (ZRESULT sc = DBStatus(table->pfPreFetchStmt(stmt)); MoreRows(sc); sc = DBStatus(table->pfFetchStmt(stmt))) {
            if (!pathname || !*pathname || !recording) {
                ZERC_LOG_WARNING("GetMediaFileList - MediaFile PathName or pszIsRecording is NULL");
                continue;
            }
            t_retrival_file_result_V2 row;
            fs::path file;
            if (ResolveRowMediaPath(database, pathname, file) != ZERC_OK)
                continue;
            row.path = file.string();
            row.startRecord = {v[0], v[1]};
            row.endRecord = {v[2], v[3]};
            row.startCamera = {v[4], v[5]};
            row.endCamera = {v[6], v[7]};
            row.fileSize = v[8];
            row.isRecording = recording[0] != '0';
            list.push_back(row);
        }
    }
    if (list.empty())
        return E_ZERC_NOT_FOUND;
    std::sort(list.begin(), list.end(), ascending ? MediaFileCompareWithAscending : MediaFileCompareWithDescending);
    return ZERC_OK;
}

bool TimeintervalInfoDescendingCompare(const tZercQueryTimeIntervalInfo& a, const tZercQueryTimeIntervalInfo& b)
{
    return StartsBefore(b.startRecord, a.startRecord);
}

bool TimeintervalInfoDescendingCompareV2(const tZercQueryFullTimeIntervalInfo& a,
                                         const tZercQueryFullTimeIntervalInfo& b)
{
    return TimeintervalInfoDescendingCompare(a, b);
}

bool MediaFileCompareWithAscending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b)
{
    return StartsBefore(a.startRecord, b.startRecord);
}

bool MediaFileCompareWithDescending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b)
{
    return StartsBefore(b.startRecord, a.startRecord);
}

}}}} // namespace KRVN::SDK::Zerc::Utility
