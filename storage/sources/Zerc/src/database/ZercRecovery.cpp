// Recovery of recordings cut off by a crash.
#include "ZercRecovery.h"

#include "ViewWhileRec.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercDurable.h"

#include <boost/filesystem.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <vector>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// A file cut off by a killed recorder may still be in the page cache only: its data goes to the disk before
// the end and size read from it are committed into its rows.
void SyncBeforeRow(const std::string& path)
{
    std::string error;
    if (!SyncFileData(path, error))
        ZERC_LOG_WARNING("DeleteUnfinsihedPath - FILE: %s not synced: %s", path.c_str(), error.c_str());
}

bool Later(const TZERC_TIMEPOINT& a, const TZERC_TIMEPOINT& b)
{
    return a.dwSec > b.dwSec || (a.dwSec == b.dwSec && a.dwMSec > b.dwMSec);
}

ZRESULT Execute(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& sql)
{
    return DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
}

// A media-file row without an end, as the clean-up needs it.
struct OpenRow {
    uint64_t mfserial = 0, intervalserial = 0;
    std::string pathname;
    TZERC_TIMEPOINT startRecord{}, startCamera{};
};

// The media-file rows that `where` picks; a failing step gives its status (and no rows).
ZRESULT ReadRows(const TQUERNASO_WORKING_FN* table, void* connection, const char* where, std::vector<OpenRow>& rows)
{
    const std::string kSql = std::string("SELECT mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                                         "startcameratime, startcameratimemsec FROM mediafilediskmap WHERE ") + where;
    void* stmt = nullptr;
    ZRESULT sc = DBStatus(table->pfCreateStmt(connection, &stmt));
    if (sc != ZERC_OK)
        return sc;
    uint64_t mf = 0, iv = 0;
    const char* path = nullptr;
    uint32_t t[4] = {};
    struct Bind {
        uint32_t kind;
        void* to;
    } binds[] = {{ZERC_DB_COL_INT64, &mf},    {ZERC_DB_COL_INT64, &iv},    {ZERC_DB_COL_TEXT, &path},
                 {ZERC_DB_COL_INT32, &t[0]}, {ZERC_DB_COL_INT32, &t[1]}, {ZERC_DB_COL_INT32, &t[2]},
                 {ZERC_DB_COL_INT32, &t[3]}};
    if ((sc = DBStatus(table->pfPrepareStmt(stmt, kSql.c_str(), kSql.size()))) == ZERC_OK &&
        (sc = DBStatus(table->pfRunStmt(stmt))) == ZERC_OK) {
        for (uint32_t i = 0; i < sizeof binds / sizeof binds[0] && sc == ZERC_OK; ++i)
            sc = DBStatus(table->pfBindResultCol(stmt, i + 1, binds[i].kind, 0, binds[i].to));
        if (sc == ZERC_OK)
            sc = DBStatus(table->pfPreFetchStmt(stmt));
        while (sc == ZERC_OK) {
            OpenRow r;
            r.mfserial = mf, r.intervalserial = iv, r.pathname = path ? path : "";
            r.startRecord = {t[0], t[1]}, r.startCamera = {t[2], t[3]};
            rows.push_back(r);
            path = nullptr;
            sc = DBStatus(table->pfFetchStmt(stmt));
        }
        if (sc == ZERC_DB_NO_MORE_ROWS)
            sc = ZERC_OK;
    }
    table->pfReleaseStmt(&stmt);
    if (sc != ZERC_OK)
        rows.clear();
    return sc;
}

// The newest row of a day database when it is closed already: at an interval's end with its file going on
// (its size 0), the frames the file writer still held died with the recorder. The row ends at the file's
// newest frame and holds the file's size; a row whose file holds no frame of it goes. Its interval ends with
// its newest row that is left (or at its start, for the clean-up to take it).
ZRESULT TrimClosedRow(const TQUERNASO_WORKING_FN* table, void* connection, const OpenRow& r, const std::string& path)
{
    boost::system::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return ZERC_OK;
    SyncBeforeRow(path);
    TZERC_TIMEPOINT endRecord{0, 0}, endCamera{0, 0};
    const bool frames = ParseUnfinishMedia(path, r.startRecord, r.startCamera, endRecord, endCamera);
    const uintmax_t onDisk = fs::file_size(path, ec);
    const auto mf = static_cast<unsigned long long>(r.mfserial);
    char sql[512];
    if (frames)
        std::snprintf(sql, sizeof sql,
                      "UPDATE mediafilediskmap SET endrecordtime = %u, endrecordtimemsec = %u, endcameratime = %u, "
                      "endcameratimemsec = %u WHERE mfserial = %llu AND (endcameratime > %u OR (endcameratime = %u AND "
                      "endcameratimemsec > %u))",
                      endRecord.dwSec, endRecord.dwMSec, endCamera.dwSec, endCamera.dwMSec, mf, endCamera.dwSec,
                      endCamera.dwSec, endCamera.dwMSec);
    else
        std::snprintf(sql, sizeof sql, "DELETE FROM mediafilediskmap WHERE mfserial = %llu", mf);
    ZRESULT sc = Execute(table, connection, sql);
    if (sc == ZERC_OK && frames && !ec && onDisk <= 0xFFFFFFFFu) {
        std::snprintf(sql, sizeof sql, "UPDATE mediafilediskmap SET filesize = %llu WHERE mfserial = %llu",
                      static_cast<unsigned long long>(onDisk), mf);
        sc = Execute(table, connection, sql);
    }
    const std::string interval = "intervalserial = " + std::to_string(r.intervalserial);
    const std::string hasRows = " EXISTS (SELECT 1 FROM mediafilediskmap m WHERE m.intervalserial = "
                                "timeinterval.intervalserial AND m.endrecordtime IS NOT NULL)";
    if (sc == ZERC_OK)
        sc = Execute(table, connection, IntervalsToNewestRow(interval + " AND" + hasRows));
    if (sc == ZERC_OK)
        sc = Execute(table, connection, "UPDATE timeinterval SET endrecordtime = startrecordtime, endrecordtimemsec = "
                                        "startrecordtimemsec, endcameratime = startcameratime, endcameratimemsec = "
                                        "startcameratimemsec WHERE " + interval + " AND NOT" + hasRows);
    if (sc != ZERC_OK)
        ZERC_LOG_WARNING("DeleteUnfinsihedPath - trimming mfserial: %llu path: %s failed scRet: %x", mf, path.c_str(),
                         unsigned(sc));
    return sc;
}

// One day database: the real ends first, then the clean-up, all in one transaction.
void RecoverDayDB(const TQUERNASO_WORKING_FN* table, const fs::path& dbPath)
{
    ConnectionKeeper keeper(table, dbPath.string());
    void* connection = keeper.GetConnection();
    if (!connection)
        return;
    // Most day databases of a storage were closed properly: they are read, never written. A recorder that
    // died left a row without an end, an interval still recording, or a newest row of size 0 (closed at an
    // interval's end while its file went on); one whose interval end could not be written left an interval
    // ending before its rows.
    uint64_t open = 0;
    if (GetQWORDValueFromDB(table, connection,
                            "SELECT (SELECT COUNT(*) FROM mediafilediskmap WHERE endrecordtime IS NULL) + "
                            "(SELECT COUNT(*) FROM timeinterval WHERE isrecording != 0) + "
                            "(SELECT COUNT(*) FROM mediafilediskmap WHERE filesize = 0 AND mfserial = "
                            "(SELECT MAX(mfserial) FROM mediafilediskmap)) + "
                            "(SELECT COUNT(*) FROM mediafilediskmap m JOIN timeinterval t ON t.intervalserial = "
                            "m.intervalserial WHERE m.endrecordtime > t.endrecordtime OR (m.endrecordtime = "
                            "t.endrecordtime AND m.endrecordtimemsec > t.endrecordtimemsec))",
                            &open) == ZERC_OK &&
        open == 0)
        return;
    ZRESULT sc = DBStatus(table->pfBeginTrans(connection));
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("DeleteUnfinsihedPath - begin transaction failed scRet: %x", unsigned(sc));
        return;
    }
    std::vector<OpenRow> rows;
    sc = ReadRows(table, connection, "endrecordtime IS NULL", rows);
    for (size_t i = 0; i < rows.size() && sc == ZERC_OK; ++i) {
        const OpenRow& r = rows[i];
        fs::path media;
        // A row naming a file outside the storage is not read: it stays without an end and goes below.
        if (ResolveRowMediaPath(dbPath, r.pathname, media) != ZERC_OK)
            continue;
        sc = RecorveryUnfinishMedia(table, connection, r.mfserial, r.intervalserial, media.string(), r.startRecord,
                                    r.startCamera);
    }
    // The newest row already closed (at an interval's end, its file going on) may claim frames that the
    // file writer still held when the recorder died: it ends at the file's newest frame and holds its size.
    // Rows still without an end go below, so the newest closed row is the newest that stays: also the one
    // of size 0 whose file went on into a row of the next interval that no frame of it reached (that row
    // goes, and the file's size would be lost with it).
    rows.clear();
    if (sc == ZERC_OK)
        sc = ReadRows(table, connection,
                      "mfserial = (SELECT MAX(mfserial) FROM mediafilediskmap WHERE endrecordtime IS NOT NULL) AND "
                      "(filesize = 0 OR mfserial = (SELECT MAX(mfserial) FROM mediafilediskmap))",
                      rows);
    for (size_t i = 0; i < rows.size() && sc == ZERC_OK; ++i) {
        fs::path media;
        if (ResolveRowMediaPath(dbPath, rows[i].pathname, media) == ZERC_OK)
            sc = TrimClosedRow(table, connection, rows[i], media.string());
    }
    // A recorder stopped between a file row's end and its interval's end leaves the interval ending earlier
    // than that row (at its start, or at the previous file's end): every interval reaches its newest row.
    if (sc == ZERC_OK)
        sc = Execute(table, connection, IntervalsToTheirRows());
    if (sc != ZERC_OK) {
        // Deleting now would drop rows whose files still play: leave the database as it was.
        ZERC_LOG_WARNING("DeleteUnfinsihedPath - recovering media ends of %s failed scRet: %x, rolled back",
                         dbPath.string().c_str(), unsigned(sc));
        table->pfRollback(connection);
        return;
    }
    RecorveryUnfinishRecord(table, connection, dbPath.string());
    sc = DBStatus(table->pfCommit(connection));
    if (sc != ZERC_OK)
        ZERC_LOG_WARNING("DeleteUnfinsihedPath - commit failed scRet: %x", unsigned(sc));
}

} // namespace

std::string IntervalsToNewestRow(const std::string& where)
{
    auto newest = [](const char* column) {
        return std::string("(SELECT m.") + column + " FROM mediafilediskmap m WHERE m.intervalserial = "
               "timeinterval.intervalserial AND m.endrecordtime IS NOT NULL ORDER BY m.endrecordtime DESC, "
               "m.endrecordtimemsec DESC LIMIT 1)";
    };
    return "UPDATE timeinterval SET endrecordtime = " + newest("endrecordtime") + ", endrecordtimemsec = " +
           newest("endrecordtimemsec") + ", endcameratime = " + newest("endcameratime") + ", endcameratimemsec = " +
           newest("endcameratimemsec") + " WHERE " + where;
}

std::string IntervalsToTheirRows()
{
    return IntervalsToNewestRow("EXISTS (SELECT 1 FROM mediafilediskmap m WHERE m.intervalserial = "
                                "timeinterval.intervalserial AND (m.endrecordtime > timeinterval.endrecordtime "
                                "OR (m.endrecordtime = timeinterval.endrecordtime AND m.endrecordtimemsec > "
                                "timeinterval.endrecordtimemsec)))");
}

bool GetUnfinishMediaEndTime(const std::string& path, const TZERC_TIMEPOINT& startCamera, TZERC_TIMEPOINT& endCamera)
{
    ZERC_LOG_MESSAGE("ParseUnfinishMedia - parse unfinished media path: %s", path.c_str());
    endCamera = {0, 0};
    void* reader = nullptr;
    ZRESULT sc = ViewWhileRec_InitParser(&reader, path.c_str());
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ParseUnfinishMedia - ViewWhileRec_InitParser media path: %s failed scRet: %x", path.c_str(),
                         unsigned(sc));
    } else if (ZERC_FAILED(sc = ViewWhileRec_SetBackward(reader, 1))) {
        // Also the answer for a file whose head is not written yet: the open made no reader.
        ZERC_LOG_WARNING("ParseUnfinishMedia - ViewWhileRec_SetBackward media path: %s failed scRet: %x", path.c_str(),
                         unsigned(sc));
    } else if (ZERC_FAILED(sc = ViewWhileRec_SetVideoOnly(reader, 1))) {
        ZERC_LOG_WARNING("ParseUnfinishMedia - ViewWhileRec_SetVideoOnly media path: %s failed scRet: %x", path.c_str(),
                         unsigned(sc));
    } else if (ZERC_FAILED(sc = ViewWhileRec_Seek(reader, UINT64_MAX))) {
        ZERC_LOG_WARNING("ParseUnfinishMedia - ViewWhileRec_Seek media path: %s failed scRet: %x", path.c_str(),
                         unsigned(sc));
    } else {
        _TMediaDataPacketInfoV3* packet = nullptr;
        sc = ViewWhileRec_OutputRawPacket(reader, &packet);
        if (sc != ZERC_OK)
            ZERC_LOG_WARNING("ParseUnfinishMedia - ViewWhileRec_OutputRawPacket media path: %s failed scRet: %x",
                             path.c_str(), unsigned(sc));
        else
            endCamera = {packet->utcSeconds, packet->milliseconds};
    }
    if (reader)
        ViewWhileRec_ReleaseParser(&reader);
    return Later(endCamera, startCamera);
}

bool ParseUnfinishMedia(const std::string& path, const TZERC_TIMEPOINT& startRecord, const TZERC_TIMEPOINT& startCamera,
                        TZERC_TIMEPOINT& endRecord, TZERC_TIMEPOINT& endCamera)
{
    if (GetUnfinishMediaEndTime(path, startCamera, endCamera)) {
        // The recorder clock keeps its offset to the camera clock from the row's start, milliseconds
        // included: taking the camera's milliseconds would move the end by up to a second.
        const int64_t offsetMs = (int64_t(startRecord.dwSec) * 1000 + startRecord.dwMSec) -
                                 (int64_t(startCamera.dwSec) * 1000 + startCamera.dwMSec);
        const int64_t endMs = int64_t(endCamera.dwSec) * 1000 + endCamera.dwMSec + offsetMs;
        int64_t capped = endMs;
        // The offset is the arrival delay of the row's first packet: a packet that came late there moves the
        // whole estimate late, past the kill. No packet of the file arrived after its last write, so on a
        // record clock that is the machine's (the last write lies between the row's start and the estimate)
        // the end is never later than that write. Record times of another clock (an import of older
        // recordings, a test's) leave the last write outside and the estimate as it is.
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            const int64_t lastWriteMs = int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
            const int64_t startMs = int64_t(startRecord.dwSec) * 1000 + startRecord.dwMSec;
            if (lastWriteMs >= startMs && lastWriteMs < endMs)
                capped = lastWriteMs;
        }
        const int64_t clamped = std::max<int64_t>(0, std::min<int64_t>(capped, int64_t(0xFFFFFFFFu) * 1000 + 999));
        endRecord.dwSec = uint32_t(clamped / 1000);
        endRecord.dwMSec = uint32_t(clamped % 1000);
        return true;
    }
    ZERC_LOG_WARNING("ParseUnfinishMedia - ParseUnfinishMedia path: %s EndCameraTime: %lu failed", path.c_str(),
                     static_cast<unsigned long>(endCamera.dwSec));
    return false;
}

ZRESULT RecorveryUnfinishMedia(const TQUERNASO_WORKING_FN* table, void*& connection, uint64_t mfserial,
                               uint64_t intervalserial, const std::string& path, const TZERC_TIMEPOINT& startRecord,
                               const TZERC_TIMEPOINT& startCamera)
{
    TZERC_TIMEPOINT endRecord{0, 0}, endCamera{0, 0};
    const auto mf = static_cast<unsigned long long>(mfserial), iv = static_cast<unsigned long long>(intervalserial);
    if (!ParseUnfinishMedia(path, startRecord, startCamera, endRecord, endCamera)) {
        ZERC_LOG_WARNING("RecorveryUnfinishMedia - ParseUnfinishMedia intervalserial: %llu path: %s mfserial: %llu "
                         "EndCameraTime: %lu failed",
                         iv, path.c_str(), mf, static_cast<unsigned long>(endCamera.dwSec));
        return ZERC_OK;
    }
    SyncBeforeRow(path);
    // The size the file has on disk is its size now: a file cut off before its row was closed has none in
    // its row (or the one of an earlier close), and the storage accounting reads it from there.
    boost::system::error_code sizeError;
    const uintmax_t onDisk = fs::file_size(path, sizeError);
    char size[48] = "";
    if (!sizeError && onDisk <= 0xFFFFFFFFu)
        std::snprintf(size, sizeof size, ", filesize = %llu", static_cast<unsigned long long>(onDisk));
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "UPDATE mediafilediskmap SET endrecordtime = %u, endrecordtimemsec = %u, endcameratime = %u, "
                  "endcameratimemsec = %u%s WHERE mfserial = %llu",
                  endRecord.dwSec, endRecord.dwMSec, endCamera.dwSec, endCamera.dwMSec, size, mf);
    ZRESULT sc = Execute(table, connection, sql);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("RecorveryUnfinishMedia - update intervalserial: %llu mediafilediskmap path: %s mfserial: %llu "
                         "EndCameraTime: %lu scRet: %x",
                         iv, path.c_str(), mf, static_cast<unsigned long>(endCamera.dwSec), unsigned(sc));
        return sc;
    }
    std::snprintf(sql, sizeof sql,
                  "UPDATE timeinterval SET endrecordtime = %u, endrecordtimemsec = %u, endcameratime = %u, "
                  "endcameratimemsec = %u  WHERE intervalserial = %llu AND ((endcameratime < %u OR (endcameratime = %u "
                  "AND endcameratimemsec < %u)) OR endcameratime is NULL)",
                  endRecord.dwSec, endRecord.dwMSec, endCamera.dwSec, endCamera.dwMSec, iv, endCamera.dwSec,
                  endCamera.dwSec, endCamera.dwMSec);
    sc = Execute(table, connection, sql);
    if (sc != ZERC_OK)
        ZERC_LOG_WARNING("RecorveryUnfinishMedia - update timeinterval path: %s intervalID: %llu EndCameraTime: %lu "
                         "scRet: %x",
                         path.c_str(), iv, static_cast<unsigned long>(endCamera.dwSec), unsigned(sc));
    return sc;
}

void RecorveryUnfinishRecord(const TQUERNASO_WORKING_FN* table, void*& connection, const std::string& dbPath)
{
    static const struct {
        const char* sql;
        const char* message;
    } kSteps[] = {
        {"DELETE FROM mediafilediskmap WHERE endrecordtime IS NULL",
         "RecorveryUnfinishRecord - delete from mediafilediskmap pathname: %s scRet: %x"},
        // An interval some row still names is never deleted: its serial would be given again.
        {"DELETE FROM timeinterval WHERE startrecordtime = endrecordtime AND startrecordtimemsec = endrecordtimemsec "
         "AND NOT EXISTS (SELECT 1 FROM mediafilediskmap m WHERE m.intervalserial = timeinterval.intervalserial)",
         "RecorveryUnfinishRecord - delete from timeinterval pathname: %s scRet: %x"},
        {"UPDATE timeinterval SET isrecording = 0",
         "RecorveryUnfinishRecord - update timeinterval set isrecording = 0 pathname: %s scRet: %x"},
    };
    for (const auto& step : kSteps) {
        const ZRESULT sc = Execute(table, connection, step.sql);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        ZERC_LOG_MESSAGE(step.message, dbPath.c_str(), unsigned(sc));
#pragma GCC diagnostic pop
    }
}

ZRESULT DeleteUnfinsihedPath(const TQUERNASO_WORKING_FN* table, const fs::path& storage, const std::string& date)
{
    boost::system::error_code ec;
    if (!fs::is_directory(storage, ec)) {
        ZERC_LOG_WARNING("DeleteUnfinsihedPath - input argument is not Valid Directory");
        return E_ZERC_STORAGE_NOT_LISTED;
    }
    char name[512];
    std::snprintf(name, sizeof name, "%s.%s", date.c_str(), "db");
    fs::directory_iterator it(storage / date, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path dbPath = it->path() / name;
        ZERC_LOG_MESSAGE("DeleteUnfinsihedPath - check DB: %s", dbPath.string().c_str());
        boost::system::error_code existsError;
        if (!fs::exists(dbPath, existsError))
            continue;
        RecoverDayDB(table, dbPath);
    }
    return ZERC_OK;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
